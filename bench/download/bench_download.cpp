// Downloads a generated tree of 5 000 records (or the count given as the first argument) through the program's own path (dispatcher,
// connection task, download sequence, batch writes into SQLite) from the simulated instrument,
// over a pseudo-terminal (LX-48C) and over TCP behind the USB bridge (KVR8870), and prints
// records per second and how much of the link's own byte rate the download used. The link's
// rate is measured on the same link, by fetching one large file through the same program path.
// The time per record is split into waiting for the instrument (its own time to answer) and the
// program's own work (everything else: parse, decode, save, batch, and the hand-overs between them).
// A third run paces the pseudo-terminal as a 115200-baud serial line (300 records, or the count
// given as the second argument) and prints the time against the line's physical minimum: the
// record files' bytes at 11 520 bytes/s.
#include "winmain.h"

#include "cdatabase.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

int kRecords = 5000;  // at least 5 000; another count may be given as the first argument
int kPacedRecords = 300; // on the paced serial line; the second argument
constexpr int kPerFolder = 50;
constexpr int kSerialBaud = 115200;
constexpr qint64 kBulkBytes = 8 * 1024 * 1024;

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Runs the GUI thread's events as the program's event loop does: a queued signal is
    // handled as soon as it is posted, not at the next poll.
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void send(const QString& src, const QString& comment, const QVariant& context)
{
    PluginMetaData md;
    md.src = src;
    md.comment = comment;
    md.msgContext = context;
    winMain::getInstance()->RecvMsg(md);
}

// Bytes of the measurement files a download moves.
qint64 measurementBytes(const QString& root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.suffix() == QLatin1String("KVR") && !file.fileName().contains(QLatin1String("_dre")))
            bytes += file.size();
    }
    return bytes;
}

int rowCount(const QString& table)
{
    CDataBase db(QStringLiteral("sqlConn_benchDownload"));
    QSqlQuery query = db.searchData(QStringLiteral("select count(*) from ") + table, {});
    return query.next() ? query.value(0).toInt() : -1;
}

class Simulator
{
public:
    bool start(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(INSTRUMENT_SIM), arguments);
        if (!m_process.waitForStarted(10000))
            return false;
        while (m_process.waitForReadyRead(20000)) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("LISTENING ")))
                    m_port = line.mid(10).toInt();
                if (line.startsWith(QLatin1String("LISTENING ")) || line.startsWith(QLatin1String("PTY ")))
                    return true;
            }
        }
        return false;
    }
    ~Simulator() { stop(); }
    // Ends the simulator and reads its closing figures.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 7 && words.at(0) == "WIRE") {
                m_sent = words.at(2).toLongLong();
                m_received = words.at(4).toLongLong();
                m_busyUs = words.at(6).toLongLong();
            }
        }
    }
    int port() const { return m_port; }
    qint64 sent() const { return m_sent; }
    qint64 busyUs() const { return m_busyUs; }

private:
    QProcess m_process;
    int m_port = 0;
    qint64 m_sent = 0;
    qint64 m_received = 0;
    qint64 m_busyUs = 0;
};

struct Run
{
    QString name;
    QString model;
    QString tree;
    QStringList linkArguments;
    int records;
    int baud = 0; // a paced serial line; 0: as fast as the link goes
};

bool generate(const QString& model, const QString& root, int records)
{
    QProcess generator;
    generator.start(QStringLiteral(INSTRUMENT_SIM),
                    {"--model", model, "--generate", QString::number(records), "--per-folder",
                     QString::number(kPerFolder), "--root", root, "--generate-only"});
    if (!generator.waitForFinished(300000))
        return false;
    QFile big(QDir(root).filePath(QStringLiteral("big.bin")));
    if (!big.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    for (qint64 written = 0; written < kBulkBytes; written += block.size())
        big.write(block);
    return true;
}

// Starts the simulator for a run and connects the program to it.
bool connectTo(const Run& run, Simulator& sim)
{
    QStringList arguments{"--model", run.model, "--root", run.tree, "--alias", "/big.bin=big.bin"};
    if (run.baud > 0)
        arguments << "--baud" << QString::number(run.baud);
    if (!sim.start(arguments + run.linkArguments)) {
        std::fprintf(stderr, "%s: the simulator did not start\n", qPrintable(run.name));
        return false;
    }
    if (sim.port() > 0)
        qputenv("VELMORA_USB_PORT", QByteArray::number(sim.port()));
    winMain* window = winMain::getInstance().data();
    send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), run.model);
    if (!waitUntil([&] { return !window->connectedInstrumentNumber().isEmpty(); }, 30000)) {
        std::fprintf(stderr, "%s: no connection\n", qPrintable(run.name));
        return false;
    }
    return true;
}

void disconnectFrom(Simulator& sim)
{
    winMain* window = winMain::getInstance().data();
    send(QStringLiteral("PluginMeasuer"), QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    waitUntil([&] { return !window->connectionTaskRunning(); }, 20000);
    sim.stop();
}

// The link's own rate in bytes/s: one large file through the same path, on a connection of its
// own so the download's figures hold nothing of it. A paced line's rate is its baud.
double linkRate(const Run& run)
{
    if (run.baud > 0)
        return run.baud / 10.0;
    Simulator sim;
    if (!connectTo(run, sim))
        return 0;
    winMain* window = winMain::getInstance().data();
    QElapsedTimer clock;
    clock.start();
    send(QStringLiteral("PluginMeasuer"), QStringLiteral("readFileFromDevice"), QStringLiteral("/big.bin"));
    if (!waitUntil([&] { return !window->fileRequestPending(); }, 300000))
        return 0;
    const double rate = kBulkBytes / (clock.elapsed() / 1000.0);
    disconnectFrom(sim);
    return rate;
}

bool runOne(const Run& run)
{
    const double bulkRate = linkRate(run);
    Simulator sim;
    if (bulkRate <= 0 || !connectTo(run, sim))
        return false;
    winMain* window = winMain::getInstance().data();
    const qint64 payload = measurementBytes(run.tree);
    QElapsedTimer clock;
    clock.start();
    send(QStringLiteral("PluginMeasuer"), QStringLiteral("readData"), run.model + QStringLiteral(";readData"));
    if (!waitUntil([&] { return !window->downloadRunning(); }, 3600000))
        return false;
    const double seconds = clock.elapsed() / 1000.0;
    const int stored = rowCount(QStringLiteral("measureData"));
    const double downloadRate = payload / seconds;

    disconnectFrom(sim);

    if (run.baud > 0) {
        const double minimum = payload / bulkRate;
        std::printf("%-28s %6d records stored in %7.2f s; %lld record bytes need %6.2f s at %.0f bytes/s: "
                    "share of the line %.2f; %.2f record bytes per byte on the wire (%lld bytes sent)\n",
                    qPrintable(run.name), stored, seconds, static_cast<long long>(payload), minimum, bulkRate,
                    minimum / seconds, double(payload) / double(qMax<qint64>(1, sim.sent())),
                    static_cast<long long>(sim.sent()));
    } else {
        const double perRecordUs = seconds * 1e6 / qMax(1, stored);
        const double waitUs = double(sim.busyUs()) / qMax(1, stored);
        std::printf("%-28s %6d records stored in %7.2f s: %8.1f records/s, %6.2f MB/s of record files; "
                    "link alone %6.2f MB/s; share of the link's rate used %5.1f %%\n"
                    "%-28s per record %7.1f us: waiting for the instrument %7.1f us, the program's own work %7.1f us\n",
                    qPrintable(run.name), stored, seconds, stored / seconds, downloadRate / 1e6, bulkRate / 1e6,
                    100.0 * downloadRate / bulkRate, "", perRecordUs, waitUs, perRecordUs - waitUs);
    }
    std::fflush(stdout);
    return stored == run.records;
}

void writeScript(const QString& folder, const QString& name, const QByteArray& output)
{
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\nprintf '%s\\n' '" + output + "'\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        kRecords = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        kPacedRecords = qMax(1, QString::fromLocal8Bit(argv[2]).toInt());
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()))
        return 1;
    QDir(work.path()).mkpath(QStringLiteral("plugins"));
    QDir(work.path()).mkpath(QStringLiteral("serial"));
    QDir(work.path()).mkpath(QStringLiteral("tool"));
    qputenv("VELMORA_PLUGIN_DIR", work.filePath(QStringLiteral("plugins")).toLocal8Bit());
    qputenv("VELMORA_SERIAL_DIR", work.filePath(QStringLiteral("serial")).toLocal8Bit());
    qputenv("VELMORA_TOOL_DIR", work.filePath(QStringLiteral("tool")).toLocal8Bit());
    writeScript(work.filePath(QStringLiteral("tool")), QStringLiteral("openTcpConnect.sh"),
                "Broadcast completed: result=0\nusbStart");
    writeScript(work.filePath(QStringLiteral("tool")), QStringLiteral("closeTcpConnect.sh"),
                "Broadcast completed: result=0\nusbStop");

    const QList<Run> runs{
        {QStringLiteral("LX-48C, pseudo-terminal"), QStringLiteral("LX-48C"), work.filePath(QStringLiteral("tree48c")),
         {"--pty", work.filePath(QStringLiteral("serial/COM1"))}, kRecords},
        {QStringLiteral("KVR8870, TCP (USB bridge)"), QStringLiteral("KVR8870"), work.filePath(QStringLiteral("tree8870")),
         {"--tcp", "127.0.0.1:0"}, kRecords},
        {QStringLiteral("LX-48C, 115200 baud"), QStringLiteral("LX-48C"), work.filePath(QStringLiteral("tree48c-paced")),
         {"--pty", work.filePath(QStringLiteral("serial/COM1"))}, kPacedRecords, kSerialBaud},
    };
    std::printf("Download of %d generated records (%d per folder) through the program\n", kRecords, kPerFolder);
    bool ok = true;
    for (const Run& run : runs) {
        if (!generate(run.model, run.tree, run.records)) {
            std::fprintf(stderr, "%s: the tree could not be generated\n", qPrintable(run.name));
            ok = false;
            continue;
        }
        ok = runOne(run) && ok;
    }
    winMain::releaseInstance();
    return ok ? 0 : 1;
}
