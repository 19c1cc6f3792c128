/*
 * Runs soundRecodeView pages of each data kind against a database file in a temporary directory,
 * filled per test through the instantTime and soundRecord tables. Each test inserts rows, builds a
 * page, and checks how the page lists rows by kind, channel, time window and place, then how it
 * opens entries. Opening uses stored JSON or stored recording paths, or asks the device through
 * sigAskFileFromDevice. FakeRelay answers those requests after a delay through
 * setReadFileFromDeviceReplay, so the page is waiting when the answer lands. The DeviceManager
 * singleton is shared by every test, so init resets its channel, connection and instrument name,
 * and init empties both tables.
 */
#include "browser/soundrecodeview.h"
#include "common/filerequestwait.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "musicdialog.h"
#include "../../Ventix/playlog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

// The browser pages against a test database. The measurement page's file relay is played by
// FakeRelay: it records what the page asks for and answers later, as the host does.
namespace {

// Device-side path stored for an instant row; addInstant fills %1 with the row id padded to four
// digits, so id 1 gives "/data/0001/Integral_dre.KVR", the key that relay answers are registered
// under.
const QString kInstantFile = QStringLiteral("/data/%1/Integral_dre.KVR");

// QVERIFY here returns only from this helper on failure; the failure is still recorded against the
// running test. The file is closed when QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A short mono 16-bit PCM WAV.
QByteArray wavBytes()
{
    // 800 samples at the 8000 Hz rate written below last a tenth of a second.
    const int samples = 800;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // RIFF size counts everything after the first 8 bytes: 36 header bytes plus 800 × 2 data
    // bytes, so 1636.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk of 16 bytes: PCM format 1, one channel, 8000 Hz, byte rate 16000 (8000 samples × 2
    // bytes), block align 2, 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    // Data chunk size is 1600 bytes, two per sample.
    out << quint32(samples * 2);
    // A sawtooth running from -10000 up to 9500 in steps of 500, repeating every 40 samples, which
    // is 200 cycles per second at 8000 Hz.
    for (int i = 0; i < samples; ++i)
        out << qint16((i % 40 - 20) * 500);
    return data;
}

// A small text measurement file with a head section and three sample lines. Kind matches the
// TOTAL_DRE code that addInstant stores, and Model matches the instrument name set in init;
// instantThreshold checks that the decoded result carries one of the two titles.
QByteArray instantBytes()
{
    return "KVRFILE 1\n[Head]\nKind=TOTAL_DRE\nModel=LX-48C\nStartTime=2023/05/01 10:00:00\nPoint=Hall A1\n"
           "Title=总值瞬时数据\nTitleEn=Total logging\n[Samples]\nTime;LAFp;LAeq\n10:00:00;55.5;50\n"
           "10:00:01;56;51\n10:00:02;57;52\n";
}

// A JSON text of exactly n characters that the chart accepts.
QString jsonOfLength(int n)
{
    // The head is 8 characters and the tail 2, so n = 100 gives 90 padding characters. The tests
    // call it with 100 to 200.
    const QString head = QStringLiteral("{\"pad\":\"");
    const QString tail = QStringLiteral("\"}");
    return head + QString(n - head.size() - tail.size(), QLatin1Char('x')) + tail;
}

// One scripted reply from the relay for a device path.
struct Answer
{
    // Passed as the first argument of setReadFileFromDeviceReplay, reporting the request as
    // failed.
    bool isFail = false;
    QString path; // local file; empty for an empty answer
    // When set the request is recorded but never answered, so the page's wait ends only through a
    // stop, a hand-made reply or the wait's timeout.
    bool never = false; // no answer at all
};

// Plays the host side of a file request. Each request is recorded in asked, then passed to onAsk,
// then answered 20 ms later from answers. Because the answer comes through a timer, it reaches the
// page only while the page is running an event loop during its wait.
class FakeRelay : public QObject
{
public:
    explicit FakeRelay(soundRecodeView* page) : m_page(page)
    {
        // The relay must be built after the page and before the click, since only requests emitted
        // after this connect are seen.
        connect(page, &soundRecodeView::sigAskFileFromDevice, this, [this](const QString& path) {
            asked << path;
            if (onAsk)
                onAsk(path);
            // Any path without a registered answer gets a failure reply with no file, which is how
            // stepOntoAFailingFetchPlaysNothing makes "/a/2.wav" fail.
            const Answer answer = answers.value(path, Answer{true, QString(), false});
            if (answer.never)
                return;
            // The timer uses the relay as its context, so it is dropped if the relay goes first.
            // The QPointer covers the page being deleted before the 20 ms pass, as in
            // destroyedMidWait.
            QPointer<soundRecodeView> page = m_page;
            QTimer::singleShot(20, this, [page, answer] {
                if (page)
                    page->setReadFileFromDeviceReplay(answer.isFail, answer.path);
            });
        });
    }

    // Replies keyed by the device path the page asks for.
    QMap<QString, Answer> answers;
    // Every requested path, in order, including ones that are never answered.
    QStringList asked;
    // Runs synchronously inside the request, before the reply is scheduled; tests use it to act
    // while the page is still waiting.
    std::function<void(const QString&)> onAsk;

private:
    QPointer<soundRecodeView> m_page;
};

QStringList itemTexts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Reads the map each list item keeps under Qt::UserRole, so tests can compare ids and paths as
// well as the shown text.
QList<QVariantMap> itemMaps(QListWidget* list)
{
    QList<QVariantMap> maps;
    for (int i = 0; i < list->count(); ++i)
        maps << list->item(i)->data(Qt::UserRole).toMap();
    return maps;
}

// Expected item text: the time and the type each indented by four spaces, separated by a blank
// line, then a tab and the group. entry("2023-05-01 10:00:00", "M1", "wav") gives "    2023-05-01
// 10:00:00\n\n    M1\twav".
QString entry(const QString& time, const QString& type, const QString& group = QString())
{
    return QStringLiteral("    ") + time + QStringLiteral("\n\n    ") + type + QLatin1Char('\t') + group;
}

} // namespace

// What the player holds when play is pressed.
enum class Held { Nothing, FromDisk, Fetched };

// Needed so QTest::addColumn and QFETCH can carry these types as data-row values.
Q_DECLARE_METATYPE(QList<QVariantMap>)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Held)

class TestBrowser : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs initTestCase once before everything, init before each test or data row, and
    // cleanup after each.
    void initTestCase();
    void init();
    void cleanup();

    void listsByKindAndChannel_data();
    void listsByKindAndChannel();
    void windowAndPlaceFilter_data();
    void windowAndPlaceFilter();
    void screeningSwapsAndResets();
    void channelChangeNeedsAReload();
    void textsBeforeAndAfterLanguageChange();
    void offlineClickOnlyReportsOffline();
    void instantThreshold_data();
    void instantThreshold();
    void shortDecoderTextIsFetchedOnce();
    void soundThreshold_data();
    void soundThreshold();
    void linkedRecordings_data();
    void linkedRecordings();
    void fileChecks_data();
    void fileChecks();
    void failedFetchYieldsNothing_data();
    void failedFetchYieldsNothing();
    void stopMidWaitEndsTheClick_data();
    void stopMidWaitEndsTheClick();
    void inputDuringAWaitIsIgnored();
    void destroyedMidWait();
    void localFiles();
    void lastAndNextStopAtTheEnds();
    void playerButtonsPlayTheChosenEntryOnce();
    void hidingABrowserPageStopsEveryPlayer();
    void playPlaysWhatThePlayerHolds_data();
    void playPlaysWhatThePlayerHolds();
    void linkedRecordingsPlayFromTheFirst();
    void stepOntoAFailingFetchPlaysNothing_data();
    void stepOntoAFailingFetchPlaysNothing();

private:
    // Builds a page of the given kind with a fixed size and a 3 second limit on file waits.
    std::unique_ptr<soundRecodeView> page(int type);
    static QListWidget* list(soundRecodeView* page) { return page->findChild<QListWidget*>("list_left"); }
    static QWidget* playerArea(soundRecodeView* page) { return page->findChild<QWidget*>("widget_LeftBottom"); }
    static QPushButton* playerButton(soundRecodeView* page, const char* name)
    {
        return page->player()->findChild<QPushButton*>(name);
    }
    // Static so the timer lambdas in the wait tests can call it without a TestBrowser instance.
    static void click(soundRecodeView* page, int row);
    void exec(const QString& sql, const QMap<QVariant, QVariant>& binds = {});
    // Returns "<no row>" when the query yields nothing, which differs from a row holding an empty
    // value.
    QString column(const QString& sql, const QMap<QVariant, QVariant>& binds);
    void addInstant(int id, int channel, const QString& ids, const QString& code, const QString& type,
                    const QString& time, const QString& point, const QString& json = QString());
    void addSound(int id, int channel, const QString& path, const QString& type, const QString& time,
                  const QString& point, const QString& info = QString());

    // Lives for the whole run; it holds the database file and every local file the relay hands
    // out.
    QTemporaryDir m_dir;
    std::unique_ptr<CDataBase> m_db;
    // Local copy of instantBytes, the answer given for instant files.
    QString m_instantLocal;
    // Local copy of wavBytes, the answer given for recordings.
    QString m_wavLocal;
    QStringList m_tones; // distinct playable recordings: tone0.wav, tone1.wav, ...
};

// VELMORA_DB is set to a file inside the temporary directory before CDataBase is constructed. The
// WAV and KVR files and four tones are written once and shared by every test.
void TestBrowser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("VELMORA_DB", m_dir.filePath("velmora.db").toLocal8Bit());
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_browserTest"));
    QVERIFY(m_db->isOpen());
    m_instantLocal = m_dir.filePath("0001_Integral_dre.KVR");
    writeFile(m_instantLocal, instantBytes());
    m_wavLocal = m_dir.filePath("0001_REC_0001.wav");
    writeFile(m_wavLocal, wavBytes());
    for (int i = 0; i < 4; ++i)
        m_tones << player_test::writeTone(m_dir.filePath(QStringLiteral("tone%1.wav").arg(i)));
}

// Each test starts with empty tables, so it sees only the rows it inserts. Device fields are
// written directly, so tests that change them, such as the offline test or the KVR7730 instrument,
// do not leak into later ones.
void TestBrowser::init()
{
    exec(QStringLiteral("delete from instantTime"));
    exec(QStringLiteral("delete from soundRecord"));
    DeviceManager* device = DeviceManager::GetInstance();
    device->m_currentChannel = 1;
    device->m_isConnected = true;
    device->m_instrumentName = QStringLiteral("LX-48C");
}

// The device is left disconnected between tests; the next init reconnects it.
void TestBrowser::cleanup()
{
    DeviceManager::GetInstance()->m_isConnected = false;
}

// The 3 second file-wait limit bounds any request left unanswered; failedFetchYieldsNothing
// overrides it per row.
std::unique_ptr<soundRecodeView> TestBrowser::page(int type)
{
    auto view = std::make_unique<soundRecodeView>(type);
    view->resize(806, 673);
    view->fileWait()->setTimeoutMs(3000);
    return view;
}

// Setting the current row first matters because the page reads the list's current item and index,
// as it would after a real click.
void TestBrowser::click(soundRecodeView* page, int row)
{
    QListWidget* l = list(page);
    l->setCurrentRow(row);
    page->on_list_left_clicked(l->currentIndex());
}

// On failure the SQL text is reported, and only this helper returns.
void TestBrowser::exec(const QString& sql, const QMap<QVariant, QVariant>& binds)
{
    QVERIFY2(m_db->ExecuteSql(sql, binds), qPrintable(sql));
}

QString TestBrowser::column(const QString& sql, const QMap<QVariant, QVariant>& binds)
{
    QSqlQuery query = m_db->searchData(sql, binds);
    return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

// The device path comes from kInstantFile and the id, and dataText is "text" plus the type, which
// instantThreshold reads back as "textM1" to show a fetch keeps the row's other columns.
void TestBrowser::addInstant(int id, int channel, const QString& ids, const QString& code, const QString& type,
                             const QString& time, const QString& point, const QString& json)
{
    exec(QStringLiteral("insert into instantTime (id_i, channel, id_s, dataType, filePath, measureType, measureTime, "
                        "measurePoint, dataJSon, dataText) values (:id_i, :channel, :id_s, :dataType, :filePath, "
                        ":measureType, :measureTime, :measurePoint, :dataJSon, :dataText)"),
         {{":id_i", id}, {":channel", channel}, {":id_s", ids}, {":dataType", code},
          {":filePath", kInstantFile.arg(id, 4, 10, QLatin1Char('0'))}, {":measureType", type},
          {":measureTime", time}, {":measurePoint", point}, {":dataJSon", json}, {":dataText", "text" + type}});
}

// soundInfo holds the local path already known for the recording; the threshold tests show how
// long it must be before it counts as stored.
void TestBrowser::addSound(int id, int channel, const QString& path, const QString& type, const QString& time,
                           const QString& point, const QString& info)
{
    exec(QStringLiteral("insert into soundRecord (id_s, channel, soundPath, measureType, measureTime, measurePoint, "
                        "soundInfo) values (:id_s, :channel, :soundPath, :measureType, :measureTime, :measurePoint, "
                        ":soundInfo)"),
         {{":id_s", id}, {":channel", channel}, {":soundPath", path}, {":measureType", type},
          {":measureTime", time}, {":measurePoint", point}, {":soundInfo", info}});
}

// ---- Lists ----

void TestBrowser::listsByKindAndChannel_data()
{
    // The maps column checks the Qt::UserRole data of each item, not only the text.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<QVariantMap>>("maps");

    // Type 0 lists TOTAL_DRE rows of channel 1 only, newest first: id 2 at 11:00 before id 1 at
    // 10:00, while id 3 on channel 2 is left out. id_s carries the stored link text as is.
    QTest::newRow("total, newest first, channel 1 only")
        << 0
        << QStringList{entry("2023-05-01 11:00:00", "M2"), entry("2023-05-01 10:00:00", "M1")}
        << QList<QVariantMap>{{{"id", "2"}, {"id_s", ""}, {"filepath", "/data/0002/Integral_dre.KVR"}},
                              {{"id", "1"}, {"id_s", "3;4;"}, {"filepath", "/data/0001/Integral_dre.KVR"}}};
    // Type 3 lists only the 1/3OCT_DRE row; id_s "-1" is passed through unchanged in the map.
    QTest::newRow("1/3 octave lists only its code")
        << 3 << QStringList{entry("2023-05-03 09:00:00", "A1")}
        << QList<QVariantMap>{{{"id", "4"}, {"id_s", "-1"}, {"filepath", "/data/0004/Integral_dre.KVR"}}};
    QTest::newRow("exposure") << 5 << QStringList{entry("2023-05-04 08:00:00", "E1")}
                              << QList<QVariantMap>{{{"id", "6"}, {"id_s", ""}, {"filepath", "/data/0006/Integral_dre.KVR"}}};
    // Type 1 has no rows with its code, so the list is empty and nothing is selected.
    QTest::newRow("statistics: none stored") << 1 << QStringList{} << QList<QVariantMap>{};
    // Type 6 lists soundRecord rows of channel 1 newest first. The text after the tab is the file
    // suffix: "wav" for REC_0001.wav and empty for REC_0002, which has none. Recording maps have
    // no id_s key.
    QTest::newRow("recordings, suffix after the tab")
        << 6 << QStringList{entry("2023-05-01 10:05:00", "M1"), entry("2023-05-01 10:00:00", "M1", "wav")}
        << QList<QVariantMap>{{{"id", "4"}, {"filepath", "/data/0001/REC_0002"}},
                              {{"id", "3"}, {"filepath", "/data/0001/REC_0001.wav"}}};
}

void TestBrowser::listsByKindAndChannel()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QFETCH(QList<QVariantMap>, maps);
    addInstant(1, 1, "3;4;", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "Hall A1");
    addInstant(2, 1, "", "TOTAL_DRE", "M2", "2023-05-01 11:00:00", "hall a1");
    addInstant(3, 2, "", "TOTAL_DRE", "M3", "2023-05-01 12:00:00", "Hall A1");
    addInstant(4, 1, "-1", "1/3OCT_DRE", "A1", "2023-05-03 09:00:00", "B2");
    addInstant(6, 1, "", "Expose_DRE", "E1", "2023-05-04 08:00:00", "");
    addSound(3, 1, "/data/0001/REC_0001.wav", "M1", "2023-05-01 10:00:00", "Hall A1");
    addSound(4, 1, "/data/0001/REC_0002", "M1", "2023-05-01 10:05:00", "Hall A1");
    // Channel 2 recording, which no data row expects to see.
    addSound(5, 2, "/data/0002/REC_0001.wav", "M3", "2023-05-01 12:00:00", "");

    auto view = page(type);
    // readDataFromDB returns the number of rows it listed.
    QCOMPARE(view->readDataFromDB(), texts.size());
    QListWidget* l = list(view.get());
    QCOMPARE(itemTexts(l), texts);
    QCOMPARE(itemMaps(l), maps);
    // A non-empty list opens with its first row current, and each item is 72 pixels high.
    if (!texts.isEmpty()) {
        QCOMPARE(l->currentRow(), 0);
        QCOMPARE(l->item(0)->sizeHint().height(), 72);
    }
}

// The place filter matches part of measurePoint and is case-sensitive, so "A1" finds "Hall A1" but
// not "hall a1". An empty place keeps every row, including M4 whose point is empty. For type 3,
// "A1" is only the measureType while the point is "B2", so nothing is listed.
void TestBrowser::windowAndPlaceFilter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("types");

    const QDateTime from = QDateTime::fromString("2023-01-01 00:00:00", "yyyy-MM-dd hh:mm:ss");
    const QDateTime to = QDateTime::fromString("2023-12-31 00:00:00", "yyyy-MM-dd hh:mm:ss");
    QTest::newRow("place is case-sensitive") << 0 << from << to << "A1" << QStringList{"M1"};
    QTest::newRow("empty place lists all, empty point too") << 0 << from << to << "" << QStringList{"M4", "M2", "M1"};
    // An end of 10:30 on 2023-05-01 keeps M1 at 10:00 and drops M2 at 11:00 and M4 in June.
    QTest::newRow("window cuts by time")
        << 0 << from << QDateTime::fromString("2023-05-01 10:30:00", "yyyy-MM-dd hh:mm:ss") << "" << QStringList{"M1"};
    QTest::newRow("measureType does not count, measurePoint does") << 3 << from << to << "A1" << QStringList{};
    QTest::newRow("recordings") << 6 << from << to << "Hall" << QStringList{"R1"};
}

void TestBrowser::windowAndPlaceFilter()
{
    QFETCH(int, type);
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(QString, place);
    QFETCH(QStringList, types);
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "Hall A1");
    addInstant(2, 1, "", "TOTAL_DRE", "M2", "2023-05-01 11:00:00", "hall a1");
    addInstant(3, 1, "", "TOTAL_DRE", "M4", "2023-06-01 11:00:00", "");
    addInstant(4, 1, "", "1/3OCT_DRE", "A1", "2023-05-03 09:00:00", "B2");
    addSound(1, 1, "/data/0001/REC_0001.wav", "R1", "2023-05-01 10:00:00", "Hall A1");
    addSound(2, 1, "/data/0001/REC_0002.wav", "R2", "2023-05-01 11:00:00", "Yard");

    auto view = page(type);
    int count = -1;
    // Each kind has its own reader taking the window and place directly; count stays -1 for any
    // other type.
    switch (type) {
    case 0: count = view->readTotalDataFromDB(begin, end, place); break;
    case 3: count = view->readOCT3DataFromDB(begin, end, place); break;
    case 6: count = view->readSoundRecordFromDB(begin, end, place); break;
    }
    QCOMPARE(count, types.size());
    QStringList listed;
    for (const QString& text : itemTexts(list(view.get())))
        listed << text.section(QLatin1Char('\n'), 2).section(QLatin1Char('\t'), 0, 0).trimmed();
    QCOMPARE(listed, types);
}

// A start later than the end still finds M1: the window 2023-05-01 00:00 to 2023-05-02 00:00 is
// used once swapped, while M2 on 2023-05-03 falls outside. After screening the entries go back to
// the default window and an empty place.
void TestBrowser::screeningSwapsAndResets()
{
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "Hall A1");
    addInstant(2, 1, "", "TOTAL_DRE", "M2", "2023-05-03 10:00:00", "Hall A1");
    auto view = page(0);
    auto* start = view->findChild<QDateTimeEdit*>("de_start_time");
    auto* end = view->findChild<QDateTimeEdit*>("de_end_time");
    auto* place = view->findChild<QLineEdit*>("lineEdit_2");
    start->setDateTime(QDateTime::fromString("2023-05-02 00:00:00", "yyyy-MM-dd hh:mm:ss"));
    end->setDateTime(QDateTime::fromString("2023-05-01 00:00:00", "yyyy-MM-dd hh:mm:ss"));
    place->setText("A1");
    view->findChild<QPushButton*>("btn_screen_2")->click();
    QCOMPARE(itemTexts(list(view.get())), QStringList{entry("2023-05-01 10:00:00", "M1")});

    // The entries are back to the whole default window, so a second press lists everything.
    QCOMPARE(start->dateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // The end resets to the current time, checked within five seconds.
    QVERIFY(qAbs(end->dateTime().secsTo(QDateTime::currentDateTime())) < 5);
    QVERIFY(place->text().isEmpty());
    view->findChild<QPushButton*>("btn_screen_2")->click();
    QCOMPARE(list(view.get())->count(), 2);
}

// The only row is on channel 2 while init selected channel 1, so the first read finds nothing.
void TestBrowser::channelChangeNeedsAReload()
{
    addInstant(1, 2, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "");
    auto view = page(0);
    QCOMPARE(view->readDataFromDB(), 0);
    auto* channelBox = view->findChild<QComboBox*>("cb_channel");
    QVERIFY(channelBox->isHidden());
    // Announced as every channel choice is; the page lists the new channel only when reloaded.
    QSignalSpy announced(DeviceManager::GetInstance(), &DeviceManager::sigChannelChanged);
    DeviceManager::GetInstance()->setCurrentChannel(2);
    // The channel change is announced once, but the already built list keeps its old contents
    // until the next read.
    QCOMPARE(announced.count(), 1);
    QCOMPARE(list(view.get())->count(), 0);
    QCOMPARE(view->readDataFromDB(), 1);
}

// keys and english pair by index with page types 0 to 6; getDataType gives the source text before
// a translator is installed and the translated text after.
void TestBrowser::textsBeforeAndAfterLanguageChange()
{
    const QStringList keys{"瞬时数据总值数据", "瞬时数据统计数据", "瞬时数据1/1 octave", "瞬时数据1/3 octave",
                           "瞬时数据室内测量数据", "瞬时数据声暴露级数据", "录音文件录音"};
    const QStringList english{"LoggingIntegrating", "LoggingStatistics", "Logging1/1 octave", "Logging1/3 octave",
                              "LoggingIndoor", "LoggingExposure", "Audio recordingRecording"};
    std::vector<std::unique_ptr<soundRecodeView>> views;
    for (int type = 0; type < 7; ++type) {
        views.push_back(page(type));
        QCOMPARE(views.back()->objectName(), QStringLiteral("soundRecodeView"));
        QCOMPARE(views.back()->getDataType(), keys.at(type));
        QCOMPARE(views.back()->findChild<QLabel*>("lab_pictureName")->text(),
                 type == 6 ? QStringLiteral("Waveform") : QStringLiteral("Logging chart"));
    }
    // A type outside 0 to 6 lists nothing.
    soundRecodeView outside(9);
    QCOMPARE(outside.readDataFromDB(), 0);

    QTranslator translator;
    // The translation file comes from the VELMORA_EN_QM environment variable; the test fails if it
    // cannot be loaded.
    QVERIFY(translator.load(qEnvironmentVariable("VELMORA_EN_QM")));
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents(); // the language change is posted to windows not shown
    for (int type = 0; type < 7; ++type) {
        soundRecodeView* view = views.at(type).get();
        QCOMPARE(view->getDataType(), english.at(type));
        QCOMPARE(view->findChild<QLabel*>("lab_pictureName")->text(), QStringLiteral("Analysis chart"));
        QCOMPARE(view->findChild<QLabel*>("label_title")->text(), QStringLiteral("File list"));
        QCOMPARE(view->findChild<QLineEdit*>("lineEdit_2")->placeholderText(), QStringLiteral("Measuring point"));
    }
    // Once the translator is removed and the change delivered, the picture label returns to its
    // source text.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    QCOMPARE(views.front()->findChild<QLabel*>("lab_pictureName")->text(), QStringLiteral("数据分析图"));

    // Once translated, the hidden channel box sets the current channel from "<name> <n>".
    auto* box = views.front()->findChild<QComboBox*>("cb_channel");
    // The first text parses to channel 2; the second has no number, so the channel stays at 2.
    box->addItems({"通道 2", "bad text here"});
    box->setCurrentIndex(0);
    QCOMPARE(DeviceManager::GetInstance()->m_currentChannel, 2);
    box->setCurrentIndex(1);
    QCOMPARE(DeviceManager::GetInstance()->m_currentChannel, 2);
}

// ---- Opening entries ----

void TestBrowser::offlineClickOnlyReportsOffline()
{
    // Even with 200 characters of stored JSON, which would need no fetch, an offline click emits
    // sigDeviceOffline once, opens no progress box and asks for nothing.
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", jsonOfLength(200));
    DeviceManager::GetInstance()->m_isConnected = false;
    auto view = page(0);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    QSignalSpy offline(DeviceManager::GetInstance(), &DeviceManager::sigDeviceOffline);
    QSignalSpy progress(view.get(), &soundRecodeView::sigShowPeogressDialog);
    click(view.get(), 0);
    QCOMPARE(offline.count(), 1);
    QCOMPARE(progress.count(), 0);
    QVERIFY(relay.asked.isEmpty());
}

// Stored JSON of up to 100 characters counts as nothing stored and is fetched again; 101
// characters is used as it is. An empty column is fetched too.
void TestBrowser::instantThreshold_data()
{
    QTest::addColumn<int>("storedLength");
    QTest::addColumn<bool>("requested");
    QTest::newRow("100 characters: fetched again") << 100 << true;
    QTest::newRow("101 characters: stored") << 101 << false;
    QTest::newRow("nothing stored") << 0 << true;
}

void TestBrowser::instantThreshold()
{
    QFETCH(int, storedLength);
    QFETCH(bool, requested);
    const QString stored = storedLength ? jsonOfLength(storedLength) : QString();
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "Hall A1", stored);
    auto view = page(0);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/Integral_dre.KVR", Answer{false, m_instantLocal, false});
    QSignalSpy progress(view.get(), &soundRecodeView::sigShowPeogressDialog);
    // The first emission reports one file to process for this entry.
    QSignalSpy count(view.get(), &soundRecodeView::sigUpdateProcessingFileCount);

    // A direct call, outside a click, so it opens no progress box; the spy sees only the click
    // further down.
    const QString json = view->getInstantFilePath(list(view.get())->currentItem()->data(Qt::UserRole).toMap());
    QCOMPARE(relay.asked, requested ? QStringList{"/data/0001/Integral_dre.KVR"} : QStringList{});
    QCOMPARE(count.takeFirst().at(0).toInt(), 1);
    const QString now = column("select dataJSon from instantTime where id_i=1", {});
    // After a fetch the decoded text is written back to dataJSon and returned.
    if (requested) {
        QVERIFY(json.contains("Total logging") || json.contains("总值瞬时数据"));
        QCOMPARE(now, json);
    } else {
        QCOMPARE(json, stored);
        QCOMPARE(now, stored);
    }
    // The stored fetch keeps the row's other columns.
    QCOMPARE(column("select dataText || '|' || measureTime || '|' || measurePoint from instantTime where id_i=1", {}),
             QStringLiteral("textM1|2023-05-01 10:00:00|Hall A1"));

    // A click wraps the same work in the progress box and leaves the player area hidden (no recordings).
    click(view.get(), 0);
    // The click emits the progress box twice, shown then hidden, since the direct call above
    // emitted nothing. The player area stays hidden because the row links no recordings.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).at(0).toBool(), true);
    QCOMPARE(progress.at(1).at(0).toBool(), false);
    QVERIFY(playerArea(view.get())->isHidden());
}

// "short" is well under the 101-character threshold, so the file is asked for even though
// something is stored.
void TestBrowser::shortDecoderTextIsFetchedOnce()
{
    // The model serves no decoder: the empty text is stored and returned, and the file is asked for once.
    DeviceManager::GetInstance()->m_instrumentName = QStringLiteral("KVR7730");
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", "short");
    auto view = page(0);
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/Integral_dre.KVR", Answer{false, m_instantLocal, false});
    QCOMPARE(view->getInstantFileFromDB(1, QString()), QString());
    QCOMPARE(relay.asked.size(), 1);
    QCOMPARE(column("select dataJSon from instantTime where id_i=1", {}), QString());
}

// A soundInfo of 8 characters is used as the local path; 7 characters is fetched again.
void TestBrowser::soundThreshold_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("requested");
    QTest::newRow("8 characters: stored") << "/a/b.wav" << false;
    QTest::newRow("7 characters: fetched") << "/a/bwav" << true;
}

void TestBrowser::soundThreshold()
{
    QFETCH(QString, stored);
    QFETCH(bool, requested);
    addSound(3, 1, "/data/0001/REC_0001.wav", "M1", "2023-05-01 10:00:00", "", stored);
    auto view = page(6);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/REC_0001.wav", Answer{false, m_wavLocal, false});
    click(view.get(), 0);
    QCOMPARE(relay.asked, requested ? QStringList{"/data/0001/REC_0001.wav"} : QStringList{});
    const QString expected = requested ? m_wavLocal : stored;
    QCOMPARE(column("select soundInfo from soundRecord where id_s=3", {}), expected);
    // Whichever path won, stored or fetched, is the one the player holds, and the player area is
    // shown.
    QCOMPARE(view->player()->recordings(), QStringList{expected});
    QVERIFY(playerArea(view.get())->isVisibleTo(view.get()));
}

// The expected counts fit 1 for the instant file plus 2 for each linked id other than -1 and empty
// parts: 1 + 2×2 = 5 for 3 and 4, 1 + 2×1 = 3 for 7, 1 for empty or blank. The player area shows
// whenever the link text is not empty, even if no recording is found.
void TestBrowser::linkedRecordings_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("playerShown");
    QTest::newRow("3;-1;;4: 3 and 4, not -1 nor the empty part")
        << "3;-1;;4" << 5 << QStringList{"/data/0001/REC_0003.wav", "/data/0001/REC_0004.wav"} << true;
    QTest::newRow("7; (no such recording)") << "7;" << 3 << QStringList{} << true;
    QTest::newRow("empty") << "" << 1 << QStringList{} << false;
    QTest::newRow("blank") << "  " << 1 << QStringList{} << true;
}

void TestBrowser::linkedRecordings()
{
    QFETCH(QString, ids);
    QFETCH(int, fileCount);
    QFETCH(QStringList, asked);
    QFETCH(bool, playerShown);
    addInstant(1, 1, ids, "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", jsonOfLength(120));
    addSound(3, 1, "/data/0001/REC_0003.wav", "M1", "2023-05-01 10:00:00", "");
    addSound(4, 1, "/data/0001/REC_0004.wav", "M1", "2023-05-01 10:01:00", "");
    // Copying fails when an earlier data row already made the file, hence the exists check.
    const QString second = m_dir.filePath("REC_0004.wav");
    QVERIFY(QFile::copy(m_wavLocal, second) || QFile::exists(second));

    auto view = page(0);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/REC_0003.wav", Answer{false, m_wavLocal, false});
    relay.answers.insert("/data/0001/REC_0004.wav", Answer{false, second, false});
    QSignalSpy count(view.get(), &soundRecodeView::sigUpdateProcessingFileCount);
    click(view.get(), 0);
    // One count emission per click, carrying the row's expected total.
    QCOMPARE(count.count(), 1);
    QCOMPARE(count.first().at(0).toInt(), fileCount);
    QCOMPARE(relay.asked, asked);
    QCOMPARE(view->player()->recordings().size(), asked.size());
    QCOMPARE(playerArea(view.get())->isVisibleTo(view.get()), playerShown);

    // A second click on the same entry reads the stored paths and keeps one copy of each.
    relay.asked.clear();
    click(view.get(), 0);
    QVERIFY(relay.asked.isEmpty());
    QCOMPARE(view->player()->recordings().size(), asked.size());
}

// Instant files need the KVR suffix in either case; "0001.KVR" with no underscore part is
// rejected, as is "_dre" with a txt suffix. Audio accepts MP3 and wav in either case but not m4a,
// and an empty name matches neither.
void TestBrowser::fileChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("instant");
    QTest::addColumn<bool>("audio");
    QTest::newRow("_DRE.KVR") << "/tmp/20230101_DRE.KVR" << true << false;
    QTest::newRow("data_12.kvr") << "/tmp/data_12.kvr" << true << false;
    QTest::newRow("_dre.txt") << "/tmp/20230101_dre.txt" << false << false;
    QTest::newRow("plain .KVR") << "/tmp/0001.KVR" << false << false;
    QTest::newRow("A.MP3") << "/tmp/A.MP3" << false << true;
    QTest::newRow("a.wav") << "/tmp/a.wav" << false << true;
    QTest::newRow("A.m4a") << "/tmp/A.m4a" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestBrowser::fileChecks()
{
    QFETCH(QString, name);
    QFETCH(bool, instant);
    QFETCH(bool, audio);
    QCOMPARE(soundRecodeView::checkInstantFileMatch(name), instant);
    QCOMPARE(soundRecodeView::checkAudioFileMatch(name), audio);
}

// The stored soundInfo "old" and dataJSon "{}" are both short enough to be fetched, so both
// requests are made under each kind of reply.
void TestBrowser::failedFetchYieldsNothing_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("failure") << Answer{true, QString(), false} << 3000;
    // With a 60 second limit the test can finish under 10 seconds only if an empty reply ends the
    // wait itself.
    QTest::newRow("empty answer ends the wait") << Answer{false, QString(), false} << 60000;
    QTest::newRow("not a recording") << Answer{false, QStringLiteral("/tmp/A.m4a"), false} << 3000;
    // Never answered, so only the 300 ms limit ends each wait.
    QTest::newRow("no answer: the wait's own limit") << Answer{false, QString(), true} << 300;
}

void TestBrowser::failedFetchYieldsNothing()
{
    QFETCH(Answer, answer);
    QFETCH(int, timeoutMs);
    addSound(3, 1, "/data/0001/REC_0001.wav", "M1", "2023-05-01 10:00:00", "", "old");
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", "{}");
    auto view = page(6);
    view->fileWait()->setTimeoutMs(timeoutMs);
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/REC_0001.wav", answer);
    relay.answers.insert("/data/0001/Integral_dre.KVR", answer);
    QElapsedTimer clock;
    clock.start();
    // Every failing reply leaves the recording unresolved and the stored "old" untouched.
    QCOMPARE(view->getSoundRecordFromDB("3", QString()), QString());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(column("select soundInfo from soundRecord where id_s=3", {}), QStringLiteral("old"));
    // An instant row keeps (and returns) what it had.
    QCOMPARE(view->getInstantFileFromDB(1, QString()), QStringLiteral("{}"));
    // One request for the recording and one for the instant file.
    QCOMPARE(relay.asked.size(), 2);
    QVERIFY(!view->fileWait()->isWaiting());
}

// Both rows stop the wait for REC_0003, which is never answered, and expect REC_0004 not to be
// asked for in that click.
void TestBrowser::stopMidWaitEndsTheClick_data()
{
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("disconnect: the request fails, the rest is skipped") << true;
    QTest::newRow("stop: the running request ends, the rest is skipped") << false;
}

void TestBrowser::stopMidWaitEndsTheClick()
{
    QFETCH(bool, disconnect);
    addInstant(1, 1, "3;4", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", jsonOfLength(120));
    addSound(3, 1, "/data/0001/REC_0003.wav", "M1", "2023-05-01 10:00:00", "");
    addSound(4, 1, "/data/0001/REC_0004.wav", "M1", "2023-05-01 10:00:00", "");
    auto view = page(0);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/REC_0003.wav", Answer{false, QString(), true});
    // On a disconnect the measurement page fails the request, then stops the rest.
    const QString answer = m_wavLocal;
    // Runs 50 ms into the wait for REC_0003. The disconnect row fails the request before stopping;
    // the stop row stops first and then delivers a reply, which the page still takes.
    relay.onAsk = [&view, disconnect, answer](const QString&) {
        QTimer::singleShot(50, view.get(), [&view, disconnect, answer] {
            if (disconnect) {
                view->setReadFileFromDeviceReplay(true, QString());
                view->setStopReadFile();
            } else {
                view->setStopReadFile();
                view->setReadFileFromDeviceReplay(false, answer);
            }
        });
    };
    click(view.get(), 0);
    QCOMPARE(relay.asked, QStringList{"/data/0001/REC_0003.wav"});
    // A failed request leaves no recording, while the reply that came after the stop is kept.
    QCOMPARE(view->player()->recordings(), disconnect ? QStringList{} : QStringList{m_wavLocal});
    QVERIFY(!view->isBusy());

    // The next click asks for what is still missing.
    relay.onAsk = nullptr;
    relay.answers.insert("/data/0001/REC_0003.wav", Answer{false, m_wavLocal, false});
    relay.asked.clear();
    click(view.get(), 0);
    QCOMPARE(relay.asked, disconnect ? (QStringList{"/data/0001/REC_0003.wav", "/data/0001/REC_0004.wav"})
                                     : QStringList{"/data/0001/REC_0004.wav"});
}

// Rows list newest first, so row 0 is REC_0002. Neither recording is answered by the relay; the
// lambda, 30 ms into the wait, tries every input and then delivers the reply itself.
void TestBrowser::inputDuringAWaitIsIgnored()
{
    addSound(1, 1, "/data/0001/REC_0001.wav", "M1", "2023-05-01 10:00:00", "");
    addSound(2, 1, "/data/0001/REC_0002.wav", "M2", "2023-05-01 11:00:00", "");
    auto view = page(6);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    relay.answers.insert("/data/0001/REC_0001.wav", Answer{false, m_wavLocal, true});
    relay.answers.insert("/data/0001/REC_0002.wav", Answer{false, m_wavLocal, true});
    relay.onAsk = [&view](const QString&) {
        QTimer::singleShot(30, view.get(), [&view] {
            QVERIFY(view->isBusy());
            // Clicking row 1, stepping, playing and opening a missing local file while busy must
            // not ask for REC_0001 or emit fileOpenFail.
            TestBrowser::click(view.get(), 1);
            view->slot_Next();
            view->slot_Last();
            view->slot_Play();
            view->setFilePath(QStringLiteral("/nowhere.KVR"), false);
            view->setReadFileFromDeviceReplay(false, QStringLiteral("/tmp/first.wav"));
        });
    };
    QSignalSpy failed(view.get(), &soundRecodeView::fileOpenFail);
    click(view.get(), 0);
    QCOMPARE(relay.asked, QStringList{"/data/0001/REC_0002.wav"});
    QCOMPARE(failed.count(), 0);
    // The hand-made reply is what the player ends up holding.
    QCOMPARE(view->player()->recordings(), QStringList{"/tmp/first.wav"});
}

void TestBrowser::destroyedMidWait()
{
    addSound(1, 1, "/data/0001/REC_0001.wav", "M1", "2023-05-01 10:00:00", "");
    auto view = page(6);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    // Never answered, so the page is still inside its wait when the timer deletes it.
    relay.answers.insert("/data/0001/REC_0001.wav", Answer{false, QString(), true});
    soundRecodeView* raw = view.get();
    // The timer has no context object, so it fires even though the page it resets is the one
    // waiting.
    relay.onAsk = [&view](const QString&) { QTimer::singleShot(30, [&view] { view.reset(); }); };
    QListWidget* l = list(raw);
    // Called through the raw pointer because view is reset during the call; the test needs the
    // call to return and view to be empty.
    raw->on_list_left_clicked(l->currentIndex());
    QVERIFY(!view);
}

void TestBrowser::localFiles()
{
    auto view = page(0);
    QSignalSpy failed(view.get(), &soundRecodeView::fileOpenFail);
    addInstant(1, 1, "", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "");
    view->readDataFromDB();
    // Opening a local instant file succeeds and leaves no list row current.
    view->setFilePath(m_instantLocal, false);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(list(view.get())->currentRow(), -1);
    view->setFilePath(m_dir.filePath("missing.KVR"), false);
    QCOMPARE(failed.count(), 1);
    // Text that is not JSON is reported through fileOpenFail as well.
    view->drawingData(QStringLiteral("not json"));
    QCOMPARE(failed.count(), 2);

    auto recordings = page(6);
    // On the recordings page a file added from disk becomes the player's only recording.
    recordings->musicAddMusic(m_wavLocal);
    QCOMPARE(recordings->player()->recordings(), QStringList{m_wavLocal});
}

void TestBrowser::lastAndNextStopAtTheEnds()
{
    // Both rows have soundInfo stored, so opening them needs no relay.
    addSound(1, 1, "/a/1.wav", "M1", "2023-05-01 10:00:00", "", "/x/one.wav");
    addSound(2, 1, "/a/2.wav", "M2", "2023-05-01 11:00:00", "", "/x/two.wav");
    auto view = page(6);
    QSignalSpy progress(view.get(), &soundRecodeView::sigShowPeogressDialog);
    playerArea(view.get())->hide();
    // With nothing listed, play neither shows the player area nor opens a progress box.
    view->slot_Play(); // empty list
    QVERIFY(playerArea(view.get())->isHidden());
    QCOMPARE(progress.count(), 0);

    view->readDataFromDB();
    QListWidget* l = list(view.get());
    // Stepping back from the first row and forward from the last leave the row unchanged and open
    // nothing.
    l->setCurrentRow(0);
    view->slot_Last();
    QCOMPARE(l->currentRow(), 0);
    l->setCurrentRow(1);
    view->slot_Next();
    QCOMPARE(l->currentRow(), 1);
    QCOMPARE(progress.count(), 0);
    view->slot_Last();
    QCOMPARE(l->currentRow(), 0);
    // Stepping back to row 0 opens it, shown then hidden: two progress emissions.
    QCOMPARE(progress.count(), 2);
}

void TestBrowser::playerButtonsPlayTheChosenEntryOnce()
{
    const QString one = m_dir.filePath("one.wav");
    const QString two = m_dir.filePath("two.wav");
    QVERIFY(QFile::copy(m_wavLocal, one) || QFile::exists(one));
    QVERIFY(QFile::copy(m_wavLocal, two) || QFile::exists(two));
    // Row 0 is id 1 at 11:00, the newer entry, so clicking it loads one.wav.
    addSound(1, 1, "/a/1.wav", "M1", "2023-05-01 11:00:00", "", one);
    addSound(2, 1, "/a/2.wav", "M2", "2023-05-01 10:00:00", "", two);
    auto view = page(6);
    view->readDataFromDB();
    click(view.get(), 0);
    QMediaPlayer* media = view->player()->mediaPlayer();
    QCOMPARE(media->media().request().url().toLocalFile(), one);

    QStringList given;
    // Records only non-null media, so the list shows each recording handed to the media player.
    connect(media, &QMediaPlayer::mediaChanged, this, [&given](const QMediaContent& content) {
        if (!content.isNull())
            given << content.request().url().toLocalFile();
    });
    auto* next = view->player()->findChild<QPushButton*>("btn_next");
    auto* last = view->player()->findChild<QPushButton*>("btn_last");
    next->click();
    QCOMPARE(list(view.get())->currentRow(), 1);
    QCOMPARE(view->player()->recordings(), QStringList{two});
    QCOMPARE(given, QStringList{two});
    // A step past either end loads nothing.
    next->click(); // at the last entry: nothing
    QCOMPARE(given, QStringList{two});
    last->click();
    QCOMPARE(list(view.get())->currentRow(), 0);
    QCOMPARE(given, (QStringList{two, one}));
    last->click(); // at the first entry: nothing
    QCOMPARE(given, (QStringList{two, one}));
    // Play on the open entry keeps its recording loaded (and where it was) instead of loading it again.
    view->player()->findChild<QPushButton*>("btn_play")->click();
    QCOMPARE(given, (QStringList{two, one}));
    QCOMPARE(media->media().request().url().toLocalFile(), one);
}

void TestBrowser::hidingABrowserPageStopsEveryPlayer()
{
    auto first = page(6);
    auto second = page(0);
    first->show();
    second->show();
    QWidget other;
    other.show();
    // Both pages get a recording positioned at 4000.
    for (soundRecodeView* view : {first.get(), second.get()}) {
        view->musicAddMusic(m_wavLocal);
        view->player()->slotPlayerPositionChange(4000);
    }
    other.hide(); // not a browser page: nothing stops
    QCOMPARE(first->player()->position(), 4000);
    QCOMPARE(second->player()->position(), 4000);
    // Hiding one browser page resets the players of both pages to 0, the still-shown second page
    // included.
    first->hide();
    QCOMPARE(first->player()->position(), 0);
    QCOMPARE(second->player()->position(), 0);
}

// rows 0 means nothing is read, so no entry is chosen. "chosen" is the second row, the 10:00
// entry, whose recording is "/a/2.wav" and is answered with tone 2. A request is expected only
// when the player is empty and the device connected; offline with an empty player gives one
// offline notice and no sound.
void TestBrowser::playPlaysWhatThePlayerHolds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("connected"); // when play is pressed
    QTest::addColumn<QString>("played"); // "disk", "chosen" (the second entry's recording) or "" for none
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("offline");

    const QStringList none;
    const QStringList chosen{"/a/2.wav"};
    QTest::newRow("recordings, from disk, no entries, offline") << 6 << Held::FromDisk << 0 << false << "disk" << none << false;
    QTest::newRow("recordings, from disk, entries, connected") << 6 << Held::FromDisk << 2 << true << "disk" << none << false;
    QTest::newRow("recordings, fetched, connected") << 6 << Held::Fetched << 2 << true << "chosen" << none << false;
    QTest::newRow("recordings, fetched, offline") << 6 << Held::Fetched << 2 << false << "chosen" << none << false;
    QTest::newRow("recordings, empty player: the chosen entry is fetched and played")
        << 6 << Held::Nothing << 2 << true << "chosen" << chosen << false;
    QTest::newRow("recordings, empty player, offline") << 6 << Held::Nothing << 2 << false << "" << none << true;
    QTest::newRow("recordings, nothing anywhere") << 6 << Held::Nothing << 0 << true << "" << none << false;
    QTest::newRow("instant data, from disk, entries, connected") << 0 << Held::FromDisk << 2 << true << "disk" << none << false;
    QTest::newRow("instant data, fetched, offline") << 0 << Held::Fetched << 2 << false << "chosen" << none << false;
    QTest::newRow("instant data, empty player: the chosen entry is fetched and played")
        << 0 << Held::Nothing << 2 << true << "chosen" << chosen << false;
}

// Play plays what the player holds, with or without an instrument; the page steps in only when the
// player holds nothing, to fetch and play its chosen entry.
void TestBrowser::playPlaysWhatThePlayerHolds()
{
    QFETCH(int, type);
    QFETCH(Held, held);
    QFETCH(int, rows);
    QFETCH(bool, connected);
    QFETCH(QString, played);
    QFETCH(QStringList, asked);
    QFETCH(bool, offline);
    addSound(1, 1, "/a/1.wav", "M1", "2023-05-01 11:00:00", "");
    addSound(2, 1, "/a/2.wav", "M2", "2023-05-01 10:00:00", "");
    // Instant rows link by id to the recording of the same time, so the second instant row also
    // leads to "/a/2.wav".
    addInstant(1, 1, "1", "TOTAL_DRE", "M1", "2023-05-01 11:00:00", "", jsonOfLength(120));
    addInstant(2, 1, "2", "TOTAL_DRE", "M2", "2023-05-01 10:00:00", "", jsonOfLength(120));
    const QString disk = m_tones.at(0);
    const QString chosenRecording = m_tones.at(2);

    auto view = page(type);
    FakeRelay relay(view.get());
    relay.answers.insert("/a/1.wav", Answer{false, m_tones.at(1), false});
    relay.answers.insert("/a/2.wav", Answer{false, chosenRecording, false});
    if (rows) {
        QCOMPARE(view->readDataFromDB(), rows);
        list(view.get())->setCurrentRow(1);
    }
    if (held == Held::FromDisk)
        view->musicAddMusic(disk);
    // Loads the chosen entry through the relay first, then clears asked so only requests from the
    // play press are compared.
    if (held == Held::Fetched) {
        click(view.get(), 1);
        QCOMPARE(view->player()->recordings(), QStringList{chosenRecording});
        relay.asked.clear();
    }
    // Set after loading, so only the play press sees the chosen connection state.
    DeviceManager::GetInstance()->m_isConnected = connected;
    player_test::PlayLog log(view->player()->mediaPlayer());
    QSignalSpy offlineNotices(DeviceManager::GetInstance(), &DeviceManager::sigDeviceOffline);

    playerButton(view.get(), "btn_play")->click();
    QCOMPARE(relay.asked, asked);
    QCOMPARE(offlineNotices.count(), offline ? 1 : 0);
    if (played.isEmpty()) {
        QVERIFY(log.started.isEmpty());
        QVERIFY(!view->player()->isPlaying());
    } else {
        const QString expected = played == "disk" ? disk : chosenRecording;
        // Playback starts asynchronously, so the log is polled until it matches.
        QTRY_COMPARE(log.started, QStringList{expected});
        QVERIFY(playerArea(view.get())->isVisibleTo(view.get()));
    }
}

// An instant entry's linked recordings are heard from the first on; next goes to the second
// without asking the instrument again.
void TestBrowser::linkedRecordingsPlayFromTheFirst()
{
    addInstant(1, 1, "1;2;3", "TOTAL_DRE", "M1", "2023-05-01 10:00:00", "", jsonOfLength(120));
    for (int id = 1; id <= 3; ++id)
        addSound(id, 1, QStringLiteral("/a/%1.wav").arg(id), "M1", "2023-05-01 10:00:00", "");
    auto view = page(0);
    view->readDataFromDB();
    FakeRelay relay(view.get());
    for (int id = 1; id <= 3; ++id)
        relay.answers.insert(QStringLiteral("/a/%1.wav").arg(id), Answer{false, m_tones.at(id), false});
    click(view.get(), 0);
    // Tones 1 to 3, in the order of the ids "1;2;3".
    const QStringList linked = m_tones.mid(1, 3);
    QCOMPARE(view->player()->recordings(), linked);
    QCOMPARE(view->player()->currentIndex(), 0);
    QCOMPARE(player_test::mediaOf(view->player()->mediaPlayer()), linked.at(0));

    player_test::PlayLog log(view->player()->mediaPlayer());
    relay.asked.clear();
    playerButton(view.get(), "btn_play")->click();
    QTRY_COMPARE(log.started, QStringList{linked.at(0)});
    playerButton(view.get(), "btn_next")->click();
    QTRY_COMPARE(log.started, (QStringList{linked.at(0), linked.at(1)}));
    // Next moves within the entry's recordings, so the list row stays 0 and nothing is asked for.
    QCOMPARE(list(view.get())->currentRow(), 0);
    QVERIFY(relay.asked.isEmpty());
}

// Rows start next to the middle entry: row 0 stepping forward, row 2 stepping back, and for
// instant data row 0 stepping forward.
void TestBrowser::stepOntoAFailingFetchPlaysNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("press");
    QTest::newRow("recordings, next") << 6 << 0 << "btn_next";
    QTest::newRow("recordings, previous") << 6 << 2 << "btn_last";
    QTest::newRow("instant data, next") << 0 << 0 << "btn_next";
}

// The middle entry's recording cannot be fetched: stepping onto it while the neighbour plays leaves
// the player empty and silent.
void TestBrowser::stepOntoAFailingFetchPlaysNothing()
{
    QFETCH(int, type);
    QFETCH(int, startRow);
    QFETCH(QString, press);
    const QString first = player_test::writeTone(m_dir.filePath("long0.wav"), 30);
    const QString third = player_test::writeTone(m_dir.filePath("long2.wav"), 30);
    // Rows list newest first: row 0 is /a/1.wav with a local file, row 1 is /a/2.wav with none,
    // row 2 is /a/3.wav with a local file.
    addSound(1, 1, "/a/1.wav", "M1", "2023-05-01 12:00:00", "", first);
    addSound(2, 1, "/a/2.wav", "M2", "2023-05-01 11:00:00", "");
    addSound(3, 1, "/a/3.wav", "M3", "2023-05-01 10:00:00", "", third);
    // Instant row n is at 13 − n o'clock, so rows 0 to 2 are ids 1 to 3 in that order, each linked
    // to the recording with its own id.
    for (int id = 1; id <= 3; ++id)
        addInstant(id, 1, QString::number(id), "TOTAL_DRE", QStringLiteral("M%1").arg(id),
                   QStringLiteral("2023-05-01 %1:00:00").arg(13 - id), "", jsonOfLength(120));
    auto view = page(type);
    view->readDataFromDB();
    // No answers are registered, so the default failure reply answers "/a/2.wav".
    FakeRelay relay(view.get()); // "/a/2.wav" fails
    click(view.get(), startRow);
    const QString neighbour = startRow == 0 ? first : third;
    player_test::PlayLog log(view->player()->mediaPlayer());
    playerButton(view.get(), "btn_play")->click();
    QTRY_COMPARE(log.started, QStringList{neighbour});

    playerButton(view.get(), press.toLatin1().constData())->click();
    // Only the middle entry's recording is requested when stepping onto it.
    QCOMPARE(relay.asked, QStringList{"/a/2.wav"});
    QCOMPARE(list(view.get())->currentRow(), 1);
    QVERIFY(view->player()->recordings().isEmpty());
    QVERIFY(view->player()->mediaPlayer()->media().isNull());
    QVERIFY(!log.isPlaying());
    QVERIFY(!view->player()->isPlaying());
    QVERIFY(view->player()->findChild<QLabel*>("lab_name")->text().isEmpty());
    // No further playback was started after the neighbour.
    QCOMPARE(log.started, QStringList{neighbour});
}

// Builds the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBrowser)
#include "tst_morvel_browser.moc"
