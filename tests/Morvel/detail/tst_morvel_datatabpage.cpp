/*
 * Tests dataTabPage, the page that keeps a record list in tab 0 and opens one detail tab (a
 * dataDisplayView) per record. Tests build a page for a record kind and feed it in one of two
 * ways: stored-record text and JSON through slotDrawDetailData, or a file on disk through
 * appendNormalPage. They then read back the tab titles, signals and view contents. The
 * DeviceManager singleton's instrument name and current channel are shared state that tests set
 * and cleanup resets. initTestCase must run before any page is built.
 */
#include "detail/datadisplayview.h"
#include "detail/datadisplayviewform.h"
#include "detail/datatabpage.h"
#include "detail/mytabwidget.h"
#include "recordtable/measuredatatable.h"
#include "recordtable/recordtypes.h"

#include "datahistogram.h"
#include "devicemanager.h"
#include "fixturetree.h"
#include "kvrfile.h"
#include "musicdialog.h"
#include "../../Ventix/playlog.h"
#include "statconttable.h"

#include <QComboBox>
#include <QDirIterator>
#include <QPushButton>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Literals are decoded as UTF-8 so Chinese text compares equal to the strings the code under test
// produces, whatever the source charset.
QString name(const char* text)
{
    return QString::fromUtf8(text);
}

// A failed open marks the test failed but returns only from this helper, so the caller carries on.
// The QFile closes when it leaves scope, so the bytes are on disk before a page reads the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Single-line JSON text, the form slotDrawDetailData takes as its record argument.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A record text with a head line, a Chinese start-time line, a data marker line and one name=value
// pair. The page takes the tab title from the start time; the pair fills the detail table.
const char kRecordText[] = "KVR8870 声级计\n测量开始时间:2023-01-02 15:30:00\n数据-Data\nLAeq=52.3dB";

} // namespace

// The data category page: page keys, detail tabs of stored records and of files from disk, the
// tab limit, and every record and file the simulated instrument offers shown in full.
class TestDataTabPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void pageKeysMatchTheTree_data();
    void pageKeysMatchTheTree();
    void tableSignalsAreRelayed();
    void titleFromStartTime_data();
    void titleFromStartTime();
    void recordDetail_data();
    void recordDetail();
    void placeMemberOfARecord();
    void tabLimitReportsOnce();
    void exposureKeysArePruned();
    void fileDetail_data();
    void fileDetail();
    void secondFileShowsNothingOfTheFirst();
    void malformedFilesOpenEmpty_data();
    void malformedFilesOpenEmpty();
    void everyRecordOfTheSimulatorShowsInFull_data();
    void everyRecordOfTheSimulatorShowsInFull();
    void leavingADetailStopsItsPlayback_data();
    void leavingADetailStopsItsPlayback();

private:
    // Lives for the whole run. Its path is exported in initTestCase, and the playback test writes
    // its tone file here.
    QTemporaryDir m_dir;
    // One translator for the class. Only pageKeysMatchTheTree installs it; cleanup removes it
    // after every test function.
    QTranslator m_translator;
};

// Both variables are set before any page exists, so anything that reads them while building a page
// sees paths inside the temporary directory.
void TestDataTabPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("VELMORA_HOME", m_dir.path().toUtf8());
    qputenv("VELMORA_DB", m_dir.filePath("velmora.db").toUtf8());
}

// Runs after each test function. Removing a translator that was never installed does nothing. The
// two singleton fields are reset so the next test starts with no model name and channel 1.
void TestDataTabPage::cleanup()
{
    QCoreApplication::removeTranslator(&m_translator);
    DeviceManager::GetInstance()->m_instrumentName.clear();
    DeviceManager::GetInstance()->m_currentChannel = 1;
}

// Both lists are ordered by kind index, 0 to 7. Each page key is the language's history prefix
// followed by a kind text. For the fifth kind the key ends in "Statistics_log" while its display
// name is the FFT name, so key and name are not always the same text.
void TestDataTabPage::pageKeysMatchTheTree_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("kindNames");
    const QString his = name("积分数据");
    QTest::newRow("cn") << "cn.qm"
                        << QStringList { his + name("总值数据"), his + name("统计数据"), his + "1/1 octave", his + "1/3 octave",
                                         his + "Statistics_log", his + name("声暴露级数据"), his + name("24小时数据"),
                                         his + name("室内测量数据") }
                        << QStringList { name("总值数据"), name("统计数据"), "1/1 octave", "1/3 octave", name("FFT 数据"),
                                         name("声暴露级数据"), name("24小时数据"), name("室内测量数据") };
    const QString en = "Historical record";
    QTest::newRow("en") << "en.qm"
                        << QStringList { en + "Integral", en + "Statistics", en + "1/1 octave", en + "1/3 octave",
                                         en + "Statistics_log", en + "Exposure", en + "24-hour statistics", en + "Indoor" }
                        << QStringList { "Integral", "Stats.", "1/1 octave", "1/3 octave", "FFT data", "Exposure",
                                         "24-hour data", "Indoor" };
}

void TestDataTabPage::pageKeysMatchTheTree()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, kindNames);
    // The page exists before the translator is installed, so this checks that it retranslates on a
    // language change rather than only when it is built.
    dataTabPage page(StaData);
    // The catalogue folder comes from an environment variable the test runner must provide;
    // without it the load fails here.
    QVERIFY(m_translator.load(QDir(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")).filePath(catalogue)));
    QCoreApplication::installTranslator(&m_translator);
    // The LanguageChange event is posted, so it reaches the page only once the event loop runs.
    QCoreApplication::processEvents(); // the language change reaches the page
    // pageKeyOf and kindNames are static, so they are checked for all eight kinds without building
    // a page for each.
    for (int kind = 0; kind < 8; ++kind)
        QCOMPARE(dataTabPage::pageKeyOf(kind), keys.at(kind));
    QCOMPARE(dataTabPage::kindNames(), kindNames);
    QCOMPARE(page.getDataType(), keys.at(StaData));
    QCOMPARE(page.kindName(), kindNames.at(StaData));
    // Tab 0 is the record list; only its title changes with the language.
    QCOMPARE(page.tabWidget()->tabText(0), catalogue == "en.qm" ? QStringLiteral("Data list") : name("数据列表"));
}

// The page must re-emit each of the four table signals with the same argument. value(0).value(0)
// is the first argument of the first emission.
void TestDataTabPage::tableSignalsAreRelayed()
{
    dataTabPage page(TolData);
    measureDataTable* table = page.recordTable();
    QSignalSpy ask(&page, &dataTabPage::sigAskFileFromDevice);
    QSignalSpy progress(&page, &dataTabPage::sigShowPeogressDialog);
    QSignalSpy count(&page, &dataTabPage::reflashDataCount);
    QSignalSpy files(&page, &dataTabPage::sigUpdateProcessingFileCount);
    emit table->sigAskFileFromDevice("/ms/0001/Integral_dre.KVR");
    emit table->sigShowPeogressDialog(true);
    emit table->reflashDataCount(7);
    emit table->sigUpdateProcessingFileCount(3);
    QCOMPARE(ask.value(0).value(0).toString(), QStringLiteral("/ms/0001/Integral_dre.KVR"));
    QCOMPARE(progress.value(0).value(0).toBool(), true);
    QCOMPARE(count.value(0).value(0).toInt(), 7);
    QCOMPARE(files.value(0).value(0).toInt(), 3);

    // The table's draw signal reaches the page's draw slot, which adds one detail tab: the list
    // plus one detail makes 2. The database in the temporary directory holds no rows, so the read
    // returns 0.
    emit table->sigDrawDetailData(name(kRecordText), "{}", {}, QString(), QString());
    QCOMPARE(page.tabWidget()->count(), 2);
    QCOMPARE(page.readDataFromDB(), 0);
}

// The title is the start time's digits run together (separators dropped, fourteen digits), an
// underscore, and a per-kind suffix. The 24-hour and FFT suffixes differ from their page keys. The
// 24-hour kind reads only the slashed date form, so the dashed form leaves the stamp empty, as
// does text with no time.
void TestDataTabPage::titleFromStartTime_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString slashed = "Head\nStart time:2023/01/02 15:30:00\nData";
    QTest::newRow("24-hour") << int(H24) << slashed << "20230102153000_HR24_H";
    QTest::newRow("fft") << int(FFT) << slashed << "20230102153000_Statistics_log";
    QTest::newRow("statistics") << int(StaData) << slashed << name("20230102153000_统计数据");
    QTest::newRow("dashed") << int(TolData) << "Start Time:2023-01-02 15:30:00" << name("20230102153000_总值数据");
    QTest::newRow("chinese") << int(Expose) << name("测量开始时间:2023-01-02 15:30:00") << name("20230102153000_声暴露级数据");
    QTest::newRow("wrong form") << int(H24) << "Start time:2023-01-02 15:30:00" << "_HR24_H";
    QTest::newRow("none") << int(OCT1) << "no time here" << "_1/1 octave";
}

// Each row builds a fresh page, so the new detail is always tab 1.
void TestDataTabPage::titleFromStartTime()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, title);
    dataTabPage page(kind);
    page.slotDrawDetailData(text, "{}", {}, QString(), QString());
    QCOMPARE(page.tabWidget()->count(), 2);
    QCOMPARE(page.tabWidget()->tabText(1), title);
}

// The instant panel appears from 20 characters of instant JSON and the player from 5 characters of
// sound text. The first row sits one below both thresholds; the last shows the instant panel
// without a player.
void TestDataTabPage::recordDetail_data()
{
    QTest::addColumn<int>("instantLength");
    QTest::addColumn<int>("soundLength");
    QTest::addColumn<bool>("instantShown");
    QTest::addColumn<bool>("playerShown");
    QTest::newRow("19 and 4 characters") << 19 << 4 << false << false;
    QTest::newRow("20 and 5 characters") << 20 << 5 << true << true;
    QTest::newRow("instant only") << 40 << 0 << true << false;
}

void TestDataTabPage::recordDetail()
{
    QFETCH(int, instantLength);
    QFETCH(int, soundLength);
    QFETCH(bool, instantShown);
    QFETCH(bool, playerShown);
    dataTabPage page(TolData);
    QSignalSpy progress(&page, &dataTabPage::sigShowPeogressDialog);
    // The wrapper {"a":""} is 8 characters, so instantLength - 8 fill characters give exactly
    // instantLength in total; 206 checks this. A zero length gives an empty string rather than a
    // negative fill.
    const QString instant = instantLength ? "{\"a\":\"" + QString(instantLength - 8, 'x') + "\"}" : QString();
    QCOMPARE(instant.size(), instantLength);
    // Only the length matters here: the text is handed to the player as a recording, which 219
    // checks.
    const QString sound = QString(soundLength, 'w');
    const QJsonObject record { { "测点名", "North gate" }, { "LAeq", "52.3dB" } };
    page.slotDrawDetailData(name(kRecordText), compact(record), { "LAeq" }, instant, sound);

    // The new detail is tab 1 and becomes the current tab.
    dataDisplayView* view = page.detailView(1);
    QVERIFY(view);
    QCOMPARE(page.tabWidget()->currentIndex(), 1);
    // The page adds the kind name to the record under the kind member.
    QCOMPARE(view->data().value("数据类型").toString(), name("总值数据"));
    // The object name is the place from the record's Chinese place member, an underscore and
    // channel 1.
    QCOMPARE(view->objectName(), QStringLiteral("North gate_1"));
    // The chart holds one series whose one value, 52.3, is read from the "52.3dB" text.
    QCOMPARE(view->chartValues(), (QList<QVector<double>> { { 52.3 } }));
    QCOMPARE(view->form()->widget_leftBottom->isHidden(), !instantShown);
    QCOMPARE(view->form()->widget_rightBottom->isHidden(), !playerShown);
    QCOMPARE(view->player()->recordings().isEmpty(), !playerShown);
    // Drawing a stored record ends with exactly one progress signal, carrying false.
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().first().toBool(), false);
}

// The Chinese place member wins when present. Otherwise the record's model picks the English
// member: the first model string reads MeasurePointName, the second reads MeasurementPointName.
void TestDataTabPage::placeMemberOfARecord()
{
    struct Case { QJsonObject record; const char* place; };
    const Case cases[] = {
        { { { "测点名", "甲" }, { "DeviceModel", "LX-803 (KVR7740)" }, { "MeasurePointName", "乙" } }, "甲" },
        { { { "DeviceModel", "LX-803 (KVR7740)" }, { "MeasurePointName", "乙" }, { "MeasurementPointName", "丙" } }, "乙" },
        { { { "DeviceModel", "KVR8870" }, { "MeasurePointName", "乙" }, { "MeasurementPointName", "丙" } }, "丙" },
    };
    dataTabPage page(TolData);
    // All three records go to one page, as tabs 1 to 3, and each new tab becomes current.
    for (const Case& c : cases) {
        page.slotDrawDetailData(QString(), compact(c.record), {}, QString(), QString());
        QCOMPARE(page.detailView(page.tabWidget()->currentIndex())->measurePlace(), name(c.place));
    }
    // Not JSON: the view gets only the kind and still opens.
    page.slotDrawDetailData(QString(), "{broken", {}, QString(), QString());
    // The broken record is the fourth detail, tab 4, and its data holds only the kind member.
    QCOMPARE(page.detailView(4)->data(), (QJsonObject { { "数据类型", name("总值数据") } }));
}

// Eleven draw calls leave 11 tabs, the list plus ten details, so the eleventh detail is refused.
// The limit signal fires once, while the progress signal fires for every call, including the
// refused one.
void TestDataTabPage::tabLimitReportsOnce()
{
    dataTabPage page(OCT1);
    QSignalSpy enough(&page, &dataTabPage::sigPageCountEnough);
    QSignalSpy progress(&page, &dataTabPage::sigShowPeogressDialog);
    for (int i = 0; i < 11; ++i)
        page.slotDrawDetailData(QString(), "{}", {}, QString(), QString());
    QCOMPARE(page.tabWidget()->count(), 11);
    QCOMPARE(enough.count(), 1);
    QCOMPARE(progress.count(), 11);

    // Clearing removes every detail tab and keeps the list tab, which still contains the record
    // table.
    page.clearNormalPage();
    QCOMPARE(page.tabWidget()->count(), 1);
    QVERIFY(page.tabWidget()->widget(0)->isAncestorOf(page.findChild<QWidget*>("measureDataTable")));
}

// pruneExposureKeys edits the list in place. It drops the peak-count keys, DOSE, E and Kurt,
// including both copies of the repeated E, and keeps the other keys in order.
void TestDataTabPage::exposureKeysArePruned()
{
    QStringList keys { "LAeq", "NLApeak>120dB", "NLApeak>130dB", "NLApeak>140dB", "DOSE", "E", "Kurt", "TWA", "E" };
    dataTabPage::pruneExposureKeys(keys);
    QCOMPARE(keys, (QStringList { "LAeq", "TWA" }));

    // Through a file: only the exposure page prunes.
    QTemporaryDir dir;
    const QString path = dir.filePath("Exposure_00001.KVR");
    writeFile(path, "KVRFILE 1\n[Data]\n测点名=甲\nLAeq=52dB\nDOSE=12%\nE=0.2Pa^2.h\nNLApeak>120dB=1\n");
    // A known model is set so the file decodes with its members; the exposure page then keeps the
    // place member and LAeq.
    DeviceManager::GetInstance()->m_instrumentName = "KVR8870";
    dataTabPage exposure(Expose);
    exposure.appendNormalPage(path, false);
    QCOMPARE(exposure.detailView(1)->jsonKey(), (QStringList { "测点名", "LAeq" }));
    dataTabPage total(TolData);
    // The same file on the total page keeps every member in file order, so pruning depends on the
    // page's kind.
    total.appendNormalPage(path, false);
    QCOMPARE(total.detailView(1)->jsonKey(), (QStringList { "测点名", "LAeq", "DOSE", "E", "NLApeak>120dB" }));
}

// The channel in the object name comes from the file name's _chN part in the first and third rows;
// the other rows have no such part and use the current channel, set to 3. Chinese content is read
// by its place member. The English rows take the place member their model selects.
void TestDataTabPage::fileDetail_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("objectName");
    const QByteArray chinese = "KVRFILE 1\n[Data]\n测点名=甲\nDeviceModel=KVR7740\nMeasurePointName=乙\nLAeq=1dB\n";
    const QByteArray english7740 = "KVRFILE 1\n[Data]\nDeviceModel=LX-803 (KVR7740)\nMeasurePointName=P7\nLAeq=1dB\n";
    const QByteArray english8870 = "KVRFILE 1\n[Data]\nDeviceModel=KVR8870\nMeasurementPointName=P8\nLAeq=1dB\n";
    QTest::newRow("channel from name") << "LX-803" << "data_stat_ch2.KVR" << chinese << false << name("甲_2");
    QTest::newRow("current channel") << "KVR8870" << "Integral_00001.KVR" << chinese << false << name("甲_3");
    QTest::newRow("english 7740") << "LX803" << "a_ch1.KVR" << english7740 << true << "P7_1";
    QTest::newRow("english 8870") << "KVR8870" << "x.KVR" << english8870 << true << "P8_3";
    QTest::newRow("3380 group, english") << "RJP470" << "y.KVR" << english8870 << true << "P8_3";
}

void TestDataTabPage::fileDetail()
{
    QFETCH(QString, model);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, english);
    QFETCH(QString, objectName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    writeFile(path, content);
    DeviceManager::GetInstance()->m_instrumentName = model;
    DeviceManager::GetInstance()->m_currentChannel = 3;
    dataTabPage page(TolData);
    QSignalSpy progress(&page, &dataTabPage::sigShowPeogressDialog);
    page.appendNormalPage(path, english);
    dataDisplayView* view = page.detailView(1);
    QVERIFY(view);
    // The tab title is the file name up to its first dot.
    QCOMPARE(page.tabWidget()->tabText(1), fileName.left(fileName.indexOf('.')));
    QCOMPARE(view->objectName(), objectName);
    QCOMPARE(view->data().value("数据类型").toString(), name("总值数据"));
    // The last tick is LAeq, charted as 1.0 from "1dB".
    QCOMPARE(view->chartTicks().last(), QStringLiteral("LAeq"));
    QCOMPARE(view->chartValues().first().last(), 1.0);
    // Files open with neither the instant panel nor the player, and unlike stored records they
    // send no progress signal.
    QVERIFY(view->form()->widget_leftBottom->isHidden());
    QVERIFY(view->form()->widget_rightBottom->isHidden());
    QCOMPARE(progress.count(), 0);
}

// Each load must start from nothing: neither a non-measurement file nor a valid file under an
// unknown model may show anything left over from the earlier good file.
void TestDataTabPage::secondFileShowsNothingOfTheFirst()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("first.KVR"), "KVRFILE 1\n[Title]\nFirst record\n[Data]\n测点名=甲\nLAeq=52dB\n");
    writeFile(dir.filePath("second.KVR"), "not a measurement file");
    DeviceManager::GetInstance()->m_instrumentName = "KVR8870";
    dataTabPage page(TolData);
    page.appendNormalPage(dir.filePath("first.KVR"), false);
    QVERIFY(page.detailView(1)->panelText().contains("First record"));

    page.appendNormalPage(dir.filePath("second.KVR"), false);
    DeviceManager::GetInstance()->m_instrumentName = "NoSuchModel";
    // With the model unknown, even the valid first file opens empty.
    page.appendNormalPage(dir.filePath("first.KVR"), false);
    for (int index : { 2, 3 }) {
        dataDisplayView* view = page.detailView(index);
        QVERIFY(!view->panelText().contains("First record"));
        QVERIFY(view->jsonKey().isEmpty());
        QCOMPARE(view->data(), (QJsonObject { { "数据类型", name("总值数据") } }));
        QCOMPARE(view->textTable()->rowCount(), 0);
    }
}

// Each content row fails at a different stage: nothing at all, bytes that are not text, a cut-off
// opening word, a head section with no data section, and a data section whose lines have no name
// or no equals sign. The "-" row stands for a file that is never written.
void TestDataTabPage::malformedFilesOpenEmpty_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << int(TolData) << QByteArray();
    QTest::newRow("binary") << int(StaData) << QByteArray("\x00\xff\x13KVR\x00\x01", 8);
    QTest::newRow("cut magic") << int(OCT3) << QByteArray("KVRFI");
    QTest::newRow("head only") << int(H24) << QByteArray("KVRFILE 1\n[Head]\nModel=KVR8870\nKind=H24\n");
    QTest::newRow("no members") << int(FFT) << QByteArray("KVRFILE 1\n[Data]\n=\nnoequals\n[Extra]\nCum. =1;2\n");
    QTest::newRow("missing file") << int(Expose) << QByteArray("-");
}

void TestDataTabPage::malformedFilesOpenEmpty()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.KVR");
    // The "-" row skips writing, so appendNormalPage gets a path that does not exist.
    if (content != "-")
        writeFile(path, content);
    dataTabPage page(kind);
    // Three models times two languages add six tabs to one page; the newest is always at count -
    // 1.
    for (const char* model : { "KVR8870", "LX-803", "KVR3380" }) {
        DeviceManager::GetInstance()->m_instrumentName = model;
        for (bool english : { false, true }) {
            page.appendNormalPage(path, english);
            dataDisplayView* view = page.detailView(page.tabWidget()->count() - 1);
            QVERIFY(view);
            QVERIFY(view->jsonKey().isEmpty());
            // The single member left is the kind the page adds.
            QCOMPARE(view->data().size(), 1);
            QVERIFY(view->panelText().trimmed().isEmpty());
            QVERIFY(view->chartTicks().isEmpty());
            QVERIFY(!view->chartChooser());
        }
    }
}

// For each model and language, the kinds list is exactly the set of kinds its generated files must
// contain, no more and no fewer.
void TestDataTabPage::everyRecordOfTheSimulatorShowsInFull_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<int>>("kinds"); // every kind the model records
    const QList<int> all { TolData, StaData, OCT1, OCT3, FFT, Expose, H24, INDOOR };
    const QList<int> lx803 { StaData, OCT1, OCT3, Expose };
    const QList<int> kvr3380 { TolData, StaData, OCT1, OCT3, FFT, Expose, H24 };
    const std::pair<const char*, QList<int>> models[] = {
        { "KVR8870", all }, { "LX-803", lx803 }, { "KVR3380", kvr3380 }, { "LX-48C", kvr3380 }, { "RJP470", kvr3380 }
    };
    for (const auto& [model, kinds] : models)
        for (const char* language : { "zh", "en" })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(model, language))) << model << language << kinds;
}

// A record shows its text, its table, its chart of real values (and the distributions, the
// statistics log or the 24-hour table by kind) and its place, both opened from disk and as the
// download stores it.
void TestDataTabPage::everyRecordOfTheSimulatorShowsInFull()
{
    QFETCH(QString, model);
    QFETCH(QString, language);
    QFETCH(QList<int>, kinds);
    QTemporaryDir dir;
    TreePlan plan;
    plan.model = model;
    plan.serial = "SN1";
    plan.records = 8; // every kind of the model at least once
    plan.language = language;
    // generateTree writes the planned files for this model into the temporary directory.
    QVERIFY(generateTree(dir.path(), plan));
    // The page decodes files under this model name, so it must match the plan.
    DeviceManager::GetInstance()->m_instrumentName = model;

    QSet<int> kindsSeen;
    std::map<int, std::unique_ptr<dataTabPage>> pages;
    // The walk covers all subdirectories, finding every .KVR file the plan produced.
    QDirIterator files(dir.path(), { "*.KVR" }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Paths containing "_dre" are left out; every other file is decoded below.
        if (path.contains("_dre"))
            continue;
        KvrFile file;
        QVERIFY(KvrFile::load(path, file));
        const DecodedRecord record = KvrDecode::decodeMeasurement(file, QFileInfo(path).fileName(), -1);
        const int kind = record.kind;
        // The kind indexes the eight pages, so it must be in 0..7; the failure message names the
        // file.
        QVERIFY2(kind >= 0 && kind < 8, qPrintable(path));
        kindsSeen.insert(kind);
        // A file counts as English when its text has the English model label or its head says en.
        const bool english = record.text.contains("Device Model:") || file.head.value("Language") == "en";
        // Builds the row as a download stores it. Its text, JSON and key columns are fed to
        // slotDrawDetailData below, so the stored-record path is tested beside the file path.
        const auto row = KvrDecode::measurementRow(record, file, QFileInfo(path).fileName(), 1, -1, "-1");

        // One page per kind, made on the first file of that kind. The map owns the pages, keeping
        // them alive across files and freeing them when the test ends.
        std::unique_ptr<dataTabPage>& pageOfKind = pages[kind];
        if (!pageOfKind)
            pageOfKind = std::make_unique<dataTabPage>(kind);
        dataTabPage& page = *pageOfKind;
        // The count before this file: the file's detail lands at first and the stored-record
        // detail at first + 1.
        const int first = page.tabWidget()->count();
        page.appendNormalPage(path, english);
        page.slotDrawDetailData(row.value(":dataText").toString(), row.value(":dataJson").toString(),
                                row.value(":jsonKey").toString().split(';', Qt::SkipEmptyParts), QString(), QString());
        for (int index : { first, first + 1 }) {
            dataDisplayView* view = page.detailView(index);
            const QByteArray where = QStringLiteral("%1 tab %2").arg(path).arg(index).toUtf8();
            QVERIFY2(view, where);
            QVERIFY2(!view->panelText().trimmed().isEmpty(), where);
            QVERIFY2(!view->jsonKey().isEmpty(), where);
            QVERIFY2(!view->measurePlace().isEmpty(), where);
            // A 24-hour record fills all 24 hourly rows, and the last hour has all ten columns.
            // Series 3 is Leq,T in the view's series order, and it must start above 0.
            if (kind == H24) {
                QCOMPARE(view->table24()->rowCount(), 24);
                for (int column = 0; column < 10; ++column)
                    QVERIFY2(!view->table24()->item(23, column)->text().isEmpty(), where);
                QVERIFY2(view->chartValues().at(3).first() > 0, where);
            } else if (view->isBandKind()) {
                QCOMPARE(view->textTable()->rowCount(), view->jsonKey().size());
                QVERIFY2(!view->textTable()->item(0, 1)->text().isEmpty(), where);
                for (const auto& series : view->chartValues())
                    for (double value : series)
                        QVERIFY2(value > 0, where);
            } else if (kind == FFT) {
                QVERIFY2(view->statContTable() && view->statContTable()->table()->rowCount() > 0, where);
                QVERIFY2(view->textTable()->rowCount() > 0, where);
            } else {
                QVERIFY2(view->textTable()->rowCount() > 0, where);
                QVERIFY2(view->historam(), where);
                // Every level charts as a number; only plain texts (model, place, times) read 0.
                const QStringList keys = view->jsonKey();
                for (int i = 0; i < view->chartTicks().size(); ++i) {
                    const QString key = view->chartTicks().at(i);
                    const QString value = view->data().value(key).toString();
                    // A value counts as a level when it starts with an optional minus and digits
                    // or dots followed by dB or %.
                    static const QRegularExpression level(QStringLiteral("^-?[0-9.]+(dB|%)"));
                    if (level.match(value).hasMatch())
                        QVERIFY2(view->chartValues().first().at(i) != 0, where + " " + key.toUtf8());
                }
            }
            // A statistics record offers three charts: the two distributions and the analysis
            // chart.
            if (kind == StaData) {
                QVERIFY2(view->chartChooser(), where);
                QCOMPARE(view->chartChooser()->count(), 3);
            }
        }
    }
    // Comparing sorted lists checks that every expected kind appeared and that no other kind did.
    QList<int> seen = kindsSeen.values();
    std::sort(seen.begin(), seen.end());
    std::sort(kinds.begin(), kinds.end());
    QCOMPARE(seen, kinds);
}

// Three ways to leave a detail: choosing the list tab, hiding the page, and hiding the page's
// parent.
void TestDataTabPage::leavingADetailStopsItsPlayback_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("another tab chosen") << "tab";
    QTest::newRow("the category page left") << "category";
    QTest::newRow("the measurement page left") << "measurement";
}

// The detail view is named after its place, yet leaving it in any way stops its recording.
void TestDataTabPage::leavingADetailStopsItsPlayback()
{
    QFETCH(QString, leave);
    QWidget measurementPage;
    // The parent owns the page and deletes it when the stack widget is destroyed. Showing the
    // parent is needed so the view becomes visible and each way of leaving sends it a hide event.
    auto* page = new dataTabPage(TolData, &measurementPage);
    measurementPage.resize(1200, 800);
    measurementPage.show();
    // The tone file goes into the class's directory.
    const QString recording = player_test::writeTone(m_dir.filePath("long.wav"), 30);
    const QJsonObject record { { "测点名", "North gate" }, { "LAeq", "52.3dB" } };
    // The recording is passed as the sound argument; the empty instant text leaves the instant
    // panel out.
    page->slotDrawDetailData(name(kRecordText), compact(record), { "LAeq" }, QString(), recording);
    dataDisplayView* view = page->detailView(1);
    QVERIFY(view);
    QVERIFY(view->isVisible());
    // The view carries its place-based name, not the default name, so stopping must not depend on
    // that name.
    QVERIFY(!view->objectName().contains("dataDisplayView"));

    // PlayLog records what the media player starts. The QTRY macros run the event loop until the
    // start is logged or the timeout passes.
    player_test::PlayLog log(view->player()->mediaPlayer());
    view->player()->findChild<QPushButton*>("btn_play")->click();
    QTRY_COMPARE(log.started, QStringList{recording});
    QVERIFY(log.isPlaying());

    if (leave == "tab")
        page->tabWidget()->setCurrentIndex(0);
    else if (leave == "category")
        page->hide();
    else
        measurementPage.hide();
    // Every way of leaving must hide the view, end playback and rewind the player to position 0.
    QVERIFY(!view->isVisible());
    QTRY_VERIFY(!log.isPlaying());
    QVERIFY(!view->player()->isPlaying());
    QCOMPARE(view->player()->position(), 0);
}

QTEST_MAIN(TestDataTabPage)
#include "tst_morvel_datatabpage.moc"
