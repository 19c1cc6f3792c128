// The dispatcher's connection control and exports, without an instrument.
#include "connectionfixture.h"

#include <QJsonArray>
#include <QTimer>

using namespace connection_test;

// One program instance serves every test function, so each function takes a log mark first and
// reads only the messages after it.
class TestConnectionDispatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_program.start()); }
    void cleanupTestCase() { m_program.stop(); }

    void switchDeviceClearsEveryPageTwice();
    void disconnectDuringTheConnectPauseGivesUp();
    void exportsAnswerOnceAndReportFailures_data();
    void exportsAnswerOnceAndReportFailures();
    void exportPathKeepsItsSemicolons();
    void exportFailuresNameTheirReason_data();
    void exportFailuresNameTheirReason();

private:
    ProgramUnderTest m_program;
};

void TestConnectionDispatch::switchDeviceClearsEveryPageTwice()
{
    // The clearUI messages are read right after the send without waiting, so the host must
    // broadcast them during the send itself.
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginRealTime"), QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
    QStringList receivers;
    for (const Message& message : m_program.messagesSince(mark, QStringLiteral("clearUI")))
        receivers << message.receiver;
    // The comparison is order-sensitive: all six ids in broadcastIds order, then the same six
    // again.
    QCOMPARE(receivers, broadcastIds() + broadcastIds());
}

void TestConnectionDispatch::disconnectDuringTheConnectPauseGivesUp()
{
    // "disconnectDevice" arrives while "connectDevice" waits its second: no timer, no task, no report.
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), QStringLiteral("LX-48C"));
    // Waits for any connection task started by ChoseData to end, so connectDevice starts from an
    // idle state.
    QTRY_VERIFY_WITH_TIMEOUT(!m_program.window()->connectionTaskRunning(), 10000);
    const qint64 mark = m_program.mark();
    // The single shot fires only while an event loop runs, so it lands while the connectDevice
    // send is still inside its pause.
    QTimer::singleShot(300, [] {
        ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("disconnectDevice"),
                               QStringLiteral("disconnectDevice"));
    });
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("connectDevice"), QStringLiteral("connectDevice"));
    // Checked at once when connectDevice returns: giving up must leave no task running.
    QVERIFY(!m_program.window()->connectionTaskRunning());
    QTest::qWait(16000);  // past the connect timer, had it been started
    // No failure report may arrive after the mark, even once the connect timer's full span has
    // passed.
    QVERIFY(m_program.messagesSince(mark, QStringLiteral("deviceFailToConnect")).isEmpty());
    QVERIFY(!m_program.window()->connectionTaskRunning());
}

void TestConnectionDispatch::exportsAnswerOnceAndReportFailures_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("answered");
    // The rows expect one answer for each model and page pair the dispatcher exports. An unknown
    // model, and any model other than KVR7730 sent from PluginBaseInfo, get no answer at all.
    QTest::newRow("LX-48C records") << "PluginMeasuer" << "LX-48C" << true;
    QTest::newRow("LX-803 calibration") << "PluginCorrect" << "LX-803" << true;
    QTest::newRow("KVR7730 from any page") << "PluginBaseInfo" << "KVR7730" << true;
    QTest::newRow("KVR8870 records") << "PluginMeasuer" << "KVR8870" << true;
    QTest::newRow("KVR8870 calibration") << "PluginCorrect" << "KVR8870" << true;
    QTest::newRow("LX803 records") << "PluginMeasuer" << "LX803" << true;
    QTest::newRow("RJP470 calibration") << "PluginCorrect" << "RJP470" << true;
    QTest::newRow("unknown model") << "PluginMeasuer" << "LX-99" << false;
    QTest::newRow("other pages export only KVR7730") << "PluginBaseInfo" << "LX-48C" << false;
}

void TestConnectionDispatch::exportsAnswerOnceAndReportFailures()
{
    QFETCH(QString, sender);
    QFETCH(QString, model);
    QFETCH(bool, answered);
    // A folder that does not exist: the workbook cannot be saved, and the answer says so.
    const QString path = m_program.workPath(QStringLiteral("no-such-folder/export.xlsx"));
    const qint64 mark = m_program.mark();
    // The context is "<model>;<path>", e.g. "LX-48C;<work>/no-such-folder/export.xlsx".
    ProgramUnderTest::send(sender, QStringLiteral("exportData"), model + QStringLiteral(";") + path);
    // The export runs inside the dispatch: its one answer is there when the send returns.
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishExportData"));
    // Exactly one answer when the export is handled, none otherwise, so a repeated answer also
    // fails.
    QCOMPARE(answers.size(), answered ? 1 : 0);
    if (answered) {
        QCOMPARE(answers.first().receiver, sender);
        // A failure: false, with the reason the page shows.
        QCOMPARE(answers.first().context, QStringLiteral("{\"reason\":\"folderMissing\",\"saved\":false}"));
    }
    // A failing export must not create the missing folder.
    QVERIFY(!QFileInfo::exists(m_program.workPath(QStringLiteral("no-such-folder"))));
}

void TestConnectionDispatch::exportPathKeepsItsSemicolons()
{
    // Everything after the first ";" is the path; Linux file names may hold ";".
    const QString path = m_program.workPath(QStringLiteral("records;2023;a.xlsx"));
    const qint64 mark = m_program.mark();
    // Here the context is "LX-48C;<work>/records;2023;a.xlsx". Splitting at the first ';' leaves
    // the whole path, two semicolons included.
    ProgramUnderTest::send(QStringLiteral("PluginCorrect"), QStringLiteral("exportData"), QStringLiteral("LX-48C;") + path);
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishExportData"));
    QCOMPARE(answers.size(), 1);
    // Saved, naming the workbook written.
    const QJsonObject answer = QJsonDocument::fromJson(answers.first().context.toUtf8()).object();
    QCOMPARE(answer.value(QStringLiteral("saved")), QJsonValue(true));
    // The files array names exactly the one workbook, at the path as sent.
    QCOMPARE(answer.value(QStringLiteral("files")).toArray(), QJsonArray{ path });
    QVERIFY(QFileInfo(path).isFile());
}

void TestConnectionDispatch::exportFailuresNameTheirReason_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    // "a-file" is a plain file the test creates, so a-file/g.xlsx has a parent that is not a
    // folder and is reported like a missing one. "a-folder" is an existing folder used as the
    // target itself.
    QTest::newRow("folder missing") << "KVR8870" << "missing/k.xlsx" << "folderMissing";
    QTest::newRow("folder is a file") << "LX-48C" << "a-file/g.xlsx" << "folderMissing";
    QTest::newRow("unwritable place") << "KVR7730" << "/proc/velmora-d.xlsx" << "noPermission";
    QTest::newRow("path is a folder") << "KVR8870" << "a-folder" << "pathIsFolder";
}

void TestConnectionDispatch::exportFailuresNameTheirReason()
{
    QFETCH(QString, model);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // Both are made again for every row. Opening WriteOnly truncates an existing file and mkpath
    // succeeds on an existing folder, so later rows still pass.
    QFile file(m_program.workPath(QStringLiteral("a-file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir().mkpath(m_program.workPath(QStringLiteral("a-folder"))));
    // Absolute targets such as the /proc one are used as given; the others go under the work
    // folder.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : m_program.workPath(target);
    const qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("exportData"), model + QStringLiteral(";") + path);
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishExportData"));
    QCOMPARE(answers.size(), 1);
    const QJsonObject answer = QJsonDocument::fromJson(answers.first().context.toUtf8()).object();
    QCOMPARE(answer.value(QStringLiteral("saved")), QJsonValue(false));
    QCOMPARE(answer.value(QStringLiteral("reason")).toString(), reason);
    // The failed export leaves nothing at the path. The one exception is the a-folder row, whose
    // path is the existing folder.
    QVERIFY(!QFileInfo::exists(path) || QFileInfo(path).isDir());
}

QTEST_MAIN(TestConnectionDispatch)
#include "tst_connection_dispatch.moc"
