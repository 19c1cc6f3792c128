#pragma once

#include "ichose.h"

#include <QObject>
#include <QPointer>

class iChoseView;

// Entry object of the chooser plug-in: owns the chooser page and relays its messages.
class Module : public QObject, public IChose
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Choose")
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
    QPointer<iChoseView> m_IChose;
    ILogger* m_logger = nullptr;
};
