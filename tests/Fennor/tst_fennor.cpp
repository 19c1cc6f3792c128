#include "panelplugin.h"

#include <QApplication>
#include <QWidget>

namespace {
const QString kPlugin = QStringLiteral("PluginFunctionTemplate");
}

class tst_Fennor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void identity();
    void receivedMessagesOnlyLogged_data();
    void receivedMessagesOnlyLogged();

private:
    QPluginLoader m_loader;
    LoadedPanel m_panel;
};

void tst_Fennor::initTestCase()
{
    m_panel = loadPanel(m_loader, QStringLiteral("Fennor"));
    QVERIFY(m_panel.page);
}

void tst_Fennor::cleanupTestCase()
{
    QVERIFY(m_loader.unload());
}

void tst_Fennor::identity()
{
    verifyPanelIdentity(m_loader, m_panel, "FunctionTemplateModule", kPlugin, "IFunctionTemplate");
}

void tst_Fennor::receivedMessagesOnlyLogged_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QString>("comment");
    QTest::newRow("host broadcast") << "winMain" << kPlugin << "clearUI";
    QTest::newRow("chooser copy") << "PluginChoose" << kPlugin << "ChoseData";
    QTest::newRow("other dst") << "winMain" << "PluginRealTime" << "connectInfo";
}

void tst_Fennor::receivedMessagesOnlyLogged()
{
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QFETCH(QString, comment);
    MessageRecorder recorder(m_panel.object);

    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("插件 %1 接收到消息： %2").arg(dst, comment)));
    m_panel.plugin->RecvMsg(panelMessage(src, dst, comment, "LX-48C"));

    QVERIFY(recorder.messages.isEmpty());
}

QTEST_MAIN(tst_Fennor)
#include "tst_fennor.moc"
