#pragma once

#include "loggerlevel.h"

#include <QString>
#include <exception>
#include <string>

// The logging interface every part of the program writes to.
class ILogger
{
public:
    virtual ~ILogger() = default;
    virtual void Init(std::string name) = 0;
    virtual void LoggerWrite(LoggerLevel_E level, std::string text) = 0;
    virtual void LoggerWrite(LoggerLevel_E level, QString text) = 0;
    // printf-style; outside text must be passed as an argument, never as the format.
    virtual void LoggerWrite(LoggerLevel_E level, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
    virtual void WriteExpection(std::exception& e) = 0;
    virtual void SetLogLevel(LoggerLevel_E level) = 0;

protected:
    LoggerLevel_E _loggerLevel = LevelAll;
    std::string _logName;
};
