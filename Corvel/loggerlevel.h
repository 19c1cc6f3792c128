/*
 * Severity levels in rising value; RTLogger drops lines below its threshold.
 */
#pragma once

enum LoggerLevel_E {
    LevelAll = 2,
    LevelTrace = 3,
    LevelDebug = 4,
    LevelInfo = 5,
    LevelWarning = 6,
    LevelError = 7,
    LevelFatal = 8,
};
