#pragma once

#include "ilogger.h"

#include <QFile>
#include <mutex>

// Writes one timestamped line per call to log/<name>.log under the working directory.
// Safe from several threads: each line is written whole under a lock.
class RTLogger : public ILogger
{
public:
    RTLogger();
    ~RTLogger() override;

    void Init(std::string name) override;
    void LoggerWrite(LoggerLevel_E level, std::string text) override;
    void LoggerWrite(LoggerLevel_E level, QString text) override;
    void LoggerWrite(LoggerLevel_E level, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));
    void WriteExpection(std::exception& e) override;
    void SetLogLevel(LoggerLevel_E level) override;

    QString filePath() const;
    static const char* levelName(LoggerLevel_E level);

private:
    void writeLine(LoggerLevel_E level, const QByteArray& text);

    mutable std::mutex m_mutex;
    QFile m_file;
};
