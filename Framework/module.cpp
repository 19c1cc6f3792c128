/*
 * Starts and stops the application's parts in a fixed order around the single main window. Init
 * loads every plug-in first; InitUI then prepares the window, puts each listed plug-in's page into
 * it under a page name, connects the window's signals and opens the Choose page. Exit stops the
 * device thread, waits for pool tasks and unloads the plug-ins last. m_isInit lets the destructor
 * run Exit only when Init ran and Exit has not.
 */
#include "module.h"

#include "ilogger.h"
#include "iview.h"
#include "pluginsmanager.h"
#include "winmain.h"

#include <QPluginLoader>
#include <QThreadPool>

namespace {
// How long the exit waits for a running connection task to notice its cleared run flag.
constexpr int kConnectionTaskExitWaitMs = 3000;
} // namespace

Module::Module(ILogger* logger)
    : m_logger(logger)
{
}

Module::~Module()
{
    if (m_isInit)
        Exit();
}

void Module::Init()
{
    m_isInit = true;
    log(QStringLiteral("程序启动"));
    log(QStringLiteral("模块初始化开始"));
    log(QStringLiteral("加载插件"));
    PluginManager::instance()->LoadAllPlugins();
    InitDB();
    InitUI();
    log(QStringLiteral("模块程序初始化结束"));
}

void Module::Exit()
{
    // The run flag is cleared first so that connection tasks can end during the wait. waitForDone
    // returns after at most 3000 ms, and the steps below run either way.
    winMain::getInstance()->setDeviceThreadStop();
    // A connection task still using the window or the plug-ins must end before they go.
    QThreadPool::globalInstance()->waitForDone(kConnectionTaskExitWaitMs);
    m_isInit = false;
    log(QStringLiteral("模块卸载开始"));
    ExitUI();
    ExitDB();
    PluginManager::instance()->UnloadAllPlugins();
    log(QStringLiteral("模块卸载结束"));
    log(QStringLiteral("程序退出"));
}

void Module::InitUI()
{
    log(QStringLiteral("界面初始化"));
    winMain::getInstance()->InitUI();
    static const struct {
        const char* page;
        const char* pluginId;
    } bindings[] = {
        { "Choose", "PluginChoose" },
        { "BaseInfo", "PluginBaseInfo" },
        { "Measure", "PluginMeasuer" },
        { "Correct", "PluginCorrect" },
        { "RealTime", "PluginRealTime" },
        { "TemplateManager", "PluginTemplate" },
        { "FunctionTemplate", "PluginFunctionTemplate" },
        { "Transmission", "PluginTransmission" },
    };
    // Every page is registered before InitSignal and the first navigation, so both see all pages
    // that loaded.
    for (const auto& binding : bindings)
        LoadView(QString::fromLatin1(binding.page), QString::fromLatin1(binding.pluginId));
    winMain::getInstance()->InitSignal();
    winMain::getInstance()->NavigatePage(QStringLiteral("Choose"));
}

void Module::LoadView(QString page, QString pluginId)
{
    // Plug-ins that are not installed are skipped without a word.
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(pluginId);
    if (!loader)
        return;
    QObject* object = loader->instance();
    if (!object)
        return;
    auto* plugin = qobject_cast<IPlugin*>(object);
    if (!plugin)
        return;

    winMain& window = *winMain::getInstance();
    // A plug-in without a page still talks to the host.
    if (IView* view = plugin->GetView()) {
        view->InitUI();
        view->InitSignal();
        plugin->SetLogger(m_logger);
        view->GetQWidget()->setParent(&window);
        window.RegisterNavigatePage(page, view);
    } else {
        plugin->SetLogger(m_logger);
    }
    // Every plug-in that gets this far is connected to the window's messages, whether or not it
    // has a page.
    window.setMsgConnect(loader);
}

void Module::InitDB()
{
    log(QStringLiteral("数据库初始化"));
}

void Module::ExitUI()
{
    log(QStringLiteral("界面卸载"));
}

void Module::ExitDB()
{
    log(QStringLiteral("数据库卸载"));
}

void Module::log(const QString& text)
{
    // Without a logger, the lines are dropped.
    if (m_logger)
        m_logger->LoggerWrite(LevelInfo, text);
}
