/*
 * Plug-in entry that makes the function-template page at construction, with no parent, and hands
 * itself to it, so the page's messages leave through the SendMsg signal. The logger is passed on
 * to the page, and incoming messages are only logged.
 */
#include "module.h"

#include "functiontemplateview.h"

#include <QDebug>

Module::Module()
    : QObject(nullptr)
    , m_functionTemplate(new functionTemplateview(nullptr))
{
    m_functionTemplate->SetModule(this);
}

Module::~Module()
{
    // When the page is already gone the pointer reads null and the delete does nothing.
    delete m_functionTemplate.data();
}

IView* Module::GetView()
{
    return m_functionTemplate.data();
}

QString Module::GetName()
{
    return QStringLiteral("PluginFunctionTemplate");
}

void Module::SetLogger(ILogger* logger)
{
    m_logger = logger;
    if (m_functionTemplate)
        m_functionTemplate->SetLogger(logger);
}

void Module::RecvMsg(PluginMetaData msg)
{
    // The function-template page acts on no message; it only notes what arrived.
    qDebug().noquote() << "插件" << msg.dst << "接收到消息：" << msg.comment;
}
