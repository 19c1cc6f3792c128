#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

// Runs one of the USB bridge's shell scripts of tool/linux ($VELMORA_TOOL_DIR overrides the
// folder) as "/bin/sh <script> <args...>" in that folder, never through a command string, and
// tells whether its merged output holds every success marker. A script still running when its
// time is up, or when `stop` is raised, is killed: the caller's wait never outlasts the limits,
// and a program that ends does not wait for a slow script.
class BridgeScript
{
public:
    struct Result
    {
        bool started = false;
        bool finished = false;
        bool succeeded = false;  // started, and the output holds every marker
        QString output;
    };

    static QString toolDirectory();
    // 127.0.0.1:<port> of the bridge: 12580, or $VELMORA_USB_PORT (tests only).
    static int usbPort();

    static Result run(const QString& scriptName, const QStringList& arguments,
                      int startTimeoutMs, int finishTimeoutMs, const QStringList& markers,
                      const std::atomic<bool>* stop = nullptr);
};
