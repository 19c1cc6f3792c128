#include "devicemanager.h"
#include "paneltestcase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kPlugin = QStringLiteral("PluginRealTime");
}

class tst_Dastrel : public PanelTestCase
{
    Q_OBJECT

public:
    tst_Dastrel()
        : PanelTestCase(kPlugin)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void identity();
    void choseData_data();
    void choseData();
    void untestedMessagesIgnored_data();
    void untestedMessagesIgnored();
    void barDrivesStartAndStop();
    void startWhileDisconnected();
    void hidingThePageStopsPolling();
    void connectedFlagIsSharedWithOtherPages();

private:
    QPushButton* button(const char* name) const { return m_panel.page->findChild<QPushButton*>(QLatin1String(name)); }
    QLabel* label(const char* name) const { return m_panel.page->findChild<QLabel*>(QLatin1String(name)); }
};

void tst_Dastrel::initTestCase()
{
    QVERIFY(openPanel(QStringLiteral("Dastrel")));
}

void tst_Dastrel::init()
{
    send("clearUI");
    notice()->hide();
    progress()->hide();
    m_recorder->messages.clear();
}

void tst_Dastrel::cleanupTestCase()
{
    QVERIFY(closePanel());
}

void tst_Dastrel::identity()
{
    verifyPanelIdentity(m_loader, m_panel, "RealTimeModule", kPlugin, "IRealTime");
}

void tst_Dastrel::choseData_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QString>("expected");
    QTest::newRow("from the chooser") << "PluginChoose" << kPlugin << "LX-803";
    QTest::newRow("dst is not read") << "PluginChoose" << "PluginBaseInfo" << "LX-803";
    QTest::newRow("from the host") << "winMain" << kPlugin << "LX-48C";
    QTest::newRow("from another plug-in") << "PluginMeasuer" << kPlugin << "LX-48C";
}

void tst_Dastrel::choseData()
{
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QFETCH(QString, expected);
    send("ChoseData", "LX-48C", "PluginChoose");

    m_panel.plugin->RecvMsg(panelMessage(src, dst, "ChoseData", "LX-803"));

    QCOMPARE(m_panel.page->property("instrumentType").toString(), expected);
}

void tst_Dastrel::untestedMessagesIgnored_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("comment");
    QTest::newRow("authorisation for the base-information page") << "winMain" << "authInfo";
    QTest::newRow("clearUI from a plug-in") << "PluginMeasuer" << "clearUI";
    QTest::newRow("disConnect from a plug-in") << "PluginBaseInfo" << "disConnect";
    QTest::newRow("comment in other case") << "winMain" << "DisConnect";
    QTest::newRow("connectInfo from the chooser") << "PluginChoose" << "connectInfo";
}

void tst_Dastrel::untestedMessagesIgnored()
{
    QFETCH(QString, src);
    QFETCH(QString, comment);
    send("connectInfo", "LX-48C;0012345");
    m_recorder->messages.clear();

    send(comment, "LX-803;1", src);

    QVERIFY(DeviceManager::GetInstance()->m_isConnected);
    QCOMPARE(label("lab_insType")->text(), QStringLiteral("LX-48C"));
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!notice()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::barDrivesStartAndStop()
{
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());

    send("connectInfo", "LX-48C;0012345");
    QCOMPARE(label("lab_mgs2")->text(), QStringLiteral("机号:"));
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());

    button("btn_start")->click();
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(button("btn_stop")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->messages.isEmpty(), 3000);
    QCOMPARE(m_recorder->messages.first().comment, QStringLiteral("askRealTimeData"));
    QCOMPARE(m_recorder->messages.first().src, kPlugin);

    // A time-out stops polling and leaves the bar as it was.
    send("waitForReplayTimeout");
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    QVERIFY(notice()->isVisible());
    QCOMPARE(label("lab_mgs1")->text(), QStringLiteral("已连接"));
    m_recorder->messages.clear();
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());

    send("disConnect");
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    QCOMPARE(label("lab_mgs1")->text(), QStringLiteral("未连接"));
}

void tst_Dastrel::startWhileDisconnected()
{
    QMetaObject::invokeMethod(m_panel.page, "slotStart");
    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->windowTitle(), QStringLiteral("操作提示"));
    QVERIFY(!button("btn_stop")->isEnabled());
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::hidingThePageStopsPolling()
{
    send("connectInfo", "LX-48C;0012345");
    m_panel.page->show();
    button("btn_start")->click();
    QVERIFY(button("btn_stop")->isEnabled());

    m_panel.page->hide();
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
}

void tst_Dastrel::connectedFlagIsSharedWithOtherPages()
{
    QPluginLoader baseInfoLoader;
    LoadedPanel baseInfo = loadPanel(baseInfoLoader, QStringLiteral("Pellin"));
    QVERIFY(baseInfo.plugin);

    baseInfo.plugin->RecvMsg(panelMessage("winMain", "PluginBaseInfo", "connectInfo", "LX-48C;1"));
    button("btn_switch")->click();
    QVERIFY(notice()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());

    notice()->hide();
    baseInfo.plugin->RecvMsg(panelMessage("winMain", "PluginBaseInfo", "disConnect", "disConnect"));
    button("btn_switch")->click();
    QCOMPARE(m_recorder->messages.size(), 1);
    QCOMPARE(m_recorder->messages.first().comment, QStringLiteral("connectDevice"));
    QVERIFY(progress()->isVisible());

    // The bar's icon is registered once in the process, by the first page that needs it.
    QVERIFY(baseInfoLoader.unload());
    QVERIFY(QFile::exists(":/images/connect.png"));
}

QTEST_MAIN(tst_Dastrel)
#include "tst_dastrel.moc"
