/*
 * Relays host messages to the real-time page. The constructor creates the page and hands it this
 * module, so the page can send its poll requests through SendMsg. RecvMsg maps each known sender
 * and message pair to one page call. The page is held through a QPointer, so each entry point
 * first checks that it still exists, and a logger set later is passed on to it.
 */
#include "module.h"

#include "devicemanager.h"
#include "panelmessage.h"
#include "realtimeview.h"

Module::Module()
    : QObject(nullptr)
    , m_realTimeView(new RealTimeView(nullptr))
{
    // The page sends its requests through the module; until this call its timer ticks send
    // nothing.
    m_realTimeView->SetModule(this);
}

Module::~Module()
{
    // data() is null once the page was deleted elsewhere, and deleting null does nothing.
    delete m_realTimeView.data();
}

IView* Module::GetView()
{
    return m_realTimeView.data();
}

QString Module::GetName()
{
    return QStringLiteral("PluginRealTime");
}

void Module::SetLogger(ILogger* logger)
{
    m_logger = logger;
    if (m_realTimeView)
        m_realTimeView->SetLogger(logger);
}

void Module::RecvMsg(PluginMetaData msg)
{
    if (!m_realTimeView)
        return;

    // The pairs below all differ, so a message runs at most one page call; a pair not listed is
    // ignored.
    const auto is = [&msg](const char* src, const char* comment) { return isPanelMessage(msg, src, comment); };
    // FlashData carries the model whose functions were saved; the page rebuilds its tree only when
    // that model equals the device manager's instrument name.
    if (is("PluginFunctionTemplate", "FlashData"))
        m_realTimeView->setTreeList(msg.msgContext.toString().trimmed(), DeviceManager::GetInstance()->m_instrumentName);
    // The model is set before the rebuild so that the tree reads that model's row.
    if (is("PluginChoose", "ChoseData")) {
        m_realTimeView->setInstrumentType(msg.msgContext.toString());
        m_realTimeView->setTreeList();
    }
    if (is("winMain", "connectInfo")) {
        const auto info = RealTimeView::splitConnectInfo(msg.msgContext.toString());
        m_realTimeView->setDeviceConnectionInfo(info.first, info.second);
    }
    if (is("winMain", "disConnect"))
        m_realTimeView->setDeviceDisconnection();
    if (is("winMain", "deviceFailToConnect"))
        m_realTimeView->setDeviceFailToConnect(msg.msgContext.toString());
    if (is("winMain", "deviceOtherModel"))
        m_realTimeView->setDeviceOtherModel(msg.msgContext.toMap());
    if (is("winMain", "connectionLost"))
        m_realTimeView->setConnectionLost();
    if (is("winMain", "clearUI"))
        m_realTimeView->clearUI();
    if (is("winMain", "waitForReplayTimeout"))
        m_realTimeView->setReplayTimeout();
    if (is("winMain", "realTime"))
        m_realTimeView->reflashData(msg.msgContext.value<QMap<QVariant, QVariant>>());
    if (is("winMain", "HomePage"))
        m_realTimeView->backToHomePage();
}
