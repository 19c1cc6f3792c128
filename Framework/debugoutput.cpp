#include "debugoutput.h"

#include "rtlogger.h"

#include <QtGlobal>

#include <atomic>
#include <memory>

namespace {

struct Sink
{
    RTLogger file;
    DebugOutput::Terminal terminal = DebugOutput::Terminal::DebugHidden;
};

// Kept to the end of the process: threads that are still ending may log after the owner is gone.
std::unique_ptr<Sink> g_sink;
std::atomic<Sink*> g_active { nullptr };
// Qt's handler from before (by default the one that writes to stderr).
std::atomic<QtMessageHandler> g_previous { nullptr };

LoggerLevel_E levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return LevelDebug;
    case QtInfoMsg: return LevelInfo;
    case QtWarningMsg: return LevelWarning;
    case QtCriticalMsg: return LevelError;
    case QtFatalMsg: return LevelFatal;
    }
    return LevelDebug;
}

// The message, a tab, then where it came from: "text\t(function file:line)".
QString lineFor(const QMessageLogContext& context, const QString& text)
{
    if (!context.function && !context.file)
        return text;
    return QStringLiteral("%1\t(%2 %3:%4)")
        .arg(text, QString::fromUtf8(context.function ? context.function : "?"),
             QString::fromUtf8(context.file ? context.file : "?"))
        .arg(context.line);
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A message raised while this thread is writing one goes straight to the terminal.
    thread_local bool writing = false;
    const QtMessageHandler previous = g_previous.load();
    Sink* sink = g_active.load();
    if (!sink || writing) {
        previous(type, context, text);
        return;
    }
    writing = true;
    sink->file.LoggerWrite(levelOf(type), lineFor(context, text));
    writing = false;

    const bool chatter = type == QtDebugMsg || type == QtInfoMsg;
    if (!chatter || sink->terminal == DebugOutput::Terminal::DebugShown)
        previous(type, context, text);
}

} // namespace

DebugOutput::Terminal DebugOutput::terminalFor(const QByteArray& variable, bool releaseBuild)
{
    const QByteArray value = variable.trimmed();
    if (value == "1")
        return Terminal::DebugShown;
    if (value == "0")
        return Terminal::DebugHidden;
    return releaseBuild ? Terminal::DebugHidden : Terminal::DebugShown;
}

DebugOutput::Terminal DebugOutput::terminalOfThisProcess()
{
#ifdef QT_NO_DEBUG
    const bool releaseBuild = true;
#else
    const bool releaseBuild = false;
#endif
    return terminalFor(qgetenv(kVariable), releaseBuild);
}

DebugOutput::DebugOutput(Terminal terminal)
{
    g_active.store(nullptr);
    g_sink = std::make_unique<Sink>();
    g_sink->terminal = terminal;
    g_sink->file.Init(kLogName);
    // Qt hands back its default handler when none was installed.
    g_previous.store(qInstallMessageHandler(handleMessage));
    g_active.store(g_sink.get());
}

DebugOutput::~DebugOutput()
{
    // Threads still ending may log after this; they find no sink and use Qt's own output.
    g_active.store(nullptr);
    qInstallMessageHandler(g_previous.load());
}

QString DebugOutput::filePath() const
{
    return g_sink ? g_sink->file.filePath() : QString();
}
