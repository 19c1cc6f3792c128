#pragma once

#include "ibaseinfo.h"

#include <QObject>
#include <QPointer>

class BaseInfoView;

// Entry object of the base-information plug-in: owns the page and turns host messages into page calls.
class Module : public QObject, public IBaseInfo
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "BaseInfoModule")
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
    QPointer<BaseInfoView> m_baseInfo;
    ILogger* m_logger = nullptr;
};
