// The instrument session's components on their own, without the window: the state rules of a
// download, the link's stop, the transfer watchdog, the calibration read and the pages' requests.
#include "connection/calibrationread.h"
#include "connection/devicelink.h"
#include "connection/filefetch.h"
#include "connection/filetransfer.h"
#include "connection/instrumentlink.h"
#include "connection/measurementdownload.h"
#include "connection/pagerequest.h"

#include "baseprotocal.h"
#include "cdatabase.h"
#include "downloadbatchwriter.h"
#include "fixedheadandendreceivefliter.h"
#include "ichannel.h"
#include "meterprotocal.h"
#include "rundevice.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A channel that is never opened: the runner is not started, so requests go nowhere and the
// test plays the instrument's replies itself.
class SilentChannel : public IChannel
{
public:
    SilentChannel() : IChannel(ChannelOption(), nullptr) {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    QString describe() const override { return QStringLiteral("silent"); }

protected:
    bool writeNow(const QByteArray&) override { return false; }
    QByteArray readNow(int) override { return {}; }
};

std::shared_ptr<DeviceLink> silentLink(const QString& model)
{
    auto* protocol = new BaseProtocal(new FixedHeadAndEndReceiveFliter(QByteArrayLiteral("<N>"),
                                                                       QByteArrayLiteral("</N>")),
                                      nullptr);
    return std::make_shared<DeviceLink>(new RunDevice(new SilentChannel, protocol, nullptr), model,
                                        QByteArray(), QByteArray());
}

// Records what the download tells the page.
class RecordingHost : public DownloadHost
{
public:
    QStringList told;
    void startToReadMeasureData(int count) override { told << QStringLiteral("start %1").arg(count); }
    void haveReadMeasureData(int count) override { told << QStringLiteral("have %1").arg(count); }
    void haveReadMeasureData(QString folderAndKind) override { told << QStringLiteral("have ") + folderAndKind; }
    void downloadEnded(int notStored) override { told << QStringLiteral("end %1").arg(notStored); }
    void downloadStorageFailed(const QString& reason) override { told << QStringLiteral("storage ") + reason; }
    void downloadRecordsLost(const QString& reason) override { told << QStringLiteral("lost ") + reason; }
    void waitForReplayTimeout() override { told << QStringLiteral("timeout"); }
    void emptyKVR7730Records() override {}
    void stopReadFileFromKVR3380() override { told << QStringLiteral("stop walk"); }
    QString instrumentNumber() const override { return QStringLiteral("123"); }
    int ends() const { return told.filter(QRegularExpression(QStringLiteral("^(end|timeout)"))).size(); }
};

// One download of a file-based model on a link that never answers by itself.
struct Session
{
    QTemporaryDir dir;
    std::unique_ptr<CDataBase> db;
    InstrumentLink link;
    DownloadBatchWriter writer{nullptr};
    FileTransfer transfer;
    FileFetch fetch;
    RecordingHost host;
    std::unique_ptr<MeasurementDownload> download;

    Session()
    {
        qputenv("VELMORA_DB", dir.filePath(QStringLiteral("velmora.db")).toUtf8());
        db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_winMain"));
        writer.setDataBase(db.get());
        link.setCurrent(silentLink(QStringLiteral("LX-803")));
        MeasurementDownload::Parts parts;
        parts.link = &link;
        parts.writer = &writer;
        parts.transfer = &transfer;
        parts.fetch = &fetch;
        parts.db = db.get();
        parts.logger = nullptr;
        download = std::make_unique<MeasurementDownload>(host, parts);
    }

    // The authorisation is answered from the event loop while the download waits for it; the
    // root folder is then asked for.
    void startAnswered()
    {
        QTimer::singleShot(0, &link, [this] { link.replyArrived(); });
        download->start(DeviceGroup::KVR7740);
    }
};

const QMap<QVariant, QVariant> kNoRow;

// Records what the calibration read tells the page.
class CalibrationRecorder : public CalibrationHost
{
public:
    QStringList told;
    void startToReadCorrectData(int count) override { told << QStringLiteral("start %1").arg(count); }
    void haveReadCorrectData(int count) override { told << QStringLiteral("have %1").arg(count); }
    void finishReadCalibrationData() override { told << QStringLiteral("finish"); }
    void waitForReplayTimeout() override { told << QStringLiteral("timeout"); }
    QString instrumentNumber() const override { return QStringLiteral("123"); }
};

} // namespace

Q_DECLARE_METATYPE(DeviceGroup)

class TestSessionComponents : public QObject
{
    Q_OBJECT
private slots:
    void cancelEndsOnce_data();
    void cancelEndsOnce();
    void cancelOrDisconnectEndsTheDownload_data();
    void cancelOrDisconnectEndsTheDownload();
    void unansweredAuthorisationEndsWithoutRecords();
    void tablesThatKeepTheirRowsStartNothing_data();
    void tablesThatKeepTheirRowsStartNothing();
    void lateAnnouncementsAskNothing();
    void lostRecordsAreToldWithTheirReason_data();
    void lostRecordsAreToldWithTheirReason();
    void stopReplacesTheGeneration();
    void instrumentAnswerEndsOnlyTheLinksOwnWait();
    void transferReportsAnswerOnlyTheirOwnRequest_data();
    void transferReportsAnswerOnlyTheirOwnRequest();
    void watchdogCountsSilenceOnlyWhileWatching();
    void calibrationTakesOnlyWhatItAsked();
    void pageRequestFollowsTheModel_data();
    void pageRequestFollowsTheModel();
};

// Wherever the page's Cancel lands, the download ends once, cancelled, and what arrives after
// its end (the rest of the count, the link's end, the instrument's last folder) tells nothing more.
void TestSessionComponents::cancelEndsOnce_data()
{
    QTest::addColumn<int>("recordsBeforeCancel");
    QTest::addColumn<bool>("listed");
    QTest::newRow("listing: no folder yet") << 0 << false;
    QTest::newRow("receiving: folder listed, no record") << 0 << true;
    QTest::newRow("receiving: one record of three") << 1 << true;
    QTest::newRow("receiving: two records of three") << 2 << true;
}

void TestSessionComponents::cancelEndsOnce()
{
    QFETCH(int, recordsBeforeCancel);
    QFETCH(bool, listed);
    Session s;
    QSignalSpy ended(s.download.get(), &MeasurementDownload::ended);
    s.startAnswered();
    QCOMPARE(s.download->state(), MeasurementDownload::State::Listing);
    QVERIFY(s.download->running());
    if (listed) {
        s.download->folderListed(DeviceGroup::KVR7740, QStringLiteral("/data/1"));
        QCOMPARE(s.download->state(), MeasurementDownload::State::Receiving);
        s.download->fileCount(3);
        for (int i = 0; i < recordsBeforeCancel; ++i)
            s.download->fileRecord(kNoRow, 0);
    }

    s.download->cancel();
    // The instrument's next step is where the cancel is acted on.
    if (listed)
        s.download->readyStatus(DeviceGroup::KVR7740, QStringLiteral("READY"));
    else
        s.download->folderListed(DeviceGroup::KVR7740, QStringLiteral("/data/1"));
    QCOMPARE(s.download->state(), MeasurementDownload::State::Ended);
    QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::Cancelled);
    QVERIFY(!s.download->running());

    // Late reports of the same download.
    for (int i = recordsBeforeCancel; i < 3; ++i)
        s.download->fileRecord(kNoRow, 0);
    s.download->folderListed(DeviceGroup::KVR7740, QStringLiteral("/data/2"));
    s.download->finish(MeasurementDownload::Outcome::LinkLost);
    s.download->finish(MeasurementDownload::Outcome::TransferSilent);

    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).value<MeasurementDownload::Outcome>(), MeasurementDownload::Outcome::Cancelled);
    QCOMPARE(s.host.ends(), 1);
    QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::Cancelled);
    // The empty rows that did arrive count as not stored, and the page is told so in the one end.
    QCOMPARE(s.host.told.filter(QStringLiteral("end ")), QStringList{QStringLiteral("end %1").arg(recordsBeforeCancel)});
}

void TestSessionComponents::cancelOrDisconnectEndsTheDownload_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<DeviceGroup>("group");
    QTest::addColumn<bool>("disconnect");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("KVR7740, the page's Cancel") << "LX-803" << DeviceGroup::KVR7740 << false << QStringList();
    QTest::newRow("KVR3380, the page's Cancel") << "LX-48C" << DeviceGroup::KVR3380 << false
                                                << QStringList{"stop walk", "end 0"};
    QTest::newRow("KVR7740, a disconnect") << "LX-803" << DeviceGroup::KVR7740 << true << QStringList{"end 0"};
    QTest::newRow("KVR3380, a disconnect") << "LX-48C" << DeviceGroup::KVR3380 << true
                                           << QStringList{"stop walk", "end 0"};
}

// The page's Cancel ends a download at its next step, or at once where the instrument's walk is
// stopped; a confirmed disconnect ends it at once. No cancel is left for a later step.
void TestSessionComponents::cancelOrDisconnectEndsTheDownload()
{
    QFETCH(QString, model);
    QFETCH(DeviceGroup, group);
    QFETCH(bool, disconnect);
    QFETCH(QStringList, told);
    Session s;
    s.link.setCurrent(silentLink(model));
    QTimer::singleShot(0, &s.link, [&s] { s.link.replyArrived(); });
    s.download->start(group);
    QVERIFY(s.download->running());
    s.host.told.clear();

    if (disconnect)
        s.download->endAsCancelled();
    else
        s.download->cancel();
    QCOMPARE(s.host.told, told);
    QCOMPARE(s.download->running(), told.isEmpty());
    if (!told.isEmpty()) {
        QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::Cancelled);
        QVERIFY(!s.download->takeCancel());
    }
}

// No answer to the first request: the page hears the time-out, not a finished download.
void TestSessionComponents::unansweredAuthorisationEndsWithoutRecords()
{
    Session s;
    s.link.setCurrent(nullptr);  // a link that is gone answers nothing, and is not waited for
    QSignalSpy ended(s.download.get(), &MeasurementDownload::ended);
    s.download->start(DeviceGroup::KVR7740);
    QCOMPARE(s.download->state(), MeasurementDownload::State::Ended);
    QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::NoReply);
    QCOMPARE(s.host.told, QStringList{QStringLiteral("timeout")});
    QCOMPARE(ended.count(), 1);
    // A model outside the groups starts nothing.
    Session other;
    other.download->start(DeviceGroup::Other);
    QCOMPARE(other.download->state(), MeasurementDownload::State::Idle);
    QVERIFY(other.host.told.isEmpty());
}

void TestSessionComponents::tablesThatKeepTheirRowsStartNothing_data()
{
    QTest::addColumn<DeviceGroup>("group");
    QTest::newRow("KVR7740 files") << DeviceGroup::KVR7740;
    QTest::newRow("KVR3380 files") << DeviceGroup::KVR3380;
    QTest::newRow("KVR8870 records") << DeviceGroup::KVR8870;
}

// Another program holds the write lock: the earlier rows cannot be cleared, so nothing is asked
// of the instrument and the page hears why instead of an end.
void TestSessionComponents::tablesThatKeepTheirRowsStartNothing()
{
    QFETCH(DeviceGroup, group);
    Session s;
    QVERIFY(s.db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d) VALUES(1)")));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otherProgram"));
        other.setDatabaseName(CDataBase::databaseFilePath());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
        QSignalSpy ended(s.download.get(), &MeasurementDownload::ended);
        s.download->start(group);
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();

        QCOMPARE(s.download->state(), MeasurementDownload::State::Ended);
        QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::NotCleared);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(s.host.told, QStringList{QStringLiteral("storage locked")});
        QVERIFY(!s.link.awaitingReply());
        QVERIFY(!s.transfer.watching());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otherProgram"));
}

// Folder and file announcements queued before the download ended ask the instrument for
// nothing and leave no watchdog running; a page's fetch still gets its file asked for.
void TestSessionComponents::lateAnnouncementsAskNothing()
{
    Session s;
    s.startAnswered();
    QVERIFY(s.transfer.watching());
    s.download->finish(MeasurementDownload::Outcome::Cancelled);
    s.transfer.stop();
    s.link.replyArrived();

    s.download->folderListed(DeviceGroup::KVR7740, QStringLiteral("/data/1"));
    s.download->fileListed(DeviceGroup::KVR7740, QStringLiteral("/data/1/a.wav"));
    QVERIFY(!s.link.awaitingReply());
    QVERIFY(!s.transfer.watching());

    s.fetch.ask(QStringLiteral("1_"));
    s.download->fileListed(DeviceGroup::KVR7740, QStringLiteral("/data/1/a.wav"));
    QVERIFY(s.link.awaitingReply());
    QVERIFY(s.transfer.watching());
    QCOMPARE(s.download->state(), MeasurementDownload::State::Ended);
}

// Records lost in the transfer are told right after the end, with the reason that explains the
// most of them; a complete download that stored none of its records, or whose walk did not ask
// for each listed record once, never passes for complete.
void TestSessionComponents::lostRecordsAreToldWithTheirReason_data()
{
    // One letter per record, each of a file of its own: stored, D damaged, F work folder full,
    // U work folder unwritable, X a file that could not be decoded (no transfer fault), R the
    // previous file asked for again and stored again.
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("told");
    const QString folder = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("tempFile")));
    QTest::newRow("every answer damaged") << "DDD" << QStringList{"end 3", "lost damaged"};
    QTest::newRow("work folder full after a damaged file") << "DFF" << QStringList{"end 3", "lost workFolderFull;" + folder};
    QTest::newRow("work folder unwritable") << "SUU" << QStringList{"end 2", "lost workFolderUnwritable;" + folder};
    QTest::newRow("one damaged of three") << "SDS" << QStringList{"end 1", "lost damaged"};
    QTest::newRow("nothing decodable") << "XXX" << QStringList{"end 3", "lost noneStored"};
    QTest::newRow("some stored, the rest undecodable") << "SXX" << QStringList{"end 2"};
    QTest::newRow("a file asked for twice") << "SRS" << QStringList{"end 1", "lost incomplete;3;2"};
}

void TestSessionComponents::lostRecordsAreToldWithTheirReason()
{
    QFETCH(QString, records);
    QFETCH(QStringList, told);
    Session s;
    s.startAnswered();
    s.download->folderListed(DeviceGroup::KVR7740, QStringLiteral("/data/1"));
    s.download->fileCount(records.size());
    int id = 1;
    int file = 0;
    for (const QChar record : records) {
        if (record != QLatin1Char('R'))
            ++file;
        s.download->fileListed(DeviceGroup::KVR7740, QStringLiteral("/data/1/%1.KVR").arg(file));
        switch (record.toLatin1()) {
        case 'D': s.download->transferFailed(TransferFault::Damaged, QStringLiteral("CRC mismatch")); break;
        case 'F': s.download->transferFailed(TransferFault::WorkFolderFull, QStringLiteral("No space left")); break;
        case 'U': s.download->transferFailed(TransferFault::WorkFolderUnwritable, QStringLiteral("Not a folder")); break;
        default: break;
        }
        if (record == QLatin1Char('S') || record == QLatin1Char('R')) {
            s.download->fileRecord({{":id_d", id++}, {":channel", 1}, {":dataType", "TolData"},
                                    {":measureTime", "2024-06-01 12:00:00"}}, 0);
        } else {
            s.download->fileRecord(kNoRow, -1);
        }
    }
    QCOMPARE(s.download->outcome(), MeasurementDownload::Outcome::Complete);
    QCOMPARE(s.host.told.filter(QRegularExpression(QStringLiteral("^(end|lost|storage) "))), told);
}

// Stopping the link ends every task of its generation and closes it only while a task still
// runs; only a made link counts as lost when it ends.
void TestSessionComponents::stopReplacesTheGeneration()
{
    InstrumentLink link;
    const int generation = link.beginAttempt();
    link.setState(InstrumentLink::State::Connecting);
    QVERIFY(link.isCurrent(generation));
    link.taskQueued();
    link.close();
    QCOMPARE(link.state(), InstrumentLink::State::Closing);
    link.stopTasks();
    QVERIFY(!link.isCurrent(generation));
    QVERIFY(!link.loopRunning());
    link.taskFinished();
    QVERIFY(!link.taskRunning());
    link.close();
    QCOMPARE(link.state(), InstrumentLink::State::Unconnected);

    // A request on an ended link is not waited for.
    link.setCurrent(silentLink(QStringLiteral("KVR8870")));
    QVERIFY(link.alive());
    link.current()->markEnded();
    QVERIFY(link.send(QByteArrayLiteral("<N>x</N>"), false, true));
    QVERIFY(!link.awaitReply(60000));
}

// The answer to the first command or to a keep-alive (connectDeviceInfo) ends the link's own wait,
// never a page's request that went out meanwhile: that one waits for its own reply.
void TestSessionComponents::instrumentAnswerEndsOnlyTheLinksOwnWait()
{
    InstrumentLink link;
    link.setCurrent(silentLink(QStringLiteral("LX-803")));

    link.setAwaitingReply(true); // the first command went out
    link.instrumentAnswered();
    QVERIFY(!link.awaitingReply());

    QVERIFY(link.send(MeterProtocal::askAuthInfoCmd(QStringLiteral("123")), false, true));
    link.instrumentAnswered(); // a keep-alive's answer, late
    QVERIFY(link.awaitingReply());
    QVERIFY(!link.takeReply({ QStringLiteral("realtime") }));
    QVERIFY(link.takeReply({ QStringLiteral("auth") }));
    QVERIFY(!link.awaitingReply());
    QVERIFY(!link.takeReply({ QStringLiteral("auth") })); // a duplicate answers nothing

    // Once the request's wait is over, the link's own wait is the instrument's again.
    link.setAwaitingReply(true);
    link.instrumentAnswered();
    QVERIFY(!link.awaitingReply());
}

// A transfer's end answers the file request in progress (a page's fetch or a download's file)
// only when it is that request's transfer, and only once.
void TestSessionComponents::transferReportsAnswerOnlyTheirOwnRequest_data()
{
    QTest::addColumn<bool>("pageFetch");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("answers");

    for (const bool page : { true, false }) {
        const char* who = page ? "page fetch" : "download";
        QTest::addRow("%s: its own transfer", who) << page << 7 << true;
        QTest::addRow("%s: an earlier transfer", who) << page << 6 << false;
        QTest::addRow("%s: a transfer no request started", who) << page << int(FileFetch::kNoTransfer) << false;
        QTest::addRow("%s: the host's own end", who) << page << int(FileFetch::kHostEnd) << true;
    }
}

void TestSessionComponents::transferReportsAnswerOnlyTheirOwnRequest()
{
    QFETCH(bool, pageFetch);
    QFETCH(int, reported);
    QFETCH(bool, answers);

    FileFetch fetch;
    if (pageFetch)
        fetch.ask(QStringLiteral("A1"));
    fetch.setTransfer(6);
    fetch.transferEnded(); // the earlier file ended
    fetch.setTransfer(7);
    QCOMPARE(fetch.answeredBy(reported), answers);
    if (reported == 7) {
        fetch.transferEnded();
        QVERIFY(!fetch.answeredBy(7)); // its end is taken once
    }
}

void TestSessionComponents::watchdogCountsSilenceOnlyWhileWatching()
{
    FileTransfer transfer;
    transfer.setSilenceLimitMs(1);
    QSignalSpy checks(&transfer, &FileTransfer::check);
    transfer.touch();
    QVERIFY(!transfer.silenceExceeded());
    transfer.arm();
    QVERIFY(checks.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(transfer.silenceExceeded(), 5000);
    transfer.disarm();
    QVERIFY(!transfer.silenceExceeded());
    // An abandoned transfer stays so until the next request resumes it.
    transfer.abandon();
    transfer.arm();
    QVERIFY(transfer.abandoned());
    transfer.resume();
    QVERIFY(!transfer.abandoned());
    transfer.stop();
    checks.clear();
    QVERIFY(!checks.wait(200));
}

// A count that no request waits for, and a record while no read runs, come late: the page hears
// nothing, the stored records stay and nothing is written.
void TestSessionComponents::calibrationTakesOnlyWhatItAsked()
{
    Session s;
    QVERIFY(s.db->ExecuteSql(QStringLiteral("INSERT INTO correctInfo(id_c) VALUES(1)")));
    CalibrationRecorder host;
    CalibrationRead read(host, CalibrationRead::Parts{&s.link, &s.writer, s.download.get(), s.db.get()});
    const auto storedRows = [&s] {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlConn_winMain")));
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM correctInfo")) && query.next() ? query.value(0).toInt() : -1;
    };

    read.countAnswered(DeviceGroup::KVR7740, 3, "count");
    QCOMPARE(read.state(), CalibrationRead::State::Idle);
    read.recordArrived({{QStringLiteral(":id_c"), 2}});
    QCOMPARE(host.told, QStringList());
    QCOMPARE(storedRows(), 1);
}

void TestSessionComponents::pageRequestFollowsTheModel_data()
{
    QTest::addColumn<DeviceGroup>("group");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("holdsPort");
    QTest::newRow("KVR7730 authorisation") << DeviceGroup::KVR7730 << "auth" << true << true;
    QTest::newRow("KVR8870 authorisation") << DeviceGroup::KVR8870 << "auth" << true << false;
    QTest::newRow("KVR7740 authorisation") << DeviceGroup::KVR7740 << "auth" << true << true;
    QTest::newRow("KVR3380 authorisation") << DeviceGroup::KVR3380 << "auth" << true << true;
    QTest::newRow("other model authorisation") << DeviceGroup::Other << "auth" << false << false;
    QTest::newRow("KVR7730 calibration") << DeviceGroup::KVR7730 << "calibration" << false << false;
    QTest::newRow("KVR8870 calibration") << DeviceGroup::KVR8870 << "calibration" << true << false;
    QTest::newRow("KVR7740 calibration") << DeviceGroup::KVR7740 << "calibration" << true << true;
    QTest::newRow("KVR3380 calibration") << DeviceGroup::KVR3380 << "calibration" << true << true;
    QTest::newRow("KVR7730 real time") << DeviceGroup::KVR7730 << "realtime" << false << false;
    QTest::newRow("KVR8870 real time") << DeviceGroup::KVR8870 << "realtime" << true << false;
    QTest::newRow("KVR7740 real time") << DeviceGroup::KVR7740 << "realtime" << true << true;
    QTest::newRow("KVR3380 real time") << DeviceGroup::KVR3380 << "realtime" << true << true;
    QTest::newRow("other model real time") << DeviceGroup::Other << "realtime" << false << false;
}

// A page's request asks the running model in its own command; the dosimeter has no calibration or
// live values, a model outside the groups nothing. Each holds the port while it waits, but the
// KVR8870, which has no keep-alive to pause.
void TestSessionComponents::pageRequestFollowsTheModel()
{
    QFETCH(DeviceGroup, group);
    QFETCH(QString, request);
    QFETCH(bool, asks);
    QFETCH(bool, holdsPort);
    const QString number = QStringLiteral("123");
    const PageRequest made = request == QLatin1String("auth") ? PageRequest::authorisation(group, number)
        : request == QLatin1String("calibration")             ? PageRequest::calibrationCount(group, number)
                                                               : PageRequest::realTime(group, number, QStringLiteral("LAeq"), 1);
    QCOMPARE(!made.isNone(), asks);
    QCOMPARE(made.holdsPort, holdsPort);
    QCOMPARE(made.timeoutDebug != nullptr, asks);
}

QTEST_MAIN(TestSessionComponents)
#include "tst_session_components.moc"
