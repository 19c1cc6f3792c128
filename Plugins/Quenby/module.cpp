/*
 * Implements the chooser plug-in's entry object. It builds its page at construction, hands the
 * page the module and the logger, and only logs incoming messages.
 */
#include "module.h"

#include "ichoseview.h"

#include <QDebug>

Module::Module()
    : QObject(nullptr)
    , m_IChose(new iChoseView(nullptr))
{
    m_IChose->SetModule(this);
}

Module::~Module()
{
    // When the page is already gone, data() is null and this delete does nothing.
    delete m_IChose.data();
}

IView* Module::GetView()
{
    return m_IChose.data();
}

QString Module::GetName()
{
    return QStringLiteral("PluginChoose");
}

void Module::SetLogger(ILogger* logger)
{
    m_logger = logger;
    if (m_IChose)
        m_IChose->SetLogger(logger);
}

void Module::RecvMsg(PluginMetaData msg)
{
    // The chooser acts on no message; it only notes what arrived.
    qDebug().noquote() << "插件" << msg.dst << "接收到消息：" << msg.comment;
}
