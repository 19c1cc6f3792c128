// The link library against the simulated instrument, over loopback TCP and a pseudo-terminal,
// driven the way the program drives it: the runner loops on its own thread, signals arrive
// queued on the test's thread, requests are sent from there.

#include "instrumentsim.h"

#include "comchannel.h"
#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "memory/buffer.h"
#include "fixedheadandendreceivefliter.h"
#include "measuretype.h"
#include "replygate.h"
#include "rundevice.h"
#include "tcpchannel.h"
#include "wire.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <csignal>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// One signal as the Session saw it: the name the test looks it up by, and its arguments in the
// order the signal carried them.
struct Event
{
    QString name;
    QVariantList args;
};

// Loops runOnce() on its own thread, as the program's connection task does.
class LinkThread : public QThread
{
public:
    // Keeps only a pointer; the Session creates the RunDevice and deletes it after finish() has
    // joined this thread.
    explicit LinkThread(RunDevice* device) : m_device(device) {}
    // Blocks the caller, polling every 2 ms, until run() has tried startDevice() on the new
    // thread, then returns that result. m_started is written before m_ready is set, so the atomic
    // store publishes it to this thread.
    bool startLink()
    {
        start();
        while (!m_ready.load())
            QThread::msleep(2);
        return m_started;
    }
    // The stop flag is checked only between runOnce() calls, so this waits for the current pass to
    // return and, if the device started, for stopDevice(). When startDevice() failed, run() has
    // already returned and wait() comes back at once.
    void finish()
    {
        m_stop.store(true);
        wait();
    }

protected:
    // startDevice, every runOnce and stopDevice all run on this thread. Requests come from other
    // threads through Session::send, and replies reach the test as signals.
    void run() override
    {
        m_started = m_device->startDevice();
        m_ready.store(true);
        if (!m_started)
            return;
        // Busy loop with no sleep of its own; it relies on runOnce() waiting for input, which
        // runOnceWaitsForInput checks to be at least about 8 ms a call on average.
        while (!m_stop.load())
            m_device->runOnce();
        m_device->stopDevice();
    }

private:
    RunDevice* m_device;
    // Plain bool, read by startLink only after m_ready has been seen true.
    bool m_started = false;
    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_stop { false };
};

} // namespace

// One simulated instrument and the library's connection to it.
class Session : public QObject
{
    Q_OBJECT
public:
    // Passed to the simulator as its serial and used as the serial in every command;
    // connectDeviceInfo is expected to return it as its second argument.
    static constexpr const char* kSerial = "SN4711";

    // close() stops the link thread before the device is deleted and the simulator stopped, so no
    // runOnce() touches freed objects.
    ~Session() override { close(); }

    // Order matters: the working directory and simulator come first, then channel, protocol and
    // device, then signal hookups, and only then the link thread, so no signal is emitted before
    // watch() has connected to it. Returns false without starting a thread if the temporary
    // directory is unusable or the simulator fails to start.
    bool open(const QString& model, const QStringList& simArguments, bool pty = false)
    {
        m_model = model;
        if (!m_work.isValid())
            return false;
        // Saved so close() can restore the process-wide working directory that received files are
        // written relative to.
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_work.path()); // received files go to <work>/tempFile
        QStringList arguments { "--model", model, "--serial", kSerial, "--root", treePath(), "--log", logPath() };
        arguments += simArguments;
        ChannelOption option;
        if (pty) {
            // Over a pty, the simulator is told to create its link at <work>/COM7, while the
            // channel is given only the name COM7; the directory reaches the library through
            // VELMORA_SERIAL_DIR.
            qputenv("VELMORA_SERIAL_DIR", m_work.path().toUtf8());
            arguments << "--pty" << m_work.filePath("COM7");
            option.SetCom(QStringLiteral("COM7"));
        } else {
            // Port 0 lets the system choose a free port; m_sim.port() is read only after start()
            // has succeeded.
            arguments << "--tcp" << "127.0.0.1:0";
        }
        if (!m_sim.start(arguments))
            return false;
        IChannel* channel = nullptr;
        if (pty) {
            channel = new ComChannel(option, nullptr);
        } else {
            option.SetIP(QStringLiteral("127.0.0.1"));
            option.SetNetPort(m_sim.port());
            channel = new TCPChannel(option, nullptr);
        }
        // Replies are framed between <N> and </N>; the same filter object is handed to whichever
        // protocol is chosen below.
        auto* filter = new FixedHeadAndEndReceiveFliter("<N>", "</N>");
        // KVR7730 and KVR8870 have their own protocols, LX-803 goes to the KVR7740 one, and any
        // other model name falls through to KVR3380, which is also given the name, e.g. "LX-48C".
        if (model == "KVR7730")
            m_protocol = new KVR7730Protocal(filter, nullptr);
        else if (model == "KVR8870")
            m_protocol = new KVR8870Protocal(filter, nullptr);
        else if (model == "LX-803")
            m_protocol = new KVR7740Protocal(filter, nullptr);
        else
            m_protocol = new KVR3380Protocal(model, filter, nullptr);
        m_device = new RunDevice(channel, m_protocol, nullptr);
        m_device->setDeviceType(model.toStdString());
        // Connected before the thread starts, with this as receiver, so signals from the link
        // thread are queued and recorded on the test's thread.
        watch();
        m_thread = std::make_unique<LinkThread>(m_device);
        return m_thread->startLink();
    }

    // Safe to call more than once (the destructor calls it again): each step checks or clears what
    // it releases, and m_previousDir is cleared once restored.
    void close()
    {
        if (m_thread)
            m_thread->finish();
        m_thread.reset();
        delete m_device;
        m_device = nullptr;
        m_sim.stop();
        if (!m_previousDir.isEmpty())
            QDir::setCurrent(m_previousDir);
        m_previousDir.clear();
    }

    // Copies the command into a fresh Buffer and returns whatever sendCmd reports, e.g. false once
    // the peer has closed. Called from the test thread and, in sendsFromTwoThreadsArriveIntact,
    // from a second thread at the same time.
    bool send(const QByteArray& command)
    {
        Buffer buffer;
        buffer.Append(command.constData(), size_t(command.size()));
        return m_device->sendCmd(&buffer);
    }

    // Counts by exact name, e.g. "folder" or "file" for the group signals renamed in watch().
    int count(const QString& name) const
    {
        int n = 0;
        for (const Event& event : events)
            n += event.name == name;
        return n;
    }
    QList<Event> named(const QString& name) const
    {
        QList<Event> result;
        for (const Event& event : events) {
            if (event.name == name)
                result.append(event);
        }
        return result;
    }
    // qWaitFor keeps the event loop running, which is what lets queued signals from the link
    // thread reach record(). It succeeds once at least n events have arrived, not exactly n, so
    // tests check exact counts afterwards.
    bool waitFor(const QString& name, int n = 1, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return count(name) >= n; }, timeoutMs);
    }

    QString treePath() const { return m_work.filePath("tree"); }
    QString logPath() const { return m_work.filePath("commands.log"); }
    QString tempFolder() const { return m_work.filePath("tempFile"); }
    QString workPath() const { return m_work.path(); }
    RunDevice* device() const { return m_device; }
    MeterProtocal* meter() const { return qobject_cast<MeterProtocal*>(m_protocol); }
    InstrumentSim& sim() { return m_sim; }
    // One line per command the simulator logged; an unreadable log gives an empty list.
    QStringList loggedCommands() const
    {
        QFile log(logPath());
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Answers the library's announcements like the program's download slots do.
    void driveFileDownload()
    {
        auto* group = qobject_cast<FileGroupProtocal*>(m_protocol);
        connect(group, &FileGroupProtocal::sigGetOneFolderOfMeasureData, this,
                [this](QString path) { send(FileGroupProtocal::askPathInfomation(kSerial, path)); });
        connect(group, &FileGroupProtocal::sigGetOneFilePathOfMeasureData, this,
                [this](QString path) { send(MeterProtocal::askFileCmd(kSerial, path)); });
        answerReady(QString());
    }
    // Answers every ready status with the status, or with the given answer.
    void answerReady(const QString& answer)
    {
        connect(qobject_cast<FileGroupProtocal*>(m_protocol), &FileGroupProtocal::sigResponseReadyStatus, this,
                [this, answer](QString status) { send(FileGroupProtocal::respondReadyStatus(answer.isEmpty() ? status : answer)); });
    }

    // Appended only by the slots connected in watch(), which run on the test's thread; tests may
    // clear it between phases.
    QList<Event> events;

private:
    void record(const QString& name, const QVariantList& args = {}) { events.append({ name, args }); }

    // The KVR7730 protocol gets its own set of hookups and returns early; every other model is
    // treated as a MeterProtocal, with extra signals added when it is also a file group, a KVR8870
    // or a KVR7740 protocol.
    void watch()
    {
        connect(m_device, &RunDevice::DeviceStatus, this, [this](int s) { record("DeviceStatus", { s }); });
        if (auto* p = qobject_cast<KVR7730Protocal*>(m_protocol)) {
            connect(p, &KVR7730Protocal::connectDeviceInfo, this, [this](QString t, QString n) { record("connectDeviceInfo", { t, n }); });
            connect(p, &KVR7730Protocal::sigGetAuthInfo, this, [this](QJsonObject o) { record("sigGetAuthInfo", { o }); });
            // The record pointer comes with the signal; the slot takes it into a unique_ptr, keeps
            // its start time, Lmax and num, and deletes it when the slot ends.
            connect(p, &KVR7730Protocal::sigGetData, this, [this](QMap<QVariant, QVariant> m, packRecvAll* r) {
                std::unique_ptr<packRecvAll> owned(r);
                record("sigGetData", { QVariant::fromValue(m), PACK_GET(*r, StartTime), PACK_GET(*r, Lmax), r->num });
            });
            connect(p, &KVR7730Protocal::sigGetTemplateInfo, this, [this](QJsonObject o) { record("sigGetTemplateInfo", { o }); });
            connect(p, &KVR7730Protocal::sigSetResult, this, [this](bool ok) { record("sigSetResult", { ok }); });
            connect(p, &KVR7730Protocal::sigGetTimeListResult, this, [this](QJsonObject o) { record("sigGetTimeListResult", { o }); });
            connect(p, &KVR7730Protocal::sigSetTimeListResult, this, [this] { record("sigSetTimeListResult"); });
            return;
        }
        auto* p = qobject_cast<MeterProtocal*>(m_protocol);
        connect(p, &MeterProtocal::connectDeviceInfo, this, [this](QString t, QString n) { record("connectDeviceInfo", { t, n }); });
        connect(p, &MeterProtocal::sigGetAuthInfo, this, [this](QJsonObject o) { record("sigGetAuthInfo", { o }); });
        connect(p, &MeterProtocal::sigGetCalibrationInfoNum, this, [this](int n) { record("sigGetCalibrationInfoNum", { n }); });
        connect(p, &MeterProtocal::sigGetCalibrationData, this, [this](QMap<QVariant, QVariant> m, int id) {
            record("sigGetCalibrationData", { QVariant::fromValue(m), id });
        });
        connect(p, &MeterProtocal::sigMeasureInfoNum, this, [this](int n) { record("sigMeasureInfoNum", { n }); });
        connect(p, &MeterProtocal::sigGetMeasureData, this, [this](QMap<QVariant, QVariant> m, int kind) {
            record("sigGetMeasureData", { QVariant::fromValue(m), kind });
        });
        connect(p, &MeterProtocal::sigGetInstantData, this, [this](QMap<QVariant, QVariant> m) { record("sigGetInstantData", { QVariant::fromValue(m) }); });
        connect(p, &MeterProtocal::sigGetSoundRecode, this, [this](QMap<QVariant, QVariant> m) { record("sigGetSoundRecode", { QVariant::fromValue(m) }); });
        connect(p, &MeterProtocal::sigGetRealTimeData, this, [this](QMap<QVariant, QVariant> m) { record("sigGetRealTimeData", { QVariant::fromValue(m) }); });
        connect(p, &MeterProtocal::sigHaveReadFileFromDevice, this, [this](bool fail, QString path, int transfer) {
            record("sigHaveReadFileFromDevice", { fail, path, transfer });
        });
        connect(p, &MeterProtocal::getErrorInfo, this, [this] { record("getErrorInfo"); });
        connect(p, &MeterProtocal::transmissionInfo, this, [this](QString t) { record("transmissionInfo", { t }); });
        // The fault is stored as an int so tests compare it with their int data columns.
        connect(p, &MeterProtocal::transferFailed, this, [this](TransferFault f, QString d) { record("transferFailed", { int(f), d }); });
        if (auto* g = qobject_cast<FileGroupProtocal*>(p)) {
            connect(g, &FileGroupProtocal::sigScannedFilesCount, this, [this](int n) { record("sigScannedFilesCount", { n }); });
            // Recorded under the short names "folder" and "file", which tests count and whose
            // order they check.
            connect(g, &FileGroupProtocal::sigGetOneFolderOfMeasureData, this, [this](QString s) { record("folder", { s }); });
            connect(g, &FileGroupProtocal::sigGetOneFilePathOfMeasureData, this, [this](QString s) { record("file", { s }); });
            connect(g, &FileGroupProtocal::sigResponseReadyStatus, this, [this](QString s) { record("sigResponseReadyStatus", { s }); });
            connect(g, &FileGroupProtocal::sigProcessingFilename, this, [this](QString s) { record("sigProcessingFilename", { s }); });
        }
        if (auto* k = qobject_cast<KVR8870Protocal*>(p))
            connect(k, &KVR8870Protocal::sigOneMeasureInfoNum, this, [this](int f, int n) { record("sigOneMeasureInfoNum", { f, n }); });
        if (auto* k = qobject_cast<KVR7740Protocal*>(p))
            connect(k, &KVR7740Protocal::sigOneMeasureInfoNum, this, [this](int f, int n) { record("sigOneMeasureInfoNum", { f, n }); });
    }

    // Holds the simulator's tree, the command log, the pty link and the tempFile folder for
    // received files; all of it is removed with the Session.
    QTemporaryDir m_work;
    QString m_previousDir;
    QString m_model;
    InstrumentSim m_sim;
    IProtocal* m_protocol = nullptr;
    RunDevice* m_device = nullptr;
    // Destroyed in close() after finish(), before the device it points at is deleted.
    std::unique_ptr<LinkThread> m_thread;
};

using RowMap = QMap<QVariant, QVariant>;
// Lets the rows carried by the protocol signals travel in a QVariant and be read back with
// value<RowMap>(); initTestCase also registers the type at run time.
Q_DECLARE_METATYPE(RowMap)

namespace {

// A missing file reads as the marker bytes "<missing>" rather than as empty, so a missing copy
// does not match an empty original.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The first argument of a row signal as a map; an event with no arguments gives an empty map.
RowMap rowOf(const Event& event)
{
    return event.args.value(0).value<RowMap>();
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows its namesake is run
// with.
class TestLinnetLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void connectsAndGoesOnline_data();
    void connectsAndGoesOnline();
    void answersAuthorisationCalibrationAndRealTime();
    void fileGroupDownloadKeepsItsOrder_data();
    void fileGroupDownloadKeepsItsOrder();
    void failedFilesStillCountInADownload_data();
    void failedFilesStillCountInADownload();
    void kvr8870DownloadsEntries();
    void kvr7730ReadsRecordsAndTemplates();
    void fetchedFileIsByteIdentical_data();
    void fetchedFileIsByteIdentical();
    void brokenTransfersFailOnce_data();
    void brokenTransfersFailOnce();
    void cancelledTransferIsReportedOnce_data();
    void cancelledTransferIsReportedOnce();
    void stoppedTransferKeepsTheLineBusy();
    void hostilePathStaysInTempFile();
    void peerCloseIsReportedOnce_data();
    void peerCloseIsReportedOnce();
    void silentInstrumentBecomesAbnormal();
    void sendsFromTwoThreadsArriveIntact();
    void malformedFramesAreSkipped();
    void repliesReachOnlyTheirWaitingRequest_data();
    void repliesReachOnlyTheirWaitingRequest();
    void delayedRepliesKeepTheirOrder();
    void runOnceWaitsForInput();
    void simulatorRemovesItsPtyLinkOnExit_data();
    void simulatorRemovesItsPtyLinkOnExit();
};

// The protocol acts on a reply only while a request waits for its seq, once; an unsolicited
// reply (seq 0) always goes on.
void TestLinnetLink::repliesReachOnlyTheirWaitingRequest_data()
{
    // For "ready" the awaited command is the ready echo, but the answer sent back is a path
    // listing carrying its seq.
    QTest::addColumn<QString>("sent");       // "path" (a listing), "ready" (the transfer's echo)
    QTest::addColumn<bool>("awaited");       // the host waits for the command's answer
    QTest::addColumn<bool>("gaveUp");        // ... and gave up before it came
    QTest::addColumn<int>("deliveries");     // how often the answer arrives
    QTest::addColumn<bool>("unsolicited");   // the answer carries seq 0
    QTest::addColumn<int>("handled");
    QTest::newRow("answer to the waiting request") << "path" << true << false << 1 << false << 1;
    QTest::newRow("the same answer twice") << "path" << true << false << 2 << false << 1;
    QTest::newRow("answer after the wait gave up") << "path" << true << true << 1 << false << 0;
    QTest::newRow("answer to a command nobody waits for") << "path" << false << false << 1 << false << 0;
    QTest::newRow("seq of the ready echo") << "ready" << true << false << 1 << false << 0;
    // Two deliveries of seq 0 are both acted on, unlike the duplicate in the second row, which is
    // acted on once.
    QTest::newRow("unsolicited, twice") << "path" << false << false << 2 << true << 2;
}

// Works on a bare protocol object with no channel or simulator: the reply gate is set up by hand
// and the reply is fed straight into onReceived().
void TestLinnetLink::repliesReachOnlyTheirWaitingRequest()
{
    QFETCH(QString, sent);
    QFETCH(bool, awaited);
    QFETCH(bool, gaveUp);
    QFETCH(int, deliveries);
    QFETCH(bool, unsolicited);
    QFETCH(int, handled);
    KVR3380Protocal protocal(QStringLiteral("LX-48C"), new FixedHeadAndEndReceiveFliter(Wire::kHead, Wire::kEnd), nullptr);
    // Shared with the protocol, so expect() and closeAll() here change what the protocol will
    // accept.
    const auto gate = std::make_shared<ReplyGate>();
    protocal.setReplyGate(gate);
    const QByteArray command = sent == QLatin1String("ready") ? KVR3380Protocal::respondReadyStatus(QStringLiteral("READY"))
                                                              : KVR3380Protocal::askPathInfomation(QStringLiteral("SN"), QStringLiteral("/"));
    // Registers the command as one whose answer is awaited.
    if (awaited)
        gate->expect(command);
    // Drops all waits, as when the host has timed out before the answer arrives.
    if (gaveUp)
        gate->closeAll();
    // The answer takes the seq the library gave the command, so it matches the request unless the
    // row asks for seq 0.
    const int seq = unsolicited ? 0 : MeterProtocal::transferNumber(command);
    QVERIFY(unsolicited || seq > 0);
    QSignalSpy listed(&protocal, &KVR3380Protocal::sigScannedFilesCount);
    QSignalSpy folders(&protocal, &KVR3380Protocal::sigGetOneFolderOfMeasureData);
    // A listing of "/" with one subfolder and a scanned count of 3; acting on it emits both
    // signals spied below.
    const QByteArray answer = Wire::reply(QStringLiteral("path"), seq,
                                          { { "path", "/" }, { "dirs", QJsonArray { "/data" } }, { "scanned", 3 } });
    // Each delivery is consumed as one frame whether or not the protocol acts on it.
    for (int i = 0; i < deliveries; ++i)
        QCOMPARE(protocal.onReceived(answer), 1);
    // Both spies must show the same count, e.g. 1 for the duplicated answer and 0 for the late
    // one.
    QCOMPARE(listed.size(), handled);
    QCOMPARE(folders.size(), handled);
}

void TestLinnetLink::initTestCase()
{
    qRegisterMetaType<RowMap>("RowMap");
    // The simulator is a separate program named by VELMORA_INSTRUMENT_SIM; without it every other
    // test would fail at open().
    QVERIFY2(QFile::exists(InstrumentSim::program()), "VELMORA_INSTRUMENT_SIM does not name the simulator");
}

void TestLinnetLink::connectsAndGoesOnline_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("pty");
    QTest::newRow("LX-48C over TCP") << "LX-48C" << false;
    QTest::newRow("LX-48C over a pty") << "LX-48C" << true;
    QTest::newRow("LX-803 over a pty") << "LX-803" << true;
    QTest::newRow("KVR8870 over TCP") << "KVR8870" << false;
    QTest::newRow("KVR7730 over a pty") << "KVR7730" << true;
}

// A status appears only after the first reply, and a keep-alive reply after that repeats the
// identity without emitting a second status.
void TestLinnetLink::connectsAndGoesOnline()
{
    QFETCH(QString, model);
    QFETCH(bool, pty);
    Session session;
    // On failure the message shows what the simulator wrote to its error output.
    QVERIFY2(session.open(model, {}, pty), session.sim().errors().constData());
    QCOMPARE(session.count("DeviceStatus"), 0); // nothing answered yet
    // KVR7730 identifies itself in the reply to a read of slot 2; the other models answer the
    // connect command.
    session.send(model == "KVR7730" ? KVR7730Protocal::getCmdRead(2) : MeterProtocal::deviceConnectCmd());
    QVERIFY(session.waitFor("connectDeviceInfo"));
    // The identity is the model name and the serial the simulator was started with.
    QCOMPARE(session.named("connectDeviceInfo").first().args, (QVariantList { model, Session::kSerial }));
    QVERIFY(session.waitFor("DeviceStatus"));
    QCOMPARE(session.named("DeviceStatus").first().args.first().toInt(), int(DeviceOnline));
    if (model == "KVR7730") {
        // The identifying read delivers no record; a later read of the same slot does.
        QCOMPARE(session.count("sigGetData"), 0);
        session.send(KVR7730Protocal::getCmdRead(2));
        QVERIFY(session.waitFor("sigGetData"));
        QCOMPARE(session.count("connectDeviceInfo"), 1);
    } else {
        // Keep-alives repeat the identity.
        session.send(MeterProtocal::deviceConnectCmd());
        QVERIFY(session.waitFor("connectDeviceInfo", 2));
        QCOMPARE(session.count("DeviceStatus"), 1);
    }
}

// One session runs authorisation, then calibration, then real-time requests in turn, each phase
// waiting for its replies before the next.
void TestLinnetLink::answersAuthorisationCalibrationAndRealTime()
{
    Session session;
    QVERIFY(session.open("LX-48C", {}));
    session.send(MeterProtocal::askAuthInfoCmd(Session::kSerial));
    QVERIFY(session.waitFor("sigGetAuthInfo"));
    const QJsonObject auth = session.named("sigGetAuthInfo").first().args.first().toJsonObject();
    QCOMPARE(auth.value("instrumentSerialNumber").toString(), QString(Session::kSerial));
    // Only the type of these flags is checked, not their value.
    QVERIFY(auth.value("total").isBool() && auth.value("Sti").isBool());

    session.send(MeterProtocal::askCalibrationInfoNumCmd(Session::kSerial));
    QVERIFY(session.waitFor("sigGetCalibrationInfoNum"));
    const int calibrations = session.named("sigGetCalibrationInfoNum").first().args.first().toInt();
    QVERIFY(calibrations > 0);
    // One request per index 0 .. n-1; with n calibrations the last reply is index n-1.
    for (int i = 0; i < calibrations; ++i)
        session.send(MeterProtocal::askCalibrationDataCmd(Session::kSerial, i));
    QVERIFY(session.waitFor("sigGetCalibrationData", calibrations));
    const Event last = session.named("sigGetCalibrationData").last();
    QCOMPARE(last.args.at(1).toInt(), calibrations - 1);
    const RowMap calibration = rowOf(last);
    // A calibration row has 15 fields, among them its id and a timestamp in yyyy-MM-dd hh:mm:ss.
    QCOMPARE(calibration.size(), 15);
    QCOMPARE(calibration.value(":id_c").toInt(), calibrations - 1);
    QVERIFY(QDateTime::fromString(calibration.value(":calibrationTime").toString(), "yyyy-MM-dd hh:mm:ss").isValid());

    // The four replies are read back by position, so they must arrive in the order Base, Sta,
    // Oct1, Oct3.
    for (const char* type : { "Base", "Sta", "Oct1", "Oct3" })
        session.send(MeterProtocal::askRealTimeDataCmd(Session::kSerial, type, 1));
    QVERIFY(session.waitFor("sigGetRealTimeData", 4));
    const QList<Event> readings = session.named("sigGetRealTimeData");
    const RowMap base = rowOf(readings.at(0));
    QCOMPARE(base.value("dataType").toString(), QStringLiteral("Base"));
    QVERIFY(base.value("haveData").toBool());
    QVERIFY(!base.value("LAeq1s").toString().isEmpty());
    QVERIFY(!rowOf(readings.at(1)).value("StaValue").toString().isEmpty());
    const RowMap oct1 = rowOf(readings.at(2));
    QVERIFY(oct1.value("FreqOct1").toStringList().size() > 5);
    // Each octave band list has one value per frequency.
    QCOMPARE(oct1.value("FreqOct1").toStringList().size(), oct1.value("DataOct1").toStringList().size());
    QCOMPARE(rowOf(readings.at(3)).value("FreqOct3").toStringList().size(), rowOf(readings.at(3)).value("DataOct3").toStringList().size());
}

void TestLinnetLink::fileGroupDownloadKeepsItsOrder_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perFolder");
    QTest::newRow("LX-48C, one record a folder") << "LX-48C" << 7 << 1;
    QTest::newRow("LX-803, two records a folder") << "LX-803" << 9 << 2;
}

// A full tree download, driven by driveFileDownload, must deliver each record after the entries it
// points at and be followed at once by its file report; a second download on the same link must
// deliver all records again.
void TestLinnetLink::fileGroupDownloadKeepsItsOrder()
{
    QFETCH(QString, model);
    QFETCH(int, records);
    QFETCH(int, perFolder);
    Session session;
    // The simulator generates the given number of records, placing perFolder of them in each
    // folder.
    QVERIFY(session.open(model, { "--generate", QString::number(records), "--per-folder", QString::number(perFolder) }));
    session.driveFileDownload();
    session.send(FileGroupProtocal::askPathInfomation(Session::kSerial, "/"));
    QVERIFY(session.waitFor("sigGetMeasureData", records, 60000));
    QTest::qWait(300); // nothing more may follow the last record but its file report

    // The first folder, the scanned count and the record count come before anything else.
    QCOMPARE(session.events.at(0).name, QStringLiteral("folder"));
    QCOMPARE(session.events.at(1).name, QStringLiteral("sigScannedFilesCount"));
    QCOMPARE(session.events.at(2).name, QStringLiteral("sigMeasureInfoNum"));
    QCOMPARE(session.events.at(2).args.first().toInt(), records);
    QCOMPARE(session.count("sigGetMeasureData"), records);

    QSet<int> instants, sounds;
    QSet<int> kinds;
    // Walks events in order, collecting instant and sound ids seen so far, so each record can be
    // checked only against entries delivered earlier.
    for (int i = 0; i < session.events.size(); ++i) {
        const Event& event = session.events.at(i);
        if (event.name == "sigGetInstantData")
            instants.insert(rowOf(event).value(":id_i").toInt());
        if (event.name == "sigGetSoundRecode")
            sounds.insert(rowOf(event).value(":id_s").toInt());
        if (event.name != "sigGetMeasureData")
            continue;
        // A record points at entries that were delivered before it, and its transfer is reported right after it.
        const RowMap row = rowOf(event);
        kinds.insert(event.args.at(1).toInt());
        QVERIFY2(instants.contains(row.value(":id_i").toInt()), qPrintable(row.value(":id_i").toString()));
        const QString idS = row.value(":id_s").toString();
        // ":id_s" is either "-1" for no recording or a ";"-separated list of sound ids, each of
        // which must have arrived already.
        for (const QString& id : idS.split(';'))
            QVERIFY(idS == "-1" || sounds.contains(id.toInt()));
        // The row's type code must match the kind given with the signal.
        QCOMPARE(row.value(":dataType").toString(), LinnetKind::codeOf(event.args.at(1).toInt()));
        QVERIFY(QDateTime::fromString(row.value(":measureTime").toString(), "yyyy-MM-dd hh:mm:ss").isValid());
        // value() gives an empty Event past the end, so a record with no report after it fails on
        // the name.
        const Event report = session.events.value(i + 1);
        QCOMPARE(report.name, QStringLiteral("sigHaveReadFileFromDevice"));
        QCOMPARE(report.args.at(0).toBool(), false);
        QVERIFY(report.args.at(1).toString().startsWith(session.tempFolder() + '/'));
    }
    // With 7 or 9 generated records, at least four kinds of measurement appear, and at least one
    // recording.
    QVERIFY(kinds.size() >= 4);
    QVERIFY(!sounds.isEmpty());
    QCOMPARE(session.count("sigHaveReadFileFromDevice"), records);
    QVERIFY(session.named("transmissionInfo").value(0).args.value(0).toString().contains("scanned"));
    if (model == "LX-803")
        QCOMPARE(session.count("sigOneMeasureInfoNum"), (records + perFolder - 1) / perFolder);
    // A new download starts over.
    session.events.clear();
    session.send(FileGroupProtocal::askPathInfomation(Session::kSerial, "/"));
    QVERIFY(session.waitFor("sigGetMeasureData", records, 60000));
}

void TestLinnetLink::failedFilesStillCountInADownload_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<int>("fault"); // told before each failure; none when the instrument broke off
    QTest::newRow("instrument aborts every file") << QStringList { "--abort-transfer" } << int(TransferFault::None);
    QTest::newRow("every file has a wrong CRC") << QStringList { "--bad-crc" } << int(TransferFault::Damaged);
}

// Every file of a three-record download fails, yet the download still emits three record signals
// of kind -1 with empty rows, one failed report per file, and, for a bad CRC, a fault code just
// before each of those records.
void TestLinnetLink::failedFilesStillCountInADownload()
{
    QFETCH(QStringList, simArguments);
    QFETCH(int, fault);
    Session session;
    QVERIFY(session.open("LX-48C", simArguments + QStringList { "--generate", "3" }));
    session.driveFileDownload();
    session.send(FileGroupProtocal::askPathInfomation(Session::kSerial, "/"));
    // Each file is counted as a record of no kind, so the program's count reaches its end.
    QVERIFY(session.waitFor("sigGetMeasureData", 3));
    for (const Event& event : session.named("sigGetMeasureData")) {
        QCOMPARE(event.args.at(1).toInt(), -1);
        QVERIFY(rowOf(event).isEmpty());
    }
    // The reason comes before the record it explains.
    const QList<Event> faults = session.named("transferFailed");
    // An aborted transfer is not explained by any fault; a bad CRC is reported as Damaged for each
    // of the three files.
    QCOMPARE(faults.size(), fault == int(TransferFault::None) ? 0 : 3);
    for (int i = 0; i < session.events.size(); ++i) {
        if (session.events.at(i).name == QLatin1String("transferFailed")) {
            QCOMPARE(session.events.at(i).args.at(0).toInt(), fault);
            QCOMPARE(session.events.value(i + 1).name, QStringLiteral("sigGetMeasureData"));
        }
    }
    QVERIFY(session.waitFor("sigHaveReadFileFromDevice", 3));
    for (const Event& event : session.named("sigHaveReadFileFromDevice"))
        QCOMPARE(event.args.mid(0, 2), (QVariantList { true, QString() }));
}

// KVR8870 entries are read one by one, without file transfers: count folders, ask each folder's
// entry count, then request every entry.
void TestLinnetLink::kvr8870DownloadsEntries()
{
    Session session;
    QVERIFY(session.open("KVR8870", { "--generate", "10", "--per-folder", "2" }));
    session.send(KVR8870Protocal::askMeasureInfoNumCmd(Session::kSerial));
    QVERIFY(session.waitFor("sigMeasureInfoNum"));
    const int folders = session.named("sigMeasureInfoNum").first().args.first().toInt();
    // 10 records at 2 a folder give 5 folders.
    QCOMPARE(folders, 5);
    for (int f = 0; f < folders; ++f)
        session.send(KVR8870Protocal::askOneMeasureInfoNumCmd(Session::kSerial, f));
    QVERIFY(session.waitFor("sigOneMeasureInfoNum", folders));
    int entries = 0;
    for (const Event& event : session.named("sigOneMeasureInfoNum")) {
        // Sends one request per entry of each folder and counts them in entries, the total awaited
        // below.
        for (int j = 0; j < event.args.at(1).toInt(); ++j, ++entries)
            session.send(KVR8870Protocal::askMeasureDataCmd(Session::kSerial, event.args.at(0).toInt(), j));
    }
    // Each entry request answers with one of three kinds of signal, so the wait is on their sum.
    QVERIFY(QTest::qWaitFor([&] {
        return session.count("sigGetMeasureData") + session.count("sigGetInstantData") + session.count("sigGetSoundRecode") >= entries;
    }, 30000));
    QCOMPARE(session.count("sigGetMeasureData"), 10);
    // One instant entry per folder, and with 5 folders a single recording.
    QCOMPARE(session.count("sigGetInstantData"), folders);
    QCOMPARE(session.count("sigGetSoundRecode"), 1); // every fifth folder has a recording
    QSet<int> kinds;
    for (const Event& event : session.named("sigGetMeasureData")) {
        kinds.insert(event.args.at(1).toInt());
        const RowMap row = rowOf(event);
        QVERIFY(row.value(":id_i").toInt() > 0);
        QCOMPARE(row.value(":instrumentType").toString(), QStringLiteral("KVR8870"));
        QVERIFY(row.value(":language").toString() == "en" || row.value(":language").toString() == "zh");
    }
    // The ten generated records cover eight different kinds.
    QCOMPARE(kinds.size(), 8);
    QCOMPARE(session.count("sigHaveReadFileFromDevice"), 0); // entries need no transfer
}

// Reads every record slot of a KVR7730 after identification, checks one record's fields, then runs
// template and time-list reads and writes.
void TestLinnetLink::kvr7730ReadsRecordsAndTemplates()
{
    Session session;
    QVERIFY(session.open("KVR7730", { "--generate", "5" }, true));
    session.send(KVR7730Protocal::getCmdRead(2)); // the connection's first command
    QVERIFY(session.waitFor("connectDeviceInfo"));
    // Reads all slots although only 5 hold records; the pause after the wait lets any stray reply
    // from empty slots arrive before counting.
    for (int i = 1; i <= KVR7730Protocal::kRecordSlots; ++i)
        session.send(KVR7730Protocal::getCmdRead(i));
    QVERIFY(session.waitFor("sigGetData", 5));
    QTest::qWait(200);
    QCOMPARE(session.count("sigGetData"), 5); // empty slots give nothing
    QCOMPARE(session.count("connectDeviceInfo"), 1);
    const Event first = session.named("sigGetData").first();
    const RowMap row = rowOf(first);
    QCOMPARE(row.size(), 30);
    QCOMPARE(row.value(":dataType").toString(), QStringLiteral("Expose"));
    QCOMPARE(row.value(":timeWeight").toString(), QStringLiteral("F"));
    // The row's measure time is the StartTime passed beside it, and ":Tm" is derived from start
    // and end, e.g. 01:00:00 for the first record.
    QCOMPARE(row.value(":measureTime").toString(), first.args.at(1).toString());
    QVERIFY(first.args.at(2).toString().startsWith("F:"));
    QCOMPARE(first.args.at(3).toInt(), 1);
    QCOMPARE(row.value(":Tm").toString(), QStringLiteral("01:00:00")); // from start and end
    QCOMPARE(rowOf(session.named("sigGetData").at(1)).value(":Tm").toString(), QStringLiteral("00:30:15"));

    // The time-list read is sent last, so waiting for its reply is taken to cover the replies to
    // the five requests before it.
    session.send(KVR7730Protocal::getCmdRead(0));
    session.send(KVR7730Protocal::sendCurrencyCmdReadInfo());
    session.send(KVR7730Protocal::sendCmdWriteTemplate(QJsonObject { { "name", "夜间" } }));
    session.send(KVR7730Protocal::getCmdRead(0));
    session.send(KVR7730Protocal::sendCmdSetTimeList(QJsonObject { { "times", QJsonArray { "07:00" } } }));
    session.send(KVR7730Protocal::sendCmdReadTimeList());
    QVERIFY(session.waitFor("sigGetTimeListResult"));
    QCOMPARE(session.count("sigGetAuthInfo"), 1);
    // The first set result must be a success, and the last template info reported carries the name
    // that was written.
    QCOMPARE(session.named("sigSetResult").first().args.first().toBool(), true);
    QCOMPARE(session.named("sigGetTemplateInfo").last().args.first().toJsonObject().value("name").toString(), QStringLiteral("夜间"));
    QCOMPARE(session.count("sigSetTimeListResult"), 1);
    QCOMPARE(session.named("sigGetTimeListResult").first().args.first().toJsonObject().value("times").toArray(), QJsonArray { "07:00" });
}

void TestLinnetLink::fetchedFileIsByteIdentical_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("pty");
    QTest::addColumn<QString>("devicePath");
    QTest::newRow("recording over TCP, small chunks") << "LX-48C" << false << "/data/0001/REC_0001.wav";
    QTest::newRow("measurement file over a pty") << "LX-48C" << true << "/data/0002/Statistics_00002.KVR";
    QTest::newRow("KVR8870 recording without handshake") << "KVR8870" << false << "/ms/0001/REC_0001.wav";
}

// A single file fetch outside a download must arrive byte for byte as stored in the simulator's
// tree, be saved in tempFile and be reported under the request's transfer number.
void TestLinnetLink::fetchedFileIsByteIdentical()
{
    QFETCH(QString, model);
    QFETCH(bool, pty);
    QFETCH(QString, devicePath);
    Session session;
    // "--chunk 1000" makes the simulator send the file in 1000-byte pieces, so reassembly across
    // several frames is exercised.
    QVERIFY(session.open(model, { "--generate", "3", "--chunk", "1000" }, pty));
    // Any outgoing command containing "Class":"134" calls the channel's onTargetCmd(); the test
    // later expects the channel to be in bulk mode.
    session.device()->setTargetCMDFiltering([](QString command, IChannel& channel) {
        if (command.contains("\"Class\":\"134\""))
            channel.onTargetCmd();
    });
    // Only models that take part in the ready handshake get an echo; the KVR8870 row runs without
    // it.
    if (model != "KVR8870")
        session.answerReady(QString());
    const QByteArray request = MeterProtocal::askFileCmd(Session::kSerial, devicePath);
    session.send(request);
    QVERIFY(session.waitFor("sigHaveReadFileFromDevice"));
    const Event report = session.named("sigHaveReadFileFromDevice").first();
    QCOMPARE(report.args.at(0).toBool(), false);
    // The report names the request it ends.
    QCOMPARE(report.args.at(2).toInt(), MeterProtocal::transferNumber(request));
    QVERIFY(report.args.at(2).toInt() > 0);
    const QString local = report.args.at(1).toString();
    QCOMPARE(QFileInfo(local).absolutePath(), session.tempFolder());
    // The local copy must match the file under the simulator's tree at the same device path.
    QCOMPARE(readAll(local), readAll(session.treePath() + devicePath));
    QVERIFY(session.device()->channel()->bulkMode());
    if (model != "KVR8870")
        QCOMPARE(session.named("sigProcessingFilename").first().args.first().toString(), QFileInfo(devicePath).fileName());
    QCOMPARE(session.count("sigGetMeasureData"), 0); // a fetch outside a download is no record
}

void TestLinnetLink::brokenTransfersFailOnce_data()
{
    QTest::addColumn<QStringList>("simArguments");
    QTest::addColumn<QString>("answer");
    QTest::newRow("instrument aborts") << QStringList { "--abort-transfer" } << QString();
    QTest::newRow("host answers END") << QStringList() << "END";
    QTest::newRow("wrong CRC") << QStringList { "--bad-crc" } << QString();
    QTest::newRow("no such file") << QStringList() << QString();
    QTest::newRow("no answer at all") << QStringList { "--silent", "file" } << QString();
}

// Each way a single transfer can break must give exactly one failed report, leave no file behind
// in tempFile and leave the link able to carry a new request.
void TestLinnetLink::brokenTransfersFailOnce()
{
    QFETCH(QStringList, simArguments);
    QFETCH(QString, answer);
    Session session;
    QVERIFY(session.open("LX-48C", simArguments + QStringList { "--generate", "2", "--chunk", "512" }));
    // A short stall timeout lets the "no answer at all" row fail within the test's waits instead
    // of hanging.
    session.meter()->setTransferStallTimeout(400);
    // For "host answers END" every ready status is answered with END, cancelling the transfer from
    // the host's side.
    session.answerReady(answer);
    // The row's tag picks a path the simulator does not hold.
    const bool missing = QString(QTest::currentDataTag()) == "no such file";
    const QByteArray request = MeterProtocal::askFileCmd(Session::kSerial, missing ? "/data/0001/none.wav" : "/data/0001/REC_0001.wav");
    session.send(request);
    QVERIFY(session.waitFor("sigHaveReadFileFromDevice"));
    // The pause gives a second report time to appear, so exactly one can be checked.
    QTest::qWait(300);
    QCOMPARE(session.count("sigHaveReadFileFromDevice"), 1);
    QCOMPARE(session.named("sigHaveReadFileFromDevice").first().args,
             (QVariantList { true, QString(), MeterProtocal::transferNumber(request) }));
    // Hidden files are listed too, so partial downloads kept under hidden names would also fail
    // the check.
    QCOMPARE(QDir(session.tempFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The link is still usable.
    session.send(MeterProtocal::deviceConnectCmd());
    QVERIFY(session.waitFor("connectDeviceInfo"));
}

void TestLinnetLink::cancelledTransferIsReportedOnce_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("reportNow");
    QTest::newRow("END, stop reported at once (KVR7740 group)") << true << true;
    QTest::newRow("END, stop reported by the instrument (KVR3380 group)") << true << false;
    QTest::newRow("END alone (a cancelled download)") << false << false;
}

// Cancelling a download during its second file: the first file is reported as read, the second as
// failed, and nothing else is announced or saved, whichever way the stop is handled.
void TestLinnetLink::cancelledTransferIsReportedOnce()
{
    QFETCH(bool, stop);
    QFETCH(bool, reportNow);
    Session session;
    QVERIFY(session.open("LX-48C", { "--generate", "4" }));
    auto* group = qobject_cast<FileGroupProtocal*>(session.meter());
    connect(group, &FileGroupProtocal::sigGetOneFolderOfMeasureData, &session,
            [&session](QString path) { session.send(FileGroupProtocal::askPathInfomation(Session::kSerial, path)); });
    connect(group, &FileGroupProtocal::sigGetOneFilePathOfMeasureData, &session,
            [&session](QString path) { session.send(MeterProtocal::askFileCmd(Session::kSerial, path)); });
    // The user cancels during the second file: the host answers "END" and stops the transfer.
    int readyCount = 0;
    // The first ready status is echoed; the second is answered END, then, if the row asks, the
    // device stops the read, reporting the stop at once or leaving it to the instrument according
    // to reportNow.
    connect(group, &FileGroupProtocal::sigResponseReadyStatus, &session, [&](QString status) {
        if (++readyCount < 2) {
            session.send(FileGroupProtocal::respondReadyStatus(status));
            return;
        }
        session.send(FileGroupProtocal::respondReadyStatus("END"));
        if (stop)
            session.device()->stopReadFile(reportNow);
    });
    session.send(FileGroupProtocal::askPathInfomation(Session::kSerial, "/"));
    QVERIFY(session.waitFor("sigHaveReadFileFromDevice", 2));
    // Waits past the second report so a third, or a further announcement, would be counted.
    QTest::qWait(500);
    const QList<Event> reports = session.named("sigHaveReadFileFromDevice");
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0).args.at(0).toBool(), false);
    QCOMPARE(reports.at(1).args.mid(0, 2), (QVariantList { true, QString() }));
    // The failed report carries a later transfer number than the successful one.
    QVERIFY(reports.at(1).args.at(2).toInt() > reports.at(0).args.at(2).toInt());
    QCOMPARE(session.count("sigGetMeasureData"), 1);
    QCOMPARE(session.count("file"), 2); // the download announces nothing after the cancel
    // Only the first file remains in tempFile.
    QCOMPARE(QDir(session.tempFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A stopped transfer's chunks still on the paced line tell the host's silence watchdog that the
// line is busy, so the next request is not given up while they drain.
void TestLinnetLink::stoppedTransferKeepsTheLineBusy()
{
    Session session;
    // A 200000-byte recording in 2048-byte chunks on a line paced at 115200 baud takes long enough
    // that the transfer can be stopped partway.
    QVERIFY(session.open("LX-48C", { "--generate", "1", "--sound-size", "200000", "--chunk", "2048", "--baud", "115200" }));
    session.answerReady(QString());
    QSignalSpy progress(session.meter(), &MeterProtocal::transferProgress);
    QSignalSpy stale(session.meter(), &MeterProtocal::staleTransferBytes);
    session.send(MeterProtocal::askFileCmd(Session::kSerial, "/data/0001/REC_0001.wav"));
    // Stops only after at least three progress signals, so some chunks are still on their way.
    QTRY_VERIFY_WITH_TIMEOUT(progress.size() >= 3, 10000);
    // The read is abandoned without a report; the END answer follows.
    session.device()->abandonReadFile();
    session.send(FileGroupProtocal::respondReadyStatus("END"));
    // Chunks that arrive after the stop must be reported as stale bytes, and the abandoned read
    // must not produce a file report.
    QTRY_VERIFY_WITH_TIMEOUT(!stale.isEmpty(), 10000);
    QVERIFY(session.named("sigHaveReadFileFromDevice").isEmpty());
}

// A device path with parent steps and a control character must still be saved inside tempFile, and
// no file may appear anywhere else in the work directory.
void TestLinnetLink::hostilePathStaysInTempFile()
{
    Session session;
    // The alias below makes the simulator serve an existing recording under this path.
    const QString hostile = QString("/data/../../../../tmp/evil\u0001..wav");
    QVERIFY(session.open("LX-48C", { "--generate", "1", "--alias", hostile + "=data/0001/REC_0001.wav" }));
    session.answerReady(QString());
    session.send(MeterProtocal::askFileCmd(Session::kSerial, hostile));
    QVERIFY(session.waitFor("sigHaveReadFileFromDevice"));
    const Event report = session.named("sigHaveReadFileFromDevice").first();
    QCOMPARE(report.args.at(0).toBool(), false);
    // The saved name is exactly the one given here, directly in tempFile.
    QCOMPARE(report.args.at(1).toString(), session.tempFolder() + "/evilwav");
    // Walks every file under the work directory; only the simulator's tree, the received files and
    // the command log may be there.
    QDirIterator files(session.workPath(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QVERIFY2(path.startsWith(session.tempFolder()) || path.startsWith(session.treePath()) || path == session.logPath(),
                 qPrintable(path));
    }
}

void TestLinnetLink::peerCloseIsReportedOnce_data()
{
    QTest::addColumn<bool>("pty");
    QTest::newRow("TCP") << false;
    QTest::newRow("pty") << true;
}

// When the instrument closes the link, the device goes from online to abnormal once, and sends
// fail afterwards.
void TestLinnetLink::peerCloseIsReportedOnce()
{
    QFETCH(bool, pty);
    Session session;
    // The simulator closes its side 1500 ms after starting.
    QVERIFY(session.open("LX-48C", { "--close-after", "1500" }, pty));
    session.send(MeterProtocal::deviceConnectCmd());
    QVERIFY(session.waitFor("DeviceStatus", 2, 10000));
    // The pause gives a repeated abnormal status time to be recorded before counting.
    QTest::qWait(500);
    const QList<Event> states = session.named("DeviceStatus");
    QCOMPARE(states.size(), 2);
    QCOMPARE(states.at(0).args.first().toInt(), int(DeviceOnline));
    QCOMPARE(states.at(1).args.first().toInt(), int(DeviceAbnormal));
    // Sent directly rather than through Session::send, so the result can be checked here.
    Buffer buffer;
    const QByteArray command = MeterProtocal::deviceConnectCmd();
    buffer.Append(command.constData(), size_t(command.size()));
    QVERIFY(!session.device()->sendCmd(&buffer)); // nothing goes out on a lost link
}

// An unanswered request makes the device abnormal only after it has been online; before that,
// checkDeviceState() emits nothing.
void TestLinnetLink::silentInstrumentBecomesAbnormal()
{
    Session session;
    // The simulator never answers authorisation requests.
    QVERIFY(session.open("LX-48C", { "--silent", "auth" }));
    // With 300 ms of silence allowed, the 500 ms waits below are long enough to count as silent.
    session.device()->setSilenceTimeout(300);
    session.send(MeterProtocal::askAuthInfoCmd(Session::kSerial));
    QTest::qWait(500);
    session.device()->checkDeviceState(); // never answered: left to the program's connect timer
    QCOMPARE(session.count("DeviceStatus"), 0);

    // A connect reply brings the device online, which the check right after must leave as it is.
    session.send(MeterProtocal::deviceConnectCmd());
    QVERIFY(session.waitFor("DeviceStatus"));
    session.device()->checkDeviceState();
    // Another unanswered request, then two checks after the silence: the count must grow by
    // exactly one, to the abnormal status.
    session.send(MeterProtocal::askAuthInfoCmd(Session::kSerial));
    QTest::qWait(500);
    session.device()->checkDeviceState();
    session.device()->checkDeviceState();
    QVERIFY(session.waitFor("DeviceStatus", 2));
    QTest::qWait(100);
    QCOMPARE(session.count("DeviceStatus"), 2);
    QCOMPARE(session.named("DeviceStatus").last().args.first().toInt(), int(DeviceAbnormal));
}

// Two threads send 1000 requests each at the same time; every one must reach the simulator whole,
// with its own seq.
void TestLinnetLink::sendsFromTwoThreadsArriveIntact()
{
    Session session;
    QVERIFY(session.open("LX-48C", {}));
    const int perThread = 1000;
    // The second thread sends "Sta" requests while the test thread sends "Base" ones.
    std::thread other([&session] {
        for (int i = 0; i < perThread; ++i)
            session.send(MeterProtocal::askRealTimeDataCmd(Session::kSerial, "Sta", 2));
    });
    for (int i = 0; i < perThread; ++i)
        session.send(MeterProtocal::askRealTimeDataCmd(Session::kSerial, "Base", 1));
    other.join();
    QVERIFY(session.waitFor("sigGetRealTimeData", 2 * perThread, 60000));

    const QStringList lines = session.loggedCommands();
    QCOMPARE(lines.size(), 2 * perThread);
    QSet<int> seqs;
    int base = 0;
    for (const QString& line : lines) {
        // Each log line holds the command JSON from its third space-separated field on; a line
        // broken by interleaved writes would not parse into a realtime command.
        const QJsonObject command = QJsonDocument::fromJson(line.section(' ', 2).toUtf8()).object();
        QCOMPARE(command.value("cmd").toString(), QStringLiteral("realtime"));
        seqs.insert(command.value("seq").toInt());
        base += command.value("type").toString() == "Base";
    }
    // 2000 distinct seqs mean no two requests shared a number.
    QCOMPARE(seqs.size(), 2 * perThread);
    QCOMPARE(base, perThread);
}

// The simulator mixes malformed frames into its replies; they must be skipped without producing
// extra identity or status signals.
void TestLinnetLink::malformedFramesAreSkipped()
{
    Session session;
    QVERIFY(session.open("KVR8870", { "--malformed" }));
    session.send(MeterProtocal::deviceConnectCmd());
    session.send(MeterProtocal::askAuthInfoCmd(Session::kSerial));
    QVERIFY(session.waitFor("sigGetAuthInfo"));
    QCOMPARE(session.count("connectDeviceInfo"), 1);
    QCOMPARE(session.count("DeviceStatus"), 1);
}

// Replies held back 400 ms each must still arrive in the order the requests were sent.
void TestLinnetLink::delayedRepliesKeepTheirOrder()
{
    Session session;
    QVERIFY(session.open("LX-48C", { "--delay", "400" }));
    session.send(MeterProtocal::deviceConnectCmd());
    session.send(MeterProtocal::askAuthInfoCmd(Session::kSerial));
    session.send(MeterProtocal::askCalibrationInfoNumCmd(Session::kSerial));
    QTest::qWait(100);
    // Nothing may be recorded before the delay has run.
    QCOMPARE(session.events.size(), 0);
    QVERIFY(session.waitFor("sigGetCalibrationInfoNum"));
    QStringList order;
    for (const Event& event : session.events)
        order.append(event.name);
    // Status changes are dropped so only the order of the three reply signals is compared.
    order.removeAll("DeviceStatus");
    QCOMPARE(order, (QStringList { "connectDeviceInfo", "sigGetAuthInfo", "sigGetCalibrationInfoNum" }));
}

// With a connected peer that never writes, ten runOnce() calls must take at least 80 ms in all, so
// each call waits for input instead of returning at once.
void TestLinnetLink::runOnceWaitsForInput()
{
    ChannelOption option;
    option.SetIP(QStringLiteral("127.0.0.1"));
    // Accepts the connection but never sends anything.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    option.SetNetPort(server.serverPort());
    // Built on the test thread with a base protocol and no simulator.
    RunDevice device(new TCPChannel(option, nullptr), new BaseProtocal(new FixedHeadAndEndReceiveFliter("<N>", "</N>"), nullptr), nullptr);
    QVERIFY(device.startDevice());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i)
        device.runOnce();
    QVERIFY2(clock.elapsed() >= 80, qPrintable(QString::number(clock.elapsed())));
    device.stopDevice();
}

void TestLinnetLink::simulatorRemovesItsPtyLinkOnExit_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP (its terminal closed)") << int(SIGHUP);
}

// The simulator's pty link must be gone after it ends on each of the signals in the table.
void TestLinnetLink::simulatorRemovesItsPtyLinkOnExit()
{
    // A link left behind would lead a later program to whatever terminal reuses the number.
    QFETCH(int, signalNumber);
    // Uses its own directory and its own process, outside Session.
    QTemporaryDir work;
    const QString link = work.filePath(QStringLiteral("COM3"));
    QProcess sim;
    sim.start(InstrumentSim::program(), { "--model", "LX-48C", "--pty", link });
    // The first output from the simulator is taken as its sign that the link exists.
    QVERIFY(sim.waitForReadyRead(20000));
    QVERIFY(QFileInfo(link).isSymLink());
    ::kill(static_cast<pid_t>(sim.processId()), signalNumber);
    QVERIFY(sim.waitForFinished(10000));
    // A normal exit means the simulator handled the signal and shut down by itself, and the link
    // is then checked to be gone.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QVERIFY(!QFileInfo(link).isSymLink());
}

// Generates main() for the test class; the moc include supplies the code for Session and
// TestLinnetLink, both declared in this file.
QTEST_MAIN(TestLinnetLink)
#include "tst_linnetlink.moc"
