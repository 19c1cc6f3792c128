/*
 * Keeps a lazily created single PluginManager that loads each library in the plug-in folder,
 * keeping the loader, name and IPlugin pointer of each accepted one. Messages to plug-ins go
 * through RecvMsg into the NoticeHold, which calls deliverNow, which looks up the dst name and
 * calls that plug-in's RecvMsg. Each plug-in's SendMsg signal is connected to
 * deliverPluginMessage, so plug-in-to-plug-in messages take the same held path. Unloading runs in
 * reverse load order.
 */
#include "pluginsmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QPluginLoader>

PluginManager* PluginManager::m_instance = nullptr;

PluginManager::PluginManager()
{
    // Registered under the name used in the SIGNAL/SLOT strings so the type can travel through
    // Qt's signal machinery.
    qRegisterMetaType<PluginMetaData>("PluginMetaData");
}

PluginManager* PluginManager::instance()
{
    // Created on first call and kept for the life of the process.
    if (!m_instance)
        m_instance = new PluginManager;
    return m_instance;
}

QString PluginManager::pluginDirectory()
{
    const QString overridden = qEnvironmentVariable("VELMORA_PLUGIN_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
}

void PluginManager::LoadAllPlugins()
{
    QDir dir(pluginDirectory());
    if (!dir.exists()) {
        qDebug() << "PluginManager: no plug-in folder" << dir.absolutePath();
        return;
    }
    // Sorted by name, so load order, and which of two plug-ins with the same name wins, do not
    // change between runs.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.absoluteFilePath(file);
        if (QLibrary::isLibrary(path))
            loadPlugin(path);
    }
}

void PluginManager::loadPlugin(const QString& path)
{
    // The loader is parented to the manager; each rejected path deletes its loader at once.
    auto* loader = new QPluginLoader(path, this);
    QObject* object = loader->instance();
    if (!object) {
        qWarning() << "PluginManager: cannot load" << path << loader->errorString();
        delete loader;
        return;
    }
    auto* plugin = qobject_cast<IPlugin*>(object);
    if (!plugin) {
        qWarning() << "PluginManager: not a Velmora plug-in, skipped:" << path;
        loader->unload();
        delete loader;
        return;
    }
    const QString id = plugin->GetName();
    // The first plug-in loaded under a name is kept; a later one with that name is unloaded.
    if (findPlugin(id)) {
        qWarning() << "PluginManager: a plug-in named" << id << "is already loaded, skipped:" << path;
        loader->unload();
        delete loader;
        return;
    }
    // The plug-in's signal type is only known by signature here.
    connect(object, SIGNAL(SendMsg(PluginMetaData)), this, SLOT(deliverPluginMessage(PluginMetaData)));
    m_plugins.append({ id, loader, plugin });
    qDebug() << "PluginManager: loaded" << id << "from" << path;
}

IPlugin* PluginManager::findPlugin(const QString& id) const
{
    for (const LoadedPlugin& entry : m_plugins) {
        if (entry.id == id)
            return entry.plugin;
    }
    return nullptr;
}

QPluginLoader* PluginManager::GetPlugin(const QString& id) const
{
    for (const LoadedPlugin& entry : m_plugins) {
        if (entry.id == id)
            return entry.loader;
    }
    return nullptr;
}

void PluginManager::RecvMsg(PluginMetaData md)
{
    m_hold.send(md);
}

void PluginManager::deliverNow(const PluginMetaData& md)
{
    // A message whose dst names no loaded plug-in is dropped.
    if (IPlugin* plugin = findPlugin(md.dst))
        plugin->RecvMsg(md);
}

void PluginManager::deliverPluginMessage(PluginMetaData md)
{
    if (md.dst.isEmpty())
        return; // for the host, which has its own connection
    // Going through RecvMsg makes plug-in messages wait while a question is open, like the host's.
    RecvMsg(md);
}

QStringList PluginManager::loadedPluginIds() const
{
    QStringList ids;
    for (const LoadedPlugin& entry : m_plugins)
        ids << entry.id;
    return ids;
}

void PluginManager::UnloadAllPlugins()
{
    // Unload in reverse order of loading; a plug-in's Module owns its page.
    while (!m_plugins.isEmpty()) {
        // takeLast removes from the end, so the last plug-in loaded is unloaded first.
        LoadedPlugin entry = m_plugins.takeLast();
        entry.loader->unload();
        delete entry.loader;
    }
}
