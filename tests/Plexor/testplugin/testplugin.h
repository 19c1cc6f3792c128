#pragma once

#include "plugininterface.h"

#include <QObject>
#include <QStringList>

// Records every message as "src>dst:comment" in its "received" property.
// On "forward" it sends "hello" to the plug-in named by the context; on "toHost" it sends "hi" to the host.
class Module : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "PlexorTest")
    Q_INTERFACES(IPlugin)
public:
    QString GetName() override;
    void RecvMsg(PluginMetaData md) override;
    void SetLogger(ILogger* logger) override;
    IView* GetView() override;

signals:
    void SendMsg(PluginMetaData md) override;
};
