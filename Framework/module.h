#pragma once

#include <QObject>
#include <QString>

class ILogger;

// The application module: loads the plug-ins, builds the main window and binds one page per
// plug-in into it; its destructor unloads everything again.
class Module : public QObject
{
    Q_OBJECT
public:
    explicit Module(ILogger* logger);
    ~Module() override;

    void Init();
    void Exit();

private:
    void InitUI();
    void LoadView(QString page, QString pluginId);
    void InitDB();
    void ExitUI();
    void ExitDB();
    void log(const QString& text);

    ILogger* m_logger;
    bool m_isInit = false;
};
