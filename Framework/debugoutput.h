#pragma once

#include <QByteArray>
#include <QString>

// Where the program's Qt messages go. Every message is written to log/Debug.log with the
// function and source file it came from; warnings, errors and fatal messages also go to the
// terminal (stderr); debug and info lines go there too only when the terminal is chosen for them.
//
// The choice is the variable VELMORA_DEBUG_TERMINAL: "1" shows the debug lines on the terminal,
// "0" keeps them in the log file only; unset, a release build keeps them in the file and a debug
// build shows them as well. Qt's own QT_LOGGING_RULES still decides which lines exist at all.
class DebugOutput
{
public:
    enum class Terminal { DebugHidden, DebugShown };

    static constexpr const char* kVariable = "VELMORA_DEBUG_TERMINAL";
    static constexpr const char* kLogName = "Debug";

    // The choice for a value of the variable (empty: unset) in a release or a debug build.
    static Terminal terminalFor(const QByteArray& variable, bool releaseBuild);
    // The choice of this process: its environment and the way it was built.
    static Terminal terminalOfThisProcess();

    // Opens log/Debug.log under the current folder and takes over Qt's messages until destroyed.
    explicit DebugOutput(Terminal terminal);
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    QString filePath() const;
};
