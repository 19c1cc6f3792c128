/*
 * Tests the plug-in manager against the test plug-ins PluginAlpha and PluginBeta. They are loaded
 * from a temporary folder that also holds a file with a library name that is not a library.
 * initTestCase points VELMORA_PLUGIN_DIR at that folder before the manager first reads it. The
 * slots then run in order (loading, routing by destination, relaying from plug-in to plug-in, then
 * unloading), so later tests rely on the plug-ins loaded earlier. Each plug-in's "received"
 * property is the record of what reached it.
 */
#include "pluginsmanager.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the log a loaded plug-in keeps in its "received" property. An id that is not loaded
// gives an empty list rather than a null dereference.
QStringList received(const QString& id)
{
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(id);
    return loader ? loader->instance()->property("received").toStringList() : QStringList();
}

// Empties the log of every loaded plug-in, so each test sees only its own messages.
void clearReceived()
{
    for (const QString& id : PluginManager::instance()->loadedPluginIds())
        PluginManager::instance()->GetPlugin(id)->instance()->setProperty("received", QStringList());
}

// Builds a message that comes from the host window "winMain".
PluginMetaData message(const QString& dst, const QString& comment, const QVariant& context = QVariant())
{
    PluginMetaData md;
    md.src = QStringLiteral("winMain");
    md.dst = dst;
    md.comment = comment;
    md.msgContext = context;
    return md;
}

} // namespace

class TestPluginManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyRecordDefaults();
    void loadsOurPluginsAndSkipsOthers();
    void routesByDestination();
    void unknownDestinationIsDropped();
    void pluginToPluginDelivery();
    void messagesForTheHostAreNotDelivered();
    void unload();

private:
    // Lives for the whole run, so the copied plug-ins stay on disk while they are loaded.
    QTemporaryDir m_dir;
};

void TestPluginManager::initTestCase()
{
    // A copy of the test plug-ins next to a file that only looks like a library.
    QVERIFY(m_dir.isValid());
    // The build names the folder that holds the test plug-ins, and at least two files must be
    // there.
    const QDir source(qEnvironmentVariable("VELMORA_TEST_PLUGIN_DIR"));
    const QStringList files = source.entryList(QDir::Files);
    QVERIFY(files.size() >= 2);
    for (const QString& file : files)
        QVERIFY(QFile::copy(source.absoluteFilePath(file), m_dir.filePath(file)));
    // A file with a library name but text content, which loading has to skip without failing.
    QFile bogus(m_dir.filePath(QStringLiteral("libBogus.so")));
    QVERIFY(bogus.open(QIODevice::WriteOnly));
    bogus.write("not a shared object");
    bogus.close();
    // Has to be set before loadsOurPluginsAndSkipsOthers reads pluginDirectory.
    qputenv("VELMORA_PLUGIN_DIR", m_dir.path().toLocal8Bit());
}

void TestPluginManager::emptyRecordDefaults()
{
    const PluginMetaData md;
    QCOMPARE(md.msgType, 0);
    QVERIFY(!md.msgContext.isValid());
    // QSignalSpy in messagesForTheHostAreNotDelivered needs this registration to store
    // PluginMetaData arguments.
    QVERIFY(QMetaType::type("PluginMetaData") != QMetaType::UnknownType || qMetaTypeId<PluginMetaData>() > 0);
}

void TestPluginManager::loadsOurPluginsAndSkipsOthers()
{
    QCOMPARE(PluginManager::pluginDirectory(), m_dir.path());
    PluginManager::instance()->LoadAllPlugins();
    QStringList ids = PluginManager::instance()->loadedPluginIds();
    ids.sort();
    // Sorted because the load order is not part of the contract. libBogus.so adds no id.
    QCOMPARE(ids, (QStringList { "PluginAlpha", "PluginBeta" }));
    QVERIFY(PluginManager::instance()->GetPlugin("PluginAlpha"));
    QVERIFY(!PluginManager::instance()->GetPlugin("PluginMissing"));
    // Two classes named Module live side by side without their symbols colliding.
    QObject* alpha = PluginManager::instance()->GetPlugin("PluginAlpha")->instance();
    QObject* beta = PluginManager::instance()->GetPlugin("PluginBeta")->instance();
    QVERIFY(alpha != beta);
    QCOMPARE(qobject_cast<IPlugin*>(alpha)->GetName(), QStringLiteral("PluginAlpha"));
    QCOMPARE(qobject_cast<IPlugin*>(beta)->GetName(), QStringLiteral("PluginBeta"));
}

void TestPluginManager::routesByDestination()
{
    clearReceived();
    // The context "LX-48C;123" travels with the message but is not logged. Only src>dst:comment
    // appears.
    PluginManager::instance()->RecvMsg(message("PluginBeta", "connectInfo", "LX-48C;123"));
    QCOMPARE(received("PluginBeta"), QStringList { "winMain>PluginBeta:connectInfo" });
    QVERIFY(received("PluginAlpha").isEmpty());
}

void TestPluginManager::unknownDestinationIsDropped()
{
    clearReceived();
    // A plug-in name that is not loaded, then an empty destination. Neither may reach a loaded
    // plug-in.
    PluginManager::instance()->RecvMsg(message("PluginCorrect", "disConnect"));
    PluginManager::instance()->RecvMsg(message(QString(), "disConnect"));
    QVERIFY(received("PluginAlpha").isEmpty());
    QVERIFY(received("PluginBeta").isEmpty());
}

void TestPluginManager::pluginToPluginDelivery()
{
    clearReceived();
    // Alpha answers "forward" by emitting "hello" to the name in the context, and the manager has
    // to pass that on to Beta.
    PluginManager::instance()->RecvMsg(message("PluginAlpha", "forward", "PluginBeta"));
    QCOMPARE(received("PluginAlpha"), QStringList { "winMain>PluginAlpha:forward" });
    QCOMPARE(received("PluginBeta"), QStringList { "PluginAlpha>PluginBeta:hello" });
}

void TestPluginManager::messagesForTheHostAreNotDelivered()
{
    clearReceived();
    QObject* alpha = PluginManager::instance()->GetPlugin("PluginAlpha")->instance();
    // Listens to Alpha's own signal to see the reply as the manager receives it.
    QSignalSpy toHost(alpha, SIGNAL(SendMsg(PluginMetaData)));
    PluginManager::instance()->RecvMsg(message("PluginAlpha", "toHost"));
    QCOMPARE(toHost.count(), 1);
    // The reply has no destination, which marks it for the host, so no plug-in receives it.
    QVERIFY(toHost.first().first().value<PluginMetaData>().dst.isEmpty());
    QCOMPARE(received("PluginAlpha"), QStringList { "winMain>PluginAlpha:toHost" });
    QVERIFY(received("PluginBeta").isEmpty());
}

void TestPluginManager::unload()
{
    // Runs last, after the other tests have used the loaded plug-ins.
    PluginManager::instance()->UnloadAllPlugins();
    QVERIFY(PluginManager::instance()->loadedPluginIds().isEmpty());
    QVERIFY(!PluginManager::instance()->GetPlugin("PluginAlpha"));
    PluginManager::instance()->RecvMsg(message("PluginAlpha", "forward", "PluginBeta")); // no crash
}

QTEST_GUILESS_MAIN(TestPluginManager)
#include "tst_pluginmanager.moc"
