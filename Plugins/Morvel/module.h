#pragma once

#include "imeasure.h"

#include <QObject>
#include <QPointer>

class MeasuerView;

// Entry object of the measurement plug-in: owns the page and turns each message addressed to
// "PluginMeasuer" into one call on it.
class Module : public QObject, public IMeasure
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "MeasureModule")
    Q_INTERFACES(IMeasure:IPlugin)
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
    QPointer<MeasuerView> m_measuerView;
    ILogger* m_logger = nullptr;
};
