#pragma once

// The program's application module started in the test's process as main() starts it, with the
// working directory (the user's data folder) moved to a test folder while it runs.

// By its folder: tests that link the measurement plug-in's library also see its module.h.
#include "../../Framework/module.h"
#include "rtlogger.h"
#include "singleton.h"
#include "winmain.h"

#include <QDir>
#include <QString>

class ProgramModule
{
public:
    // Moves into workPath and starts the module; false when the folder cannot be entered.
    bool start(const QString& workPath)
    {
        m_previousDir = QDir::currentPath();
        if (!QDir::setCurrent(workPath))
            return false;
        RTLogger& logger = Singleton<RTLogger>::getInstance();
        logger.Init("UI");
        m_module = new Module(&logger);
        m_module->Init();
        return true;
    }

    void stop()
    {
        delete m_module;
        m_module = nullptr;
        winMain::releaseInstance();
        QDir::setCurrent(m_previousDir);
    }

private:
    QString m_previousDir;
    Module* m_module = nullptr;
};
