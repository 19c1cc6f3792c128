// instrument-sim: plays one instrument over TCP or a pseudo-terminal (see --help and
// docs/instrument-protocol.md).

#include "fixturetree.h"
#include "instrument.h"
#include "simlink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A connected socket pair: the signal handler writes a byte into [0] and the event loop reads it
// from [1]; both stay -1 if socketpair fails.
int g_signalPipe[2] = { -1, -1 };

// SIGTERM, SIGINT and SIGHUP (its terminal closed) end the event loop, so the link (and its --pty symlink) is removed on the
// way out instead of being left behind for the next program to open, and the closing figures
// still get printed.
void quitOnTermination()
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action, ending the process without the cleanup below.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    // Parented to the application so it lives until exit; it fires inside the event loop once the
    // handler's byte arrives.
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        // Reading the byte drains the socket, so the notifier does not fire again for the same
        // signal.
        if (::read(g_signalPipe[1], &byte, 1) >= 0)
            QCoreApplication::quit();
    });
    // Zero-initialised so every field not set below is cleared; the capture-less lambda converts
    // to the plain function pointer sa_handler needs.
    struct sigaction action {};
    action.sa_handler = [](int) {
        const char byte = 1;
        // Only async-signal-safe calls here; the loop does the rest.
        [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by one of these signals are restarted instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("instrument-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated sound level meter / dosimeter for tests and benchmarks."));
    parser.addHelpOption();
    const QCommandLineOption model({ "m", "model" }, "Model to play: KVR7730, KVR8870, LX-803, KVR3380, LX-48C, RJP470.", "model", "LX-48C");
    const QCommandLineOption serial("serial", "Serial number.", "sn", "SN000001");
    const QCommandLineOption tcp("tcp", "Listen on HOST:PORT (port 0: any free port; printed as LISTENING <port>).", "host:port");
    const QCommandLineOption pty("pty", "Create a pseudo-terminal reachable through the symlink LINK.", "link");
    const QCommandLineOption root("root", "Folder with the instrument's files (ms/ or data/ folders, kvr7730.json).", "dir");
    const QCommandLineOption generate("generate", "Generate a tree of N records (into --root, or a temporary folder).", "n");
    const QCommandLineOption perFolder("per-folder", "Records per generated folder.", "n", "1");
    const QCommandLineOption language("language", "Language of generated files: zh, en or mixed.", "lang", "mixed");
    const QCommandLineOption soundSize("sound-size", "Size of each generated recording in bytes (default: half a second).", "bytes", "0");
    const QCommandLineOption stallAfter("stall-after", "Go silent in the middle of every file transfer after BYTES of it.", "bytes");
    const QCommandLineOption generateOnly("generate-only", "Write the tree and exit.");
    const QCommandLineOption silent("silent", "Leave these commands unanswered (comma-separated names).", "cmds");
    const QCommandLineOption delay("delay", "Delay every reply by MS milliseconds.", "ms", "0");
    const QCommandLineOption late("late", "Delay the replies to the Nth CMD command (every one without #N) by MS more milliseconds (repeatable).", "cmd[#n]=ms");
    const QCommandLineOption closeAfter("close-after", "Close the link MS milliseconds after the first client connected (pty: after start).", "ms");
    const QCommandLineOption abortTransfer("abort-transfer", "Abort every file transfer after its first chunk.");
    const QCommandLineOption badCrc("bad-crc", "End every file transfer with a wrong CRC.");
    const QCommandLineOption malformed("malformed", "Send garbage and broken frames before every reply.");
    const QCommandLineOption chunk("chunk", "File transfer chunk size in bytes.", "bytes", "32768");
    const QCommandLineOption alias("alias", "Serve FILE (under the root) for the device path PATH.", "PATH=FILE");
    const QCommandLineOption baud("baud", "Pace the link in both directions as a serial line of N baud (10 bits a byte).", "n", "0");
    const QCommandLineOption log("log", "Append every command received, with a millisecond timestamp, to FILE.", "file");
    parser.addOptions({ model, serial, tcp, pty, root, generate, perFolder, language, soundSize, stallAfter, generateOnly, silent, delay,
                        late, closeAfter, abortTransfer, badCrc, malformed, chunk, alias, baud, log });
    parser.process(app);

    // Every option is copied into SimOptions before anything is opened, since the instrument reads
    // them only through this struct.
    SimOptions options;
    options.model = parser.value(model);
    options.serial = parser.value(serial);
    options.root = parser.value(root);
    // Splits on commas, skips empty pieces and trims each name: "--silent a, b," gives the set
    // {"a", "b"}.
    for (const QString& name : parser.value(silent).split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.silent.insert(name.trimmed());
    options.delayMs = parser.value(delay).toInt();
    // "realtime#3=500" gives name "realtime", nth 3 and 500 ms; "realtime=500" has no "#" part, so
    // nth is 0 and every reply is delayed. A second rule for the same name replaces the first.
    for (const QString& rule : parser.values(late)) {
        const QString what = rule.section(QLatin1Char('='), 0, 0);
        SimOptions::Late lateReply;
        lateReply.ms = rule.section(QLatin1Char('='), 1).toInt();
        lateReply.nth = what.section(QLatin1Char('#'), 1).toInt();
        options.late.insert(what.section(QLatin1Char('#'), 0, 0), lateReply);
    }
    options.chunkSize = parser.value(chunk).toInt();
    options.abortTransfers = parser.isSet(abortTransfer);
    options.badCrc = parser.isSet(badCrc);
    options.malformed = parser.isSet(malformed);
    options.logPath = parser.value(log);
    // -1 when the option is absent, so a transfer never stalls.
    options.stallAfter = parser.isSet(stallAfter) ? parser.value(stallAfter).toLongLong() : -1;
    for (const QString& pair : parser.values(alias)) {
        // Splits at the last "=", so the device path may contain "=" but the file may not; a pair
        // without "=" or with an empty path is ignored.
        const int equals = pair.lastIndexOf(QLatin1Char('='));
        if (equals > 0)
            options.aliases.insert(pair.left(equals), pair.mid(equals + 1));
    }

    // Owns the temporary folder for as long as main runs, so the generated tree stays in place
    // while it is served.
    std::unique_ptr<QTemporaryDir> scratch;
    if (parser.isSet(generate)) {
        if (options.root.isEmpty()) {
            scratch = std::make_unique<QTemporaryDir>();
            options.root = scratch->path();
        }
        TreePlan plan;
        plan.model = options.model;
        plan.serial = options.serial;
        plan.records = parser.value(generate).toInt();
        plan.perFolder = parser.value(perFolder).toInt();
        plan.language = parser.value(language);
        plan.soundBytes = parser.value(soundSize).toInt();
        QString error;
        if (!generateTree(options.root, plan, &error)) {
            std::fprintf(stderr, "instrument-sim: %s\n", qPrintable(error));
            return 2;
        }
        // Printed and flushed at once, so a parent reading the pipe learns where the tree is
        // before the link opens.
        std::printf("TREE %s\n", qPrintable(QDir(options.root).absolutePath()));
        std::fflush(stdout);
        // Returns before the link checks, so --generate-only needs neither --tcp nor --pty.
        if (parser.isSet(generateOnly))
            return 0;
    }
    // Both given, or neither, ends with status 2.
    if (parser.isSet(tcp) == parser.isSet(pty)) {
        std::fprintf(stderr, "instrument-sim: give exactly one of --tcp and --pty\n");
        return 2;
    }

    // Before the link exists, so a signal right after its "PTY" line finds the handler.
    quitOnTermination();
    SimLink link;
    QString error;
    // Each of these prints its LISTENING or PTY line to stdout when it succeeds.
    const bool ok = parser.isSet(tcp) ? link.listenTcp(parser.value(tcp), &error) : link.openPty(parser.value(pty), &error);
    if (!ok) {
        std::fprintf(stderr, "instrument-sim: %s\n", qPrintable(error));
        return 2;
    }
    // Always called; zero or a negative number leaves the link unpaced.
    link.setBaud(parser.value(baud).toInt());
    // Declared after the link, so it is destroyed first and never outlives the link it points to.
    Instrument instrument(options, &link);

    if (parser.isSet(closeAfter)) {
        const int ms = parser.value(closeAfter).toInt();
        // Captures the link by reference, which holds because every timer here runs inside
        // app.exec within main's scope; after closing, the loop quits 200 ms later.
        auto closeLater = [&link, ms] {
            QTimer::singleShot(ms, &link, [&link] {
                link.closeLink();
                QTimer::singleShot(200, qApp, &QCoreApplication::quit);
            });
        };
        if (parser.isSet(tcp)) {
            // Shared flag so only the first client's connection starts the countdown; later
            // reconnects do not restart it.
            auto armed = std::make_shared<bool>(false);
            QObject::connect(&link, &SimLink::clientConnected, &link, [armed, closeLater] {
                if (!*armed) {
                    *armed = true;
                    closeLater();
                }
            });
        } else {
            // With a pty there is no connection to wait for, so the countdown starts at once.
            closeLater();
        }
    }
    // Returns once a termination signal or --close-after has quit the loop, so the WIRE figures
    // below are printed on both paths.
    const int status = app.exec();
    // The bytes that crossed the link, for benchmarks that compare them with the payload.
    std::printf("WIRE sent %lld received %lld busy-us %lld\n", static_cast<long long>(link.bytesSent()),
                static_cast<long long>(link.bytesReceived()), static_cast<long long>(instrument.busyNs() / 1000));
    std::fflush(stdout);
    return status;
}
