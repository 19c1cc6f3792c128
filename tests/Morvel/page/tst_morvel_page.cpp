// The measurement page: tree from dataInfo, pages and counts, device-bar looks, download progress and
// notices, the file relay to the asking page, opening local files, export and the language switch.

#include "pagefixture.h"

#include "common/filerequestwait.h"
#include "page/downloadoutcome.h"

#include "browser/soundrecodeview.h"
#include "detail/datatabpage.h"

#include "cdatabase.h"
#include "databaserefusal.h"
#include "devicemanager.h"
#include "measuretype.h"
#include "mymessagedialog.h"
#include "myprogressbox.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The model every case chooses in init; dataInfo must hold a row for it, and the expected tree
// texts below are this model's.
const QString kModel = QStringLiteral("LX-48C");
using PageAction = std::function<void(MeasuerView*)>;

// A statistics file as the instrument stores it, long enough that its first 60 bytes hold no value.
QByteArray storedFile(const char* model)
{
    // The model appears both in the head and in the title, so a file of another model can be told
    // apart from this one.
    return QByteArray("KVRFILE 1\n[Head]\nModel=") + model + "\nSerial=00012345\nKind=StaData\nLanguage=en\n"
        + "[Title]\nDevice Model: " + model + "\n[Data]\nLeq,T=60.1dB\n";
}

// The host's answer to an export that failed.
QVariantMap exportFailure(const char* reason, const QString& folder = QString())
{
    // The folder key is added only when one is given, as the tempFolderFull answer needs.
    QVariantMap answer{ { "saved", false }, { "reason", QString::fromLatin1(reason) } };
    if (!folder.isEmpty())
        answer.insert(QStringLiteral("folder"), folder);
    return answer;
}

// A mono 16-bit WAV recording of two samples.
QByteArray pcmWav()
{
    // The length is passed explicitly because the header bytes contain zeros that would otherwise
    // end the literal early; the same holds for the sample bytes below.
    QByteArray bytes("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x04\0\0\0", 44);
    return bytes + QByteArray("\x01\0\xff\xff", 4);
}

// Opens the pipe for writing after a while, which wakes a reader stuck opening it: a page that
// blocks on the pipe again fails the test instead of hanging it.
class PipeWatchdog
{
public:
    // The thread waits up to 5 seconds for finish(); if not told to stop by then, it opens the
    // pipe itself, which releases a reader blocked opening it, and records that it fired.
    explicit PipeWatchdog(const QString& path)
        : m_thread([this, name = QFile::encodeName(path)] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate form returns true as soon as m_done is set, including when finish()
            // ran before the thread began waiting.
            if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; }))
                return;
            m_fired = true;
            // Opened read-write and non-blocking so the watchdog itself does not block on the
            // pipe; a failed open, as on a directory, is simply ignored.
            const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    // Joining here keeps the thread from outliving the object when a check returns early before
    // finish() is called.
    ~PipeWatchdog() { finish(); }
    // True when it had to wake a reader.
    bool finish()
    {
        {
            // The flag is set under the mutex before notifying, so the waiting thread cannot miss
            // it between checking the predicate and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    // Declared last so the mutex, condition and flags are constructed before the thread starts
    // using them.
    std::thread m_thread;
};
}
// Lets a std::function be stored in a QTest data column, as notices and
// pagesOwnNoticeWaitsForTheQuestion do.
Q_DECLARE_METATYPE(PageAction)

class tst_MorvelPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void treeFollowsDataInfo_data();
    void treeFollowsDataInfo();
    void oneVisiblePagePerTreeClick();
    void countsAfterDownloadAndShownPage();
    void clearButtonEmptiesPagesAndTables();
    void connectionLooks();
    void readRequestAndProgressTexts_data();
    void readRequestAndProgressTexts();
    void downloadStart_data();
    void downloadStart();
    void notices_data();
    void notices();
    void keptWorkbooksShowNoNotice();
    void failedConnectLeavesReadingOff();
    void downloadEnd_data();
    void downloadEnd();
    void disconnectEndsAStartingDownloadAsCancelled();
    void pagesOwnNoticeWaitsForTheQuestion_data();
    void pagesOwnNoticeWaitsForTheQuestion();
    void clearingRefusedShowsNoEarlierRecords_data();
    void clearingRefusedShowsNoEarlierRecords();
    void fileAnswerGoesToTheAskingPage();
    void disconnectFailsTheWaitingPage();
    void answerNamingAnotherRequestIsDropped();
    void fetchKeepsItsBoxThroughAFailedFile();
    void browserFileFailureNotice_data();
    void browserFileFailureNotice();
    void openFileRouting_data();
    void openFileRouting();
    void openFileChecks_data();
    void openFileChecks();
    void openFileRefusesWhatIsNoFile_data();
    void openFileRefusesWhatIsNoFile();
    void exportThroughTheSaveDialog_data();
    void exportThroughTheSaveDialog();
    void dialogsStartInDocumentsThenTheLastFolder();
    void saveDialogTakesTheTypedName_data();
    void saveDialogTakesTheTypedName();
    void languageSwitchFlipsTreeAndBar();
    void exportFailureReasonInEnglish_data();
    void exportFailureReasonInEnglish();
    void pagesFoundByPlaceWithoutCatalogue();

private:
    // Helpers below drive the page directly through its public slots and read its widgets back,
    // with no plug-in host in between.
    void connectInstrument(const QString& model = kModel, const QString& number = QStringLiteral("SN1"));
    void disconnectInstrument();
    void chooseModel(const QString& model);
    void setFlags(const QString& model, const QStringList& onColumns);
    int rows(const QString& table);
    QStringList shownPageKeys() const;
    QString shownPageKey() const;
    dataTabPage* categoryPage(int kind) const;
    soundRecodeView* browserPage(int type) const;
    // The question and every notice share one myMessageDialog, found as the page's first child of
    // that type; its style and texts change per message.
    QString noticeTitle() const { return m_page->findChild<myMessageDialog*>()->windowTitle(); }
    QString noticeText() const
    {
        return m_page->findChild<myMessageDialog*>()->findChild<QLabel*>(QStringLiteral("lab_text"))->text();
    }
    bool noticeShown() const { return m_page->findChild<myMessageDialog*>()->isVisible(); }
    myProgressBox* progress() const { return m_page->findChild<myProgressBox*>(); }
    // Looks up a named widget of type T among the page's descendants; null if none matches.
    template<typename T>
    T* child(const char* name) const
    {
        return m_page->findChild<T*>(QLatin1String(name));
    }
    // Returns the file's full path, or an empty string when the file cannot be opened, which the
    // page then receives as an empty dialog answer.
    QString writeFile(const QString& name, const QByteArray& content);

    QTemporaryDir m_dir;
    // Loaded and installed once for the whole run, so the page's texts are Chinese unless a case
    // installs or removes a catalogue itself.
    QTranslator m_chinese;
    std::unique_ptr<CDataBase> m_db;
    // Takes the page's outgoing messages in place of a host; sent and comments() list them in
    // order.
    RecordingModule m_module;
    // Created in initTestCase and deleted in cleanupTestCase, so every case acts on the same page
    // and its state.
    MeasuerView* m_page = nullptr;
    // The ScriptedDialogs given to the page answer from this shared script: a case sets the answer
    // and reads back what the page asked (count, caption, filter, start folder).
    ScriptedDialogs::Shared m_dialogs;
    // Filled in initTestCase with the page's tree; its titles, items, counts and clicks read and
    // drive that widget.
    TreeView m_tree{ nullptr };
};

// ---------------------------------------------------------------- fixture

void tst_MorvelPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the database connection and the page exist, so both open the file in the
    // temporary directory.
    qputenv("VELMORA_DB", m_dir.filePath("velmora.db").toLocal8Bit());
    // PluginMetaData travels through signals the spies and queued connections see, which needs the
    // type registered by name.
    qRegisterMetaType<PluginMetaData>("PluginMetaData");
    // The program always runs with one of its catalogues.
    QVERIFY(m_chinese.load(qEnvironmentVariable("VELMORA_LANGUAGE_DIR") + "/cn.qm"));
    QCoreApplication::installTranslator(&m_chinese);
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_test"));
    // Parentless, so the case owns it; cleanupTestCase deletes it before the database connection
    // goes.
    m_page = new MeasuerView(nullptr);
    m_page->SetModule(&m_module);
    // No real file dialog opens; each answer comes from m_dialogs.
    m_page->setFileDialogs(std::make_unique<ScriptedDialogs>(&m_dialogs));
    m_page->show();
    m_tree.tree = m_page->findChild<myTreeWidget*>();
    QVERIFY(m_tree.tree);
    QCOMPARE(m_page->objectName(), QStringLiteral("MeasuerView"));
}

void tst_MorvelPage::cleanupTestCase()
{
    delete m_page;
    m_db.reset();
}

void tst_MorvelPage::init()
{
    // Every case starts disconnected, with data channel 1, all dataInfo flags on except FFT and
    // the LX-48C tree rebuilt, then with no recorded messages, no notice and no box.
    disconnectInstrument();
    // Rows inserted with channel 1 are the ones the page counts; countsAfterDownloadAndShownPage
    // adds a channel 2 row that must stay uncounted.
    DeviceManager::GetInstance()->m_currentChannel = 1;
    setFlags(kModel, {});
    // The seeded tree expected by treeFollowsDataInfo has no Statistics_log item, so FFT is
    // switched off after the "all on" reset.
    m_db->ExecuteSql(QStringLiteral("UPDATE dataInfo SET measureFFT=0 WHERE instrumentType='LX-48C'"));
    chooseModel(kModel);
    m_module.sent.clear();
    m_page->findChild<myMessageDialog*>()->hide();
    progress()->hide();
    // A fresh script, so answers and recorded questions from the last case do not carry over.
    m_dialogs = ScriptedDialogs::Shared();
}

void tst_MorvelPage::setFlags(const QString& model, const QStringList& onColumns)
{
    // An empty list restores the seeded "everything on".
    const QStringList all{ "measureAll", "measureSta", "measure1OCT", "measure3OCT", "measureFFT", "measureExport",
                           "measure24H", "measureINDOOR", "instantAll", "instantSta", "instant1OCT", "instant3OCT",
                           "instantINDOOR", "instantIExport", "sound" };
    QStringList sets;
    for (const QString& column : all)
        sets << QStringLiteral("%1=%2").arg(column).arg(onColumns.isEmpty() || onColumns.contains(column) ? 1 : 0);
    // The model is bound as a parameter; only the column list is built into the statement text.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("UPDATE dataInfo SET %1 WHERE instrumentType=:m").arg(sets.join(',')),
                             { { QStringLiteral(":m"), model } }));
}

// The device singleton learns the model first, then the page, and only then is the tree rebuilt
// from that model's dataInfo row.
void tst_MorvelPage::chooseModel(const QString& model)
{
    DeviceManager::GetInstance()->setInstrumentName(model);
    m_page->setInstrumentType(model);
    m_page->setTreeList();
}

void tst_MorvelPage::connectInstrument(const QString& model, const QString& number)
{
    m_page->setDeviceConnectionInfo(model, number);
}

void tst_MorvelPage::disconnectInstrument()
{
    m_page->slotDisconnectInstrument();
}

// -1 when the COUNT query yields no row, which no expected count equals.
int tst_MorvelPage::rows(const QString& table)
{
    QSqlQuery query = m_db->searchData(QStringLiteral("SELECT COUNT(*) FROM ") + table, {});
    return query.next() ? query.value(0).toInt() : -1;
}

// The value is used as an index into the page's dataTabPage children in findChildren order; an
// index out of range yields null through QList::value.
dataTabPage* tst_MorvelPage::categoryPage(int kind) const
{
    const QList<dataTabPage*> pages = m_page->findChildren<dataTabPage*>();
    return pages.value(kind);
}

soundRecodeView* tst_MorvelPage::browserPage(int type) const
{
    const QList<soundRecodeView*> pages = m_page->findChildren<soundRecodeView*>();
    return pages.value(type);
}

// Collects the keys of pages whose own hidden flag is off, category pages first and then browser
// pages; isHidden ignores whether the page's parents are shown.
QStringList tst_MorvelPage::shownPageKeys() const
{
    QStringList keys;
    for (dataTabPage* page : m_page->findChildren<dataTabPage*>()) {
        if (!page->isHidden())
            keys << page->getDataType();
    }
    for (soundRecodeView* page : m_page->findChildren<soundRecodeView*>()) {
        if (!page->isHidden())
            keys << page->getDataType();
    }
    return keys;
}

QString tst_MorvelPage::shownPageKey() const
{
    const QStringList keys = shownPageKeys();
    // Anything other than exactly one shown page reads as a count such as "2 pages shown", which
    // matches no title-plus-item key and so fails the comparison visibly.
    return keys.size() == 1 ? keys.first() : QStringLiteral("%1 pages shown").arg(keys.size());
}

QString tst_MorvelPage::writeFile(const QString& name, const QByteArray& content)
{
    // Files live in the run's temporary directory; Truncate makes a second write under the same
    // name replace the first one's bytes.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(content);
    return path;
}

// ---------------------------------------------------------------- tree and pages

void tst_MorvelPage::treeFollowsDataInfo_data()
{
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("integral");
    QTest::addColumn<QStringList>("instant");
    QTest::addColumn<QStringList>("recordings");
    QTest::addColumn<QString>("shown");

    // The shown key is a title followed by an item text; after a rebuild it is the first item of
    // the first title that has any items.
    QTest::newRow("seeded LX-48C") << QStringList()
                                  << QStringList{ "总值数据", "统计数据", "1/1 octave", "1/3 octave", "声暴露级数据",
                                                  "24小时数据", "室内测量数据" }
                                  << QStringList{ "总值数据", "统计数据", "1/1 octave", "1/3 octave", "室内测量数据",
                                                  "声暴露级数据" }
                                  << QStringList{ "录音" } << "积分数据总值数据";
    // With only the sound column on, both data titles are empty and the recordings page is the one
    // shown.
    QTest::newRow("only recordings") << QStringList{ "sound" } << QStringList() << QStringList() << QStringList{ "录音" }
                                     << "录音文件录音";
    // The FFT column appears as Statistics_log under the first title; instantSta adds the
    // statistics item under the second.
    QTest::newRow("instant and FFT") << QStringList{ "measureFFT", "instantSta" } << QStringList{ "Statistics_log" }
                                     << QStringList{ "统计数据" } << QStringList() << "积分数据Statistics_log";
    // With no item under the first title, the first instant item becomes the shown page.
    QTest::newRow("instant first") << QStringList{ "instant3OCT", "instantIExport" } << QStringList()
                                   << QStringList{ "1/3 octave", "声暴露级数据" } << QStringList()
                                   << "瞬时数据1/3 octave";
}

void tst_MorvelPage::treeFollowsDataInfo()
{
    QFETCH(QStringList, on);
    QFETCH(QStringList, integral);
    QFETCH(QStringList, instant);
    QFETCH(QStringList, recordings);
    QFETCH(QString, shown);

    // The empty list keeps the seeded state, FFT still off, exactly as init left it.
    if (on.isEmpty())
        m_db->ExecuteSql(QStringLiteral("UPDATE dataInfo SET measureFFT=0 WHERE instrumentType='LX-48C'"));
    else
        setFlags(kModel, on);
    chooseModel(kModel);

    // All three titles stay, whatever their item lists hold.
    QCOMPARE(m_tree.titles(), (QStringList{ "积分数据", "瞬时数据", "录音文件" }));
    QCOMPARE(m_tree.items(0), integral);
    QCOMPARE(m_tree.items(1), instant);
    QCOMPARE(m_tree.items(2), recordings);
    QCOMPARE(shownPageKey(), shown);
}

void tst_MorvelPage::oneVisiblePagePerTreeClick()
{
    // Everything switched off: the tree is empty and the page the clear showed stays.
    const QString before = shownPageKey();
    // "none" matches no column, so every flag is switched off.
    setFlags(kModel, { "none" });
    chooseModel(kModel);
    QCOMPARE(m_tree.items(0), QStringList());
    QCOMPARE(shownPageKey(), before);

    // A model without a dataInfo row leaves the tree as it was.
    setFlags(kModel, {});
    chooseModel(kModel);
    const QStringList items = m_tree.items(0);
    // The model has no dataInfo row; the tree must keep the items from the last rebuild.
    chooseModel(QStringLiteral("NO-SUCH-MODEL"));
    QCOMPARE(m_tree.items(0), items);
    chooseModel(kModel);

    // Every item is clicked twice; the repeat click on an already checked entry must still leave
    // exactly that page shown, keyed title plus item.
    for (int title = 0; title < 3; ++title) {
        for (const QString& item : m_tree.items(title)) {
            for (int twice = 0; twice < 2; ++twice) {
                m_tree.click(title, item);
                QCOMPARE(shownPageKey(), m_tree.titles().at(title) + item);
            }
        }
    }
}

void tst_MorvelPage::countsAfterDownloadAndShownPage()
{
    connectInstrument();
    // Rows as a download stores them: two total records, one statistics record, three instant
    // total files, one recording; another channel's rows are not counted.
    const QString insertMeasure = QStringLiteral(
        "INSERT INTO measureData(id_d,channel,dataType,language,instrumentType,measureTime,dataText,dataJson,jsonKey)"
        " VALUES(:id,:channel,:type,'zh','LX-48C',:time,'text','{}','')");
    int id = 1;
    // Four measureData rows with ids 1 to 4; each row's day follows its id, e.g. id 3 gives
    // "2024-05-03 10:00:00"; the channel 2 row is left out of the counts.
    for (const auto& row : { std::make_pair(LinnetKind::TolData, 1), std::make_pair(LinnetKind::TolData, 1),
                             std::make_pair(LinnetKind::StaData, 1), std::make_pair(LinnetKind::StaData, 2) }) {
        QVERIFY(m_db->ExecuteSql(insertMeasure, { { ":id", id }, { ":channel", row.second },
                                                  { ":type", QString::fromLatin1(row.first) },
                                                  { ":time", QStringLiteral("2024-05-0%1 10:00:00").arg(id) } }));
        ++id;
    }
    // Three instant total files on channel 1, counted under the second title's total item.
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO instantTime(id_i,channel,id_s,dataType,filePath,measureType,"
                                                "measureTime,measurePoint) VALUES(:id,1,'',"
                                                "'TOTAL_DRE',:path,'A','2024-05-01 10:00:00','P')"),
                                 { { ":id", i }, { ":path", QStringLiteral("/d/Integral_dre%1.KVR").arg(i) } }));
    }
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO soundRecord(id_s,channel,soundPath,measureType,measureTime,"
                                            "measurePoint) VALUES(1,1,'/r/a.wav','A','2024-05-01 10:00:00','P')")));

    // The recordings entry is checked before the reload so the reload must bring back that page,
    // not the last one it loaded.
    m_tree.click(2, "录音");
    m_page->readMeasureDataFromDB();

    // Counts are shown as "(n)" beside each item; items with no rows show "(0)".
    QCOMPARE(m_tree.count(0, "总值数据"), QStringLiteral("(2)"));
    QCOMPARE(m_tree.count(0, "统计数据"), QStringLiteral("(1)"));
    QCOMPARE(m_tree.count(0, "1/1 octave"), QStringLiteral("(0)"));
    QCOMPARE(m_tree.count(1, "总值数据"), QStringLiteral("(3)"));
    QCOMPARE(m_tree.count(1, "统计数据"), QStringLiteral("(0)"));
    QCOMPARE(m_tree.count(2, "录音"), QStringLiteral("(1)"));
    // The page the tree remembers as checked shows, not the last one loaded.
    QCOMPARE(shownPageKey(), QStringLiteral("录音文件录音"));
    // The Chinese catalogue words the completion notice.
    QTRY_COMPARE(noticeTitle(), QStringLiteral("数据读取完成"));
    QCOMPARE(noticeText(), QStringLiteral("数据读取完成。"));
    QCOMPARE(m_page->findChild<myMessageDialog*>()->dialogStyle(), int(type_blueIconOneBtn));
}

void tst_MorvelPage::clearButtonEmptiesPagesAndTables()
{
    // One row in each of the three tables, so the clear must empty all of them.
    for (const char* sql : { "INSERT INTO measureData(id_d,channel,dataType) VALUES(91,1,'TolData')",
                             "INSERT INTO instantTime(id_i,channel,dataType) VALUES(91,1,'TOTAL_DRE')",
                             "INSERT INTO soundRecord(id_s,channel,soundPath) VALUES(91,1,'/r/x.wav')" })
        QVERIFY(m_db->ExecuteSql(QString::fromLatin1(sql)));
    m_page->readMeasureDataFromDB();
    QCOMPARE(m_tree.count(0, "总值数据"), QStringLiteral("(1)"));
    // A page other than the first is shown before clearing; after the clear the first integral
    // page is shown again.
    m_tree.click(1, "统计数据");

    // No instrument needed.
    child<QPushButton>("btn_clearData")->click();

    for (const char* table : { "measureData", "instantTime", "soundRecord" })
        QCOMPARE(rows(QString::fromLatin1(table)), 0);
    QCOMPARE(m_tree.count(0, "总值数据"), QStringLiteral("(0)"));
    QCOMPARE(m_tree.count(2, "录音"), QStringLiteral("(0)"));
    QCOMPARE(shownPageKey(), QStringLiteral("积分数据总值数据"));
}

// ---------------------------------------------------------------- connection and download

void tst_MorvelPage::connectionLooks()
{
    // The connect report fills the status, model and serial labels, retitles the switch button and
    // enables reading and export.
    m_page->setDeviceConnectionInfo(kModel, QStringLiteral("SN048"));
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("已连接"));
    QCOMPARE(child<QLabel>("lab_insType")->text(), kModel);
    QCOMPARE(child<QLabel>("lab_insNum")->text(), QStringLiteral("SN048"));
    QCOMPARE(child<QPushButton>("btn_switch")->text(), QStringLiteral("断开连接"));
    QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
    QVERIFY(child<QPushButton>("btn_export")->isEnabled());
    // The page writes the connection state and serial into the DeviceManager singleton, which
    // other code reads.
    QVERIFY(DeviceManager::GetInstance()->m_isConnected);
    QCOMPARE(DeviceManager::GetInstance()->m_instrumentNum, QStringLiteral("SN048"));
    // The keep-alive's repeated report leaves a running download's box alone.
    child<QPushButton>("btn_readData")->click();
    m_page->startToReadData(-1);
    m_page->setDeviceConnectionInfo(kModel, QStringLiteral("SN048"));
    QVERIFY(progress()->isVisible());
    // The end of the download, reported through the reload, closes the box.
    m_page->readMeasureDataFromDB();
    QVERIFY(!progress()->isVisible());
    // Cleared so the checks below see only the messages the switch produces.
    m_module.sent.clear();

    // Switch while connected asks first; confirming clears, disconnects and asks for the chooser.
    child<QPushButton>("btn_switch")->click();
    QCOMPARE(m_page->findChild<myMessageDialog*>()->messageStyle(), int(type_changeEquipment));
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d,channel,dataType) VALUES(92,1,'TolData')")));
    // Emitting the dialog's signal with true is the user's Yes: tables emptied, disconnect and a
    // request for the chooser.
    emit m_page->findChild<myMessageDialog*>()->sigChangeEquipment(true);
    QCOMPARE(rows("measureData"), 0);
    QCOMPARE(m_module.comments(), QStringList{ "switchDevice" });

    // The host's loss report: disconnected look, but the read button answers with the notice.
    connectInstrument();
    // Unlike slotDisconnectInstrument, this is the host's own loss report.
    m_page->setDeviceDisconnection();
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    QCOMPARE(child<QLabel>("lab_insType")->text(), QString());
    QCOMPARE(child<QPushButton>("btn_switch")->text(), QStringLiteral("连接设备"));
    QVERIFY(!child<QPushButton>("btn_export")->isEnabled());
    QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
    QVERIFY(!DeviceManager::GetInstance()->m_isConnected);
    // A read attempt while disconnected gives the "connect first" notice instead of a request, and
    // the button stays usable.
    child<QPushButton>("btn_readData")->click();
    QCOMPARE(noticeText(), QStringLiteral("请先连接仪器。"));
    QVERIFY(child<QPushButton>("btn_readData")->isEnabled());

    // Switch while disconnected connects, with the connecting box.
    m_module.sent.clear();
    child<QPushButton>("btn_switch")->click();
    QCOMPARE(m_module.comments(), QStringList{ "connectDevice" });
    QVERIFY(progress()->isVisible());
    QCOMPARE(progress()->dialogStyle(), int(type_connectStyle));
    // Cancelling the connecting box sends disconnectDevice right after connectDevice and closes
    // the box.
    emit progress()->cancelConnect(true);
    QCOMPARE(m_module.comments(), (QStringList{ "connectDevice", "disconnectDevice" }));
    QVERIFY(!progress()->isVisible());
}

// Each row: the model connected, the context the read request must carry ("model;readData"), a
// progress report, and the count and text the page must emit for it.
void tst_MorvelPage::readRequestAndProgressTexts_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("readContext");
    QTest::addColumn<QVariant>("progress");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("group number") << "LX-48C" << "LX-48C;readData" << QVariant(7) << 7 << "第7组数据";
    QTest::newRow("group and name") << "LX803" << "LX-803;readData" << QVariant("3;TolData") << 3 << "第3组TolData数据";
    // A group that is not a number gives a count of 0, while the text keeps the group as sent,
    // "x".
    QTest::newRow("no group number") << "KVR8870" << "KVR8870;readData" << QVariant("x;DRE") << 0 << "第x组DRE数据";
    // A string without ';' is read as a bare count: "5" gives 5 and the plain group text.
    QTest::newRow("no separator") << "LX-48C" << "LX-48C;readData" << QVariant("5") << 5 << "第5组数据";
}

void tst_MorvelPage::readRequestAndProgressTexts()
{
    QFETCH(QString, model);
    QFETCH(QString, readContext);
    QFETCH(QVariant, progress);
    QFETCH(int, expectedCount);
    QFETCH(QString, expectedText);

    connectInstrument(model);
    // A stale row proves the read click empties the tables before any data arrives.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d,channel,dataType) VALUES(93,1,'TolData')")));
    child<QPushButton>("btn_readData")->click();
    // The read starts from empty tables and keeps its button off until it ends.
    QCOMPARE(rows("measureData"), 0);
    QVERIFY(!child<QPushButton>("btn_readData")->isEnabled());
    QCOMPARE(m_module.sent.size(), 1);
    QCOMPARE(m_module.sent[0].comment, QStringLiteral("readData"));
    QCOMPARE(m_module.sent[0].src, QStringLiteral("PluginMeasuer"));
    QCOMPARE(m_module.sent[0].msgContext.toString(), readContext);

    QSignalSpy spy(m_page, &MeasuerView::sigUpdateProgress);
    // The QVariant's type picks the int or the string overload of haveReadData.
    if (progress.type() == QVariant::Int)
        m_page->haveReadData(progress.toInt());
    else
        m_page->haveReadData(progress.toString());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toInt(), expectedCount);
    QCOMPARE(spy[0][1].toString(), expectedText);
    // Ends the download so the button and box are back to idle for the next row.
    m_page->readMeasureDataFromDB();
}

// -1 means the total is not known yet and 12 is a known total, both showing the read box; 0 means
// nothing to read: a notice, no box and the button enabled again.
void tst_MorvelPage::downloadStart_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<QString>("notice");

    QTest::newRow("no total yet") << -1 << true << QString();
    QTest::newRow("a total") << 12 << true << QString();
    QTest::newRow("nothing to read") << 0 << false << "设备数据为空！";
}

void tst_MorvelPage::downloadStart()
{
    QFETCH(int, total);
    QFETCH(bool, boxShown);
    QFETCH(QString, notice);

    connectInstrument();
    child<QPushButton>("btn_readData")->click();
    m_page->startToReadData(total);
    QCOMPARE(progress()->isVisible(), boxShown);
    if (boxShown)
        QCOMPARE(progress()->dialogStyle(), int(type_readStyle));
    QCOMPARE(noticeShown(), !notice.isEmpty());
    if (!notice.isEmpty()) {
        QCOMPARE(noticeText(), notice);
        QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
    }

    // The user's cancel: the give-up flag is set before the request leaves.
    if (boxShown) {
        bool flagWhenSent = false;
        QObject guard;
        // The guard object scopes the connection to this block, so the lambda, which holds a
        // reference to a local, is disconnected when the block ends.
        connect(&m_module, &RecordingModule::SendMsg, &guard,
                [&flagWhenSent](const PluginMetaData&) { flagWhenSent = DeviceManager::GetInstance()->m_isGiveUpRead; });
        // Cleared first, so a true seen at send time can only come from the cancel.
        DeviceManager::GetInstance()->m_isGiveUpRead = false;
        emit progress()->cancelRead(true);
        QCOMPARE(m_module.comments().last(), QStringLiteral("giveUpReadMeasureData"));
        // The give-up request carries no context.
        QVERIFY(!m_module.sent.last().msgContext.isValid());
        QVERIFY(flagWhenSent);
        QVERIFY(!progress()->isVisible());
        QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
    }
}

// Each row: an action on the page, then the style, title and text the notice must show afterwards.
void tst_MorvelPage::notices_data()
{
    QTest::addColumn<PageAction>("action");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    using A = PageAction;
    const int error = type_redIconOneBtn;
    // The offline signal comes from the device singleton; the page must turn it into its own
    // notice.
    QTest::newRow("device offline") << A([](MeasuerView*) { emit DeviceManager::GetInstance()->sigDeviceOffline(); })
                                    << error << "操作提示" << "请先连接仪器。";
    QTest::newRow("export disconnected") << A([](MeasuerView* p) { p->slotExportData(); }) << error << "操作提示"
                                         << "请先连接仪器读取数据。";
    QTest::newRow("export done") << A([](MeasuerView* p) { p->finishExportData(true); }) << int(type_blueIconOneBtn)
                                 << "操作提示" << "数据导出成功！";
    // Each saved workbook follows the success text on a line of its own.
    QTest::newRow("export done, the files named")
        << A([](MeasuerView* p) {
               p->finishExportData(QVariantMap{ { "saved", true }, { "files", QStringList{ "/d/a_1.xlsx", "/d/a_2.xlsx" } } });
           })
        << int(type_blueIconOneBtn) << "操作提示" << "数据导出成功！\r\n/d/a_1.xlsx\r\n/d/a_2.xlsx";
    QTest::newRow("export failed") << A([](MeasuerView* p) { p->finishExportData(false); }) << error << "操作提示"
                                   << "数据导出失败！";
    QTest::newRow("export failed, folder missing")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("folderMissing")); }) << error << "操作提示"
        << "数据导出失败！\r\n所选文件夹不存在。";
    QTest::newRow("export failed, no permission")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("noPermission")); }) << error << "操作提示"
        << "数据导出失败！\r\n没有在该位置写入文件的权限。";
    QTest::newRow("export failed, disk full")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("diskFull")); }) << error << "操作提示"
        << "数据导出失败！\r\n磁盘已满。";
    QTest::newRow("export failed, name too long")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("nameTooLong")); }) << error << "操作提示"
        << "数据导出失败！\r\n文件名过长。";
    QTest::newRow("export failed, temporary folder full")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("tempFolderFull", "/run/tmp")); }) << error
        << "操作提示" << "数据导出失败！\r\n临时文件夹空间不足，无法生成完整的工作簿：/run/tmp";
    QTest::newRow("export failed, unknown reason")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("other")); }) << error << "操作提示"
        << "数据导出失败！";
    QTest::newRow("export failed, not read back")
        << A([](MeasuerView* p) { p->finishExportData(exportFailure("readBackFailed")); }) << error << "操作提示"
        << "数据导出失败！\r\n生成的工作簿读回时不完整，未保存。";
    QTest::newRow("export failed, old workbook damaged")
        << A([](MeasuerView* p) {
               QVariantMap answer = exportFailure("oldWorkbookDamaged");
               answer.insert("copy", "/tmp/velmora-save-x/previous/a.xlsx");
               p->finishExportData(answer);
           })
        << error << "操作提示"
        << "数据导出失败！\r\n原有的工作簿已损坏，未能恢复。其原内容的副本在：/tmp/velmora-save-x/previous/a.xlsx";
    // A partial export lists the written and the unwritten workbooks before the reason line.
    QTest::newRow("export failed after one of two workbooks")
        << A([](MeasuerView* p) {
               QVariantMap answer = exportFailure("diskFull");
               answer.insert("files", QStringList{ "/d/a_1.xlsx" });
               answer.insert("failed", QStringList{ "/d/a_2.xlsx" });
               p->finishExportData(answer);
           })
        << error << "操作提示" << "数据导出失败！\r\n已写入：/d/a_1.xlsx\r\n未能写入：/d/a_2.xlsx\r\n磁盘已满。";
    // Connect failures use the two-button red style and their own title, unlike the other error
    // notices.
    QTest::newRow("connect failed") << A([](MeasuerView* p) { p->setDeviceFailToConnect(); }) << int(type_redIconTwoBtn)
                                    << "连接失败" << "尝试连接到设备时出错。\r\n请检查连接并重试。";
    // A named port is inserted as its own line between the two sentences.
    QTest::newRow("connect failed on a named port")
        << A([](MeasuerView* p) { p->setDeviceFailToConnect(QStringLiteral("COM1 → /dev/ttyUSB0")); })
        << int(type_redIconTwoBtn) << "连接失败"
        << "尝试连接到设备时出错。\r\n连接端口：COM1 → /dev/ttyUSB0\r\n请检查连接并重试。";
    QTest::newRow("link lost while idle") << A([](MeasuerView* p) { p->setConnectionLost(); }) << error << "连接断开"
                                          << "与仪器的连接已断开。\r\n请检查连接后重新连接设备。";
    QTest::newRow("no answer") << A([](MeasuerView* p) { p->setReplayTimeout(); }) << error << "操作提示"
                               << "仪器响应超时，请重试。";
    QTest::newRow("local file unreadable") << A([](MeasuerView* p) { p->slotFileOpenFail(); }) << error << "操作提示"
                                           << "解析数据文件失败。";
    QTest::newRow("tab limit") << A([](MeasuerView* p) { p->slotPageCountEnough(); }) << error << "操作提示"
                               << "详情界面数量已达开启上限！";
    QTest::newRow("disk space") << A([](MeasuerView* p) { p->InsufficientStorageSpace(); }) << error << "操作提示"
                                << "磁盘控件不足10GB，可能会影响数据读取。";
    QTest::newRow("manual") << A([](MeasuerView* p) { p->instructionsOpenFail(); }) << error << "操作提示"
                            << "说明书开启失败！\n找不到说明书文件，或没有能打开 PDF 说明书的程序（需要 xdg-open 和 PDF 阅读器）。";
    QTest::newRow("mismatch") << A([](MeasuerView* p) { p->showDataMismatchDialog(); }) << error << "操作提示"
                              << "请在设置中开启相应功能模块或切换设备型号！";
    // Changing the channel makes the page reload its data, which ends with the completion notice.
    QTest::newRow("channel change reload") << A([](MeasuerView*) { DeviceManager::GetInstance()->setCurrentChannel(2); })
                                           << int(type_blueIconOneBtn) << "数据读取完成" << "数据读取完成。";
}

void tst_MorvelPage::notices()
{
    QFETCH(PageAction, action);
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // Each action runs on the shared page; init has hidden the notice beforehand, so a visible one
    // comes from this action.
    action(m_page);
    QVERIFY(noticeShown());
    QCOMPARE(m_page->findChild<myMessageDialog*>()->dialogStyle(), style);
    QCOMPARE(noticeTitle(), title);
    QCOMPARE(noticeText(), text);
}

void tst_MorvelPage::keptWorkbooksShowNoNotice()
{
    // The user answered No to replacing the workbooks there: nothing was written, nothing to tell.
    m_page->finishExportData(exportFailure("notReplaced"));
    QVERIFY(!noticeShown());
}

void tst_MorvelPage::failedConnectLeavesReadingOff()
{
    auto* read = child<QPushButton>("btn_readData");
    // A failed attempt leaves reading disabled and the status label at disconnected.
    m_page->setDeviceFailToConnect(QStringLiteral("COM1 → /dev/ttyUSB0"));
    QVERIFY(!read->isEnabled());
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    // The next attempt that succeeds turns reading on.
    connectInstrument();
    QVERIFY(read->isEnabled());
}

void tst_MorvelPage::downloadEnd_data()
{
    // Each row: host reports given to the page in order, the count of records not stored passed
    // with the end report, and the notice's title and text.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("notStored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString interrupted = QStringLiteral("数据读取中断");
    const QString stopped = QStringLiteral("数据读取未完成。\r\n");
    QTest::newRow("complete") << QStringList{ "finish" } << 0 << "数据读取完成" << "数据读取完成。";
    QTest::newRow("complete, records not stored") << QStringList{ "finish" } << 3 << "数据读取完成"
                                                  << "数据读取完成。\r\n3 条记录未能保存。";
    // The link was lost before the end report came: the outcome is interrupted even though the end
    // report follows.
    QTest::newRow("link lost") << QStringList{ "disConnect", "finish" } << 0 << interrupted
                               << stopped + "与仪器的连接已断开。";
    // A time-out after the end report still turns the outcome into interrupted, so reports are
    // weighed together, not first-come.
    QTest::newRow("transfer watchdog") << QStringList{ "finish", "timeout" } << 0 << interrupted
                                       << stopped + "仪器响应超时，请重试。";
    QTest::newRow("watchdog, records not stored") << QStringList{ "finish", "timeout" } << 2 << interrupted
                                                  << stopped + "仪器响应超时，请重试。\r\n2 条记录未能保存。";
    QTest::newRow("instrument silent") << QStringList{ "timeout" } << 0 << interrupted << stopped + "仪器响应超时，请重试。";
    QTest::newRow("disk full") << QStringList{ "finish", "diskFull" } << 3 << interrupted
                               << stopped + "磁盘已满，数据无法写入数据库。\r\n3 条记录未能保存。";
    // Any report that is not one of the listed keywords goes to storageWriteFailed, so "refused"
    // and "diskFull" name the storage failure.
    QTest::newRow("database refused the write") << QStringList{ "finish", "refused" } << 101 << interrupted
                                                << stopped + "数据库拒绝写入数据。\r\n101 条记录未能保存。";
    QTest::newRow("answers damaged") << QStringList{ "finish", "lost:damaged" } << 30 << interrupted
                                     << stopped + "仪器传来的数据已损坏。\r\n30 条记录未能保存。";
    // The text after "lost:" is a reason followed by ';'-separated fields; the folder keeps its
    // own ';', so "/w/a;b/tempFile" appears whole in the notice.
    QTest::newRow("work folder full") << QStringList{ "finish", "lost:workFolderFull;/w/a;b/tempFile" } << 24
                                      << interrupted << stopped + "工作文件夹已满：/w/a;b/tempFile\r\n24 条记录未能保存。";
    QTest::newRow("work folder unwritable") << QStringList{ "finish", "lost:workFolderUnwritable;/w/tempFile" } << 2
                                            << interrupted << stopped + "无法写入工作文件夹：/w/tempFile\r\n2 条记录未能保存。";
    // "incomplete;40;38" means 40 records listed by the instrument and 38 stored.
    QTest::newRow("listed records not all stored") << QStringList{ "finish", "lost:incomplete;40;38" } << 2 << interrupted
                                                   << stopped + "仪器列出 40 条记录，保存了 38 条。\r\n2 条记录未能保存。";
    QTest::newRow("nothing stored") << QStringList{ "finish", "lost:noneStored" } << 5 << interrupted
                                    << stopped + "仪器发送的记录均未能保存。\r\n5 条记录未能保存。";
    // KVR8870 with nothing stored: "0" and then the end; the empty notice stays.
    QTest::newRow("empty instrument") << QStringList{ "empty", "finish" } << 0 << "操作提示" << "设备数据为空！";
}

void tst_MorvelPage::downloadEnd()
{
    QFETCH(QStringList, reports);
    QFETCH(int, notStored);
    QFETCH(QString, title);
    QFETCH(QString, text);

    connectInstrument();
    child<QPushButton>("btn_readData")->click();
    // Every row starts from a read click and an open-ended start report, so the box is up before
    // the reports arrive.
    m_page->startToReadData(-1);
    for (const QString& report : reports) {
        if (report == QLatin1String("finish"))
            m_page->readMeasureDataFromDB(notStored);
        else if (report == QLatin1String("empty"))
            m_page->startToReadData(0);
        else if (report == QLatin1String("disConnect"))
            m_page->setDeviceDisconnection();
        else if (report == QLatin1String("timeout"))
            m_page->setReplayTimeout();
        else if (report.startsWith(QLatin1String("lost:")))
            m_page->recordsLost(report.mid(5));
        else
            m_page->storageWriteFailed(report);
    }
    // Whatever was reported in one go has been weighed before the user sees the outcome.
    QTest::qWait(20);
    QVERIFY(noticeShown());
    QCOMPARE(noticeTitle(), title);
    QCOMPARE(noticeText(), text);
    QVERIFY(!progress()->isVisible());
    QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
}

void tst_MorvelPage::clearingRefusedShowsNoEarlierRecords_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownCount");

    // The notice names the database file by its absolute path.
    const QString file = QFileInfo(m_dir.filePath("velmora.db")).absoluteFilePath();
    // "when" says where the refusal is met: "read" at the read click, "start" while a new page is
    // being built; shownCount is the total item's count after a reload, "" for a new page.
    const QString read = QStringLiteral("无法清空上次读取的数据，数据读取未开始。\r\n");
    QTest::newRow("read: another program's lock") << "locked" << "read" << read + "数据库文件正被其他程序使用：" + file << "(0)";
    QTest::newRow("read: read-only file") << "readOnly" << "read" << read + "数据库文件是只读的：" + file << "(0)";
    QTest::newRow("read: full disk") << "full" << "read" << read + "磁盘已满，无法写入数据库文件：" + file << "(0)";
    QTest::newRow("start: another program's lock") << "locked" << "start"
                                                   << "无法清空上次读取的数据。\r\n数据库文件正被其他程序使用：" + file << "";
}

// Records of an earlier session that cannot be cleared are never shown as a new download's: no
// download starts on top of them, and the notice names the reason and the database file.
void tst_MorvelPage::clearingRefusedShowsNoEarlierRecords()
{
    QFETCH(QString, condition);
    QFETCH(QString, when);
    QFETCH(QString, text);
    QFETCH(QString, shownCount);

    // A record from an earlier session that the refused clearing cannot remove.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d,channel,dataType) VALUES(91,1,'TolData')")));
    connectInstrument();
    // The refusal is in force between applied() and restore(), so only the clearing attempt meets
    // it and the checks below run with the database writable again.
    DatabaseRefusal refusal(condition, QStringLiteral("sqlConn_MeasureView"));
    QVERIFY(refusal.applied());

    std::unique_ptr<MeasuerView> started;
    MeasuerView* page = m_page;
    // For "start" a second page is built while the refusal holds; its own notice is inspected
    // instead of the shared page's.
    if (when == QLatin1String("start")) {
        started = std::make_unique<MeasuerView>(nullptr);
        page = started.get();
    } else {
        child<QPushButton>("btn_readData")->click();
    }

    refusal.restore();

    auto* notice = page->findChild<myMessageDialog*>();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->findChild<QLabel*>(QStringLiteral("lab_text"))->text(), text);
    // No read request left: the download did not start on top of the old rows.
    QVERIFY(!m_module.comments().contains(QStringLiteral("readData")));
    // The earlier row is still in the table after the refused clearing.
    QCOMPARE(rows("measureData"), 1);
    // A reload (the channel changed) shows none of the rows left behind: the cleared page's count
    // stays "(0)", a new page's stays empty, also once what the reload posted has run.
    page->readMeasureDataFromDB();
    // Posted events run first so that work the reload deferred has happened before the count is
    // read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A TreeView is built on the spot for whichever page this row used.
    QCOMPARE(TreeView{ page->findChild<myTreeWidget*>() }.count(0, "总值数据"), shownCount);
    QVERIFY(child<QPushButton>("btn_readData")->isEnabled());
    QVERIFY(!progress()->isVisible());

    // Once the database can be written, clearing works again.
    child<QPushButton>("btn_clearData")->click();
    // The same clearing that was refused now empties the table.
    QCOMPARE(rows("measureData"), 0);
}

void tst_MorvelPage::disconnectEndsAStartingDownloadAsCancelled()
{
    connectInstrument();
    child<QPushButton>("btn_readData")->click();
    // The question is up before the host's first answer; the box comes up behind it.
    child<QPushButton>("btn_switch")->click();
    m_page->startToReadData(-1);
    QVERIFY(progress()->isVisible());

    // The host stores what arrived and reports the end while it handles the page's cancel.
    QObject guard;
    // The end report is delivered from inside the send of the give-up request, so the page
    // receives it while it is still handling its own cancel.
    connect(&m_module, &RecordingModule::SendMsg, &guard, [this](const PluginMetaData& md) {
        if (md.comment == QLatin1String("giveUpReadMeasureData"))
            m_page->readMeasureDataFromDB(0);
    });
    emit m_page->findChild<myMessageDialog*>()->sigChangeEquipment(true);
    // Order matters: the give-up request goes out before the switch request.
    QCOMPARE(m_module.comments(), (QStringList{ "readData", "giveUpReadMeasureData", "switchDevice" }));
    QVERIFY(!progress()->isVisible());
    QVERIFY(noticeShown());
    QCOMPARE(noticeTitle(), QStringLiteral("数据读取中断"));
    QCOMPARE(noticeText(), QStringLiteral("数据读取未完成。\r\n数据读取已取消。"));

    // A start report for the ended download brings no box back.
    m_page->startToReadData(-1);
    QVERIFY(!progress()->isVisible());
}

// Each row: an action before the question, an action while it is up that would bring a notice,
// whether the user confirms, the messages expected, and the notice that waited.
void tst_MorvelPage::pagesOwnNoticeWaitsForTheQuestion_data()
{
    QTest::addColumn<PageAction>("before");
    QTest::addColumn<PageAction>("raise");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const PageAction nothing = [](MeasuerView*) {};
    // The host's end arrived just before the question: the completion comes a moment later.
    const PageAction downloadEnds = [](MeasuerView* page) {
        page->findChild<QPushButton*>(QStringLiteral("btn_readData"))->click();
        page->startToReadData(-1);
        page->readMeasureDataFromDB(0);
    };
    const PageAction completionArrives = [](MeasuerView* page) {
        // The download's completion comes from DownloadOutcome later than the end report; this
        // waits up to 10 seconds for its complete signal.
        QSignalSpy complete(page->findChild<DownloadOutcome*>(), &DownloadOutcome::complete);
        QVERIFY(complete.wait(10000));
    };
    // A record table that finds the instrument gone says so through the page.
    const PageAction tableFindsNoInstrument = [](MeasuerView*) { emit DeviceManager::GetInstance()->sigDeviceOffline(); };

    QTest::newRow("download completion, confirmed") << downloadEnds << completionArrives << true
                                                    << QStringList{ "readData", "switchDevice" } << "数据读取完成"
                                                    << "数据读取完成。";
    QTest::newRow("download completion, cancelled") << downloadEnds << completionArrives << false
                                                    << QStringList{ "readData" } << "数据读取完成" << "数据读取完成。";
    QTest::newRow("a table's notice, confirmed") << nothing << tableFindsNoInstrument << true
                                                 << QStringList{ "switchDevice" } << "操作提示" << "请先连接仪器。";
}

void tst_MorvelPage::pagesOwnNoticeWaitsForTheQuestion()
{
    QFETCH(PageAction, before);
    QFETCH(PageAction, raise);
    QFETCH(bool, confirm);
    QFETCH(QStringList, sent);
    QFETCH(QString, title);
    QFETCH(QString, text);

    connectInstrument();
    before(m_page);
    // Raises the disconnect question, which must stay the box shown while the notice waits behind
    // it.
    child<QPushButton>("btn_switch")->click();
    raise(m_page);
    // A QVERIFY failing inside the row's lambda leaves only the lambda, so the case checks for
    // that failure here before going on.
    if (QTest::currentTestFailed())
        return;

    // The question is still the box shown, and its answer still acts.
    auto* box = m_page->findChild<myMessageDialog*>();
    QVERIFY(noticeShown());
    QCOMPARE(box->messageStyle(), int(type_changeEquipment));
    QCOMPARE(noticeText(), QStringLiteral("断开连接将清空当前数据界面，是否继续?"));
    // The dialog's own buttons are clicked, as the user would.
    box->findChild<QPushButton*>(QLatin1String(confirm ? "btn_confirm" : "btn_cancel"))->click();
    QCOMPARE(m_module.comments(), sent);
    // Confirming disconnects; cancelling leaves the instrument connected.
    QCOMPARE(DeviceManager::GetInstance()->m_isConnected, !confirm);

    // Then the notice that waited.
    QVERIFY(noticeShown());
    // The same dialog is reused for the waited notice, with its style switched to type_other.
    QCOMPARE(box->messageStyle(), int(type_other));
    QCOMPARE(noticeTitle(), title);
    QCOMPARE(noticeText(), text);
}

// ---------------------------------------------------------------- instrument files of the pages

void tst_MorvelPage::fileAnswerGoesToTheAskingPage()
{
    connectInstrument();
    // Two different category pages, so a wrong routing would show up as an answer on the other
    // one.
    dataTabPage* asker = categoryPage(StaData);
    dataTabPage* other = categoryPage(TolData);
    QSignalSpy askerAnswers(asker, &dataTabPage::sigAskFileResult);
    QSignalSpy otherAnswers(other, &dataTabPage::sigAskFileResult);

    m_tree.click(0, "统计数据");
    emit asker->sigAskFileFromDevice(QStringLiteral("/data/stat_1.KVR"));
    // The page relays the request to the host as readFileFromDevice, the path in the context map's
    // "path" key.
    QCOMPARE(m_module.comments(), QStringList{ "readFileFromDevice" });
    QCOMPARE(m_module.sent[0].msgContext.toMap().value("path").toString(), QStringLiteral("/data/stat_1.KVR"));

    // The user moves on while the file travels.
    m_tree.click(0, "总值数据");
    // The answer arrives after the user has moved to another page and must still reach the page
    // that asked.
    m_page->setReadFileFromDeviceReplay(false, QStringLiteral("tempFile/stat_1.KVR"));

    QCOMPARE(askerAnswers.count(), 1);
    QCOMPARE(askerAnswers[0][0].toBool(), false);
    QCOMPARE(askerAnswers[0][1].toString(), QStringLiteral("tempFile/stat_1.KVR"));
    QCOMPARE(otherAnswers.count(), 0);
    // A category page's failure is that page's to report.
    QVERIFY(!noticeShown());

    // While disconnected a request fails at once, to the asker, and nothing is sent.
    disconnectInstrument();
    m_module.sent.clear();
    // The request is answered immediately as failed with an empty path, and nothing goes to the
    // host.
    emit asker->sigAskFileFromDevice(QStringLiteral("/data/stat_2.KVR"));
    QVERIFY(m_module.sent.isEmpty());
    QCOMPARE(askerAnswers.count(), 2);
    QCOMPARE(askerAnswers[1][0].toBool(), true);
    QCOMPARE(askerAnswers[1][1].toString(), QString());
}

void tst_MorvelPage::disconnectFailsTheWaitingPage()
{
    connectInstrument();
    dataTabPage* asker = categoryPage(OCT1);
    QSignalSpy answers(asker, &dataTabPage::sigAskFileResult);
    emit asker->sigAskFileFromDevice(QStringLiteral("/data/oct1_1.KVR"));
    // The user is on another page while the file is pending.
    m_tree.click(1, "统计数据");

    // Disconnecting answers the pending request as failed with an empty path.
    m_page->setDeviceDisconnection();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers[0][0].toBool(), true);
    QCOMPARE(answers[0][1].toString(), QString());

    // A late answer after the failure reaches nobody.
    m_page->setReadFileFromDeviceReplay(false, QStringLiteral("tempFile/oct1_1.KVR"));
    // The late answer is dropped because the request was already answered.
    QCOMPARE(answers.count(), 1);
}

void tst_MorvelPage::answerNamingAnotherRequestIsDropped()
{
    connectInstrument();
    dataTabPage* asker = categoryPage(TolData);
    QSignalSpy answers(asker, &dataTabPage::sigAskFileResult);
    FileRequestWait* wait = m_page->fileWait();
    // Long enough that the wait cannot time out before the answers scheduled 10 ms later.
    wait->setTimeoutMs(5000);
    int sentNumber = -1;
    // request() runs the lambda and then waits; the lambda sends the request, reads its number
    // from the context's "request" key and schedules two answers: one naming the next number, to
    // be dropped, then the real one.
    const FileRequestOutcome outcome = wait->request([&] {
        emit asker->sigAskFileFromDevice(QStringLiteral("/data/0001/REC_0001.wav"));
        sentNumber = m_module.sent.last().msgContext.toMap().value("request").toInt();
        QTimer::singleShot(10, m_page, [&] {
            // Another request's answer, then this one's.
            m_page->setReadFileFromDeviceReplay(false, QStringLiteral("tempFile/old.wav"), sentNumber + 1);
            m_page->setReadFileFromDeviceReplay(false, QStringLiteral("tempFile/REC_0001.wav"), sentNumber);
        });
    });
    QCOMPARE(sentNumber, outcome.request);
    QCOMPARE(outcome.status, FileRequestOutcome::Answered);
    QCOMPARE(outcome.path, QStringLiteral("tempFile/REC_0001.wav"));
    // Only the answer whose number matches reached the asking page.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers[0][1].toString(), QStringLiteral("tempFile/REC_0001.wav"));

    // A wait that gave up tells the host to stop that transfer.
    wait->setTimeoutMs(100);
    m_module.sent.clear();
    const FileRequestOutcome givenUp = wait->request([&] { emit asker->sigAskFileFromDevice(QStringLiteral("/data/x.wav")); });
    QCOMPARE(givenUp.status, FileRequestOutcome::TimedOut);
    QCOMPARE(m_module.comments(), (QStringList{ "readFileFromDevice", "cancelReadFile" }));
    // Restored because the wait belongs to the shared page used by every later case.
    wait->setTimeoutMs(FileRequestWait::kDefaultTimeoutMs);
}

void tst_MorvelPage::fetchKeepsItsBoxThroughAFailedFile()
{
    connectInstrument();
    dataTabPage* asker = categoryPage(TolData);
    {
        // A detail in progress: one of its files went silent on the host, which reports the
        // failure and the time-out; the detail goes on with its next file under the same box.
        FileFetchScope fetch(m_page->fileWait());
        QVERIFY(fetch.started());
        emit asker->sigShowPeogressDialog(true);
        emit asker->sigAskFileFromDevice(QStringLiteral("/data/0001/REC_0001.wav"));
        m_page->setReadFileFromDeviceReplay(true, QString());
        // The failure answer and the time-out both come inside the fetch, so the box stays up for
        // the next file.
        m_page->setReplayTimeout();
        QVERIFY(progress()->isVisible());
        // The user's cancel ends the click at once.
        emit progress()->cancelReadFile(true);
        QVERIFY(!progress()->isVisible());
        QVERIFY(m_page->fileWait()->fetchStopped());
        QCOMPARE(m_module.comments().last(), QStringLiteral("cancelReadFile"));
    }
    // Leaving the scope ended the fetch.
    QCOMPARE(m_page->fileWait()->fetchState(), FileRequestWait::FetchState::Idle);
    // Outside a fetch the time-out closes the box as before.
    emit asker->sigShowPeogressDialog(true);
    m_page->setReplayTimeout();
    QVERIFY(!progress()->isVisible());
}

// Each row: the host's fail flag and path for a browser page's request, whether the failure notice
// appears, and whether the box stays.
void tst_MorvelPage::browserFileFailureNotice_data()
{
    QTest::addColumn<bool>("isFail");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("boxStays");

    // The box stays up until the page has finished its whole entry, a failed file included.
    QTest::newRow("failed, no path") << true << QString() << true << true;
    QTest::newRow("failed with a path") << true << QStringLiteral("tempFile/a.KVR") << true << true;
    // A fetched answer whose path is only four characters long still gives the failure notice.
    QTest::newRow("four characters") << false << QStringLiteral("a.KV") << true << true;
    QTest::newRow("fetched") << false << QStringLiteral("tempFile/Integral_dre1.KVR") << false << true;
}

void tst_MorvelPage::browserFileFailureNotice()
{
    QFETCH(bool, isFail);
    QFETCH(QString, path);
    QFETCH(bool, notice);
    QFETCH(bool, boxStays);

    connectInstrument();
    // A browser page, unlike a category page, has its failed file reported by the main page's
    // notice.
    soundRecodeView* asker = browserPage(TolInInstantData);
    emit asker->sigShowPeogressDialog(true);
    // A browser page's progress request opens the box in the analysis style.
    QCOMPARE(progress()->dialogStyle(), int(type_analyStyle));
    emit asker->sigAskFileFromDevice(QStringLiteral("/data/Integral_dre1.KVR"));
    m_page->setReadFileFromDeviceReplay(isFail, path);
    QCOMPARE(noticeShown(), notice);
    if (notice)
        QCOMPARE(noticeText(), QStringLiteral("解析数据文件失败，请重试。"));
    QCOMPARE(progress()->isVisible(), boxStays);
}

// ---------------------------------------------------------------- local files

void tst_MorvelPage::openFileRouting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("recording") << "rec_001.WAV" << "录音文件录音";
    QTest::newRow("mp3 recording") << "rec_002.mp3" << "录音文件录音";
    QTest::newRow("instant total before integral") << "Integral_dre_1.KVR" << "瞬时数据总值数据";
    QTest::newRow("instant statistics before stat_") << "data_stat_ch1.KVR" << "瞬时数据统计数据";
    QTest::newRow("instant 1/1") << "Octave11_dre2.KVR" << "瞬时数据1/1 octave";
    QTest::newRow("instant 1/3") << "data_oct3.KVR" << "瞬时数据1/3 octave";
    // A .KVR name matching none of the other rows' patterns lands on the instant exposure page.
    QTest::newRow("instant exposure") << "data.KVR" << "瞬时数据声暴露级数据";
    QTest::newRow("integral") << "Integral_0001.KVR" << "积分数据总值数据";
    QTest::newRow("statistics") << "stat_0001.KVR" << "积分数据统计数据";
    QTest::newRow("octave 1/1") << "Octave11_0001.KVR" << "积分数据1/1 octave";
    QTest::newRow("octave 1/3") << "oct3_0001.KVR" << "积分数据1/3 octave";
    QTest::newRow("24 hours") << "m_24hour.KVR" << "积分数据24小时数据";
    QTest::newRow("exposure") << "base_0001.KVR" << "积分数据声暴露级数据";
}

void tst_MorvelPage::openFileRouting()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    // Starts from the statistics page so that the switch to the routed page is visible.
    m_tree.click(0, "统计数据");
    // Only the ".WAV" name gets WAV bytes; the mp3 row carries the KVR text and is still expected
    // on the recordings page.
    m_dialogs.answer = writeFile(name, name.endsWith(".WAV") ? pcmWav() : storedFile("LX-48C"));
    child<QPushButton>("btn_openFile")->click();

    QCOMPARE(m_dialogs.asked, 1);
    QCOMPARE(m_dialogs.filter, QStringLiteral("All files (*.*);;Video files (*.wav);;KVR files (*.KVR)"));
    QCOMPARE(shownPageKey(), shown);
    // The tree's checked map holds title to item; its first entry must name the page now shown.
    const QMap<QString, QString> checked = m_tree.tree->m_checkedItemMap;
    QCOMPARE(checked.firstKey() + checked.first(), shown);
    // The next dialog starts in this file's folder.
    child<QPushButton>("btn_openFile")->click();
    QCOMPARE(QDir(m_dialogs.start), QDir(m_dir.path()));
}

// Each row: file name and content, the dataInfo columns to switch on (empty keeps init's state),
// and the notice the open must give without changing the shown page.
void tst_MorvelPage::openFileChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QString>("notice");

    const QByteArray lx48c = storedFile("LX-48C");
    const QString notStored = QStringLiteral("该文件不是受支持型号的测量文件。");
    // An empty name leaves the dialog's answer empty, as when the user cancels.
    QTest::newRow("cancelled dialog") << QString() << QByteArray() << QStringList() << "没有选择文件 !";
    QTest::newRow("text file named .KVR") << "stat_0001.KVR" << QByteArray("Device Model: LX-48C\nnotes\n")
                                          << QStringList() << notStored;
    QTest::newRow("empty file") << "stat_0001.KVR" << QByteArray() << QStringList() << notStored;
    // The first 60 bytes of a stored file hold no value, so the cut file must be refused like an
    // empty one.
    QTest::newRow("file cut to 60 bytes") << "stat_0001.KVR" << lx48c.left(60) << QStringList() << notStored;
    QTest::newRow("recording with a broken header") << "REC_0001.wav" << pcmWav().left(30) << QStringList()
                                                    << "无法读取该录音文件：文件已损坏或不是 WAV 录音。";
    QTest::newRow("another model's file") << "stat_0001.KVR" << storedFile("LX-803") << QStringList()
                                          << "请在设置中开启相应功能模块或切换设备型号！";
    QTest::newRow("kind not offered") << "Statistics_log_0001.KVR" << lx48c << QStringList()
                                      << "请在设置中开启相应功能模块或切换设备型号！";
    QTest::newRow("no row matches") << "notes.txt" << lx48c << QStringList()
                                    << "请在设置中开启相应功能模块或切换设备型号！";
    // Only measureAll is on, so recordings are switched off and the file's content does not
    // matter.
    QTest::newRow("recordings not offered") << "rec.wav" << QByteArray() << QStringList{ "measureAll" }
                                            << "请在设置中开启相应功能模块或切换设备型号！";
}

void tst_MorvelPage::openFileChecks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, on);
    QFETCH(QString, notice);

    // Flags change only for rows that name them; init restores them for the next case.
    if (!on.isEmpty()) {
        setFlags(kModel, on);
        chooseModel(kModel);
    }
    m_tree.click(0, "总值数据");
    const QString before = shownPageKey();
    m_dialogs.answer = name.isEmpty() ? QString() : writeFile(name, content);
    child<QPushButton>("btn_openFile")->click();
    QVERIFY(noticeShown());
    QCOMPARE(noticeText(), notice);
    // A refused file leaves the page that was shown before.
    QCOMPARE(shownPageKey(), before);
}

// Each row: what is placed at the chosen path (a FIFO, a symbolic link to one, or a folder) and
// the name it carries.
void tst_MorvelPage::openFileRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");

    QTest::newRow("named pipe") << "pipe" << "x.KVR";
    QTest::newRow("named pipe named as a recording") << "pipe" << "x.wav";
    QTest::newRow("link to a named pipe") << "link" << "Statistics_0001.KVR";
    QTest::newRow("folder") << "folder" << "stat_0001.KVR";
}

void tst_MorvelPage::openFileRefusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);

    // Each row gets its own subfolder named after its data tag, so paths from earlier rows cannot
    // collide.
    const QString path = m_dir.filePath(QStringLiteral("%1/%2").arg(QTest::currentDataTag(), name));
    // For a link the FIFO sits beside the path with ".pipe" added, and the path itself becomes a
    // link to it.
    const QString pipe = kind == QLatin1String("link") ? path + QStringLiteral(".pipe") : path;
    // The folder row creates the path itself as a directory; the other rows create only its
    // parent.
    QVERIFY(QDir(m_dir.path()).mkpath(kind == QLatin1String("folder") ? path : QFileInfo(path).path()));
    if (kind != QLatin1String("folder"))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(pipe, path));
    m_tree.click(0, "总值数据");
    const QString before = shownPageKey();
    m_dialogs.answer = path;

    // Armed before the click: opening a FIFO for reading blocks until a writer appears, and
    // finish() returns true only if the watchdog had to act as that writer.
    PipeWatchdog watchdog(pipe);
    child<QPushButton>("btn_openFile")->click();
    QVERIFY2(!watchdog.finish(), "the page waited on the pipe");
    QVERIFY(noticeShown());
    QCOMPARE(noticeText(), QStringLiteral("只能打开普通文件：所选项是文件夹或特殊文件。"));
    QCOMPARE(shownPageKey(), before);
}

// Each row: the save dialog's answer and the context the export must send, "model;path".
void tst_MorvelPage::exportThroughTheSaveDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("context");

    QTest::newRow("suffix added") << "/out/day1" << "LX-48C;/out/day1.xlsx";
    QTest::newRow("suffix kept") << "/out/day1.XLSX" << "LX-48C;/out/day1.XLSX";
    // ".xlsx" is added to a name without it in any letter case, and a ';' in the path is kept, as
    // in "LX-48C;/out/a;b.xlsx".
    QTest::newRow("semicolon in the name") << "/out/a;b" << "LX-48C;/out/a;b.xlsx";
    QTest::newRow("cancelled") << QString() << QString();
}

void tst_MorvelPage::exportThroughTheSaveDialog()
{
    QFETCH(QString, answer);
    QFETCH(QString, context);

    connectInstrument();
    m_dialogs.answer = answer;
    child<QPushButton>("btn_export")->click();
    QCOMPARE(m_dialogs.caption, QStringLiteral("导出excel"));
    QCOMPARE(m_dialogs.filter, QStringLiteral("*.xlsx"));
    // A name of the time, in a folder of the user's (never the program's data folder).
    const QFileInfo start(m_dialogs.start);
    // The suggested name is 14 digits, such as 20240101120000 elsewhere in this file.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}$")).match(start.fileName()).hasMatch());
    // The suggested file lies in an existing folder and is given as an absolute path.
    QVERIFY2(start.isAbsolute() && QFileInfo(start.path()).isDir(), qPrintable(m_dialogs.start));
    // An empty answer sends nothing and asks for a file name instead.
    if (context.isEmpty()) {
        QVERIFY(m_module.sent.isEmpty());
        QCOMPARE(noticeText(), QStringLiteral("请输入导出文件名!"));
    } else {
        QCOMPARE(m_module.comments(), QStringList{ "exportData" });
        QCOMPARE(m_module.sent[0].msgContext.toString(), context);
    }
}

void tst_MorvelPage::dialogsStartInDocumentsThenTheLastFolder()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The start folder is derived from HOME and XDG_CONFIG_HOME, so both point into a temporary
    // home for the next steps.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    DialogFolder folder;
    const QString withoutDocuments = folder.start();
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents/reports")));
    const QString withDocuments = folder.start();
    folder.remember(home.filePath("Documents/reports/day1.xlsx"));
    const QString afterAChoice = folder.start();
    QVERIFY(QDir(home.filePath("Documents/reports")).removeRecursively());
    const QString afterItWentAway = folder.start();
    // Restored before any comparison, because a failing QCOMPARE returns at once and would leave
    // the environment changed for later cases.
    qputenv("HOME", oldHome);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);

    // With no Documents folder the home folder is used; once it exists it is preferred, then the
    // last remembered folder, and Documents again once that folder is gone.
    QCOMPARE(withoutDocuments, home.path());
    QCOMPARE(withDocuments, home.filePath("Documents"));
    QCOMPARE(afterAChoice, home.filePath("Documents/reports"));
    QCOMPARE(afterItWentAway, home.filePath("Documents"));

    // On the page: after an export the open dialog starts in the export's folder.
    connectInstrument();
    // Exporting to a path inside m_dir must make the next open dialog start in m_dir.
    m_dialogs.answer = m_dir.filePath("export-folder-test");
    child<QPushButton>("btn_export")->click();
    m_dialogs.answer.clear();
    child<QPushButton>("btn_openFile")->click();
    QCOMPARE(QDir(m_dialogs.start), QDir(m_dir.path()));
}

void tst_MorvelPage::saveDialogTakesTheTypedName_data()
{
    QTest::addColumn<QString>("typed");  // %1: the folder the dialog shows
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("there");     // a file of that name is there: the export asks, not the dialog
    QTest::newRow("quoted word") << "site \"B\" noise" << "site \"B\" noise" << false;
    // %1 is replaced with the dialog's folder, giving an absolute path whose folder part the
    // dialog strips.
    QTest::newRow("quoted word after a folder") << "%1/sub/site \"B\" noise" << "sub/site \"B\" noise" << false;
    QTest::newRow("quotes, apostrophes, semicolon") << "测试 \"q\" 'x';y" << "测试 \"q\" 'x';y" << false;
    QTest::newRow("quotes only") << "\"q\"" << "\"q\"" << false;
    QTest::newRow("plain name") << "day1" << "day1" << false;
    QTest::newRow("250 characters") << QString(250, QLatin1Char('n')) << QString(250, QLatin1Char('n')) << false;
    QTest::newRow("exact name of a workbook there") << "zh48.xlsx" << "zh48.xlsx" << true;
    QTest::newRow("quoted name of a workbook there") << "site \"B\".xlsx" << "site \"B\".xlsx" << true;
}

void tst_MorvelPage::saveDialogTakesTheTypedName()
{
    // The system's own save dialog (Qt's, offscreen), typed into and answered with Enter.
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, there);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Creates an empty file with the expected name so the name typed matches an existing workbook.
    if (there) {
        QFile old(dir.filePath(written));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    const QString text = typed.contains(QLatin1String("%1")) ? typed.arg(dir.path()) : typed;
    // saveFileName blocks in the dialog's own event loop; this timer runs inside it every 20 ms
    // until the dialog's name field is up.
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&typist, &text] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* nameField = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // Not up yet: the timer tries again on its next tick.
        if (!nameField || !nameField->isVisible())
            return;
        // Stopped first so the text is typed and Enter pressed only once.
        typist.stop();
        nameField->setText(text);
        QTest::keyClick(nameField, Qt::Key_Return);
        // A dialog that did not take the name is closed, so the test ends either way.
        QTimer::singleShot(2000, dialog, &QDialog::reject);
    });
    typist.start(20);
    // The system dialogs, not the scripted ones, so Qt's own dialog parses the typed name.
    SystemFileDialogs dialogs;
    const QString chosen = dialogs.saveFileName(m_page, QStringLiteral("导出excel"), dir.filePath("20240101120000"),
                                                QStringLiteral("*.xlsx"));
    // The name must arrive exactly as typed, quotes and all, inside the dialog's folder.
    QCOMPARE(chosen, dir.filePath(written));
}

// ---------------------------------------------------------------- language

void tst_MorvelPage::exportFailureReasonInEnglish_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("folder missing") << QVariant(exportFailure("folderMissing"))
                                    << "Data export failed!\r\nThe chosen folder does not exist.";
    QTest::newRow("name too long") << QVariant(exportFailure("nameTooLong"))
                                   << "Data export failed!\r\nThe file name is too long.";
    QTest::newRow("temporary folder full")
        << QVariant(exportFailure("tempFolderFull", "/run/tmp"))
        << "Data export failed!\r\nNot enough space in the temporary folder to make the complete workbook: /run/tmp";
    QVariantMap damaged = exportFailure("oldWorkbookDamaged");
    damaged.insert("copy", "/tmp/s/previous/a.xlsx");
    QTest::newRow("old workbook damaged")
        << QVariant(damaged)
        << "Data export failed!\r\nThe existing workbook is damaged and could not be restored. A copy of its former "
           "content is at: /tmp/s/previous/a.xlsx";
    QVariantMap partial = exportFailure("other");
    partial.insert("files", QStringList{ "/d/a_1.xlsx" });
    partial.insert("failed", QStringList{ "/d/a_2.xlsx" });
    // The "other" reason adds no line; only the written and unwritten lists follow the failure
    // text.
    QTest::newRow("one of two workbooks written") << QVariant(partial)
                                                  << "Data export failed!\r\nWritten: /d/a_1.xlsx\r\nNot written: /d/a_2.xlsx";
}

void tst_MorvelPage::exportFailureReasonInEnglish()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, text);
    // Installed on top of the Chinese catalogue; Qt searches the most recently installed
    // translator first, so the English texts win.
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("VELMORA_LANGUAGE_DIR") + "/en.qm"));
    QCoreApplication::installTranslator(&english);
    m_page->finishExportData(answer);
    // Read while the English catalogue is still installed.
    const QString shown = noticeShown() ? noticeText() : QString();
    // Removed before the comparison, so a failing QCOMPARE cannot leave English in place for later
    // cases.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(shown, text);
}

void tst_MorvelPage::languageSwitchFlipsTreeAndBar()
{
    const QString languageDir = qEnvironmentVariable("VELMORA_LANGUAGE_DIR");
    QTranslator english;
    QVERIFY2(english.load(languageDir + "/en.qm"), qPrintable(languageDir));

    // A reload fills the counts that must survive the switch.
    m_page->readMeasureDataFromDB();
    m_tree.click(1, "总值数据");
    QCoreApplication::installTranslator(&english);
    // Installing a translator posts a LanguageChange event; processing it lets the page
    // retranslate.
    QCoreApplication::processEvents();

    QCOMPARE(m_tree.titles(), (QStringList{ "Historical record", "Logging", "Audio recording" }));
    QCOMPARE(m_tree.items(0), (QStringList{ "Integral", "Statistics", "1/1 octave", "1/3 octave", "Exposure",
                                           "24-hour statistics", "Indoor" }));
    QCOMPARE(m_tree.items(1), (QStringList{ "Integrating", "Statistics", "1/1 octave", "1/3 octave", "Indoor",
                                           "Exposure" }));
    QCOMPARE(m_tree.items(2), QStringList{ "Recording" });
    // Counts and the checked entry survive; the page keys follow.
    QCOMPARE(m_tree.count(0, "Integral"), QStringLiteral("(0)"));
    // The checked entry is kept, now keyed by the English title and item.
    QCOMPARE(m_tree.tree->m_checkedItemMap, (QMap<QString, QString>{ { "Logging", "Integrating" } }));
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("Disconnected"));
    QCOMPARE(child<QPushButton>("btn_readData")->text(), QStringLiteral("Read Data"));
    for (int title = 0; title < 3; ++title) {
        for (const QString& item : m_tree.items(title)) {
            m_tree.click(title, item);
            QCOMPARE(shownPageKey(), m_tree.titles().at(title) + item);
        }
    }
    // Opening a file routes by the English items.
    m_dialogs.answer = writeFile("Integral_dre_9.KVR", storedFile("LX-48C"));
    m_page->slotOpenFile();
    QCOMPARE(shownPageKey(), QStringLiteral("LoggingIntegrating"));

    // Removing the catalogue and processing the change brings the Chinese texts back.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(m_tree.titles(), (QStringList{ "积分数据", "瞬时数据", "录音文件" }));
    QCOMPARE(m_tree.items(1).value(0), QStringLiteral("总值数据"));
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    m_tree.click(0, "1/1 octave");
    QCOMPARE(shownPageKey(), QStringLiteral("积分数据1/1 octave"));
}

void tst_MorvelPage::pagesFoundByPlaceWithoutCatalogue()
{
    // Without the catalogue the octave pages' keys ("积分数据1/1 OCT") match no tree entry: the
    // page at the entry's place is the one shown, and its count is its own.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO instantTime(id_i,channel,dataType,measureTime) "
                                            "VALUES(95,1,'1/1OCT_DRE','2024-05-01 10:00:00')")));
    // With the Chinese catalogue gone the texts revert to their untranslated forms; "1/1 octave"
    // reads the same either way, so it can still be clicked.
    QCoreApplication::removeTranslator(&m_chinese);
    m_tree.click(0, "1/1 octave");
    QVERIFY(!categoryPage(OCT1)->isHidden());
    QCOMPARE(shownPageKeys().size(), 1);
    m_page->readMeasureDataFromDB();
    // The instant row is counted under the second title only; the same item under the first title
    // keeps its own "(0)".
    QCOMPARE(m_tree.count(1, "1/1 octave"), QStringLiteral("(1)"));
    QCOMPARE(m_tree.count(0, "1/1 octave"), QStringLiteral("(0)"));
    QCoreApplication::installTranslator(&m_chinese);
    // Out and back in at once: no language change for the page to act on.
    QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
    QCOMPARE(m_tree.titles().value(0), QStringLiteral("积分数据"));
}

QTEST_MAIN(tst_MorvelPage)
#include "tst_morvel_page.moc"
