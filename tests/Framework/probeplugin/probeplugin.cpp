/*
 * Records every host call and every received message as "<id> <event>" lines appended to
 * probe-events.log, and also in the module's "events" property. Test requests are turned into
 * SendMsg signals. The module creates its page on the first GetView and deletes it on unload,
 * after recording "unloaded". The page passes its two init calls to the module's record.
 */
#include "probeplugin.h"

#include <QFile>
#include <QJsonDocument>

ProbePage::ProbePage(Module* module)
    : m_module(module)
{
    setObjectName(QStringLiteral("probe_") + QStringLiteral(PROBE_PLUGIN_ID));
}

void ProbePage::InitSignal()
{
    m_module->record(QStringLiteral("InitSignal"));
}

void ProbePage::InitUI()
{
    m_module->record(QStringLiteral("InitUI"));
}

QString ProbePage::GetTitle()
{
    return m_title;
}

void ProbePage::SetTitle(QString title)
{
    m_title = title;
}

void ProbePage::Show()
{
    show();
}

void ProbePage::Hide()
{
    hide();
}

QWidget* ProbePage::GetQWidget()
{
    return this;
}

Module::Module() = default;

Module::~Module()
{
    record(QStringLiteral("unloaded"));
    // m_page is a QPointer, so it is already null if the host deleted the page; deleting null does
    // nothing.
    delete m_page;
}

QString Module::GetName()
{
    return QStringLiteral(PROBE_PLUGIN_ID);
}

void Module::RecvMsg(PluginMetaData md)
{
    // Maps (the file-fetch answer) are written as compact JSON so tests can read them back.
    const QString context = md.msgContext.type() == QVariant::Map
        ? QString::fromUtf8(QJsonDocument::fromVariant(md.msgContext).toJson(QJsonDocument::Compact))
        : md.msgContext.toString();
    // For a message from the host this gives "<id> recv winMain><dst>:<comment>=<context>", the
    // form connectionfixture's messagesSince splits at " recv winMain>", ':' and '='.
    record(QStringLiteral("recv %1>%2:%3=%4").arg(md.src, md.dst, md.comment, context));
}

void Module::SetLogger(ILogger*)
{
    record(QStringLiteral("SetLogger"));
}

IView* Module::GetView()
{
    record(QStringLiteral("GetView"));
    if (!m_page)
        m_page = new ProbePage(this);
    return m_page;
}

void Module::record(const QString& event)
{
    // The property is read, extended and written back, so events accumulate in call order.
    setProperty("events", property("events").toStringList() << event);
    QFile file(QStringLiteral("probe-events.log"));
    // If the log cannot be opened, the event is still kept in the property but not in the file.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((GetName() + QLatin1Char(' ') + event + QLatin1Char('\n')).toUtf8());
}

void Module::sendToHost(const QString& comment, const QVariant& context)
{
    // An empty destination addresses the host.
    sendToPlugin(QString(), comment, context);
}

void Module::sendToPlugin(const QString& dst, const QString& comment, const QVariant& context)
{
    PluginMetaData md;
    md.src = GetName();
    md.dst = dst;
    md.comment = comment;
    md.msgContext = context;
    emit SendMsg(md);
}
