// The host against the simulated LX-48C over a pseudo-terminal ("COM1" through
// $VELMORA_SERIAL_DIR): connecting, the keep-alive, downloads, cancel, file fetch and every
// failure of the link.
#include "connectionfixture.h"
#include "otherprogramlock.h"

#include "audioamplification.h"
#include "connection/receivedfilename.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <sys/mount.h>

using namespace connection_test;

namespace {

const QString kModel = QStringLiteral("LX-48C");
const QString kSerial = QStringLiteral("SN4821");
const QString kMeasure = QStringLiteral("PluginMeasuer");
// Only what closing does to a running download: it stops.
const QString kDownloadQuestion = QStringLiteral("数据读取正在进行，关闭软件将中断读取。确认关闭软件？");

// Counts the debug lines that contain a text, while it lives: the library's log of the replies
// it drops.
class LogLines
{
public:
    explicit LogLines(const QString& text)
    {
        s_text = text;
        s_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(s_previous);
        s_count = 0;
    }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (text.contains(s_text))
            ++s_count;
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline std::atomic<int> s_count{0};
    static inline QString s_text;
    static inline QtMessageHandler s_previous = nullptr;
};

QList<qint64> commandTimes(const QString& logPath, const QString& command)
{
    QList<qint64> times;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return times;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 2 && parts.at(1) == command.toUtf8())
            times << parts.at(0).toLongLong();
    }
    return times;
}

} // namespace

class TestConnectionSerial : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void choosingConnectsAndKeepsTheLinkAlive();
    void downloadStoresEveryRowBeforeFinishing();
    void recordsNotStoredAreCounted_data();
    void recordsNotStoredAreCounted();
    void refusedWritesEndTheDownloadWithTheReason();
    void lockedDatabaseStartsNoDownload();
    void cancelMidDownloadKeepsWhatArrived_data();
    void cancelMidDownloadKeepsWhatArrived();
    void linkLossMidDownloadKeepsWhatArrived();
    void lx803Download();
    void singleRequestsAnswerTheirPages();
    void lateReplyAnswersNoNewerRequest();
    void lateAnswerReachesNoLaterDownload_data();
    void lateAnswerReachesNoLaterDownload();
    void dosimeterDownloadAndTemplate();
    void dosimeterCancelEndsTheDownload();
    void fileFetch_data();
    void fileFetch();
    void fetchWithoutAFileLinkIsAnsweredAtOnce();
    void unansweredFetchEndsByTheWatchdog();
    void watchdogCountsSilence_data();
    void watchdogCountsSilence();
    void overlappingFetchIsRefused();
    void mutedReplyTimesOut();
    void requestCutByADisconnectTellsNoTimeout();
    void silentInstrumentFailsAfterTheConnectTimer();
    void cancelledConnectingEndsTheAttempt();
    void otherModelIsRefused();
    void replacedLinkReachesNoPage();
    void channelLossTellsEveryPage();
    void linkLostWhileIdleIsToldAsLost();
    void connectRightAfterReplugging();
    void closeDuringDownloadNamesIt();
    void endingDuringADownload_data();
    void endingDuringADownload();
    void liveRequestWithoutALinkIsIgnored();

private:
    // Plays the LX-48C on COM1 with the tree of m_tree and the extra switches.
    void startInstrument(const QStringList& extra = {}, const QString& model = kModel, const QString& tree = {});
    void chooseAndConnect(const QString& model = kModel);
    // Records the page was told about before the finish message.
    int reportedRecords(qint64 mark) const;
    // The main window's close question while it is up.
    static QWidget* closeQuestion();

    ProgramUnderTest m_program;
    std::unique_ptr<InstrumentSim> m_sim;
    QString m_tree;
    QString m_tree803;
    QString m_tree20;  // 20 records, 4 a folder: a paced download of some seconds
    QString m_simLog;
    TreeCounts m_counts;
};

void TestConnectionSerial::initTestCase()
{
    QVERIFY(m_program.start());
    m_tree = m_program.workPath(QStringLiteral("tree"));
    m_simLog = m_program.workPath(QStringLiteral("sim-commands.log"));
    QVERIFY(generateTree(m_tree, {"--model", kModel, "--serial", kSerial, "--generate", "40", "--per-folder", "4"}));
    m_counts = countTree(m_tree);
    QCOMPARE(m_counts.records, 40);
    QVERIFY(m_counts.instant > 0);
    QVERIFY(m_counts.sounds > 0);
    m_tree20 = m_program.workPath(QStringLiteral("tree20"));
    QVERIFY(generateTree(m_tree20, {"--model", kModel, "--serial", kSerial, "--generate", "20", "--per-folder", "4"}));
    m_tree803 = m_program.workPath(QStringLiteral("tree803-40"));
    QVERIFY(generateTree(m_tree803, {"--model", "LX-803", "--serial", kSerial, "--generate", "40", "--per-folder", "4"}));
}

void TestConnectionSerial::cleanupTestCase()
{
    m_sim.reset();
    m_program.stop();
}

void TestConnectionSerial::cleanup()
{
    m_program.endConnection();
    m_sim.reset();
    m_program.parkSerialPort();
    QFile::remove(m_simLog);
}

void TestConnectionSerial::startInstrument(const QStringList& extra, const QString& model, const QString& tree)
{
    m_sim = std::make_unique<InstrumentSim>();
    const QString link = m_program.workPath(QStringLiteral("serial/COM1"));
    QFile::remove(link);
    QVERIFY2(m_sim->start(QStringList{"--model", model, "--serial", kSerial, "--root", tree.isEmpty() ? m_tree : tree,
                                      "--pty", link, "--log", m_simLog} + extra),
             m_sim->errors().constData());
}

void TestConnectionSerial::chooseAndConnect(const QString& model)
{
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), model);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
}

int TestConnectionSerial::reportedRecords(qint64 mark) const
{
    int reported = 0;
    for (const Message& message : m_program.messagesSince(mark)) {
        if (message.comment == QLatin1String("finishReadMeasureData"))
            break;
        if (message.comment == QLatin1String("haveReadMeasureData"))
            ++reported;
    }
    return reported;
}

void TestConnectionSerial::choosingConnectsAndKeepsTheLinkAlive()
{
    startInstrument();
    const qint64 mark = m_program.mark();
    chooseAndConnect();

    // The six ids of the broadcast list, in its order, learn model and serial number.
    QStringList receivers;
    for (const Message& message : m_program.messagesSince(mark, QStringLiteral("connectInfo"))) {
        QCOMPARE(message.context, kModel + QLatin1Char(';') + kSerial);
        receivers << message.receiver;
    }
    QCOMPARE(receivers, broadcastIds());

    // Idle: a keep-alive (the connect command) a little more than every 3 s.
    QTest::qWait(7500);
    const QList<qint64> connects = commandTimes(m_simLog, QStringLiteral("connect"));
    QVERIFY2(connects.size() >= 3, qPrintable(QString::number(connects.size())));
    for (int i = 1; i < connects.size(); ++i) {
        const qint64 gap = connects.at(i) - connects.at(i - 1);
        // Measured where the instrument receives them, so the line's jitter is allowed for.
        QVERIFY2(gap > 2900 && gap < 5000, qPrintable(QStringLiteral("keep-alive gap %1 ms").arg(gap)));
    }
}

void TestConnectionSerial::downloadStoresEveryRowBeforeFinishing()
{
    startInstrument();
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")), m_counts.sounds);

    // Progress in order: count unknown, files scanned, the count, every record one by one, the finish.
    const QStringList progressComments{"startToReadMeasureData", "ScannedFilesCount", "haveReadMeasureData",
                                       "finishReadMeasureData"};
    QStringList progress;
    for (const Message& message : m_program.messagesSince(mark)) {
        if (message.receiver == kMeasure && progressComments.contains(message.comment))
            progress << message.comment + QLatin1Char('=') + message.context;
    }
    QStringList expected{"startToReadMeasureData=-1",
                         QStringLiteral("ScannedFilesCount=%1").arg(m_counts.records + m_counts.instant + m_counts.sounds),
                         QStringLiteral("startToReadMeasureData=%1").arg(m_counts.records)};
    for (int i = 1; i <= m_counts.records; ++i)
        expected << QStringLiteral("haveReadMeasureData=%1").arg(i);
    expected << QStringLiteral("finishReadMeasureData=0");
    QCOMPARE(progress, expected);

    // The download's own file transfers are not answered as fetches the page never asked for.
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice")).isEmpty());

    // No keep-alive while the download used the instrument.
    const QList<qint64> files = commandTimes(m_simLog, QStringLiteral("file"));
    QVERIFY(!files.isEmpty());
    for (qint64 connect : commandTimes(m_simLog, QStringLiteral("connect")))
        QVERIFY2(connect < files.first() || connect > files.last(), "keep-alive during the download");

    // A second download replaces the first one's rows instead of adding to them.
    const qint64 again = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(again, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);
}

void TestConnectionSerial::recordsNotStoredAreCounted_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("workFolder");  // "", "full" (a small disk of its own) or "file" (a file in its place)
    QTest::addColumn<QString>("reason");      // what follows the end; <folder> stands for the work folder
    QTest::newRow("wrong checksum") << QStringList{"--bad-crc"} << QString() << "damaged";
    QTest::newRow("transfer broken off") << QStringList{"--abort-transfer", "--chunk", "16"} << QString() << "noneStored";
    QTest::newRow("work folder full") << QStringList() << "full" << "workFolderFull;<folder>";
    QTest::newRow("work folder unwritable") << QStringList() << "file" << "workFolderUnwritable;<folder>";
}

void TestConnectionSerial::recordsNotStoredAreCounted()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, workFolder);
    QFETCH(QString, reason);
    const QString folder = m_program.workPath(QStringLiteral("tempFile"));
    QDir(folder).removeRecursively();
    auto restore = qScopeGuard([folder] {
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QFile::remove(folder);
    });
    if (workFolder == QLatin1String("full")) {
        // Room for a few of the instrument's files, not for all of them.
        QVERIFY(QDir().mkpath(folder));
        if (::mount("velmora-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=16k") != 0)
            QSKIP("a small tmpfs cannot be mounted here");
    } else if (workFolder == QLatin1String("file")) {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    startInstrument(fault);
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    // Every record is gone through, those not stored are counted, and the reason follows the end.
    QCOMPARE(reportedRecords(mark), m_counts.records);
    const int stored = ProgramUnderTest::rowCount(QStringLiteral("measureData"));
    QVERIFY(stored < m_counts.records);
    if (workFolder != QLatin1String("full"))
        QCOMPARE(stored, 0);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).first().context,
             QString::number(m_counts.records - stored));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.messagesSince(mark, QStringLiteral("recordsLost")).size(), 1, 5000);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("recordsLost")).first().context,
             QString(reason).replace(QLatin1String("<folder>"), QDir::toNativeSeparators(folder)));
}

void TestConnectionSerial::refusedWritesEndTheDownloadWithTheReason()
{
    startInstrument();
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    {
        // The window's own connection (same name, same thread) refuses every write.
        CDataBase windowConnection(QStringLiteral("sqlConn_winMain"));
        ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
        // After the clearing: tables that cannot be cleared start no download at all.
        QVERIFY(m_program.waitFor(mark, QStringLiteral("startToReadMeasureData"), 60000));
        QVERIFY(windowConnection.ExecuteSql(QStringLiteral("PRAGMA query_only=1")));
        const bool finished = m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000);
        QVERIFY(windowConnection.ExecuteSql(QStringLiteral("PRAGMA query_only=0")));
        QVERIFY(finished);
    }
    // Every record and file entry is counted as not stored, and the reason follows the end.
    const QList<Message> finish = m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData"));
    QCOMPARE(finish.first().context, QString::number(m_counts.records + m_counts.instant + m_counts.sounds));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.messagesSince(mark, QStringLiteral("storageWriteFailed")).size(), 1, 5000);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("storageWriteFailed")).first().context,
             QStringLiteral("refused"));
    // The download's clearing went before the refusal, whatever an earlier download left: no
    // refused row is in the table.
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), 0);
}

// Another program holds the database's write lock when the download is asked for: the window
// keeps running, nothing is asked of the instrument, the page hears why, and the earlier
// download's records are neither cleared nor joined by a second copy.
void TestConnectionSerial::lockedDatabaseStartsNoDownload()
{
    startInstrument();
    chooseAndConnect();
    qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);

    {
        OtherProgramLock lock(m_program.workPath(QStringLiteral("velmora.db")));
        QVERIFY(lock.held());

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer tick;
        tick.setInterval(50);
        connect(&tick, &QTimer::timeout, this, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
            ++ticks;
        });
        sinceTick.start();
        tick.start();
        mark = m_program.mark();
        ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
        const int ticksBefore = ticks;
        QVERIFY(m_program.waitFor(mark, QStringLiteral("storageWriteFailed"), 15000));
        QTRY_VERIFY(ticks > ticksBefore);
        tick.stop();
        lock.release();

        QCOMPARE(m_program.messagesSince(mark, QStringLiteral("storageWriteFailed")).first().context,
                 QStringLiteral("locked"));
        QVERIFY(m_program.messagesSince(mark, QStringLiteral("startToReadMeasureData")).isEmpty());
        QVERIFY(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).isEmpty());
        QVERIFY(!m_program.window()->downloadRunning());
        // The window waited once, about a second, not a statement's wait per table: one wait
        // measures 1 020-1 045 ms under the sanitizers with eight copies of this test running,
        // while a second wait would make it at least twice BusyWaitMs.
        QVERIFY2(longestGap < 2 * CDataBase::BusyWaitMs,
                 qPrintable(QStringLiteral("window frozen for %1 ms").arg(longestGap)));
    }
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);

    // With the lock gone the download runs, and every record is stored once.
    mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
}

void TestConnectionSerial::cancelMidDownloadKeepsWhatArrived_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("LX-48C") << kModel;
    QTest::newRow("LX-803") << QStringLiteral("LX-803");
}

void TestConnectionSerial::cancelMidDownloadKeepsWhatArrived()
{
    QFETCH(QString, model);
    startInstrument({"--delay", "40"}, model, model == kModel ? m_tree : m_tree803);
    chooseAndConnect(model);
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), model + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("haveReadMeasureData"), 60000, 5));
    ProgramUnderTest::send(kMeasure, QStringLiteral("giveUpReadMeasureData"), QStringLiteral("giveUpReadMeasureData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 15000));

    // Every record the page was told about is stored, and the transfer stopped short.
    const int reported = reportedRecords(mark);
    QVERIFY(reported >= 5 && reported < m_counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), reported);
    const int filesAsked = commandTimes(m_simLog, QStringLiteral("file")).size();
    QTest::qWait(1500);
    QCOMPARE(commandTimes(m_simLog, QStringLiteral("file")).size(), filesAsked);

    // The download ended once and no longer blocks the page's next requests.
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).size(), 1);
    QVERIFY(!m_program.window()->downloadRunning());
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("waitForReplayTimeout")).isEmpty());

    // The link is released: the keep-alive resumes.
    const int connects = commandTimes(m_simLog, QStringLiteral("connect")).size();
    QTRY_VERIFY_WITH_TIMEOUT(commandTimes(m_simLog, QStringLiteral("connect")).size() > connects, 8000);
}

void TestConnectionSerial::linkLossMidDownloadKeepsWhatArrived()
{
    // The instrument goes away in the middle of a slow download.
    startInstrument({"--delay", "40", "--close-after", "3500"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("disConnect"), 20000, broadcastIds().size()));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 10000));
    const int reported = reportedRecords(mark);
    QVERIFY2(reported > 0 && reported < m_counts.records, qPrintable(QString::number(reported)));
    // Every record that arrived is stored; the file cut off by the loss is counted as a failed one.
    const int stored = ProgramUnderTest::rowCount(QStringLiteral("measureData"));
    QVERIFY2(stored == reported || stored == reported - 1,
             qPrintable(QStringLiteral("%1 stored, %2 reported").arg(stored).arg(reported)));
}

void TestConnectionSerial::lx803Download()
{
    const QString tree = m_program.workPath(QStringLiteral("tree803"));
    QVERIFY(generateTree(tree, {"--model", "LX-803", "--generate", "12", "--per-folder", "3"}));
    const TreeCounts counts = countTree(tree);
    startInstrument({}, QStringLiteral("LX-803"), tree);
    chooseAndConnect(QStringLiteral("LX-803"));
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), QStringLiteral("LX-803;readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(reportedRecords(mark), counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), counts.instant);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")), counts.sounds);
}

void TestConnectionSerial::singleRequestsAnswerTheirPages()
{
    startInstrument();
    chooseAndConnect();

    // Calibration records: count, progress one by one, finish; every record stored.
    qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginCorrect"), QStringLiteral("readCalibrationData"), QVariant());
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadCalibrationData"), 15000));
    QStringList calibration;
    for (const Message& message : m_program.messagesSince(mark))
        calibration << message.comment + QLatin1Char('=') + message.context;
    QCOMPARE(calibration, QStringList({"startToReadCorrectData=3", "haveReadCorrectData=1", "haveReadCorrectData=2",
                                       "haveReadCorrectData=3", "finishReadCalibrationData="}));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("correctInfo")), 3);

    // Authorisation and live values go to the page that asked.
    const QList<QPair<QString, QString>> requests{{"PluginBaseInfo", "readAuthInfo"}, {"PluginRealTime", "askRealTimeData"}};
    const QStringList answers{"authInfo", "realTime"};
    for (int i = 0; i < requests.size(); ++i) {
        mark = m_program.mark();
        ProgramUnderTest::send(requests.at(i).first, requests.at(i).second, QStringLiteral("Base"));
        const QList<Message> got = m_program.messagesSince(mark, answers.at(i));
        QCOMPARE(got.size(), 1);  // answered inside the request's own wait
        QCOMPARE(got.first().receiver, requests.at(i).first);
    }
}

void TestConnectionSerial::lateReplyAnswersNoNewerRequest()
{
    startInstrument();
    chooseAndConnect();

    // The instrument is frozen while the page asks: the request gives up after its wait.
    const qint64 mark = m_program.mark();
    QVERIFY(m_sim->pause());
    ProgramUnderTest::send(QStringLiteral("PluginBaseInfo"), QStringLiteral("readAuthInfo"), QVariant());
    QVERIFY(m_sim->resume());
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("waitForReplayTimeout")).size(), 1);
    // Its late reply comes before the next request's own: the next request gets only its own.
    ProgramUnderTest::send(QStringLiteral("PluginRealTime"), QStringLiteral("askRealTimeData"), QStringLiteral("Base"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("realTime"), 10000));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("authInfo")).isEmpty());
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("waitForReplayTimeout")).size(), 1);
}

void TestConnectionSerial::lateAnswerReachesNoLaterDownload_data()
{
    QTest::addColumn<QString>("late");          // the instrument's answer that comes 9 s late
    QTest::addColumn<bool>("downloadAgain");    // the user starts the next download at once
    QTest::addColumn<QString>("droppedAs");     // what the library logs as it drops the answer
    const QString unanswered = QStringLiteral("answers no waiting request");
    QTest::newRow("root listing") << "path#1=9000" << true << unanswered;
    QTest::newRow("sub-folder listing") << "path#3=9000" << true << unanswered;
    QTest::newRow("file answer") << "file#2=9000" << true << unanswered;
    // The file's bytes that answer the host's ready: matched by their transfer.
    QTest::newRow("ready answer") << "ready#1=9000" << true << "outside its transfer";
    QTest::newRow("root listing, nothing runs") << "path#1=9000" << false << unanswered;
}

void TestConnectionSerial::lateAnswerReachesNoLaterDownload()
{
    QFETCH(QString, late);
    QFETCH(bool, downloadAgain);
    QFETCH(QString, droppedAs);
    const TreeCounts counts = countTree(m_tree20);
    startInstrument({"--baud", "115200", "--delay", "150", "--late", late}, kModel, m_tree20);
    chooseAndConnect();
    LogLines dropped(droppedAs);

    // The first download gives up on the answer it waits for.
    const qint64 first = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(first, QStringLiteral("waitForReplayTimeout"), 30000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->downloadRunning(), 10000);
    const int listingsAsked = commandTimes(m_simLog, QStringLiteral("path")).size();

    const qint64 second = m_program.mark();
    // Rows of measurement records, instant data and recordings.
    const auto stored = [] {
        return QStringLiteral("%1 %2 %3").arg(ProgramUnderTest::rowCount(QStringLiteral("measureData")))
            .arg(ProgramUnderTest::rowCount(QStringLiteral("instantTime")))
            .arg(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")));
    };
    const QString whole = QStringLiteral("%1 %2 %3").arg(counts.records).arg(counts.instant).arg(counts.sounds);
    if (downloadAgain) {
        // The late answer arrives while the next download runs: that one is whole all the same.
        ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
        QVERIFY(m_program.waitFor(second, QStringLiteral("finishReadMeasureData"), 60000));
        QCOMPARE(reportedRecords(second), counts.records);
        const QList<Message> ends = m_program.messagesSince(second, QStringLiteral("finishReadMeasureData"));
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.first().context, QStringLiteral("0"));
        QCOMPARE(stored(), whole);
    }
    QTRY_VERIFY_WITH_TIMEOUT(dropped.count() > 0, 20000);
    if (downloadAgain) {
        QCOMPARE(m_program.messagesSince(second, QStringLiteral("finishReadMeasureData")).size(), 1);
        QVERIFY(m_program.messagesSince(second, QStringLiteral("recordsLost")).isEmpty());
        QVERIFY(m_program.messagesSince(second, QStringLiteral("waitForReplayTimeout")).isEmpty());
        QCOMPARE(stored(), whole);
    } else {
        // Nothing ran: the late listing asks, stores and tells nothing.
        for (const char* told : {"startToReadMeasureData", "haveReadMeasureData", "finishReadMeasureData",
                                 "waitForReplayTimeout", "recordsLost"})
            QVERIFY2(m_program.messagesSince(second, QLatin1String(told)).isEmpty(), told);
        QCOMPARE(commandTimes(m_simLog, QStringLiteral("path")).size(), listingsAsked);
        QCOMPARE(stored(), QStringLiteral("0 0 0"));
    }
}

void TestConnectionSerial::dosimeterDownloadAndTemplate()
{
    const QString tree = m_program.workPath(QStringLiteral("tree7730"));
    QVERIFY(generateTree(tree, {"--model", "KVR7730", "--generate", "5"}));
    startInstrument({}, QStringLiteral("KVR7730"), tree);
    chooseAndConnect(QStringLiteral("KVR7730"));

    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), QStringLiteral("KVR7730;readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 20000));
    QStringList progress;
    for (const Message& message : m_program.messagesSince(mark)) {
        if (message.receiver == kMeasure)
            progress << message.comment + QLatin1Char('=') + message.context;
    }
    QStringList expected{"startToReadMeasureData=16"};
    for (int i = 1; i <= 16; ++i)
        expected << QStringLiteral("haveReadMeasureData=%1").arg(i);
    expected << "finishReadMeasureData=0";
    QCOMPARE(progress, expected);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), 5);
    // After the records the template is read.
    QVERIFY(m_program.waitFor(mark, QStringLiteral("templateInfo"), 10000));

    const qint64 write = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginTemplate"), QStringLiteral("writeTemplateInfo"),
                           QVariant::fromValue(QJsonObject{{"name", "T1"}}));
    const QList<Message> results = m_program.messagesSince(write, QStringLiteral("setTemplateResult"));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().context, QStringLiteral("true"));
}

void TestConnectionSerial::dosimeterCancelEndsTheDownload()
{
    const QString tree = m_program.workPath(QStringLiteral("tree7730-cancel"));
    QVERIFY(generateTree(tree, {"--model", "KVR7730", "--generate", "5"}));
    startInstrument({}, QStringLiteral("KVR7730"), tree);
    chooseAndConnect(QStringLiteral("KVR7730"));

    // The page cancels while the sixteen reads run (they run inside the request).
    const qint64 mark = m_program.mark();
    QTimer::singleShot(900, [] {
        ProgramUnderTest::send(kMeasure, QStringLiteral("giveUpReadMeasureData"), QStringLiteral("giveUpReadMeasureData"));
    });
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), QStringLiteral("KVR7730;readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 5000));
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).size(), 1);
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("haveReadMeasureData")).size() < 16);
    QVERIFY(!m_program.window()->downloadRunning());
}

void TestConnectionSerial::fileFetch_data()
{
    QTest::addColumn<QString>("devicePath");
    QTest::addColumn<int>("magnification");
    QTest::addColumn<QString>("treeFile");
    QTest::newRow("recording, no magnification") << "/data/0001/REC_0001.wav" << 1 << "data/0001/REC_0001.wav";
    QTest::newRow("recording, magnification never saved") << "/data/0001/REC_0001.wav" << 0 << "data/0001/REC_0001.wav";
    QTest::newRow("recording, magnified") << "/data/0001/REC_0001.wav" << 2 << "data/0001/REC_0001.wav";
    QTest::newRow("instant data is never amplified") << "/data/0001/Integral_dre.KVR" << 3 << "data/0001/Integral_dre.KVR";
    QTest::newRow("hostile path, no magnification") << "/data/../../../../outside/evil.wav" << 1 << "data/0001/REC_0001.wav";
    QTest::newRow("hostile path, magnified") << "/data/../../x/../../outside/evil2.wav" << 2 << "data/0001/REC_0001.wav";
}

void TestConnectionSerial::fileFetch()
{
    QFETCH(QString, devicePath);
    QFETCH(int, magnification);
    QFETCH(QString, treeFile);
    // A copy from an earlier row would keep the new one from taking its name.
    const QDir earlier(m_program.workPath(QStringLiteral("tempFile")));
    for (const QString& name : earlier.entryList(QDir::Files))
        QFile::remove(earlier.filePath(name));
    startInstrument({"--alias", devicePath + QLatin1Char('=') + treeFile});
    chooseAndConnect();
    m_program.window()->SlotSetMagnification(magnification);

    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), devicePath);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishAskFileFromDevice"), 20000));
    const QJsonObject answer =
        QJsonDocument::fromJson(m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice")).first().context.toUtf8())
            .object();
    m_program.window()->SlotSetMagnification(1);

    QCOMPARE(answer.value(QStringLiteral("isFail")).toBool(), false);
    const QFileInfo received(answer.value(QStringLiteral("newFailPath")).toString());
    QVERIFY2(received.isFile(), qPrintable(received.filePath()));
    // Whatever the instrument calls it, the file lands in tempFile/ and nowhere else.
    QCOMPARE(received.canonicalPath(), QFileInfo(m_program.workPath(QStringLiteral("tempFile"))).canonicalFilePath());
    QVERIFY(!QFileInfo::exists(m_program.workPath(QStringLiteral("outside"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/outside")));
    const QString original = QDir(m_tree).filePath(treeFile);
    const QString folder = ReceivedFileName::folderPrefix(devicePath, QStringLiteral("data/"));
    if (magnification <= 1 || !treeFile.endsWith(QLatin1String(".wav"))) {
        QCOMPARE(fileBytes(received.filePath()), fileBytes(original));
        // A recording is named after its instrument folder whether or not it was amplified.
        if (treeFile.endsWith(QLatin1String(".wav")))
            QVERIFY2(received.fileName().startsWith(folder + QLatin1Char('_')), qPrintable(received.fileName()));
    } else {
        // Amplified exactly as the amplifier does it to the instrument's file, and named after its folder.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QFileInfo(devicePath).fileName());
        QVERIFY(QFile::copy(original, copy));
        AudioAmplification amplifier;
        const QString expected = QString::fromStdString(amplifier.amplifyAudioFile(copy, magnification, TypeAdd));
        QVERIFY(expected != copy);
        QCOMPARE(fileBytes(received.filePath()), fileBytes(expected));
        QCOMPARE(received.fileName(), folder + QLatin1Char('_') + QFileInfo(expected).fileName());
    }
}

void TestConnectionSerial::fetchWithoutAFileLinkIsAnsweredAtOnce()
{
    // No connection at all: the asking page gets its failure at once instead of waiting.
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), QStringLiteral("/data/0001/REC_0001.wav"));
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, QStringLiteral("{\"isFail\":true,\"newFailPath\":\"\",\"request\":0}"));
}

void TestConnectionSerial::unansweredFetchEndsByTheWatchdog()
{
    startInstrument({"--silent", "file"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), QStringLiteral("/data/0001/REC_0001.wav"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("waitForReplayTimeout"), 15000));
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, QStringLiteral("{\"isFail\":true,\"newFailPath\":\"\",\"request\":0}"));
    // The failure comes first, then the time-out to the current page.
    const QList<Message> all = m_program.messagesSince(mark);
    QCOMPARE(all.last().comment, QStringLiteral("waitForReplayTimeout"));
}

void TestConnectionSerial::watchdogCountsSilence_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("arrives");
    // 80 000 bytes at 115 200 baud take about 7 s, almost five times the shortened silence limit,
    // while one 2 KB chunk takes under 0.2 s: a loaded machine still meets the limit.
    QTest::newRow("steady, longer than the limit") << QStringList{"--baud", "115200", "--chunk", "2048"} << true;
    QTest::newRow("silent mid-way") << QStringList{"--stall-after", "4096", "--chunk", "2048"} << false;
}

void TestConnectionSerial::watchdogCountsSilence()
{
    QFETCH(QStringList, simOptions);
    QFETCH(bool, arrives);
    const QString tree = m_program.workPath(QStringLiteral("tree-large-recordings"));
    if (!QFileInfo::exists(tree))
        QVERIFY(generateTree(tree, {"--model", kModel, "--serial", kSerial, "--generate", "2", "--sound-size", "80000"}));
    startInstrument(simOptions, kModel, tree);
    chooseAndConnect();
    m_program.window()->setTransferSilenceLimitMs(1500);

    const qint64 mark = m_program.mark();
    QVariantMap request;
    request.insert(QStringLiteral("path"), QStringLiteral("/data/0001/REC_0001.wav"));
    request.insert(QStringLiteral("request"), 7);
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), request);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishAskFileFromDevice"), 30000));
    m_program.window()->setTransferSilenceLimitMs(0);
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 1);
    const QJsonObject answer = QJsonDocument::fromJson(answers.first().context.toUtf8()).object();
    QCOMPARE(answer.value(QStringLiteral("request")).toInt(), 7);
    QCOMPARE(answer.value(QStringLiteral("isFail")).toBool(), !arrives);
    if (arrives) {
        QCOMPARE(fileBytes(answer.value(QStringLiteral("newFailPath")).toString()),
                 fileBytes(QDir(tree).filePath(QStringLiteral("data/0001/REC_0001.wav"))));
        // The page heard, about once a second, that the file still came, so its own wait went on.
        const QList<Message> progress = m_program.messagesSince(mark, QStringLiteral("fileTransferProgress"));
        QVERIFY2(progress.size() >= 3, qPrintable(QString::number(progress.size())));
        for (const Message& told : progress)
            QCOMPARE(told.context, QStringLiteral("7"));
    } else {
        // The instrument was told to end the transfer.
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(m_simLog).contains("\"status\":\"END\""), 10000);
    }
}

void TestConnectionSerial::overlappingFetchIsRefused()
{
    const QString tree = m_program.workPath(QStringLiteral("tree-large-recordings"));
    if (!QFileInfo::exists(tree))
        QVERIFY(generateTree(tree, {"--model", kModel, "--serial", kSerial, "--generate", "2", "--sound-size", "80000"}));
    startInstrument({"--baud", "115200", "--chunk", "2048"}, kModel, tree);
    chooseAndConnect();

    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"),
                           QVariantMap{{"path", "/data/0001/REC_0001.wav"}, {"request", 1}});
    // The host took the instrument's offer: the recording is on its way over the paced line.
    QTRY_VERIFY_WITH_TIMEOUT(!commandTimes(m_simLog, QStringLiteral("ready")).isEmpty(), 10000);
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"),
                           QVariantMap{{"path", "/data/0002/REC_0002.wav"}, {"request", 2}});
    // Refused at once, naming its own request.
    QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, QStringLiteral("{\"isFail\":true,\"newFailPath\":\"\",\"request\":2}"));

    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishAskFileFromDevice"), 30000, 2));
    answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(answers.at(1).context.toUtf8()).object();
    QCOMPARE(first.value(QStringLiteral("request")).toInt(), 1);
    QCOMPARE(first.value(QStringLiteral("isFail")).toBool(), false);
    QCOMPARE(fileBytes(first.value(QStringLiteral("newFailPath")).toString()),
             fileBytes(QDir(tree).filePath(QStringLiteral("data/0001/REC_0001.wav"))));
    // The refused request never reached the instrument.
    QCOMPARE(commandTimes(m_simLog, QStringLiteral("file")).size(), 1);
}

void TestConnectionSerial::requestCutByADisconnectTellsNoTimeout()
{
    // The instrument never answers the request; the user disconnects while it waits.
    startInstrument({"--silent", "auth"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    QTimer disconnectOnceAsked;
    disconnectOnceAsked.setInterval(10);
    QObject::connect(&disconnectOnceAsked, &QTimer::timeout, [&] {
        if (commandTimes(m_simLog, QStringLiteral("auth")).isEmpty())
            return;
        disconnectOnceAsked.stop();
        ProgramUnderTest::send(kMeasure, QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    });
    disconnectOnceAsked.start();
    ProgramUnderTest::send(QStringLiteral("PluginBaseInfo"), QStringLiteral("readAuthInfo"), QStringLiteral("readAuthInfo"));
    QVERIFY(!disconnectOnceAsked.isActive());
    // The wait ended with the link, not as the instrument's silence.
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("waitForReplayTimeout")).isEmpty());
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("authInfo")).isEmpty());
}

void TestConnectionSerial::mutedReplyTimesOut()
{
    startInstrument({"--silent", "auth"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginBaseInfo"), QStringLiteral("readAuthInfo"), QStringLiteral("readAuthInfo"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("waitForReplayTimeout"), 15000));
    const Message timeout = m_program.messagesSince(mark, QStringLiteral("waitForReplayTimeout")).first();
    QCOMPARE(timeout.receiver, kMeasure);  // the current page's plug-in
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("authInfo")).isEmpty());

    // A download whose first request is muted stops with the same message and no finish.
    const qint64 download = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(download, QStringLiteral("waitForReplayTimeout"), 15000));
    QVERIFY(m_program.messagesSince(download, QStringLiteral("finishReadMeasureData")).isEmpty());
}

void TestConnectionSerial::silentInstrumentFailsAfterTheConnectTimer()
{
    startInstrument({"--silent", "connect"});
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("deviceFailToConnect"), 25000));
    QTest::qWait(1500);
    const QList<Message> failures = m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect"));
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().receiver, kMeasure);
    // The notice names the port tried and the device it leads to.
    QVERIFY2(failures.first().context.startsWith(QStringLiteral("COM1 → ") + m_program.workPath(QStringLiteral("serial/COM1"))),
             qPrintable(failures.first().context));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("connectInfo")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 5000);
}

void TestConnectionSerial::cancelledConnectingEndsTheAttempt()
{
    // The instrument answers late: after the user has given up.
    startInstrument({"--delay", "2500"});
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    m_program.endConnection();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QTest::qWait(500);
    ProgramUnderTest::send(kMeasure, QStringLiteral("disconnectDevice"), QStringLiteral("disconnectDevice"));

    // Past the connect time limit: neither a failure notice nor a late connection.
    QTest::qWait(16000);
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).isEmpty());
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("connectInfo")).isEmpty());
    QVERIFY(!m_program.window()->connectionTaskRunning());

    // Ready for the next attempt.
    const qint64 again = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(again, QStringLiteral("connectInfo"), 15000, broadcastIds().size()));
    QVERIFY(m_program.messagesSince(again, QStringLiteral("deviceFailToConnect")).isEmpty());
}

void TestConnectionSerial::otherModelIsRefused()
{
    // An LX-48C on the port, paced like the real line, while LX-803 is chosen.
    startInstrument({"--baud", "115200"});
    const qint64 chosen = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), QStringLiteral("LX-803"));
    // The choice's own attempt tells the page in view which model answered.
    QVERIFY(m_program.waitFor(chosen, QStringLiteral("deviceOtherModel"), 10000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 10000);

    // The page's request: told at once as the other model, never by the time limit. The limit is
    // shortened so that waiting beyond it stays short.
    const int limitMs = 2000;
    m_program.window()->setConnectLimitMs(limitMs);
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("deviceOtherModel"), 10000));
    QTest::qWait(limitMs + 1500);  // past the limit and a keep-alive: nothing more may come
    m_program.window()->setConnectLimitMs(15000);

    const QList<Message> told = m_program.messagesSince(mark, QStringLiteral("deviceOtherModel"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().receiver, kMeasure);
    const QJsonObject context = QJsonDocument::fromJson(told.first().context.toUtf8()).object();
    QCOMPARE(context.value(QStringLiteral("found")).toString(), kModel);
    QCOMPARE(context.value(QStringLiteral("chosen")).toString(), QStringLiteral("LX-803"));
    QVERIFY2(context.value(QStringLiteral("ports")).toString().startsWith(QStringLiteral("COM1")),
             qPrintable(told.first().context));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).isEmpty());
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("connectInfo")).isEmpty());
    QVERIFY(m_program.window()->connectedInstrumentNumber().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 5000);
    // The log names the model that answered.
    QVERIFY(QString::fromUtf8(fileBytes(m_program.workPath(QStringLiteral("log/Communicate.log"))))
                .contains(QStringLiteral("answered as LX-48C while LX-803 was chosen")));
}

void TestConnectionSerial::replacedLinkReachesNoPage()
{
    startInstrument();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    // The instrument answers while the window is busy, so the answer waits in the queue...
    QThread::msleep(1500);
    const qint64 mark = m_program.mark();
    // ... behind the switch that replaces the connection.
    ProgramUnderTest::send(kMeasure, QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    QTest::qWait(1500);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("clearUI"), 1000, broadcastIds().size()));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("connectInfo")).isEmpty());
    QVERIFY(m_program.window()->connectedInstrumentNumber().isEmpty());
}

void TestConnectionSerial::channelLossTellsEveryPage()
{
    startInstrument({"--close-after", "3000"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    QVERIFY(m_program.waitFor(mark, QStringLiteral("disConnect"), 20000, broadcastIds().size()));
    QStringList receivers;
    for (const Message& message : m_program.messagesSince(mark, QStringLiteral("disConnect")))
        receivers << message.receiver;
    QCOMPARE(receivers, broadcastIds());
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 5000);
}

void TestConnectionSerial::linkLostWhileIdleIsToldAsLost()
{
    // The page asked to connect and got the instrument; then the instrument is unplugged.
    startInstrument({"--close-after", "4000"});
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    m_program.endConnection();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectionLost"), 20000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 5000);

    const QList<Message> lost = m_program.messagesSince(mark, QStringLiteral("connectionLost"));
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().receiver, kMeasure);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("disConnect")).size(), broadcastIds().size());
    // Nothing was being connected: no failed-connect notice.
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).isEmpty());
}

void TestConnectionSerial::connectRightAfterReplugging()
{
    startInstrument({"--close-after", "3000"});
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    m_program.endConnection();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(m_program.mark(), QStringLiteral("disConnect"), 20000, broadcastIds().size()));

    // Plugged in again and clicked at once, while the lost link's task may still be ending.
    startInstrument();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).isEmpty());
    QVERIFY(m_program.window()->connectionTaskRunning());
}

QWidget* TestConnectionSerial::closeQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* text = widget->findChild<QLabel*>(QStringLiteral("lab_text"));
        if (widget->objectName() == QLatin1String("myMessageDialog") && widget->isVisible() && text
            && text->text().contains(QStringLiteral("确认关闭软件")))
            return widget;
    }
    return nullptr;
}

void TestConnectionSerial::closeDuringDownloadNamesIt()
{
    startInstrument({"--delay", "40"});
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("haveReadMeasureData"), 60000, 3));
    QVERIFY(m_program.window()->downloadRunning());

    // The desktop's close: the window stays and asks, naming the running download.
    QVERIFY(!m_program.window()->close());
    QWidget* question = closeQuestion();
    QVERIFY(question);
    auto* text = question->findChild<QLabel*>(QStringLiteral("lab_text"));
    QCOMPARE(text->text(), kDownloadQuestion);

    // The download ends while the question is open: it no longer speaks of a download, and the
    // page hears of the end only once the question is answered, so no notice opens under it.
    ProgramUnderTest::send(kMeasure, QStringLiteral("giveUpReadMeasureData"), QStringLiteral("giveUpReadMeasureData"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->downloadRunning(), 15000);
    QCOMPARE(text->text(), QStringLiteral("确认关闭软件？"));
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).isEmpty());
    question->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click();
    QVERIFY(!closeQuestion());
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).size(), 1);
}

void TestConnectionSerial::endingDuringADownload_data()
{
    QTest::addColumn<int>("signalNumber");  // 0: the close question, confirmed
    QTest::addColumn<bool>("linkSilent");
    QTest::newRow("close question, paced link") << 0 << false;
    QTest::newRow("close question, link gone silent") << 0 << true;
    QTest::newRow("SIGTERM, paced link") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, link gone silent") << int(SIGINT) << true;
}

void TestConnectionSerial::endingDuringADownload()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, linkSilent);
    // A line of 115 200 baud; silent: every file transfer stops sending at its first byte.
    QStringList paced{"--baud", "115200"};
    if (linkSilent)
        paced << "--stall-after" << "0";
    startInstrument(paced);
    chooseAndConnect();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    if (linkSilent)
        QTRY_VERIFY_WITH_TIMEOUT(!commandTimes(m_simLog, QStringLiteral("file")).isEmpty(), 30000);
    else
        QVERIFY(m_program.waitFor(mark, QStringLiteral("haveReadMeasureData"), 60000, 2));
    QVERIFY(m_program.window()->downloadRunning());

    // The program runs its event loop as main() does; the end quits it (2: the generous bound passed).
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    bound.start(60000);
    TerminationSignals terminationSignals;
    connect(&terminationSignals, &TerminationSignals::received, m_program.window(), &winMain::endProgram);
    if (signalNumber == 0) {
        QVERIFY(!m_program.window()->close());
        QWidget* question = closeQuestion();
        QVERIFY(question);
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("lab_text"))->text(), kDownloadQuestion);
        question->findChild<QPushButton*>(QStringLiteral("btn_confirm"))->click();
    } else {
        ::raise(signalNumber);
    }
    QCOMPARE(QCoreApplication::exec(), 0);

    // The download ended as its Cancel ends it: once, told to the page, the instrument's walk closed.
    QVERIFY(!m_program.window()->downloadRunning());
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishReadMeasureData")).size(), 1);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), reportedRecords(mark));
}

void TestConnectionSerial::liveRequestWithoutALinkIsIgnored()
{
    // The real-time page's poll may still be in flight when the link goes: no request, no time-out.
    startInstrument({"--close-after", "2000"});
    chooseAndConnect();
    QVERIFY(m_program.waitFor(m_program.mark(), QStringLiteral("disConnect"), 20000, broadcastIds().size()));
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginRealTime"), QStringLiteral("askRealTimeData"), QStringLiteral("Base"));
    QTest::qWait(300);
    QVERIFY(m_program.messagesSince(mark).isEmpty());
}

QTEST_MAIN(TestConnectionSerial)
#include "tst_connection_serial.moc"
