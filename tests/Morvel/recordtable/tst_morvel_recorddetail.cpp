/*
 * Drives the View button of measureDataTable against scripted hosts and checks everything the
 * record detail does afterwards. Each test seeds one measureData row that links to instantTime and
 * soundRecord rows through id_i and id_s, builds a table and attaches one of two hosts.
 * FileResponder answers through the table's own slotAskFileResult, and NumberedHost answers
 * through a FileRequestWait by request number. The assertions come straight after the click, so
 * every case relies on the click returning only after the detail has ended, with the hosts' timers
 * firing meanwhile. The database file, the device singleton's flags and the simulator's generated
 * tree are shared by all cases, and init resets the tables and flags before each one.
 */
#include "recordtablefixture.h"

#include "common/filerequestwait.h"
#include "measuretype.h"

#include <QDirIterator>
#include <QPointer>
#include <QProcess>
#include <QTimer>

using namespace RecordTableFixture;

namespace {

// Plays the host's side of the file fetch: answers each request of the table after a short
// delay with the local file it maps the instrument path to, or with a failure.
class FileResponder : public QObject
{
public:
    explicit FileResponder(measureDataTable* table) : m_table(table)
    {
        // Every request the table emits goes to onAsk for the responder's whole life, so a second
        // click on the same table is served the same way.
        connect(table, &measureDataTable::sigAskFileFromDevice, this, &FileResponder::onAsk);
    }

    // Keyed by instrument path; a path that is absent is answered as a failure with an empty local
    // path.
    QMap<QString, QString> answers;
    // Each requested instrument path in order, logged even when silent is set.
    QStringList asked;
    // When set, requests are logged but never answered, leaving the table to end the wait by its
    // timeout, by a stop or by being deleted.
    bool silent = false;
    // Called synchronously inside the request, before any answer is scheduled, so tests can time
    // clicks, stops or deletions from the moment of asking.
    std::function<void()> onEachAsk;

private:
    void onAsk(const QString& devicePath)
    {
        asked.append(devicePath);
        if (onEachAsk)
            onEachAsk();
        if (silent)
            return;
        // The first argument of slotAskFileResult is a failure flag: a known path gives false with
        // its local file, an unknown one gives true with an empty path.
        const bool known = answers.contains(devicePath);
        const QString local = answers.value(devicePath);
        QPointer<measureDataTable> table = m_table;
        // The answer is delivered from the event loop 10 ms after the request signal returns; if
        // the table has been deleted by then, the QPointer is null and nothing is sent.
        QTimer::singleShot(10, this, [table, known, local] {
            if (table)
                table->slotAskFileResult(!known, local);
        });
    }

    QPointer<measureDataTable> m_table;
};

// Plays the host behind the program's one shared wait: every request is answered with the number
// it was sent with, after the delay given for its instrument path (no entry: never answered).
class NumberedHost : public QObject
{
public:
    // Connects to nothing by itself; serve must be called for each table whose requests it should
    // answer.
    explicit NumberedHost(FileRequestWait* wait) : m_wait(wait) {}

    void serve(measureDataTable* table)
    {
        connect(table, &measureDataTable::sigAskFileFromDevice, this, [this](const QString& devicePath) {
            asked.append(devicePath);
            // The number is read at the moment of asking, so the answer carries this request's
            // number even if it arrives after the wait has moved on to another request.
            const int request = m_wait->pendingRequest();
            if (onEachAsk)
                onEachAsk(devicePath);
            // With no delay entry the request is only logged and stays open until the wait's
            // timeout or a stop ends it.
            if (!delays.contains(devicePath))
                return;
            const QString local = answers.value(devicePath);
            QPointer<FileRequestWait> wait = m_wait;
            // An empty local path is sent as a failure. When answerRequest returns false, the wait
            // no longer accepts that number and the path goes to dropped; for example, a 450 ms
            // answer against a 300 ms timeout lands there.
            QTimer::singleShot(delays.value(devicePath), this, [this, wait, request, local] {
                if (wait && !wait->answerRequest(request, local.isEmpty(), local))
                    dropped.append(local);
            });
        });
    }

    QMap<QString, QString> answers;
    // Milliseconds from request to answer for each instrument path.
    QMap<QString, int> delays;
    QStringList asked;
    QStringList dropped;
    // Receives the requested path before any answer is scheduled.
    std::function<void(const QString&)> onEachAsk;

private:
    QPointer<FileRequestWait> m_wait;
};

// Instrument paths as written into the seeded instantTime and soundRecord rows; both hosts key
// their answers by these strings.
const QString kInstantDevicePath = QStringLiteral("/data/0001/Integral_dre.KVR");
const QString kSound1DevicePath = QStringLiteral("/data/0001/REC_0001.wav");
const QString kSound2DevicePath = QStringLiteral("/data/0006/REC_0006.wav");

} // namespace

// The record detail: which files a View click fetches, in which order, what it stores and what
// it hands on; and how a fetch that is cancelled, never answered or outlived by its table ends.
class TestRecordDetail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void offlineAndEmptyRow();
    void secondClickIgnoredAndStopEndsTheFetch();
    void unansweredRequestEndsAtTheTimeout();
    void tableDeletedWhileWaiting();
    void lateAnswerIsStoredNowhere();
    void viewInAnotherTableWhileFetchingDoesNothing();
    void cancelEndsTheWholeDetail();

private:
    // One record linked to instant entry 3 and recordings 1 and 2 as the row says.
    void addLinkedRecord(const QString& id_s, int id_i, const QString& storedInstant,
                         const QString& soundInfo1 = QString());
    // Returns the query already moved onto instantTime row 3, so callers read value() directly.
    QSqlQuery instantRow();
    QString soundInfo(int id_s);
    static void clickView(measureDataTable& table, int row) { viewButton(table, row)->click(); }

    // m_dir holds the database file and m_tree the simulator's generated instrument tree; both
    // last for the whole run.
    QTemporaryDir m_dir;
    QTemporaryDir m_tree;
    // Local files of entry 0001 that the hosts hand back as answers.
    QString m_instantFile;
    QString m_soundFile;
};

void TestRecordDetail::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_tree.isValid());
    // Must run before the first db() call, because the static connection is opened on first use
    // and takes the database path at that moment.
    useDatabaseIn(m_dir);
    QVERIFY(db().isOpen());
    // The files the simulated instrument would deliver.
    QProcess sim;
    // The simulator program is named by an environment variable; it only writes files under
    // m_tree, from which the tests use entries 0001 and 0006.
    sim.start(qEnvironmentVariable("VELMORA_INSTRUMENT_SIM"),
              {"--model", "LX-48C", "--generate", "6", "--root", m_tree.path(), "--generate-only"});
    QVERIFY(sim.waitForFinished(30000));
    QCOMPARE(sim.exitCode(), 0);
    m_instantFile = m_tree.filePath(QStringLiteral("data/0001/Integral_dre.KVR"));
    m_soundFile = m_tree.filePath(QStringLiteral("data/0001/REC_0001.wav"));
    QVERIFY(QFile::exists(m_instantFile));
    QVERIFY(QFile::exists(m_soundFile));
}

void TestRecordDetail::init()
{
    // Each case starts from empty tables and a connected device that has not given up reading,
    // since these flags live on a singleton that every case shares.
    clearTables();
    setModel(QStringLiteral("LX-48C"));
    DeviceManager* device = DeviceManager::GetInstance();
    device->m_isConnected = true;
    device->m_isGiveUpRead = false;
}

void TestRecordDetail::addLinkedRecord(const QString& id_s, int id_i, const QString& storedInstant,
                                       const QString& soundInfo1)
{
    // The record is measureData row 1 of the TolData kind on channel 1; its jsonKey ends in a
    // separator, and the detail is expected to carry only the two non-empty keys.
    addRecord(1, LinnetKind::codeOf(TolData), 1,
              {{"id_i", id_i}, {"id_s", id_s}, {"dataText", "record text"}, {"dataJson", "{\"LAeqT\":1}"},
               {"jsonKey", "LAeqT;LCeqT;"}, {"measureTime", "2024-02-02 10:00:00"}});
    // The instant entry is always id_i 3 and the recordings are always id_s 1 and 2; whether the
    // record reaches them depends only on its id_i and id_s, e.g. "-1" links no recording and
    // "1;2" links both.
    QVERIFY(db().ExecuteSql(
        QStringLiteral("INSERT INTO instantTime(id_i,channel,filePath,dataJSon,dataText,measureTime,measurePoint)"
                       "VALUES(3,1,:filePath,:dataJSon,'instant text','2024-02-02 10:00:00','P1')"),
        {{QStringLiteral(":filePath"), kInstantDevicePath}, {QStringLiteral(":dataJSon"), storedInstant}}));
    QVERIFY(db().ExecuteSql(QStringLiteral("INSERT INTO soundRecord(id_s,channel,soundPath,soundInfo)VALUES(1,1,:p,:i)"),
                            {{QStringLiteral(":p"), kSound1DevicePath}, {QStringLiteral(":i"), soundInfo1}}));
    QVERIFY(db().ExecuteSql(QStringLiteral("INSERT INTO soundRecord(id_s,channel,soundPath,soundInfo)VALUES(2,1,:p,'')"),
                            {{QStringLiteral(":p"), kSound2DevicePath}}));
}

QSqlQuery TestRecordDetail::instantRow()
{
    QSqlQuery query = db().searchData(QStringLiteral("select * from instantTime where id_i=3"), {});
    query.next();
    return query;
}

QString TestRecordDetail::soundInfo(int id_s)
{
    QSqlQuery query = db().searchData(QStringLiteral("select soundInfo from soundRecord where id_s=:id_s"),
                                      {{QStringLiteral(":id_s"), id_s}});
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

void TestRecordDetail::roundTrip_data()
{
    QTest::addColumn<QString>("id_s");
    QTest::addColumn<int>("id_i");
    QTest::addColumn<QString>("storedInstant");
    QTest::addColumn<QString>("soundInfo1");
    // Answers by instrument path: "instant" and "sound" stand for the simulator's files.
    QTest::addColumn<QStringList>("answers");
    // Value expected in sigUpdateProcessingFileCount; it counts the linked files, including ones
    // that end up not asked, as the rows with count 1 and no request show.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("soundPaths");
    QTest::addColumn<bool>("decoded");
    // soundInfo of recordings 1 and 2 afterwards: a fetched recording is remembered.
    QTest::addColumn<QString>("stored1");
    QTest::addColumn<QString>("stored2");

    // 30 and 31 characters straddle the limit: stored instant data longer than 30 characters is
    // kept without a fetch, while 30 or fewer is fetched again.
    const QString shortText(30, QLatin1Char('x'));
    const QString longText(31, QLatin1Char('x'));
    // Each entry reads "instrument path=answer"; roundTrip splits it at the first '='.
    const QStringList everything{kSound1DevicePath + "=sound", kSound2DevicePath + "=/tmp/rec/REC_2.WAV",
                                 kInstantDevicePath + "=instant"};
    // With nothing linked there is no count signal and no request, and the instant and sound
    // fields stay empty, yet the detail is still drawn once.
    QTest::newRow("nothing linked") << "-1" << -1 << "" << "" << QStringList{} << 0 << QStringList{}
                                    << QStringList{} << false << "" << "";
    // Recordings are asked for before the instant file, in id_s order; the uppercase .WAV answer
    // is still accepted as a recording.
    QTest::newRow("two recordings, then the instant file")
        << "1;2" << 3 << "" << "" << everything << 3
        << QStringList{kSound1DevicePath, kSound2DevicePath, kInstantDevicePath}
        << QStringList{"sound", "/tmp/rec/REC_2.WAV"} << true << "sound" << "/tmp/rec/REC_2.WAV";
    QTest::newRow("31 characters stored: not fetched")
        << "-1" << 3 << longText << "" << everything << 1 << QStringList{} << QStringList{} << false << ""
        << "";
    QTest::newRow("30 characters stored: fetched")
        << "-1" << 3 << shortText << "" << everything << 1 << QStringList{kInstantDevicePath}
        << QStringList{} << true << "" << "";
    // A recording whose soundInfo already holds a local path is not asked for; that path goes into
    // the detail and stays stored.
    QTest::newRow("recording already local")
        << "1" << -1 << "" << "/home/u/rec1.wav" << everything << 1 << QStringList{}
        << QStringList{"/home/u/rec1.wav"} << false << "/home/u/rec1.wav" << "";
    // A .txt answer is left out of the sound paths and not stored, and an instant answer pointing
    // somewhere other than the simulator's instant file leaves the stored 30 characters untouched.
    QTest::newRow("a txt answer is no recording, a non-instant file is not decoded")
        << "1;2" << 3 << shortText << ""
        << QStringList{kSound1DevicePath + "=/tmp/rec/a.txt", kSound2DevicePath + "=sound",
                       kInstantDevicePath + "=/tmp/rec/other.kvr"}
        << 3 << QStringList{kSound1DevicePath, kSound2DevicePath, kInstantDevicePath}
        << QStringList{"sound"} << false << "" << "sound";
    // With no answers, every request fails; each file is still asked for once, in order, and the
    // detail is drawn with nothing fetched.
    QTest::newRow("every fetch fails") << "1;2" << 3 << "" << "" << QStringList{} << 3
                                       << QStringList{kSound1DevicePath, kSound2DevicePath, kInstantDevicePath}
                                       << QStringList{} << false << "" << "";
}

void TestRecordDetail::roundTrip()
{
    QFETCH(QString, id_s);
    QFETCH(int, id_i);
    QFETCH(QString, storedInstant);
    QFETCH(QString, soundInfo1);
    QFETCH(QStringList, answers);
    QFETCH(int, count);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, soundPaths);
    QFETCH(bool, decoded);
    QFETCH(QString, stored1);
    QFETCH(QString, stored2);
    // Maps the placeholders in the data rows to the simulator's files and passes any other path
    // through unchanged.
    const auto local = [this](QString path) {
        return path == QLatin1String("sound") ? m_soundFile : path == QLatin1String("instant") ? m_instantFile : path;
    };
    addLinkedRecord(id_s, id_i, storedInstant, soundInfo1);
    measureDataTable table(TolData);
    QCOMPARE(table.readTotalDataFromDB(), 1);
    FileResponder responder(&table);
    for (const QString& answer : answers)
        responder.answers.insert(answer.section(QLatin1Char('='), 0, 0), local(answer.section(QLatin1Char('='), 1)));
    QSignalSpy progress(&table, &measureDataTable::sigShowPeogressDialog);
    QSignalSpy counted(&table, &measureDataTable::sigUpdateProcessingFileCount);
    QSignalSpy drawn(&table, &measureDataTable::sigDrawDetailData);

    clickView(table, 0);

    QCOMPARE(progress.count(), 1);
    // No count signal at all is expected when nothing is linked.
    QCOMPARE(counted.count(), count > 0 ? 1 : 0);
    if (count > 0)
        QCOMPARE(counted.at(0).at(0).toInt(), count);
    QCOMPARE(responder.asked, asked);
    QCOMPARE(drawn.count(), 1);
    const QList<QVariant> detail = drawn.at(0);
    QCOMPARE(detail.at(0).toString(), QStringLiteral("record text"));
    QCOMPARE(detail.at(1).toString(), QStringLiteral("{\"LAeqT\":1}"));
    // "LAeqT;LCeqT;" yields two keys; the empty piece after the trailing ';' is not among them.
    QCOMPARE(detail.at(2).toStringList(), (QStringList{"LAeqT", "LCeqT"}));
    QString expectedPaths;
    for (const QString& path : soundPaths)
        expectedPaths += QStringLiteral("##") + local(path);
    QCOMPARE(detail.at(4).toString(), expectedPaths);

    QSqlQuery instant = instantRow();
    const QString storedNow = instant.value("dataJSon").toString();
    // Without an instant link the detail's instant field is empty; otherwise it equals what the
    // row holds after the click, whether or not a fetch replaced it.
    if (id_i < 0)
        QVERIFY(detail.at(3).toString().isEmpty());
    else
        QCOMPARE(detail.at(3).toString(), storedNow);
    if (decoded) {
        // A decoded fetch leaves JSON longer than 30 characters in the row, which is exactly what
        // a later click keeps without fetching.
        QVERIFY(storedNow.size() > 30);
        QVERIFY(storedNow.startsWith(QLatin1Char('{')));
    } else {
        QCOMPARE(storedNow, storedInstant);
    }
    // Only the instant data changes in its row.
    QCOMPARE(instant.value("measureTime").toString(), QStringLiteral("2024-02-02 10:00:00"));
    QCOMPARE(instant.value("measurePoint").toString(), QStringLiteral("P1"));
    QCOMPARE(instant.value("dataText").toString(), QStringLiteral("instant text"));
    // The expected values go through local as well, so "sound" is compared as the simulator's
    // recording path.
    QCOMPARE(soundInfo(1), local(stored1));
    QCOMPARE(soundInfo(2), local(stored2));
}

void TestRecordDetail::offlineAndEmptyRow()
{
    addLinkedRecord("1", 3, "");
    measureDataTable table(TolData);
    table.readTotalDataFromDB();
    FileResponder responder(&table);
    QSignalSpy offline(DeviceManager::GetInstance(), &DeviceManager::sigDeviceOffline);
    QSignalSpy progress(&table, &measureDataTable::sigShowPeogressDialog);

    DeviceManager::GetInstance()->m_isConnected = false;
    // Offline is reported before the row is checked: both the record's row 0 and row 5, which
    // holds no record, emit sigDeviceOffline.
    clickView(table, 0);
    clickView(table, 5);
    QCOMPARE(offline.count(), 2);

    DeviceManager::GetInstance()->m_isConnected = true;
    // Once connected, a click on the empty row does nothing at all: no offline signal, no progress
    // box and no request.
    clickView(table, 5);
    QCOMPARE(offline.count(), 2);
    QCOMPARE(progress.count(), 0);
    QVERIFY(responder.asked.isEmpty());
}

void TestRecordDetail::secondClickIgnoredAndStopEndsTheFetch()
{
    addLinkedRecord("1;2", 3, "");
    measureDataTable table(TolData);
    table.readTotalDataFromDB();
    FileResponder responder(&table);
    responder.silent = true;
    QSignalSpy drawn(&table, &measureDataTable::sigDrawDetailData);
    // Runs on the single request for the first recording: 20 ms later a second click arrives while
    // the fetch waits, and at 60 ms the request fails and the detail is stopped.
    responder.onEachAsk = [&] {
        QTimer::singleShot(20, &table, [&] { clickView(table, 0); });
        // The instrument goes away: the page fails the waiting request and stops the detail.
        QTimer::singleShot(60, &table, [&] {
            table.slotAskFileResult(true, QString());
            table.setStopReadFile();
        });
    };
    clickView(table, 0);
    // Only the first recording was asked for, so the second click started nothing and the stop
    // ended the fetch before the second recording and the instant file.
    QCOMPARE(responder.asked, QStringList{kSound1DevicePath});
    QCOMPARE(drawn.count(), 1);
    // The detail is still drawn once, with empty instant and sound fields.
    QVERIFY(drawn.at(0).at(3).toString().isEmpty());
    QVERIFY(drawn.at(0).at(4).toString().isEmpty());
    QVERIFY(!table.isDetailInProgress());
}

void TestRecordDetail::unansweredRequestEndsAtTheTimeout()
{
    addLinkedRecord("-1", 3, "short");
    measureDataTable table(TolData);
    // Set before the click so the silent request ends after 300 ms; the elapsed check allows 50 ms
    // of slack. The stored "short" has five characters, so the instant file is requested.
    table.setFileWaitTimeoutMs(300);
    table.readTotalDataFromDB();
    FileResponder responder(&table);
    responder.silent = true;
    QSignalSpy drawn(&table, &measureDataTable::sigDrawDetailData);
    QElapsedTimer clock;
    clock.start();
    clickView(table, 0);
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(drawn.at(0).at(3).toString(), QStringLiteral("short"));
    // The device's reading flag is cleared after a timeout as well.
    QVERIFY(!DeviceManager::GetInstance()->m_isReadingFile);
}

void TestRecordDetail::tableDeletedWhileWaiting()
{
    addLinkedRecord("1;2", 3, "");
    // Allocated on the heap so a timer can delete it mid-fetch; the QPointer becomes null once it
    // is deleted.
    QPointer<measureDataTable> table = new measureDataTable(TolData);
    table->readTotalDataFromDB();
    FileResponder responder(table);
    responder.silent = true;
    QSignalSpy drawn(table.data(), &measureDataTable::sigDrawDetailData);
    // This singleShot has no context object, so it still fires while the table that it deletes is
    // the one waiting.
    responder.onEachAsk = [&] { QTimer::singleShot(20, [&] { delete table.data(); }); };
    clickView(*table, 0);
    // The click returns after the deletion, nothing is drawn, and the device's reading flag is
    // cleared anyway.
    QVERIFY(table.isNull());
    QCOMPARE(responder.asked, QStringList{kSound1DevicePath});
    QCOMPARE(drawn.count(), 0);
    QVERIFY(!DeviceManager::GetInstance()->m_isReadingFile);
}

void TestRecordDetail::lateAnswerIsStoredNowhere()
{
    // The first recording's answer comes after the wait gave up on it, while the second waits.
    addLinkedRecord("1;2", -1, "");
    // The 300 ms timeout falls between the two answer delays of 200 ms and 450 ms.
    FileRequestWait wait;
    wait.setTimeoutMs(300);
    measureDataTable table(TolData);
    table.setFileWait(&wait);
    table.readTotalDataFromDB();
    NumberedHost host(&wait);
    host.serve(&table);
    const QString second = m_tree.filePath(QStringLiteral("data/0006/REC_0006.wav"));
    host.answers = {{kSound1DevicePath, m_soundFile}, {kSound2DevicePath, second}};
    host.delays = {{kSound1DevicePath, 450}, {kSound2DevicePath, 200}};
    QSignalSpy givenUp(&wait, &FileRequestWait::requestTimedOut);
    QSignalSpy drawn(&table, &measureDataTable::sigDrawDetailData);

    // Timeline: recording 1 is asked at 0 ms and given up at 300 ms; recording 2 is asked then and
    // answered near 500 ms; recording 1's answer at 450 ms carries the old number and is dropped.
    clickView(table, 0);

    QCOMPARE(host.asked, (QStringList{kSound1DevicePath, kSound2DevicePath}));
    QCOMPARE(givenUp.count(), 1);
    QCOMPARE(host.dropped, QStringList{m_soundFile});
    QCOMPARE(soundInfo(1), QString());
    QCOMPARE(soundInfo(2), second);
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(drawn.at(0).at(4).toString(), QStringLiteral("##") + second);
}

void TestRecordDetail::viewInAnotherTableWhileFetchingDoesNothing()
{
    addLinkedRecord("1;2", 3, "");
    // A second record of the StaData kind, linked only to recording 2, shown in table B.
    addRecord(2, LinnetKind::codeOf(StaData), 1,
              {{"id_i", -1}, {"id_s", "2"}, {"dataText", "other"}, {"dataJson", "{}"}, {"jsonKey", "L5;"},
               {"measureTime", "2024-02-03 10:00:00"}});
    FileRequestWait wait;
    measureDataTable tableA(TolData);
    measureDataTable tableB(StaData);
    tableA.setFileWait(&wait);
    // Both tables share one wait, and the test checks that B starts nothing while A has a request
    // open.
    tableB.setFileWait(&wait);
    QCOMPARE(tableA.readTotalDataFromDB(), 1);
    QCOMPARE(tableB.readStaDataFromDB(), 1);
    NumberedHost host(&wait);
    host.serve(&tableA);
    host.serve(&tableB);
    const QString second = m_tree.filePath(QStringLiteral("data/0006/REC_0006.wav"));
    host.answers = {{kSound1DevicePath, m_soundFile}, {kSound2DevicePath, second}, {kInstantDevicePath, m_instantFile}};
    host.delays = {{kSound1DevicePath, 30}, {kSound2DevicePath, 30}, {kInstantDevicePath, 30}};
    QSignalSpy progressB(&tableB, &measureDataTable::sigShowPeogressDialog);
    QSignalSpy drawnA(&tableA, &measureDataTable::sigDrawDetailData);
    QSignalSpy drawnB(&tableB, &measureDataTable::sigDrawDetailData);
    // While A waits for each of its files, the user clicks View in B.
    host.onEachAsk = [&](const QString&) { clickView(tableB, 0); };

    clickView(tableA, 0);

    QCOMPARE(host.asked, (QStringList{kSound1DevicePath, kSound2DevicePath, kInstantDevicePath}));
    // None of B's clicks showed a progress box, drew a detail or asked for a file.
    QCOMPARE(progressB.count(), 0);
    QCOMPARE(drawnB.count(), 0);
    QCOMPARE(drawnA.count(), 1);
    QCOMPARE(soundInfo(1), m_soundFile);
    QCOMPARE(soundInfo(2), second);
    QVERIFY(instantRow().value("dataJSon").toString().size() > 30);
    // Once A is done, B opens.
    clickView(tableB, 0);
    QCOMPARE(drawnB.count(), 1);
    QCOMPARE(drawnB.at(0).at(4).toString(), QStringLiteral("##") + second);
}

void TestRecordDetail::cancelEndsTheWholeDetail()
{
    addLinkedRecord("1;2", 3, "");
    FileRequestWait wait;
    measureDataTable table(TolData);
    table.setFileWait(&wait);
    table.readTotalDataFromDB();
    NumberedHost host(&wait);
    host.serve(&table);
    host.answers = {{kSound1DevicePath, m_soundFile}, {kInstantDevicePath, m_instantFile}};
    // Recording 2 has no delay entry, so its request stays open until stopFetch.
    host.delays = {{kSound1DevicePath, 20}, {kInstantDevicePath, 20}};
    // The second recording is slow; the user cancels in the progress box meanwhile.
    host.onEachAsk = [&](const QString& path) {
        if (path == kSound2DevicePath)
            QTimer::singleShot(30, &wait, &FileRequestWait::stopFetch);
    };
    QSignalSpy drawn(&table, &measureDataTable::sigDrawDetailData);

    clickView(table, 0);

    // The instant file is never asked for: stopping the wait ends the whole detail, not only the
    // open request.
    QCOMPARE(host.asked, (QStringList{kSound1DevicePath, kSound2DevicePath}));
    QCOMPARE(soundInfo(1), m_soundFile);
    QCOMPARE(soundInfo(2), QString());
    QCOMPARE(drawn.count(), 1);
    QVERIFY(!table.isDetailInProgress());
    // The wait is back to Idle, which lets the next click start a new fetch.
    QCOMPARE(wait.fetchState(), FileRequestWait::FetchState::Idle);

    // The next click asks again for what did not arrive, and only for that.
    host.asked.clear();
    // Recording 2 now gets an answer; the next click asks for it and for the instant file, but not
    // for recording 1, whose local path the first click stored.
    host.answers.insert(kSound2DevicePath, m_soundFile);
    host.delays.insert(kSound2DevicePath, 20);
    host.onEachAsk = nullptr;
    clickView(table, 0);
    QCOMPARE(host.asked, (QStringList{kSound2DevicePath, kInstantDevicePath}));
    QCOMPARE(drawn.count(), 2);
}

// Creates the application object, whose event loop runs every timer the hosts and tests schedule.
QTEST_MAIN(TestRecordDetail)
#include "tst_morvel_recorddetail.moc"
