// The chooser, the base-information and the real-time plug-ins in the real main window, talking to
// the simulated instrument over a pseudo-terminal: choose LX-48C, see the connection reach the pages,
// read the authorisation information.

#include "../Framework/programmodule.h"
#include "../Linnet/instrumentsim.h"

#include "devicemanager.h"
#include "pluginsmanager.h"

#include "iview.h"
#include "winmain.h"

#include <QApplication>

#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
const char* const kSerial = "SN048123";
}

class tst_PanelsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void chooseConnectAndReadAuthorisation();
    void questionsSitOverTheWindowsCentre();

private:
    QWidget* page(const char* pluginId) const;
    template<typename T>
    T* find(const char* pluginId, const char* name) const
    {
        QWidget* view = page(pluginId);
        return view ? view->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    QTemporaryDir m_work;
    InstrumentSim m_sim;
    ProgramModule m_program;
};

QWidget* tst_PanelsEndToEnd::page(const char* pluginId) const
{
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(QLatin1String(pluginId));
    IPlugin* plugin = loader ? qobject_cast<IPlugin*>(loader->instance()) : nullptr;
    return plugin ? plugin->GetView()->GetQWidget() : nullptr;
}

void tst_PanelsEndToEnd::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QDir work(m_work.path());
    QVERIFY(work.mkpath("serial") && work.mkpath("plugins"));

    // Only the panel plug-ins of this test; the copies find their libraries among the test's own.
    for (const char* name : { "Quenby", "Pellin", "Dastrel" }) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("VELMORA_BUILT_PLUGIN_DIR")).filePath(file),
                            work.filePath("plugins/" + file)));
    }
    qputenv("VELMORA_PLUGIN_DIR", work.filePath("plugins").toLocal8Bit());
    qputenv("VELMORA_SERIAL_DIR", work.filePath("serial").toLocal8Bit());

    // The stored connection row of LX-48C is the serial port COM1.
    QVERIFY2(m_sim.start({ "--model", "LX-48C", "--serial", kSerial, "--pty", work.filePath("serial/COM1") }),
             m_sim.errors().constData());

    QVERIFY(m_program.start(m_work.path()));
    QVERIFY(page("PluginChoose"));
    QVERIFY(page("PluginBaseInfo"));
    QVERIFY(page("PluginRealTime"));
}

void tst_PanelsEndToEnd::cleanupTestCase()
{
    m_program.stop();
    m_sim.stop();
}

void tst_PanelsEndToEnd::chooseConnectAndReadAuthorisation()
{
    find<QPushButton>("PluginChoose", "btn_LX_48C")->click();
    find<QPushButton>("PluginChoose", "btn_confirm_device")->click();

    // "connectInfo" reaches both pages with a device bar.
    const QString serial = QString::fromLatin1(kSerial);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("PluginBaseInfo", "lab_insNum")->text(), serial, 20000);
    QCOMPARE(find<QLabel>("PluginBaseInfo", "lab_mgs1")->text(), QStringLiteral("已连接"));
    QCOMPARE(find<QLabel>("PluginRealTime", "lab_insNum")->text(), serial);
    QVERIFY(DeviceManager::GetInstance()->m_isConnected);
    QCOMPARE(page("PluginRealTime")->property("instrumentType").toString(), QStringLiteral("LX-48C"));

    QPushButton* read = find<QPushButton>("PluginBaseInfo", "btn_readData");
    QVERIFY(read->isEnabled());
    read->click();

    QTRY_COMPARE_WITH_TIMEOUT(find<QLineEdit>("PluginBaseInfo", "edit_productNum")->text(), serial, 10000);
    QCOMPARE(find<QLineEdit>("PluginBaseInfo", "edit_MicrophoneVersion")->text(), QStringLiteral("MP201"));
    QCOMPARE(find<QLineEdit>("PluginBaseInfo", "edit_SoftWareVeison")->text(), QStringLiteral("V2.3.1"));
    QCOMPARE(find<QLineEdit>("PluginBaseInfo", "edit_Ini_function")->text(), QStringLiteral("已授权"));
    QCOMPARE(find<QLineEdit>("PluginBaseInfo", "edit_FFT_function")->text(), QStringLiteral("未授权"));
}

void tst_PanelsEndToEnd::questionsSitOverTheWindowsCentre()
{
    QWidget* window = winMain::getInstance().data();
    window->move(137, 91);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The disconnect question of the connected base-information page (the failure notice is the
    // same box): over the middle of the main window, not of the page that owns it.
    find<QPushButton>("PluginBaseInfo", "btn_switch")->click();
    QWidget* question = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("myMessageDialog") && widget->isVisible())
            question = widget;
    }
    QVERIFY(question);
    const QPoint offset = question->frameGeometry().center() - window->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(tst_PanelsEndToEnd)
#include "tst_panels_endtoend.moc"
