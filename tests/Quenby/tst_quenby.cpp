/*
 * Tests the model chooser plug-in "Quenby", loaded once through loadPanel. It checks the plug-in's
 * identity, what confirming a model sends, that received messages are only logged, and that its
 * copies reach other loaded plug-ins. ChoiceLog connects to the plug-in object's SendMsg and the
 * page's sigChoseType and records both in one list, so a test can compare their order. All slots
 * share one loaded page, so button states carry from test to test, and confirmWithoutModel has to
 * run before confirm checks a model.
 */
#include "panelplugin.h"
#include "pluginsmanager.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// The id the chooser reports and stamps as src on each message it sends.
const QString kPlugin = QStringLiteral("PluginChoose");
// Destinations of the copies that each confirmation sends after its message to the host, in this
// order.
const QStringList kCopies { "PluginBaseInfo", "PluginCorrect", "PluginMeasuer", "PluginRealTime", "PluginTemplate" };
} // namespace

// Records the chooser's signal and messages in the order they happen.
class ChoiceLog : public QObject
{
    Q_OBJECT
public:
    // Connecting by signature needs no header for the plug-in's classes. A mistyped signature
    // fails at run time with a warning, not at compile time, and then the log just stays empty.
    ChoiceLog(QObject* plugin, QWidget* page)
    {
        // Both classes are hidden in the plug-in; their signals are known by signature only.
        connect(plugin, SIGNAL(SendMsg(PluginMetaData)), this, SLOT(onMessage(PluginMetaData)));
        connect(page, SIGNAL(sigChoseType(QString)), this, SLOT(onChoseType(QString)));
    }

    QStringList events;  // "signal:<model>" or "<dst>" of a message
    QList<PluginMetaData> messages;

public slots:
    void onMessage(PluginMetaData md)
    {
        // Messages with no destination are for the host and are logged as "host", so they can be
        // told apart from named plug-ins.
        events << (md.dst.isEmpty() ? QStringLiteral("host") : md.dst);
        messages << md;
    }
    void onChoseType(QString type) { events << QStringLiteral("signal:") + type; }
};

class tst_Quenby : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void identity();
    void confirmWithoutModel();
    void confirm_data();
    void confirm();
    void receivedMessagesOnlyLogged_data();
    void receivedMessagesOnlyLogged();
    void copiesReachOtherPlugins();

private:
    // Finds a page button by object name, or returns null if the page has no such button.
    QPushButton* button(const char* name) const { return m_panel.page->findChild<QPushButton*>(QLatin1String(name)); }

    // Kept as a member so the plug-in stays loaded across all tests until cleanupTestCase unloads
    // it.
    QPluginLoader m_loader;
    LoadedPanel m_panel;
};

void tst_Quenby::initTestCase()
{
    m_panel = loadPanel(m_loader, QStringLiteral("Quenby"));
    QVERIFY(m_panel.page);
}

void tst_Quenby::cleanupTestCase()
{
    QVERIFY(m_loader.unload());
}

void tst_Quenby::identity()
{
    verifyPanelIdentity(m_loader, m_panel, "Choose", kPlugin, "IChose");
    // An image resource built into the plug-in can be reached once the plug-in is loaded.
    QVERIFY(QFile::exists(":/images/home_page.png"));
}

void tst_Quenby::confirmWithoutModel()
{
    // Runs before any model button has been checked.
    ChoiceLog log(m_panel.object, m_panel.page);
    // No model is checked yet, so confirming sends neither the signal nor any message.
    button("btn_confirm_device")->click();
    QVERIFY(log.events.isEmpty());
}

void tst_Quenby::confirm_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("model");
    QTest::newRow("LX-48C") << QStringList { "btn_LX_48C" } << "LX-48C";
    // Checking a second model replaces the first, because the model buttons form one exclusive
    // choice.
    QTest::newRow("LX-803 after LX-48C") << QStringList { "btn_LX_48C", "btn_LX_803" } << "LX-803";
    // Clicking the checked button again must leave it checked.
    QTest::newRow("checked button clicked again") << QStringList { "btn_LX_803", "btn_LX_803" } << "LX-803";
}

void tst_Quenby::confirm()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, model);
    for (const QString& name : clicks)
        button(qPrintable(name))->click();
    QVERIFY(button("btn_LX_48C")->isChecked() != button("btn_LX_803")->isChecked());

    m_panel.plugin->GetView()->InitSignal();  // bound twice: still one announcement per Confirm
    // The log connects after InitSignal, so it records only the two confirmations below.
    ChoiceLog log(m_panel.object, m_panel.page);
    button("btn_confirm_device")->click();
    button("btn_confirm_device")->click();

    // Each confirmation: the signal, the host's message, then one copy per plug-in of the list.
    const QStringList once = QStringList { "signal:" + model, "host" } + kCopies;
    // For LX-803 one confirmation gives seven events: "signal:LX-803", "host", then the five
    // copies. Two confirmations give fourteen.
    QCOMPARE(log.events, once + once);
    // The host message and every copy carry the same source, comment and model.
    for (const PluginMetaData& md : log.messages) {
        QCOMPARE(md.src, kPlugin);
        QCOMPARE(md.comment, QStringLiteral("ChoseData"));
        QCOMPARE(md.msgContext.toString(), model);
        QCOMPARE(md.msgType, 0);
    }
}

void tst_Quenby::receivedMessagesOnlyLogged_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("comment");
    QTest::newRow("host connectInfo") << "winMain" << "connectInfo";
    QTest::newRow("host clearUI") << "winMain" << "clearUI";
    QTest::newRow("own ChoseData") << kPlugin << "ChoseData";
}

void tst_Quenby::receivedMessagesOnlyLogged()
{
    QFETCH(QString, src);
    QFETCH(QString, comment);
    // Kept to show that a received message changes no button.
    const bool checked48C = button("btn_LX_48C")->isChecked();
    ChoiceLog log(m_panel.object, m_panel.page);

    // The plug-in prints each received message with qDebug. ignoreMessage expects that exact line
    // and keeps it out of the output.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("插件 %1 接收到消息： %2").arg(kPlugin, comment)));
    // Even the plug-in's own "ChoseData" with a model in the context changes nothing and sends
    // nothing.
    m_panel.plugin->RecvMsg(panelMessage(src, kPlugin, comment, "LX-48C;1"));

    QVERIFY(log.events.isEmpty());
    QCOMPARE(button("btn_LX_48C")->isChecked(), checked48C);
}

void tst_Quenby::copiesReachOtherPlugins()
{
    // The chooser, the real-time and the base-information plug-ins, loaded by the plug-in manager.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Copied under library file names, so the manager finds them in a fresh folder.
    for (const char* name : { "Quenby", "Dastrel", "Pellin" })
        QVERIFY(QFile::copy(panelPluginPath(name), dir.filePath(QStringLiteral("lib%1.so").arg(name))));
    // The manager reads this folder when LoadAllPlugins runs.
    qputenv("VELMORA_PLUGIN_DIR", dir.path().toLocal8Bit());
    PluginManager* manager = PluginManager::instance();
    manager->LoadAllPlugins();
    // Three libraries give three plug-ins.
    QCOMPARE(manager->loadedPluginIds().size(), 3);

    QObject* chooser = manager->GetPlugin(kPlugin)->instance();
    QObject* realTime = manager->GetPlugin("PluginRealTime")->instance();
    IView* chooserView = qobject_cast<IPlugin*>(chooser)->GetView();
    IView* realTimeView = qobject_cast<IPlugin*>(realTime)->GetView();
    // InitSignal connects the page to the plug-in before the log is connected.
    chooserView->InitSignal();
    ChoiceLog host(chooser, chooserView->GetQWidget());
    // The real-time page starts with KVR8870 as its instrument type, before any choice is made.
    QCOMPARE(realTimeView->GetQWidget()->property("instrumentType").toString(), QStringLiteral("KVR8870"));

    chooserView->GetQWidget()->findChild<QPushButton*>("btn_LX_803")->click();
    // The base-information plug-in has no test for the copy: it only notes it.
    QTest::ignoreMessage(QtDebugMsg, "插件 PluginBaseInfo 接收到消息： ChoseData");
    // One confirmation. The manager relays the copy addressed to PluginRealTime, which then
    // updates its page's instrumentType.
    chooserView->GetQWidget()->findChild<QPushButton*>("btn_confirm_device")->click();

    // The first message is the one for the host, with no destination.
    QCOMPARE(host.messages.first().dst, QString());
    QCOMPARE(realTimeView->GetQWidget()->property("instrumentType").toString(), QStringLiteral("LX-803"));

    // Leaves the manager with no plug-ins once this test ends. The test's own loader is unloaded
    // in cleanupTestCase.
    manager->UnloadAllPlugins();
}

QTEST_MAIN(tst_Quenby)
#include "tst_quenby.moc"
