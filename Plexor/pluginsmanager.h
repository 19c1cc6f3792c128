#pragma once

#include "plugininterface.h"

#include <QList>
#include <QObject>
#include <QString>

class QPluginLoader;

// Loads the program's plug-ins and delivers messages to the plug-in a message names.
// GUI thread only.
class PluginManager : public QObject
{
    Q_OBJECT
public:
    static PluginManager* instance();

    // The folder plug-ins are loaded from: $VELMORA_PLUGIN_DIR, else plugins/ beside the program.
    static QString pluginDirectory();

    void LoadAllPlugins();
    QPluginLoader* GetPlugin(const QString& id) const;
    void RecvMsg(PluginMetaData md);
    void UnloadAllPlugins();

    QStringList loadedPluginIds() const;

    static PluginManager* m_instance;

private slots:
    // Plug-in-to-plug-in messages (non-empty dst) leave through the sender's SendMsg signal.
    void deliverPluginMessage(PluginMetaData md);

private:
    struct LoadedPlugin
    {
        QString id;
        QPluginLoader* loader;
        IPlugin* plugin;
    };

    PluginManager();
    void loadPlugin(const QString& path);
    IPlugin* findPlugin(const QString& id) const;

    QList<LoadedPlugin> m_plugins;
};
