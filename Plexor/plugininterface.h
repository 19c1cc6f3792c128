#pragma once

#include "pluginmetadata.h"

#include <QtPlugin>

class ILogger;
class IView;

#define IPlugin_iid "PluginManager.PluginInterface"

// What every plug-in's Module implements. In a Module, SendMsg is a Qt signal.
class IPlugin
{
public:
    virtual ~IPlugin() = default;
    virtual QString GetName() = 0;
    virtual void RecvMsg(PluginMetaData md) = 0;
    virtual void SendMsg(PluginMetaData md) = 0;
    virtual void SetLogger(ILogger* logger) = 0;
    virtual IView* GetView() = 0;
};

Q_DECLARE_INTERFACE(IPlugin, IPlugin_iid)
