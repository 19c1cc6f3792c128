#pragma once

#include "noticehold.h"
#include "plugininterface.h"

#include <QList>
#include <QObject>
#include <QString>

class QPluginLoader;

// Loads the program's plug-ins and delivers messages to the plug-in a message names. It is the
// one way into the pages, so the hold of their messages while a question is open lives here: the
// host's questions and the pages' own report their boxes to noticeHold().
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
    // Delivers md to its plug-in, or keeps it while a question is open.
    void RecvMsg(PluginMetaData md);
    void UnloadAllPlugins();
    NoticeHold& noticeHold() { return m_hold; }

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
    void deliverNow(const PluginMetaData& md);

    QList<LoadedPlugin> m_plugins;
    NoticeHold m_hold{ [this](const PluginMetaData& md) { deliverNow(md); } };
};
