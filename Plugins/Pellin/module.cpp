/*
 * Plug-in entry object. It creates the base-information page and hands itself to the page as its
 * module. It passes the logger on and, in RecvMsg, turns each host message from winMain into one
 * page call chosen by the message's comment. Each comment is tested in turn, without else.
 */
#include "module.h"

#include "baseinfoview.h"
#include "panelmessage.h"

#include <QDebug>
#include <QJsonObject>

Module::Module()
    : QObject(nullptr)
    , m_baseInfo(new BaseInfoView(nullptr))
{
    m_baseInfo->SetModule(this);
}

Module::~Module()
{
    // The QPointer reads null if the page is already gone, and deleting null does nothing.
    delete m_baseInfo.data();
}

IView* Module::GetView()
{
    return m_baseInfo.data();
}

QString Module::GetName()
{
    return QStringLiteral("PluginBaseInfo");
}

void Module::SetLogger(ILogger* logger)
{
    m_logger = logger;
    // The logger is passed on only while the page exists.
    if (m_baseInfo)
        m_baseInfo->SetLogger(logger);
}

void Module::RecvMsg(PluginMetaData msg)
{
    qDebug().noquote() << "插件" << msg.dst << "接收到消息：" << msg.comment;
    // Messages that arrive after the page is deleted are dropped.
    if (!m_baseInfo)
        return;

    const auto is = [&msg](const char* src, const char* comment) { return isPanelMessage(msg, src, comment); };
    if (is("winMain", "connectInfo")) {
        // The connection text is split into model and number for the device bar.
        const auto info = BaseInfoView::splitConnectInfo(msg.msgContext.toString());
        m_baseInfo->showConnectedInstrument(info.first, info.second);
    }
    if (is("winMain", "disConnect"))
        m_baseInfo->setDeviceDisconnection();
    if (is("winMain", "deviceFailToConnect"))
        m_baseInfo->setDeviceFailToConnect(msg.msgContext.toString());
    if (is("winMain", "deviceOtherModel"))
        m_baseInfo->setDeviceOtherModel(msg.msgContext.toMap());
    if (is("winMain", "connectionLost"))
        m_baseInfo->setConnectionLost();
    if (is("winMain", "authInfo"))
        m_baseInfo->setDeviceAuthInfo(msg.msgContext.toJsonObject());
    if (is("winMain", "clearUI"))
        m_baseInfo->clearUI();
    if (is("winMain", "waitForReplayTimeout"))
        m_baseInfo->setReplayTimeout();
    if (is("winMain", "HomePage"))
        m_baseInfo->backToHomePage();
}
