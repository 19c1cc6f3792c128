// The host against the simulated KVR8870 behind the USB bridge: the bridge scripts are test
// scripts ($VELMORA_TOOL_DIR) and the bridge's port is the simulator's ($VELMORA_USB_PORT).
#include "connectionfixture.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>

using namespace connection_test;

namespace {

const QString kModel = QStringLiteral("KVR8870");
const QString kSerial = QStringLiteral("SN8870");
const QString kMeasure = QStringLiteral("PluginMeasuer");

// A bridge script that records its arguments in <name>.args and prints `output`. A script written
// afresh has recorded nothing yet, whatever an earlier function's calls left.
void writeBridgeScript(const QString& folder, const QString& name, const QByteArray& output, int exitCode = 0)
{
    QFile::remove(QDir(folder).filePath(name + ".args"));
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$@\" >> \"" + QDir(folder).filePath(name + ".args").toUtf8() + "\"\n");
    file.write("printf '%s\\n' '" + output + "'\nexit " + QByteArray::number(exitCode) + "\n");
}

} // namespace

class TestConnectionUsb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectsThroughTheBridgeAndDownloads();
    void fileFetchAndCancel();
    void bridgeFailureIsReported();
    void lossReportOfAnEndedConnectionSparesTheNext();
    void mutedFolderRequestEndsTheDownload();
    void calibrationCancelStopsTheLoop();
    void staleBridgeOpeningSparesTheNewerConnection();
    void cancelledFetchLeavesTheNextItsAnswer();
    void lateFolderCountStartsNothing();
    // Ends the program: the last test.
    void closingEndsTheConnectionBeforeRemovingItsFiles();

private:
    void startInstrument(const QStringList& extra = {});
    void writeWorkingBridge();
    QString toolDir() const { return m_program.workPath(QStringLiteral("tool")); }

    ProgramUnderTest m_program;
    std::unique_ptr<InstrumentSim> m_sim;
    QString m_tree;
    TreeCounts m_counts;
};

void TestConnectionUsb::initTestCase()
{
    QVERIFY(m_program.start());
    QVERIFY(QDir().mkpath(toolDir()));
    qputenv("VELMORA_TOOL_DIR", toolDir().toLocal8Bit());
    m_tree = m_program.workPath(QStringLiteral("tree"));
    QVERIFY(generateTree(m_tree, {"--model", kModel, "--serial", kSerial, "--generate", "24", "--per-folder", "4"}));
    m_counts = countTree(m_tree);
    QVERIFY(m_counts.records >= 24);
}

void TestConnectionUsb::cleanupTestCase()
{
    m_sim.reset();
    m_program.stop();
}

void TestConnectionUsb::init()
{
    // A function that ended the program leaves the next one a program started afresh.
    if (!m_program.running())
        QVERIFY(m_program.start());
}

void TestConnectionUsb::cleanup()
{
    // A bridge opening held by a test goes on, so no task is left waiting for it.
    QFile release(QDir(toolDir()).filePath(QStringLiteral("release-first")));
    release.open(QIODevice::WriteOnly);
    if (!m_program.running())
        return;
    m_program.endConnection();
    m_sim.reset();
}

void TestConnectionUsb::startInstrument(const QStringList& extra)
{
    m_sim = std::make_unique<InstrumentSim>();
    QVERIFY2(m_sim->start(QStringList{"--model", kModel, "--serial", kSerial, "--root", m_tree, "--tcp",
                                      "127.0.0.1:0"} + extra),
             m_sim->errors().constData());
    qputenv("VELMORA_USB_PORT", QByteArray::number(m_sim->port()));
}

void TestConnectionUsb::writeWorkingBridge()
{
    writeBridgeScript(toolDir(), QStringLiteral("openTcpConnect.sh"), "Broadcast completed: result=0\nusbStart");
    writeBridgeScript(toolDir(), QStringLiteral("closeTcpConnect.sh"), "Broadcast completed: result=0\nusbStop");
    writeBridgeScript(toolDir(), QStringLiteral("stopSendFile.sh"), "Broadcast completed: result=0\nusbStopSend");
}

void TestConnectionUsb::connectsThroughTheBridgeAndDownloads()
{
    writeWorkingBridge();
    startInstrument();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("connectInfo")).first().context,
             kModel + QLatin1Char(';') + kSerial);
    // The bridge was opened for the bridge's port, given as an argument.
    QCOMPARE(fileBytes(QDir(toolDir()).filePath(QStringLiteral("openTcpConnect.sh.args"))).trimmed(),
             QByteArray::number(m_sim->port()));

    const qint64 download = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(download, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")), m_counts.sounds);

    // Progress by folder: the folder count first, then "<folder>;<kind>" per entry in folder order.
    const QList<Message> starts = m_program.messagesSince(download, QStringLiteral("startToReadMeasureData"));
    QCOMPARE(starts.size(), 1);
    const int folders = starts.first().context.toInt();
    QVERIFY(folders > 1);
    int previousFolder = 0;
    const QList<Message> steps = m_program.messagesSince(download, QStringLiteral("haveReadMeasureDataFolloeMessage"));
    QCOMPARE(steps.size(), m_counts.records + m_counts.instant + m_counts.sounds);
    for (const Message& step : steps) {
        const int folder = step.context.section(QLatin1Char(';'), 0, 0).toInt();
        QVERIFY2(folder >= previousFolder && folder < folders, qPrintable(step.context));
        previousFolder = folder;
    }
}

void TestConnectionUsb::fileFetchAndCancel()
{
    writeWorkingBridge();
    startInstrument({"--chunk", "512"});
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    // A whole fetch is byte-identical to the instrument's file.
    const QString instant = QStringLiteral("/ms/0001/Integral_dre.KVR");
    const qint64 fetch = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), instant);
    QVERIFY(m_program.waitFor(fetch, QStringLiteral("finishAskFileFromDevice"), 30000));
    const QJsonObject answer = QJsonDocument::fromJson(
        m_program.messagesSince(fetch, QStringLiteral("finishAskFileFromDevice")).first().context.toUtf8()).object();
    QCOMPARE(answer.value(QStringLiteral("isFail")).toBool(), false);
    QCOMPARE(fileBytes(answer.value(QStringLiteral("newFailPath")).toString()),
             fileBytes(QDir(m_tree).filePath(QStringLiteral("ms/0001/Integral_dre.KVR"))));

    // A cancelled fetch runs the stop script and is answered as a failure, whatever still arrives.
    const qint64 cancel = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), QStringLiteral("/ms/0001/REC_0001.wav"));
    ProgramUnderTest::send(kMeasure, QStringLiteral("cancelReadFile"), QStringLiteral("cancelReadFile"));
    QVERIFY(QFileInfo::exists(QDir(toolDir()).filePath(QStringLiteral("stopSendFile.sh.args"))));
    QVERIFY(m_program.waitFor(cancel, QStringLiteral("finishAskFileFromDevice"), 60000));
    const QList<Message> answers = m_program.messagesSince(cancel, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, QStringLiteral("{\"isFail\":true,\"newFailPath\":\"\",\"request\":0}"));
}

void TestConnectionUsb::bridgeFailureIsReported()
{
    writeBridgeScript(toolDir(), QStringLiteral("openTcpConnect.sh"), "adb: no devices/emulators found", 1);
    startInstrument();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    // Reported at once, not after the connect timer, and only once.
    QVERIFY(m_program.waitFor(mark, QStringLiteral("deviceFailToConnect"), 5000));
    QTest::qWait(1000);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).size(), 1);
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("connectInfo")).isEmpty());
}

void TestConnectionUsb::lossReportOfAnEndedConnectionSparesTheNext()
{
    writeWorkingBridge();
    startInstrument();
    const qint64 first = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(first, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    // The instrument goes away and its runner reports the loss, but the GUI thread runs no event
    // before the user has switched and a new connection has begun: the report is still queued.
    m_sim.reset();
    QThread::msleep(500);
    ProgramUnderTest::send(kMeasure, QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    QElapsedTimer clock;
    clock.start();
    while (m_program.window()->connectionTaskRunning() && clock.elapsed() < 10000)
        QThread::msleep(10);
    QVERIFY(!m_program.window()->connectionTaskRunning());
    startInstrument();
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    // The new connection answers before the GUI thread gets to the old report, as under load.
    QThread::msleep(1500);

    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    const qint64 download = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(download, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("disConnect")).isEmpty());
}


void TestConnectionUsb::mutedFolderRequestEndsTheDownload()
{
    writeWorkingBridge();
    startInstrument({"--silent", "folder"});
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    const qint64 download = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(download, QStringLiteral("startToReadMeasureData"), 15000));
    QVERIFY(m_program.waitFor(download, QStringLiteral("waitForReplayTimeout"), 15000));
    // The timed-out download is over: a file request afterwards is not refused as "download running".
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->downloadRunning(), 5000);
}

void TestConnectionUsb::calibrationCancelStopsTheLoop()
{
    writeWorkingBridge();
    startInstrument({"--delay", "400"});
    const qint64 connecting = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(connecting, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    // The calibration page cancels while the loop waits for the first record.
    const qint64 mark = m_program.mark();
    QTimer::singleShot(600, [] {
        ProgramUnderTest::send(QStringLiteral("PluginCorrect"), QStringLiteral("giveUpReadCorrectData"), QVariant());
    });
    ProgramUnderTest::send(QStringLiteral("PluginCorrect"), QStringLiteral("readCalibrationData"), QVariant());
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("startToReadCorrectData")).size(), 1);
    const int total = m_program.messagesSince(mark, QStringLiteral("startToReadCorrectData")).first().context.toInt();
    QVERIFY(total > 1);
    QVERIFY2(m_program.messagesSince(mark, QStringLiteral("haveReadCorrectData")).size() < total,
             "the cancel did not end the loop");
}

namespace {

QStringList g_debugLines;
QMutex g_debugMutex;

void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker locker(&g_debugMutex);
    g_debugLines << text;
}

int lineWith(const QString& text)
{
    for (int i = 0; i < g_debugLines.size(); ++i) {
        if (g_debugLines.at(i).contains(text))
            return i;
    }
    return -1;
}

} // namespace

// Lines of the debug output while a test listens.
bool debugLineSeen(const QString& text)
{
    QMutexLocker locker(&g_debugMutex);
    return lineWith(text) >= 0;
}

void TestConnectionUsb::staleBridgeOpeningSparesTheNewerConnection()
{
    // The first opening of the bridge blocks until the test releases it; later ones are quick.
    writeWorkingBridge();
    const QDir tools(toolDir());
    QFile::remove(tools.filePath(QStringLiteral("first-opening")));
    QFile::remove(tools.filePath(QStringLiteral("release-first")));
    QFile open(tools.filePath(QStringLiteral("openTcpConnect.sh")));
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.write("#!/bin/sh\ncd \"" + toolDir().toUtf8() + "\"\n"
               "if [ ! -e first-opening ]; then\n  : > first-opening\n"
               "  while [ ! -e release-first ]; do sleep 0.05; done\nfi\n"
               "echo 'Broadcast completed: result=0'\necho usbStart\n");
    open.close();
    const QString closeArgs = tools.filePath(QStringLiteral("closeTcpConnect.sh.args"));
    startInstrument();

    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(tools.filePath(QStringLiteral("first-opening"))), 10000);
    // Home and the same model again, while the first opening still runs: the second connects.
    ProgramUnderTest::send(kMeasure, QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    const QByteArray closesBefore = fileBytes(closeArgs);

    // The first opening ends now: its task finds itself replaced and stops there.
    qInstallMessageHandler(keepDebugLine);
    QFile release(tools.filePath(QStringLiteral("release-first")));
    QVERIFY(release.open(QIODevice::WriteOnly));
    release.close();
    QTRY_VERIFY_WITH_TIMEOUT(debugLineSeen(QStringLiteral("USB桥打开时连接已被取代")), 15000);
    qInstallMessageHandler(nullptr);
    {
        QMutexLocker locker(&g_debugMutex);
        g_debugLines.clear();
    }

    const qint64 download = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(download, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QVERIFY(m_program.messagesSince(download, QStringLiteral("waitForReplayTimeout")).isEmpty());
    for (const char* told : {"disConnect", "connectionLost", "deviceFailToConnect"})
        QVERIFY2(m_program.messagesSince(mark, QLatin1String(told)).isEmpty(), told);
    // The bridge is the newer connection's: the replaced task closed nothing.
    QCOMPARE(fileBytes(closeArgs), closesBefore);
    QVERIFY(m_program.window()->connectionTaskRunning());
}

void TestConnectionUsb::cancelledFetchLeavesTheNextItsAnswer()
{
    // A recording that takes seconds on the paced line.
    const QString tree = m_program.workPath(QStringLiteral("tree-large-recordings"));
    QVERIFY(generateTree(tree, {"--model", kModel, "--serial", kSerial, "--generate", "2", "--sound-size", "60000"}));
    writeWorkingBridge();
    const QString simLog = m_program.workPath(QStringLiteral("usb-commands.log"));
    m_sim = std::make_unique<InstrumentSim>();
    QVERIFY2(m_sim->start({"--model", kModel, "--serial", kSerial, "--root", tree, "--tcp", "127.0.0.1:0",
                           "--baud", "115200", "--chunk", "2048", "--log", simLog}),
             m_sim->errors().constData());
    qputenv("VELMORA_USB_PORT", QByteArray::number(m_sim->port()));
    const qint64 connecting = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(connecting, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"),
                           QVariantMap{{"path", "/ms/0001/REC_0001.wav"}, {"request", 1}});
    // The instrument has begun sending: cancel in the middle of the transfer.
    QTRY_VERIFY_WITH_TIMEOUT(fileBytes(simLog).contains("\"cmd\":\"file\""), 10000);
    ProgramUnderTest::send(kMeasure, QStringLiteral("cancelReadFile"), QStringLiteral("cancelReadFile"));
    // The cancelled request has its answer at once.
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice")).size(), 1);

    const QString instant = QStringLiteral("ms/0001/Integral_dre.KVR");
    ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"),
                           QVariantMap{{"path", QLatin1Char('/') + instant}, {"request", 2}});
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishAskFileFromDevice"), 30000, 2));
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice"));
    QCOMPARE(answers.first().context, QStringLiteral("{\"isFail\":true,\"newFailPath\":\"\",\"request\":1}"));
    const QJsonObject second = QJsonDocument::fromJson(answers.at(1).context.toUtf8()).object();
    QCOMPARE(second.value(QStringLiteral("request")).toInt(), 2);
    QCOMPARE(second.value(QStringLiteral("isFail")).toBool(), false);
    QCOMPARE(fileBytes(second.value(QStringLiteral("newFailPath")).toString()), fileBytes(QDir(tree).filePath(instant)));
    // Nothing of the cancelled transfer answers later.
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->fileRequestPending(), 5000);
    QCOMPARE(m_program.messagesSince(mark, QStringLiteral("finishAskFileFromDevice")).size(), 2);
}

void TestConnectionUsb::lateFolderCountStartsNothing()
{
    writeWorkingBridge();
    // The second download's folder count is answered after the host's reply wait gave up.
    startInstrument({"--late", "folderCount#2=6000"});
    const qint64 connecting = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(connecting, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));

    const qint64 first = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(first, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);

    {
        QMutexLocker locker(&g_debugMutex);
        g_debugLines.clear();
    }
    qInstallMessageHandler(keepDebugLine);
    const qint64 second = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    const bool timedOut = m_program.waitFor(second, QStringLiteral("waitForReplayTimeout"), 15000);
    // The late count arrives: dropped, or (wrongly) starting a download.
    const bool arrived = QTest::qWaitFor([&] {
        return debugLineSeen(QStringLiteral("reply folderCount"))
               || !m_program.messagesSince(second, QStringLiteral("startToReadMeasureData")).isEmpty();
    }, 20000);
    qInstallMessageHandler(nullptr);
    QVERIFY(timedOut);
    QVERIFY(arrived);
    QVERIFY(m_program.messagesSince(second, QStringLiteral("startToReadMeasureData")).isEmpty());
    QVERIFY(debugLineSeen(QStringLiteral("reply folderCount")));
    QVERIFY(m_program.messagesSince(second, QStringLiteral("haveReadMeasureDataFolloeMessage")).isEmpty());
    QVERIFY(!m_program.window()->downloadRunning());
    // Only the download's own start emptied its table.
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), 0);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")), m_counts.sounds);

    // The next download is complete.
    const qint64 third = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(third, QStringLiteral("finishReadMeasureData"), 60000));
    QCOMPARE(m_program.messagesSince(third, QStringLiteral("finishReadMeasureData")).size(), 1);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("measureData")), m_counts.records);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("instantTime")), m_counts.instant);
    QCOMPARE(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")), m_counts.sounds);
}

void TestConnectionUsb::closingEndsTheConnectionBeforeRemovingItsFiles()
{
    // A connection task still in its bridge script when the program ends, a script longer than
    // every wait of the program's end together: it is stopped, not waited for. (The program is
    // ended here; the next function starts it again.)
    const int scriptSeconds = 90;
    writeWorkingBridge();
    QFile open(QDir(toolDir()).filePath(QStringLiteral("openTcpConnect.sh")));
    QVERIFY(open.open(QIODevice::WriteOnly));
    open.write("#!/bin/sh\nsleep " + QByteArray::number(scriptSeconds)
               + "\necho 'Broadcast completed: result=0'\necho usbStart\n");
    open.close();
    startInstrument();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.window()->connectionTaskRunning());

    // The task may still write received files into tempFile/: it ends before that goes.
    qInstallMessageHandler(keepDebugLine);
    m_program.stop();
    qInstallMessageHandler(nullptr);
    QMutexLocker locker(&g_debugMutex);
    // The task ends after its loop, or, with its script stopped, before it (a stopped task is a
    // replaced one).
    const int taskEnd = std::max({lineWith(QStringLiteral("通信驱动线程关闭")), lineWith(QStringLiteral("USB模拟TCP开启失败")),
                                  lineWith(QStringLiteral("连接已被取代"))});
    const int removal = lineWith(QStringLiteral("删除临时文件夹"));
    QVERIFY2(taskEnd >= 0 && removal >= 0, qPrintable(g_debugLines.join(QLatin1Char('\n'))));
    QVERIFY2(taskEnd < removal, qPrintable(g_debugLines.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestConnectionUsb)
#include "tst_connection_usb.moc"
