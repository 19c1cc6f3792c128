#pragma once

#include "ifunctiontemplate.h"

#include <QObject>
#include <QPointer>

class functionTemplateview;

// Entry object of the function-template plug-in: owns the page and relays its messages.
class Module : public QObject, public IFunctionTemplate
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "FunctionTemplateModule")
    Q_INTERFACES(IPlugin)
public:
    Module();
    ~Module() override;

    IView* GetView() override;
    QString GetName() override;
    void SetLogger(ILogger* logger) override;
    void RecvMsg(PluginMetaData msg) override;

signals:
    void SendMsg(PluginMetaData md) override;

private:
    // Guarded: the host may have deleted the page with the main window before the plug-in unloads.
    QPointer<functionTemplateview> m_functionTemplate;
    ILogger* m_logger = nullptr;
};
