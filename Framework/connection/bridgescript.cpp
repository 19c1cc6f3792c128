/*
 * Finds the bridge scripts' folder and the bridge port from the environment, each with a fixed
 * fallback. run starts a script as a child process and polls for its end in short slices, so a
 * deadline or a stop flag can cut it off. It then judges success by the markers found in the
 * combined output.
 */
#include "bridgescript.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

QString BridgeScript::toolDirectory()
{
    const QString configured = qEnvironmentVariable("VELMORA_TOOL_DIR");
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tool/linux");
}

int BridgeScript::usbPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("VELMORA_USB_PORT", &ok);
    // A missing, non-numeric or out-of-range value gives 12580; for example, "0" and "70000" both
    // give 12580.
    return ok && port > 0 && port < 65536 ? port : 12580;
}

BridgeScript::Result BridgeScript::run(const QString& scriptName, const QStringList& arguments,
                                       int startTimeoutMs, int finishTimeoutMs,
                                       const QStringList& markers, const std::atomic<bool>* stop)
{
    Result result;
    const QString folder = toolDirectory();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QDir(folder).filePath(scriptName)} + arguments);
    // A script that does not start returns with every flag false and empty output.
    if (!process.waitForStarted(startTimeoutMs))
        return result;
    result.started = true;
    // Short slices, so a raised stop is seen within a tenth of a second.
    const QDeadlineTimer deadline(finishTimeoutMs);
    for (;;) {
        // Each wait lasts at most 100 ms, and 0 ms once the deadline has passed.
        result.finished = process.waitForFinished(int(qBound<qint64>(0, deadline.remainingTime(), 100)));
        if (result.finished || deadline.hasExpired() || (stop && stop->load()))
            break;
    }
    if (!result.finished) {
        // Killing the child and then waiting up to a second reaps it before its output is read.
        process.kill();
        process.waitForFinished(1000);
    }
    // The scripts' own texts are ASCII; adb prints UTF-8.
    result.output = QString::fromUtf8(process.readAll());
    // With an empty marker list, any started script counts as succeeded, even one that was killed.
    result.succeeded = true;
    for (const QString& marker : markers)
        result.succeeded = result.succeeded && result.output.contains(marker, Qt::CaseSensitive);
    return result;
}
