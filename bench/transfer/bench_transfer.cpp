// Prints the link library's figures: the frame filter's parsing throughput on a large buffer,
// a whole file-group download of a generated tree from the simulated instrument over loopback
// TCP (records/s), and fetching every recording of that tree (MB/s).
// Usage: bench_transfer [records (10000)]

#include "instrumentsim.h"

#include "fixedheadandendreceivefliter.h"
#include "kvr3380protocal.h"
#include "memory/buffer.h"
#include "rundevice.h"
#include "tcpchannel.h"
#include "wire.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The serial the simulator is started with; every path and file request sent below carries the
// same value.
constexpr char kSerial[] = "SN-BENCH";

double megabytes(qint64 bytes)
{
    // Divides by 1024 × 1024, so 3 145 728 bytes gives 3.0.
    return double(bytes) / (1024.0 * 1024.0);
}

// Times the frame filter alone, then the filter plus payload parsing. Both passes run over the
// same generated stream, so the difference between the two figures is the parsing cost.
void benchFilter()
{
    // A realistic mix: transfer chunks (32 KiB of raw data) and small replies.
    const QByteArray chunk = Wire::dataReply("chunk", 1, { { "path", "/data/0001/REC.wav" }, { "offset", 0 } },
                                             QByteArray(32 * 1024, 'x'));
    const QByteArray small = Wire::reply("realtime", 2, { { "data", QJsonObject { { "dataType", "Base" }, { "LAFp", "55.3" } } } });
    QByteArray stream;
    int frames = 0;
    // The loop adds whole groups of one data frame and eight small replies until the stream
    // reaches 256 MiB, so the stream can end up to one group over that size. Each group adds nine
    // to frames, which the printed found count is checked against.
    while (stream.size() < 256 * 1024 * 1024) {
        stream += chunk;
        for (int i = 0; i < 8; ++i)
            stream += small;
        frames += 9;
    }
    for (const bool parseJson : { false, true }) {
        // Each pass gets a new filter, so no partial frame is left over from the previous pass.
        FixedHeadAndEndReceiveFliter filter("<N>", "</N>");
        QElapsedTimer clock;
        clock.start();
        int found = 0;
        QByteArray payload;
        // Fixed 64 KiB slices cut frames at arbitrary points, so the filter has to keep a partial
        // frame across input calls. qMin shortens the last slice.
        for (int at = 0; at < stream.size(); at += 64 * 1024) {
            // fromRawData does not copy the bytes, so each slice points into stream, which
            // outlives the loop.
            filter.input(QByteArray::fromRawData(stream.constData() + at, qMin(64 * 1024, stream.size() - at)));
            // Drains every complete frame after each slice before the next slice is fed in.
            while (filter.nextFrame(payload)) {
                ++found;
                if (parseJson) {
                    QJsonObject object;
                    QByteArray data;
                    Wire::parse(payload, object, nullptr, &data);
                }
            }
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("filter%s: %d of %d frames, %.1f MB in %.3f s: %.1f MB/s, %.0f frames/s\n",
                    parseJson ? " + JSON" : "", found, frames, megabytes(stream.size()), seconds,
                    megabytes(stream.size()) / seconds, found / seconds);
    }
}

// sendCmd takes a Buffer, so the command bytes are appended into one first.
bool send(RunDevice& device, const QByteArray& command)
{
    Buffer buffer;
    buffer.Append(command.constData(), size_t(command.size()));
    return device.sendCmd(&buffer);
}

// Returns 0 only when the number of records received equals the number requested.
int benchDownload(int records)
{
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const QString tree = work.filePath("tree");

    qputenv("VELMORA_INSTRUMENT_SIM", INSTRUMENT_SIM);
    InstrumentSim sim;
    QElapsedTimer clock;
    clock.start();
    // Port 0 on loopback lets the system pick a free port, which is read back through sim.port().
    // The generation time printed next is measured around this start call.
    if (!sim.start({ "--model", "LX-48C", "--serial", kSerial, "--root", tree, "--generate", QString::number(records),
                     "--tcp", "127.0.0.1:0" }, 600000)) {
        std::fprintf(stderr, "simulator did not start: %s\n", sim.errors().constData());
        return 1;
    }
    std::printf("generated %d records in %.1f s\n", records, clock.elapsed() / 1000.0);

    ChannelOption option;
    option.SetIP(QStringLiteral("127.0.0.1"));
    option.SetNetPort(sim.port());
    // Uses the same frame markers as the filter benchmark.
    auto* protocol = new KVR3380Protocal("LX-48C", new FixedHeadAndEndReceiveFliter("<N>", "</N>"), nullptr);
    RunDevice device(new TCPChannel(option, nullptr), protocol, nullptr);
    if (!device.startDevice())
        return 1;

    // The program's download slots, reduced to what keeps the walk going.
    int received = 0;
    int failed = 0;
    qint64 bytes = 0;
    QStringList recordings;
    // Each folder the protocol reports is asked for its listing, and each file path for its file.
    // Starting from the root request, this keeps the walk going until the tree is exhausted.
    QObject::connect(protocol, &FileGroupProtocal::sigGetOneFolderOfMeasureData, [&](QString path) {
        send(device, FileGroupProtocal::askPathInfomation(kSerial, path));
    });
    QObject::connect(protocol, &FileGroupProtocal::sigGetOneFilePathOfMeasureData, [&](QString path) {
        send(device, MeterProtocal::askFileCmd(kSerial, path));
    });
    QObject::connect(protocol, &FileGroupProtocal::sigResponseReadyStatus, [&](QString status) {
        send(device, FileGroupProtocal::respondReadyStatus(status));
    });
    // Failed records (kind < 0) still count as received, so the wait loop also ends when some
    // records fail.
    QObject::connect(protocol, &MeterProtocal::sigGetMeasureData, [&](QMap<QVariant, QVariant>, int kind) {
        ++received;
        failed += kind < 0;
    });
    QObject::connect(protocol, &MeterProtocal::sigGetSoundRecode, [&](QMap<QVariant, QVariant> row) {
        recordings.append(row.value(":soundPath").toString());
    });
    QObject::connect(protocol, &MeterProtocal::sigHaveReadFileFromDevice, [&](bool isFail, QString path) {
        if (!isFail)
            bytes += QFileInfo(path).size();
    });

    clock.restart();
    send(device, FileGroupProtocal::askPathInfomation(kSerial, "/"));
    // runOnce pumps the device. The walk stops after every record has arrived or after one hour.
    while (received < records && clock.elapsed() < 3600000)
        device.runOnce();
    double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("download: %d records (%d failed), %.1f MB of measurement files in %.2f s: %.0f records/s, %.2f MB/s\n",
                received, failed, megabytes(bytes), seconds, received / seconds, megabytes(bytes) / seconds);

    // Fetching files: every recording of the tree, one after the other.
    int fetched = 0;
    bytes = 0;
    // Drops the summing handler before the chaining one is connected, so each file read is counted
    // once.
    QObject::disconnect(protocol, &MeterProtocal::sigHaveReadFileFromDevice, nullptr, nullptr);
    QObject::connect(protocol, &MeterProtocal::sigHaveReadFileFromDevice, [&](bool isFail, QString path) {
        if (!isFail)
            bytes += QFileInfo(path).size();
        // Every completed read, failed or not, requests the next recording. Fetches therefore run
        // one at a time, and fetched ends at recordings.size().
        if (++fetched < recordings.size())
            send(device, MeterProtocal::askFileCmd(kSerial, recordings.at(fetched)));
    });
    clock.restart();
    // With no recordings, nothing is requested, the loop below is skipped and fetched stays 0.
    if (!recordings.isEmpty())
        send(device, MeterProtocal::askFileCmd(kSerial, recordings.first()));
    while (fetched < recordings.size() && clock.elapsed() < 3600000)
        device.runOnce();
    seconds = clock.nsecsElapsed() / 1e9;
    std::printf("file fetch: %d recordings, %.1f MB in %.2f s: %.2f MB/s\n", fetched, megabytes(bytes), seconds,
                megabytes(bytes) / seconds);
    device.stopDevice();
    QDir::setCurrent(previous);
    return received == records ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    benchFilter();
    return benchDownload(records);
}
