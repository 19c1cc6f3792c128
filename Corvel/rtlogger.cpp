/*
 * Init opens log/<name>.log for appending, and every LoggerWrite form and WriteExpection funnel
 * into writeLine. writeLine filters by level, prefixes a timestamp and the level name, and flushes
 * each line. One mutex guards the file and the threshold, so Init, SetLogLevel and writes from
 * different threads never interleave.
 */
#include "rtlogger.h"

#include <QDateTime>
#include <QDir>

#include <cstdarg>
#include <cstdio>
#include <vector>

RTLogger::RTLogger() = default;

RTLogger::~RTLogger()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file.close();
}

void RTLogger::Init(std::string name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty name falls back to a fixed default name.
    _logName = name.empty() ? std::string("Velmora") : name;
    m_file.close();
    QDir().mkpath(QStringLiteral("log"));
    m_file.setFileName(QDir(QStringLiteral("log")).absoluteFilePath(QString::fromStdString(_logName) + QStringLiteral(".log")));
    // A failed open only warns; writeLine then skips every line until a later Init opens the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("RTLogger: cannot open %s", qPrintable(m_file.fileName()));
}

void RTLogger::LoggerWrite(LoggerLevel_E level, std::string text)
{
    writeLine(level, QByteArray::fromStdString(text));
}

void RTLogger::LoggerWrite(LoggerLevel_E level, QString text)
{
    writeLine(level, text.toUtf8());
}

void RTLogger::LoggerWrite(LoggerLevel_E level, const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // A first pass with a null buffer measures the formatted length. It uses a copy because a
    // va_list cannot be reused once vsnprintf has consumed it.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        return;
    }
    // One extra byte holds the terminating null, which the QByteArray below leaves out by taking
    // only needed bytes.
    std::vector<char> text(static_cast<size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    writeLine(level, QByteArray(text.data(), needed));
}

void RTLogger::WriteExpection(std::exception& e)
{
    writeLine(LevelError, QByteArray("exception: ") + e.what());
}

void RTLogger::SetLogLevel(LoggerLevel_E level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    _loggerLevel = level;
}

QString RTLogger::filePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_file.fileName();
}

const char* RTLogger::levelName(LoggerLevel_E level)
{
    switch (level) {
    case LevelAll: return "ALL";
    case LevelTrace: return "TRACE";
    case LevelDebug: return "DEBUG";
    case LevelInfo: return "INFO";
    case LevelWarning: return "WARN";
    case LevelError: return "ERROR";
    case LevelFatal: return "FATAL";
    }
    // Values outside the enum give "?".
    return "?";
}

void RTLogger::writeLine(LoggerLevel_E level, const QByteArray& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With the default threshold LevelAll (2), every defined level passes.
    if (level < _loggerLevel || !m_file.isOpen())
        return;
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    line += " [";
    line += levelName(level);
    line += "] ";
    line += text;
    line += '\n';
    m_file.write(line);
    // Each line is flushed, so the file holds every line written so far.
    m_file.flush();
}
