#pragma once

#include "iview.h"
#include "plugininterface.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class ILogger;

// A plug-in that lets tests watch the host from outside. It records, in its "events" property and
// as lines appended to probe-events.log in the working directory, every call the host makes
// ("<id> GetView", "<id> InitUI", ...) and every message it receives ("<id> recv <src>><dst>:<comment>=<context>").
// sendToHost(comment, context) sends a request to the host as a real plug-in would.
class ProbePage : public QWidget, public IView
{
    Q_OBJECT
public:
    explicit ProbePage(class Module* module);

    void InitSignal() override;
    void InitUI() override;
    QString GetTitle() override;
    void SetTitle(QString title) override;
    void LoadDate() override {}
    void Navigate(int) override {}
    void Show() override;
    void Hide() override;
    void SetLogger(ILogger*) override {}
    void ShowWaiting() override {}
    void HideWaiting() override {}
    QWidget* GetQWidget() override;
    int ShowTotast(TotastType_E, QString, QString, QString) override { return 0; }
    void ModifyControlStyle(UIEventType_E, int) override {}
    void updateLanguage() override {}

private:
    Module* m_module;
    QString m_title;
};

class Module : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "ProbeModule")
    Q_INTERFACES(IPlugin)
public:
    Module();
    ~Module() override;

    QString GetName() override;
    void RecvMsg(PluginMetaData md) override;
    void SetLogger(ILogger* logger) override;
    IView* GetView() override;

    void record(const QString& event);

public slots:
    void sendToHost(const QString& comment, const QVariant& context);
    void sendToPlugin(const QString& dst, const QString& comment, const QVariant& context);

signals:
    void SendMsg(PluginMetaData md) override;

private:
    // The host may delete the page with its window before the plug-in is unloaded.
    QPointer<ProbePage> m_page;
};
