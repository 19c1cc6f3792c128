#pragma once

#include "irealtime.h"

#include <QObject>
#include <QPointer>

class RealTimeView;

// Entry object of the real-time plug-in: owns the page and turns messages into page calls.
class Module : public QObject, public IRealTime
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "RealTimeModule")
    Q_INTERFACES(IPlugin)
public:
    Module();
    ~Module() override;

    IView* GetView() override;
    QString GetName() override;
    void RecvMsg(PluginMetaData msg) override;
    void SetLogger(ILogger* logger) override;

signals:
    void SendMsg(PluginMetaData md) override;

private:
    // Guarded: the host may have deleted the page with the main window before the plug-in unloads.
    QPointer<RealTimeView> m_realTimeView;
    ILogger* m_logger = nullptr;
};
