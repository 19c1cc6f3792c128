// Downloads a generated tree of 5 000 records (or the count given as the first argument) through the program's own path (dispatcher,
// connection task, download sequence, batch writes into SQLite) from the simulated instrument,
// over a pseudo-terminal (LX-48C) and over TCP behind the USB bridge (KVR8870), and prints
// records per second and how much of the link's own byte rate the download used. The link's
// rate is measured on the same link, by fetching one large file through the same program path.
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
constexpr int kPerFolder = 50;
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
    ~Simulator()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

struct Run
{
    QString name;
    QString model;
    QString tree;
    QStringList linkArguments;
};

bool generate(const QString& model, const QString& root)
{
    QProcess generator;
    generator.start(QStringLiteral(INSTRUMENT_SIM),
                    {"--model", model, "--generate", QString::number(kRecords), "--per-folder",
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

bool runOne(const Run& run)
{
    Simulator sim;
    if (!sim.start(QStringList{"--model", run.model, "--root", run.tree, "--alias", "/big.bin=big.bin"}
                   + run.linkArguments)) {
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

    // The link's own rate: one large file through the same path.
    QElapsedTimer clock;
    clock.start();
    send(QStringLiteral("PluginMeasuer"), QStringLiteral("readFileFromDevice"), QStringLiteral("/big.bin"));
    if (!waitUntil([&] { return !window->fileRequestPending(); }, 300000))
        return false;
    const double bulkSeconds = clock.elapsed() / 1000.0;
    const double bulkRate = kBulkBytes / bulkSeconds;

    const qint64 payload = measurementBytes(run.tree);
    clock.restart();
    send(QStringLiteral("PluginMeasuer"), QStringLiteral("readData"), run.model + QStringLiteral(";readData"));
    if (!waitUntil([&] { return !window->downloadRunning(); }, 1800000))
        return false;
    const double seconds = clock.elapsed() / 1000.0;
    const int stored = rowCount(QStringLiteral("measureData"));
    const double downloadRate = payload / seconds;

    std::printf("%-28s %6d records stored in %7.2f s: %8.1f records/s, %6.2f MB/s of record files; "
                "link alone %6.2f MB/s; share of the link's rate used %5.1f %%\n",
                qPrintable(run.name), stored, seconds, stored / seconds, downloadRate / 1e6, bulkRate / 1e6,
                100.0 * downloadRate / bulkRate);
    std::fflush(stdout);

    send(QStringLiteral("PluginMeasuer"), QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    waitUntil([&] { return !window->connectionTaskRunning(); }, 20000);
    return stored == kRecords;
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
         {"--pty", work.filePath(QStringLiteral("serial/COM1"))}},
        {QStringLiteral("KVR8870, TCP (USB bridge)"), QStringLiteral("KVR8870"), work.filePath(QStringLiteral("tree8870")),
         {"--tcp", "127.0.0.1:0"}},
    };
    std::printf("Download of %d generated records (%d per folder) through the program\n", kRecords, kPerFolder);
    bool ok = true;
    for (const Run& run : runs) {
        if (!generate(run.model, run.tree)) {
            std::fprintf(stderr, "%s: the tree could not be generated\n", qPrintable(run.name));
            ok = false;
            continue;
        }
        ok = runOne(run) && ok;
    }
    winMain::releaseInstance();
    return ok ? 0 : 1;
}
