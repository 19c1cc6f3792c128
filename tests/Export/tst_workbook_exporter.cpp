// The exports of every model, read back as a spreadsheet program reads them.
#include "exportfixture.h"
#include "workbookreader.h"

#include "export/columnchoice.h"
#include "export/replacequestion.h"

#include "packrecvall.h"

#include <QJsonArray>
#include <QTest>
#include <QTranslator>

namespace {

// The program's catalogue of one language, installed while the object lives.
class Catalogue
{
public:
    // Loads the catalogue file for the chosen language from the folder named by an environment
    // variable, and installs it only when loading worked, so translated strings follow that
    // language until the object is destroyed. If the variable is unset, the path becomes a bare
    // file name at the root and loading fails. Callers then stop the test on loaded() instead of
    // running it in the wrong language.
    explicit Catalogue(bool english)
    {
        m_loaded = m_translator.load(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")
                                     + (english ? QStringLiteral("/en.qm") : QStringLiteral("/cn.qm")));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
    }
    // Removal runs whether or not the catalogue was installed. Scoping the object inside a test
    // body keeps its translation from reaching later tests.
    ~Catalogue() { QCoreApplication::removeTranslator(&m_translator); }
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    // Stays false unless load() succeeded. Tests check it through loaded() before relying on any
    // translated text.
    bool m_loaded = false;
};

} // namespace

// QtTest runs each private slot as a test. A slot that has a matching _data slot runs once per row
// added there, and reads that row's columns with QFETCH. The slots fall into groups: column
// choices, each model's workbook, calibration, and then how results, failures and replace
// questions are answered.
class TestWorkbookExporter : public QObject
{
    Q_OBJECT
private slots:
    void storedChoiceHidesColumns_data();
    void storedChoiceHidesColumns();
    void choicesFollowTheLanguage_data();
    void choicesFollowTheLanguage();
    void storedChoicesAreRewrittenInPlace();
    void tableColumnHiddenInEveryWorkbook_data();
    void tableColumnHiddenInEveryWorkbook();

    void kvr8870SheetsHeadersAndValues();
    void kvr8870BlocksAndHours();
    void kvr8870HiddenColumnsMoveLeft();
    void kvr8870FftSheet();
    void kvr8870FftWeightingsAndBandKeys_data();
    void kvr8870FftWeightingsAndBandKeys();

    void lx803WritesOneWorkbookPerChannel();
    void channelFileNames_data();
    void channelFileNames();

    void kvr3380Workbook();
    void kvr3380HoursWithTimeHidden();
    void kvr3380StatisticsLogAlone_data();
    void kvr3380StatisticsLogAlone();

    void kvr7730Workbook();

    void calibrationWorkbooks_data();
    void calibrationWorkbooks();

    void failuresAreAnsweredAsFailures();
    void failuresKeepTheirReason_data();
    void failuresKeepTheirReason();
    void withoutDatabaseNothingIsAnswered();
    void workbooksTakeTheNamesGiven_data();
    void workbooksTakeTheNamesGiven();
    void replacingAsksOnceNamingEveryWorkbookThere_data();
    void replacingAsksOnceNamingEveryWorkbookThere();
    void replaceQuestionInQtsWords_data();
    void replaceQuestionInQtsWords();
};

// ---- Column choices -------------------------------------------------------------------------

void TestWorkbookExporter::storedChoiceHidesColumns_data()
{
    // Columns: the stored hide list as one semicolon-separated string, the column names offered to
    // the export, and the names expected to survive, in their order.
    QTest::addColumn<QString>("hideList");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("kept");
    // Sample header set. Each row below pins one matching rule: names are trimmed and compared
    // without case, must match a whole column rather than part of one, ignore the table's trailing
    // unit and sort arrow, and may name the column in either language.
    const QStringList sta{ "仪器型号", "机号", "Ts", "Tm", "LAFmax", "E" };
    // " ts " trims to "ts", which hides "Ts" only and leaves five of the six columns.
    QTest::newRow("case and blanks") << " ts " << sta << QStringList{ "仪器型号", "机号", "Tm", "LAFmax", "E" };
    // "T" begins both Ts and Tm, but only a whole-name match hides a column, so all six stay.
    QTest::newRow("part of a name hides nothing") << "T" << sta << sta;
    // A name given twice removes its column once; the other offered column is untouched.
    QTest::newRow("twice hides once") << "Ts;Ts" << QStringList{ "Ts", "Tm" } << QStringList{ "Tm" };
    // Empty entries between separators match no column.
    QTest::newRow("empty names") << ";;" << sta << sta;
    QTest::newRow("empty list") << "" << sta << sta;
    // "LAFmax/dB" and "E/Pa^2.h" carry the table's units. Once the units are set aside, they hide
    // LAFmax and E, leaving four columns.
    QTest::newRow("whole header text") << "LAFmax/dB;E/Pa^2.h" << sta << QStringList{ "仪器型号", "机号", "Ts", "Tm" };
    // The stored header has the table's arrow and the longer header text, yet it hides the offered
    // "机号" column: header and key name the same column.
    QTest::newRow("header with sort arrow") << "仪器机号   ▾" << sta << QStringList{ "仪器型号", "Ts", "Tm", "LAFmax", "E" };
    // A name stands for its column in either language, with or without the table's unit and arrow.
    QTest::newRow("other language") << "仪器型号;Ts" << QStringList{ "Model", "Ts" } << QStringList{};
    // The English table headers, one with its arrow and "Cal. Time" with its space, hide "机号" and
    // "Cal.Time". Only Ts is kept.
    QTest::newRow("table's English header") << "Cal. Time;Number   ▾" << QStringList{ "Cal.Time", "机号", "Ts" }
                                            << QStringList{ "Ts" };
    // "Latency" contains the column name "Lat" and "Names" contains "Name", but neither is a
    // whole-name match, so nothing is hidden.
    QTest::newRow("a term inside a longer name is no column") << "Latency;Name" << QStringList{ "Lat", "Names" }
                                                              << QStringList{ "Lat", "Names" };
}

// Stores the hide list for page type 1 and gives the exporter the offered names. It then prunes
// three lists that start out equal. All three must end equal to the expected names, so the same
// entries must leave each list.
void TestWorkbookExporter::storedChoiceHidesColumns()
{
    QFETCH(QString, hideList);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, kept);
    ExportFixture f;
    f.hide(1, hideList);
    // Three separate copies, so that pruning only one list, or pruning the lists by different
    // positions, shows up in one of the three comparisons.
    QStringList headers = offered;
    QStringList keys = offered;
    QStringList keys1 = offered;
    f.exporter->setExportKey(offered);
    f.exporter->pruneColumns(1, headers, keys, keys1);
    QCOMPARE(headers, kept);
    QCOMPARE(keys, kept);
    QCOMPARE(keys1, kept);
}

// Each row gives a stored choice, the target language, and the text that both the display string
// and the hide string must become.
void TestWorkbookExporter::choicesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("toEnglish");
    QTest::addColumn<QString>("translated");
    QTest::newRow("to English") << "仪器型号;LAFmax" << true << "Model;LAFmax";
    QTest::newRow("back to Chinese") << "Model;LAFmax" << false << "仪器型号;LAFmax";
    // The Chinese header with its arrow maps to the English table header; the arrow and its
    // spacing are carried over unchanged.
    QTest::newRow("longer name") << "仪器机号   ▾" << true << "Number   ▾";
    // The test expects "Lat" to be replaced even inside a longer word, with "ency" kept as it was.
    QTest::newRow("inside a word") << "Latency" << false << "测点纬度ency";
    // Text already in the target language passes through unchanged, in both directions, so
    // translating twice gives the same text.
    QTest::newRow("already English") << "Start Time;Ts" << true << "Start Time;Ts";
    QTest::newRow("already Chinese") << "测量开始时间;Ts" << false << "测量开始时间;Ts";
}

// translate edits both strings in place, and both must come out as the same expected text.
void TestWorkbookExporter::choicesFollowTheLanguage()
{
    QFETCH(QString, stored);
    QFETCH(bool, toEnglish);
    QFETCH(QString, translated);
    QString display = stored;
    QString hide = stored;
    ColumnChoice::translate(display, hide, toEnglish);
    QCOMPARE(display, translated);
    QCOMPARE(hide, translated);
}

// After translateStoredChoices(true), the Chinese names stored for page type 5 read back as
// "Model" and "Cal. Time". The stored choice itself was rewritten, not just a display copy.
void TestWorkbookExporter::storedChoicesAreRewrittenInPlace()
{
    ExportFixture f;
    f.hide(5, QStringLiteral("仪器型号;校准时间"));
    f.exporter->columnChoice().translateStoredChoices(true);
    QCOMPARE(f.exporter->hiddenNames(5), (QStringList{ "Model", "Cal. Time" }));
    // Counts every row of the choice table, to see that the rewrite updated the one existing row
    // instead of adding rows.
    QSqlQuery rows = f.db()->searchData(QStringLiteral("select count(*) from functionChoiseData"), {});
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 1);  // page types without a row stay without one
}

// Each row: the model, the page type whose choice is stored, the flag that enables the sheet, the
// stored hide text, the header texts that must be missing from the workbook, and the column count
// left after hiding.
void TestWorkbookExporter::tableColumnHiddenInEveryWorkbook_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("pageType");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("columns");
    // The stored forms are the record table's header texts in each language.
    const QString placeAndMethodZh = QStringLiteral("测点名   ▾;测量方式");
    const QString placeAndMethodEn = QStringLiteral("Name   ▾;Method");
    for (bool english : { false, true }) {
        const char* language = english ? "stored in English" : "stored in Chinese";
        const QString placeAndMethod = english ? placeAndMethodEn : placeAndMethodZh;
        const QString number = english ? QStringLiteral("Number   ▾") : QStringLiteral("仪器机号   ▾");
        const QString calibration = english ? QStringLiteral("Cal. Time;Cal.SPL/dB") : QStringLiteral("校准时间;校准声压级/dB");
        // The expected headers are the ones the workbook writes, here "Location" and "Type", not
        // the stored names. 23 is two fewer than the full statistics sheet.
        QTest::addRow("LX-48C statistics, place and method, %s", language)
            << "LX-48C" << 1 << "measureSta" << placeAndMethod << QStringList{ "Location", "Type" } << 23;
        // The two calibration columns go: 47 − 2 = 45. This matches the 46 that kvr3380Workbook
        // gets when only the serial number is hidden.
        QTest::addRow("KVR3380 totals, calibration, %s", language)
            << "KVR3380" << 0 << "measureAll" << calibration
            << QStringList{ "Calibrate time", "Calibration level/dB" } << 45;
        // "Dose/%" and "E/Pa^2.h" are written the same way in both languages. 28 leaves two fewer
        // than the full exposure sheet.
        QTest::addRow("RJP470 exposure, dose and E, %s", language)
            << "RJP470" << 5 << "measureExport" << "Dose/%;E/Pa^2.h" << QStringList{ "Dose/%", "E/Pa^2.h" } << 28;
        // This workbook writes the number and place columns as "机号" and "测点名". Only the first
        // channel's file is read below.
        QTest::addRow("LX-803 statistics, number and place, %s", language)
            << "LX-803" << 1 << "measureSta" << number + (english ? ";Name   ▾" : ";测点名   ▾")
            << QStringList{ "机号", "测点名" } << 23;
        // No flag is set, because this export takes its records as a list. An empty list still
        // writes the header row under test, and 30 − 2 = 28.
        QTest::addRow("KVR7730, number and calibration time, %s", language)
            << "KVR7730" << 5 << QString() << number + (english ? ";Cal. Time" : ";校准时间")
            << QStringList{ "仪器机号", "校准时间" } << 28;
        // Three columns leave the totals sheet, 41 − 3 = 38. The stored "SEL-A/dB" must hide the
        // column the workbook writes as "SELA/dB".
        QTest::addRow("KVR8870 totals, calibration and SEL-A, %s", language)
            << "KVR8870" << 0 << "measureAll" << calibration + ";SEL-A/dB"
            << QStringList{ "校准时间", "校准声压级/dB", "SELA/dB" } << 38;
        // Full statistics sheet 25 − 2 = 23. This agrees with 25 − 1 = 24 when
        // kvr8870HiddenColumnsMoveLeft hides Ts alone.
        QTest::addRow("KVR8870 statistics, place and method, %s", language)
            << "KVR8870" << 1 << "measureSta" << placeAndMethod << QStringList{ "测点名", "测量方式" } << 23;
    }
}

// A column hidden in the record table is absent from the workbook of every model that has it,
// whichever language the choice was stored in and whichever the interface is in now.
void TestWorkbookExporter::tableColumnHiddenInEveryWorkbook()
{
    QFETCH(QString, model);
    QFETCH(int, pageType);
    QFETCH(QString, flag);
    QFETCH(QString, stored);
    QFETCH(QStringList, absent);
    QFETCH(int, columns);
    // Every data row runs under both interface languages, each time with a fresh fixture. A choice
    // stored in one language is thus checked against a workbook made in either.
    for (bool interfaceEnglish : { false, true }) {
        ExportFixture f;
        f.setFlags(model, { flag });
        f.hide(pageType, stored);
        // The workbook language and the interface language are separate settings on the exporter;
        // both are switched together here.
        f.exporter->setEnglish(interfaceEnglish);
        f.exporter->setInterfaceEnglish(interfaceEnglish);
        QString file = f.path("hidden.xlsx");
        // Empty record list for the dosimeter export, which takes its records as a parameter
        // instead of reading the database.
        QList<packRecvAll*> none;
        if (model == QLatin1String("KVR8870")) {
            f.exporter->exportKvr8870Records(file);
        } else if (model == QLatin1String("LX-803")) {
            f.exporter->exportLx803Records(file);
            // This export writes one workbook per channel, so the first channel's file, with "_1"
            // before the extension, is the one read.
            file = f.path("hidden_1.xlsx");
        } else if (model == QLatin1String("KVR7730")) {
            f.exporter->exportKvr7730Records(file, none);
        } else {
            f.exporter->exportKvr3380Records(file);
        }
        // Exactly one answer per export, and true means the workbook was saved.
        QCOMPARE(f.answers, QList<bool>{ true });
        const ReadSheet sheet = readWorkbook(file).value(0);
        // Reads the header row from column 1 up to its last filled column.
        const QStringList headers = sheet.row(1, sheet.lastColumn(1));
        for (const QString& header : absent)
            QVERIFY2(!headers.contains(header), qPrintable(header + QStringLiteral(" still in ") + headers.join('|')));
        QCOMPARE(headers.size(), columns);
        // Ts is in no hide list here. Its presence shows that hiding took out no more than was
        // asked.
        QVERIFY(headers.contains(QStringLiteral("Ts")));
    }
}

// ---- KVR8870 --------------------------------------------------------------------------------

namespace {

// Builds a record with the Chinese keys this model uses; point sets the place name, so rows from
// different records can be told apart. The measure type with its "-STATS" tail, the two-letter
// weighting and the values with units test how the export splits and strips them.
QJsonObject kvr8870Head(const QString& point)
{
    return { { "仪器型号", "KVR8870" }, { "机号", "A123" }, { "测点名", point }, { "测量方式", "统计积分-STATS" },
             { "测量开始时间", "2023-01-02 10:00:00" }, { "Ts", "00:01:00" }, { "Tm", "00:01:00" }, { "计权", "AF" },
             { "校准声压级", "94.0dB" }, { "测量范围", "20-130dBA" }, { "指标", "Lmax" } };
}

} // namespace

// Enables eight sheets and stores three records. The workbook must hold every enabled sheet except
// FFT, including sheets with no records, and the values must be written without their units.
void TestWorkbookExporter::kvr8870SheetsHeadersAndValues()
{
    ExportFixture f;
    f.setFlags("KVR8870", { "measureAll", "measureSta", "measure1OCT", "measure3OCT", "measureFFT", "measureExport",
                            "measure24H", "measureINDOOR" });
    QJsonObject sta = kvr8870Head("P1");
    sta.insert("Leq,T", "65.3dBA");
    // A value shaped like a formula; it must reach the workbook as text.
    sta.insert("L90", "=HYPERLINK(\"http://x\")");
    f.addRecord("StaData", 1, "2023-01-02 10:00:00", sta);
    QJsonObject total = kvr8870Head("P2");
    // The value carries a unit and a suffix; only "41.2" is expected in the cell.
    total.insert("LAFmin", "41.2dB-TOTAL");
    f.addRecord("TolData", 1, "2023-01-02 10:00:00", total);
    QJsonObject expose = kvr8870Head("P3");
    expose.insert("DOSE", "35%");
    // A count with a unit character after it; the cell must hold just 12.
    expose.insert("NLApeak>120dB", "12次");
    expose.insert("E", "0.21Pa^2.h");
    f.addRecord("Expose", 1, "2023-01-02 10:00:00", expose);

    // The export reads the records stored above from the fixture's database.
    f.exporter->exportKvr8870Records(f.path("k.xlsx"));
    // One export, one answer, and it is true.
    QCOMPARE(f.answers, QList<bool>{ true });
    const QList<ReadSheet> sheets = readWorkbook(f.path("k.xlsx"));
    // No FFT record: no FFT sheet.
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "总值数据", "统计数据", "1╱1OCT", "1╱3OCT", "声暴露级数据",
                                                 "24小时测量数据", "室内测量数据" }));
    const ReadSheet& totals = sheets.at(0);
    // 41 columns: the full totals sheet with nothing hidden.
    QCOMPARE(totals.lastColumn(1), 41);
    QCOMPARE(totals.text(1, 11), QStringLiteral("LAFmin/dB"));
    QCOMPARE(totals.text(2, 11), QStringLiteral("41.2"));
    const ReadSheet& stats = sheets.at(1);
    // Record keys map to header texts. "机号" is written under "仪器机号", the one "计权" member fills two
    // weighting columns, and units join headers as in "Leq,T/dB".
    QCOMPARE(stats.row(1, 10), (QStringList{ "仪器型号", "仪器机号", "测点名", "测量方式", "测量开始时间", "Ts", "Tm",
                                             "时间计权", "频率计权", "Leq,T/dB" }));
    // The measure type keeps its part before "-", "AF" gives time weighting F and frequency
    // weighting A, and "65.3dBA" becomes 65.3.
    QCOMPARE(stats.row(2, 10), (QStringList{ "KVR8870", "A123", "P1", "统计积分", "2023-01-02 10:00:00", "00:01:00",
                                             "00:01:00", "F", "A", "65.3" }));
    QCOMPARE(stats.text(2, 14), QStringLiteral("=HYPERLINK(\"http://x\")"));
    // Cell type "s" marks a string cell, so a spreadsheet program shows the text instead of
    // evaluating it as a formula.
    QCOMPARE(stats.type(2, 14), QStringLiteral("s"));
    // Calibration "94.0dB" and range "20-130dBA" lose their units, while the dash inside the range
    // is kept.
    QCOMPARE(stats.text(2, 20), QStringLiteral("94.0"));
    QCOMPARE(stats.text(2, 23), QStringLiteral("20-130"));
    const ReadSheet& exposure = sheets.at(4);
    // Exposure sheet: dose, E and the peak count land in columns 20, 21 and 22, whatever order the
    // keys were inserted in.
    QCOMPARE(exposure.lastColumn(1), 30);
    QCOMPARE(exposure.text(2, 20), QStringLiteral("35"));
    QCOMPARE(exposure.text(2, 21), QStringLiteral("0.21"));
    QCOMPARE(exposure.text(2, 22), QStringLiteral("12"));
    // The 24-hour sheet has 27 columns, with Leq,T/dB at 19.
    QCOMPARE(sheets.at(5).lastColumn(1), 27);
    QCOMPARE(sheets.at(5).text(1, 19), QStringLiteral("Leq,T/dB"));
    // Every sheet, with or without records, gets a header row height of 20 and column widths.
    for (const ReadSheet& sheet : sheets) {
        QCOMPARE(sheet.heights.value("1").toDouble(), 20.0);
        QVERIFY(!sheet.widths.isEmpty());
    }
}

// Octave records take three rows each, with a blank row between records, newest first. 24-hour
// records take one row per hour that is kept.
void TestWorkbookExporter::kvr8870BlocksAndHours()
{
    ExportFixture f;
    f.setFlags("KVR8870", { "measure1OCT", "measure24H" });
    QJsonObject octave = kvr8870Head("P1");
    // band gives three values, which the sheet writes on three consecutive rows labelled Lmax,
    // Lmin and Leq,T in the index column.
    octave.insert("SPL(A)", band("70.1", "40.1", "60.1"));
    octave.insert("1000Hz", band("50.5", "30.5", "45.5"));
    f.addRecord("OCT1", 1, "2023-01-02 11:00:00", octave);
    // An older record with no bands; it must come after the 11:00 record.
    f.addRecord("OCT1", 1, "2023-01-02 10:00:00", kvr8870Head("P0"));
    QJsonObject day = kvr8870Head("P2");
    day.insert("Time", "10:00");
    QJsonObject first{ { "Leq,T", "55.0" }, { "L5", "1" }, { "L10", "2" }, { "L50", "3" }, { "L90", "4" },
                       { "L95", "5" }, { "Lmax", "6" }, { "Lmin", "7" }, { "SD", "0.0" } };
    QJsonObject skipped = first;
    // An hour whose Leq,T is "0.0" is left out of the sheet.
    skipped.insert("Leq,T", "0.0");
    day.insert("00:00", first);
    day.insert("01:00", skipped);
    // The last two arguments are the record's language and its hour list. The trailing ";" leaves
    // an empty last entry.
    f.addRecord("H24", 1, "2023-01-02 11:00:00", day, "zh", "00:00;01:00;");
    // The same day stored an hour earlier; its row must follow straight after the first record's.
    f.addRecord("H24", 1, "2023-01-02 10:00:00", day, "zh", "00:00;01:00;");

    f.exporter->exportKvr8870Records(f.path("blocks.xlsx"));
    const QList<ReadSheet> sheets = readWorkbook(f.path("blocks.xlsx"));
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "1╱1OCT", "24小时测量数据" }));
    const ReadSheet& octaves = sheets.at(0);
    // The header row spans 32 columns even though the records hold only two bands, with SPL(A) at
    // 17 and 1000Hz at 27.
    QCOMPARE(octaves.lastColumn(1), 32);
    QCOMPARE(octaves.text(2, 3), QStringLiteral("P1"));
    QCOMPARE((QStringList{ octaves.text(2, 17), octaves.text(3, 17), octaves.text(4, 17) }),
             (QStringList{ "70.1", "40.1", "60.1" }));
    QCOMPARE((QStringList{ octaves.text(2, 27), octaves.text(3, 27), octaves.text(4, 27) }),
             (QStringList{ "50.5", "30.5", "45.5" }));
    QCOMPARE((QStringList{ octaves.text(2, 16), octaves.text(3, 16), octaves.text(4, 16) }),
             (QStringList{ "Lmax", "Lmin", "Leq,T" }));
    // Row 5 is the blank separator. The 10:00 record starts on row 6, so its Leq,T label is on row
    // 8.
    QVERIFY(octaves.row(5, 32).join(QString()).isEmpty());
    QCOMPARE(octaves.text(6, 3), QStringLiteral("P0"));
    QCOMPARE(octaves.text(8, 16), QStringLiteral("Leq,T"));

    // Each record: the 00:00 hour on its own row (an "SD" of "0.0" does not skip), 01:00 skipped;
    // the empty part after the last ";" names no hour, so the next record follows at once.
    const ReadSheet& hours = sheets.at(1);
    // The hour label goes in column 18 and its nine statistics in 19 to 27.
    QCOMPARE(hours.text(2, 18), QStringLiteral("00:00"));
    QCOMPARE(hours.row(2, 27).mid(18), (QStringList{ "55.0", "1", "2", "3", "4", "5", "6", "7", "0.0" }));
    QCOMPARE(hours.text(3, 3), QStringLiteral("P2"));
    QCOMPARE(hours.text(3, 18), QStringLiteral("00:00"));
    // Two records with one kept hour each fill rows 2 and 3, and nothing follows.
    QCOMPARE(hours.lastRow(), 3);
}

// Hidden columns are removed, not blanked: each later column moves left by the number of hidden
// columns before it.
void TestWorkbookExporter::kvr8870HiddenColumnsMoveLeft()
{
    ExportFixture f;
    f.setFlags("KVR8870", { "measureSta", "measure1OCT" });
    // Lowercase "ts" still hides Ts on the statistics page (type 1). "指标" hides the octave page's
    // index column (type 2).
    f.hide(1, QStringLiteral("ts"));
    f.hide(2, QStringLiteral("指标"));
    QJsonObject sta = kvr8870Head("P1");
    sta.insert("Leq,T", "65.3dBA");
    f.addRecord("StaData", 1, "2023-01-02 10:00:00", sta);
    QJsonObject octave = kvr8870Head("P1");
    octave.insert("SPL(A)", band("70.1", "40.1", "60.1"));
    f.addRecord("OCT1", 1, "2023-01-02 10:00:00", octave);

    f.exporter->exportKvr8870Records(f.path("hidden.xlsx"));
    const QList<ReadSheet> sheets = readWorkbook(f.path("hidden.xlsx"));
    // 25 − 1 = 24 columns; Tm moves from 7 to 6 and Leq,T/dB from 10 to 9.
    QCOMPARE(sheets.at(0).lastColumn(1), 24);
    QCOMPARE(sheets.at(0).text(1, 6), QStringLiteral("Tm"));
    QCOMPARE(sheets.at(0).text(1, 9), QStringLiteral("Leq,T/dB"));
    QCOMPARE(sheets.at(0).text(2, 9), QStringLiteral("65.3"));
    const ReadSheet& octaves = sheets.at(1);
    // 32 − 1 = 31 columns; SPL(A) moves from 17 to 16.
    QCOMPARE(octaves.lastColumn(1), 31);
    QCOMPARE(octaves.text(1, 16), QStringLiteral("SPL(A)/dB"));
    QCOMPARE((QStringList{ octaves.text(2, 16), octaves.text(3, 16), octaves.text(4, 16) }),
             (QStringList{ "70.1", "40.1", "60.1" }));
    // With the index column gone, its row labels appear nowhere in the rows.
    QVERIFY(!octaves.row(3, 31).contains(QStringLiteral("Lmin")));
}

// FFT sheet: the band columns are the union of the band keys over all records, ordered by
// frequency. Each record takes three rows followed by two blank rows, newest record first.
void TestWorkbookExporter::kvr8870FftSheet()
{
    ExportFixture f;
    f.setFlags("KVR8870", { "measureFFT", "measureExport" });
    // Hides fourteen of the sixteen fixed FFT columns on page type 4, leaving the model and the
    // index.
    f.hide(4, QStringLiteral("仪器机号;测点名;测量方式;测量开始时间;Ts;Tm;时间计权;频率计权;校准声压级;校准时间;灵敏度级;测量范围;测点经度;测点纬度"));
    QJsonObject newer{ { "仪器型号", "KVR8870" }, { "SPL(A)", band("80", "40", "60") },
                       { "25.0Hz", band("1", "2", "3") }, { "100.0Hz", band("4", "5", "6") }, { "1000.0Hz", band("7", "8", "9") } };
    // An English-keyed record with the 12.5Hz band that the newer record lacks, and "-FFT" after
    // its model.
    QJsonObject older{ { "DeviceModel", "KVR8870-FFT" }, { "12.5Hz", band("a", "b", "c") }, { "25.0Hz", band("d", "e", "f") } };
    f.addRecord("FFT", 1, "2023-01-02 11:00:00", newer);
    f.addRecord("FFT", 1, "2023-01-02 10:00:00", older, "en");
    f.addRecord("FFT", 1, "2023-01-02 09:00:00", older, "en");
    // An exposure record, so that the exposure sheet is written as well.
    f.addRecord("Expose", 1, "2023-01-02 09:00:00", kvr8870Head("P"));

    f.exporter->exportKvr8870Records(f.path("fft.xlsx"));
    const QList<ReadSheet> sheets = readWorkbook(f.path("fft.xlsx"));
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "FFT", "声暴露级数据" }));
    const ReadSheet& fft = sheets.at(0);
    // Every optional column hidden: the model, the index column, then the bands by frequency.
    QCOMPARE(fft.row(1, 7), (QStringList{ "仪器型号", "指标", "SPL(A)/dB", "12.5Hz/dB", "25.0Hz/dB", "100.0Hz/dB",
                                          "1000.0Hz/dB" }));
    QCOMPARE(fft.lastColumn(1), 7);
    // A band the record lacks is an empty cell, and the model appears only on the record's first
    // row.
    QCOMPARE(fft.row(2, 7), (QStringList{ "KVR8870", "Lmax", "80", "", "1", "4", "7" }));
    QCOMPARE(fft.row(4, 7), (QStringList{ "", "Leq,T", "60", "", "3", "6", "9" }));
    // Rows 5 and 6 are blank. The next record starts at row 7 and the third at 12, so the last row
    // is 12 + 2 = 14.
    QVERIFY(fft.row(5, 7).join(QString()).isEmpty());
    QVERIFY(fft.row(6, 7).join(QString()).isEmpty());
    // The English record's model cell shows "KVR8870", and its values fill only the 12.5Hz and
    // 25.0Hz columns.
    QCOMPARE(fft.row(7, 7), (QStringList{ "KVR8870", "Lmax", "", "a", "d", "", "" }));
    QCOMPARE(fft.text(14, 2), QStringLiteral("Leq,T"));
    QCOMPARE(fft.lastRow(), 14);
}

void TestWorkbookExporter::kvr8870FftWeightingsAndBandKeys_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("headers");
    // Header texts for the weighting, calibration and index columns in each interface language.
    QTest::newRow("Chinese interface") << false << QStringList{ "时间计权", "频率计权", "校准声压级/dB", "指标" };
    QTest::newRow("English interface") << true << QStringList{ "Time Weighting", "Freq. Weighting", "Cal.SPL/dB", "Index" };
}

// These headers are translated text, so the matching catalogue is loaded first.
void TestWorkbookExporter::kvr8870FftWeightingsAndBandKeys()
{
    QFETCH(bool, english);
    QFETCH(QStringList, headers);
    // const and alive to the end of the test, so the translation stays installed through the
    // export.
    const Catalogue catalogue(english);
    QVERIFY(catalogue.loaded());
    ExportFixture f;
    f.setFlags("KVR8870", { "measureFFT" });
    f.exporter->setEnglish(english);
    // Every column shown; band keys with and without a decimal keep their text.
    QJsonObject chinese = kvr8870Head("P1");  // "计权": "AF"
    chinese.insert("31.5Hz", band("1", "2", "3"));
    chinese.insert("1000Hz", band("4", "5", "6"));
    // English keys DeviceModel and Weight, with a band key "1000.0Hz" that differs in text from
    // the other record's "1000Hz".
    QJsonObject inEnglish{ { "DeviceModel", "KVR8870" }, { "Weight", "CS" }, { "1000.0Hz", band("7", "8", "9") } };
    f.addRecord("FFT", 1, "2023-01-02 11:00:00", chinese);
    f.addRecord("FFT", 1, "2023-01-02 10:00:00", inEnglish, "en");

    f.exporter->exportKvr8870Records(f.path("fft.xlsx"));
    QCOMPARE(f.answers, QList<bool>{ true });
    const ReadSheet fft = readWorkbook(f.path("fft.xlsx")).value(0);
    QCOMPARE(fft.name, QStringLiteral("FFT"));
    // Weightings sit in columns 8 and 9, calibration level in 10 and the index in 16.
    QCOMPARE((QStringList{ fft.text(1, 8), fft.text(1, 9), fft.text(1, 10), fft.text(1, 16) }), headers);
    // Band keys keep their text, so "1000Hz" and "1000.0Hz" are two columns: 16 + 3 = 19.
    QCOMPARE(fft.row(1, 19).mid(16), (QStringList{ "31.5Hz/dB", "1000Hz/dB", "1000.0Hz/dB" }));
    QCOMPARE(fft.lastColumn(1), 19);
    // Time weighting is the last character of the weighting member, frequency weighting the first.
    QCOMPARE(fft.row(2, 9).mid(7), (QStringList{ "F", "A" }));
    // The Chinese record has no 1000.0Hz value, and the English record, starting on row 7, has
    // only that band.
    QCOMPARE(fft.row(2, 19).mid(16), (QStringList{ "1", "4", "" }));
    QCOMPARE(fft.row(4, 19).mid(16), (QStringList{ "3", "6", "" }));
    // "CS" gives time weighting S and frequency weighting C.
    QCOMPARE(fft.row(7, 9).mid(7), (QStringList{ "S", "C" }));
    QCOMPARE(fft.row(7, 19).mid(16), (QStringList{ "", "", "7" }));
    QCOMPARE(fft.text(9, 19), QStringLiteral("9"));
}

// ---- LX-803 ---------------------------------------------------------------------------------

void TestWorkbookExporter::lx803WritesOneWorkbookPerChannel()
{
    // One workbook per channel, each holding only that channel's records. The record's stored
    // language decides which keys are read.
    ExportFixture f;
    f.setFlags("LX-803", { "measureSta", "measure1OCT", "measureAll", "measure24H" });
    // "Location" hides the column written as 测点名 on the statistics page.
    f.hide(1, QStringLiteral("Location"));
    QJsonObject english{ { "DeviceModel", "KVR7740" }, { "MeasurePointName", "P1" }, { "L90", "48.2dBA-en" },
                         { "Weighting", "AF" }, { "Calib.SPL", "94.0dB" } };
    // Channel 1 record with English keys and language "en".
    f.addRecord("StaData", 1, "2023-01-02 10:00:00", english, "en");
    QJsonObject chinese{ { "仪器型号", "LX-803" }, { "测量方式", "统计-STATS" }, { "计权", "CS" } };
    // Channel 2 record with Chinese keys, stored with language "EN".
    f.addRecord("StaData", 2, "2023-01-02 10:00:00", chinese, "EN");
    // An octave record on channel 1 only.
    f.addRecord("OCT1", 1, "2023-01-02 10:00:00", chinese);

    // The semicolon in the name is kept; "_1" and "_2" go before the extension.
    f.exporter->exportLx803Records(f.path("lx;803.xlsx"));
    QCOMPARE(f.answers, QList<bool>{ true });
    const QList<ReadSheet> one = readWorkbook(f.path("lx;803_1.xlsx"));
    const QList<ReadSheet> two = readWorkbook(f.path("lx;803_2.xlsx"));
    QCOMPARE(sheetNamesOf(one), (QStringList{ "统计数据", "1╱1OCT" }));
    QCOMPARE(sheetNamesOf(two), sheetNamesOf(one));
    // "Location" (the English name of 测点名) hidden: 24 columns.
    const ReadSheet& stats = one.at(0);
    // 25 − 1 = 24 columns: 测点名 is gone, so 测量方式 moves up to column 3.
    QCOMPARE(stats.lastColumn(1), 24);
    QCOMPARE(stats.text(1, 3), QStringLiteral("测量方式"));
    QCOMPARE(stats.text(1, 13), QStringLiteral("L90/dB"));
    QCOMPARE(stats.text(2, 13), QStringLiteral("48.2"));
    // "AF" splits into F and A in columns 7 and 8.
    QCOMPARE(stats.text(2, 7), QStringLiteral("F"));
    QCOMPARE(stats.text(2, 8), QStringLiteral("A"));
    QCOMPARE(stats.text(2, 19), QStringLiteral("94.0"));
    QCOMPARE(stats.lastRow(), 2);
    // Channel 2: its own record, read with the Chinese keys ("EN" is not "en").
    QCOMPARE(two.at(0).text(2, 1), QStringLiteral("LX-803"));
    QCOMPARE(two.at(0).text(2, 3), QStringLiteral("统计"));
    QCOMPARE(two.at(0).text(2, 7), QStringLiteral("S"));
    QCOMPARE(two.at(1).lastRow(), 1);  // header alone
    // Channel 1's octave sheet: the header plus one record on three rows gives a last row of 4.
    QCOMPARE(one.at(1).lastRow(), 4);
}

void TestWorkbookExporter::channelFileNames_data()
{
    // Each row: a path and the name expected for channel 2.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("second");
    QTest::newRow("extension") << "/d/export.xlsx" << "/d/export_2.xlsx";
    // The dot belongs to the folder, not the file. With no dot in the file name, the suffix goes
    // at the end.
    QTest::newRow("dotted folder") << "/d.x/export" << "/d.x/export_2";
    QTest::newRow("no dot") << "export" << "export_2";
    // Only the last dot of the file name counts: "a.b.xlsx" becomes "a.b_2.xlsx".
    QTest::newRow("two dots") << "/d/a.b.xlsx" << "/d/a.b_2.xlsx";
    QTest::newRow("semicolon") << "/d/a;b.xlsx" << "/d/a;b_2.xlsx";
}

void TestWorkbookExporter::channelFileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, second);
    // channelFileName is static and is called without a fixture.
    QCOMPARE(WorkbookExporter::channelFileName(path, 2), second);
}

// ---- KVR3380 group --------------------------------------------------------------------------

namespace {

// A record with the English keys of the group exported by exportKvr3380Records. type fills the
// Type member, which decides how the record type is shown.
QJsonObject kvr3380Head(const QString& type)
{
    return { { "Model", "LX-48C" }, { "Serialnumber", "S1" }, { "Location", "Hall" }, { "Type", type },
             { "Starttime", "2023-01-02 10:00:00" }, { "Weighting", "AF" }, { "Calibrationlevel", "94.0dB" } };
}

} // namespace

// One workbook holds all of the group's sheets. Records are placed by their table, the Type is
// shown translated for the Chinese interface, and records from the FFT table form the statistics
// log sheet.
void TestWorkbookExporter::kvr3380Workbook()
{
    ExportFixture f;
    f.setFlags("LX-48C", { "measureAll", "measureSta", "measure1OCT", "measureExport", "measure24H", "measureFFT",
                           "measureINDOOR" });
    // Page type 0 is the totals page, as in tableColumnHiddenInEveryWorkbook.
    f.hide(0, QStringLiteral("Serial number;Serialnumber"));
    QJsonObject total = kvr3380Head("TOTAL");
    total.insert("LAE", "80.1dB");
    total.insert("E", "0.3Pa^2.h");
    f.addRecord("TolData", 1, "2023-01-02 10:00:00", total);
    QJsonObject stats = kvr3380Head("STATS");
    stats.insert("LE", "70.2dBA");
    f.addRecord("StaData", 1, "2023-01-02 10:00:00", stats);
    QJsonObject octave = kvr3380Head("OCT");
    octave.insert("SPL(A)", band("1", "2", "3"));
    octave.insert("31.5Hz", band("4", "5", "6"));
    f.addRecord("OCT1", 1, "2023-01-02 10:00:00", octave);
    QJsonObject expose = kvr3380Head("Expose");
    expose.insert("NLApeak>120dB", "3times");
    f.addRecord("Expose", 1, "2023-01-02 10:00:00", expose);
    QJsonObject log = kvr3380Head("LOG");
    log.insert("Total", "55.5dB");
    // data_detail: the first inner array is the detail header and later arrays are value rows. The
    // second value is a number rather than text and must still read back as "50.2".
    log.insert("data_detail", QJsonArray{ QJsonArray{ "Time", "LAeq" }, QJsonArray{ "10:00", "50.1" }, QJsonArray{ "10:01", 50.2 } });
    f.addRecord("FFT", 1, "2023-01-02 11:00:00", log);
    // A second log record with no details.
    f.addRecord("FFT", 1, "2023-01-02 10:00:00", kvr3380Head("LOG2"));

    // Chinese interface: the totals Type "TOTAL" is written as 总值积分.
    f.exporter->setInterfaceEnglish(false);
    f.exporter->exportKvr3380Records(f.path("g.xlsx"));
    QCOMPARE(f.answers, QList<bool>{ true });
    const QList<ReadSheet> sheets = readWorkbook(f.path("g.xlsx"));
    // No indoor sheet for this group; the statistics log is last.
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "总值数据", "统计数据", "1╱1OCT", "声暴露级数据", "24小时测量数据",
                                                 "Statistics_log" }));
    const ReadSheet& totals = sheets.at(0);
    QCOMPARE(totals.lastColumn(1), 46);  // "Serial number" hidden once, "Serialnumber" hides nothing
    // With Serial number's column gone, Location moves to 2 and Type to 3.
    QCOMPARE(totals.row(1, 3), (QStringList{ "Model", "Location", "Type" }));
    QCOMPARE(totals.text(2, 3), QStringLiteral("总值积分"));
    // The LAE value is written under "SEL-A/dB" at column 37, without its unit.
    QCOMPARE(totals.text(1, 37), QStringLiteral("SEL-A/dB"));
    QCOMPARE(totals.text(2, 37), QStringLiteral("80.1"));
    QCOMPARE(totals.text(2, 40), QStringLiteral("0.3"));
    QCOMPARE(sheets.at(1).text(2, 4), QStringLiteral("统计积分"));
    QCOMPARE(sheets.at(1).text(2, 8), QStringLiteral("F"));
    QCOMPARE(sheets.at(1).text(2, 18), QStringLiteral("70.2"));
    QCOMPARE(sheets.at(2).text(2, 16), QStringLiteral("Lmax"));
    QCOMPARE(sheets.at(2).text(4, 21), QStringLiteral("6"));
    QCOMPARE(sheets.at(3).text(2, 4), QStringLiteral("声暴露级"));
    // "3times" loses its unit text, leaving 3.
    QCOMPARE(sheets.at(3).text(2, 22), QStringLiteral("3"));
    // Statistics log: each record brings its header row, the details beside its value row.
    const ReadSheet& logs = sheets.at(5);
    // The record columns end at Range/dBA in column 13; the detail header's Time and LAeq go in 14
    // and 15.
    QCOMPARE(logs.row(1, 15).mid(12), (QStringList{ "Range/dBA", "Time", "LAeq" }));
    QCOMPARE(logs.text(2, 7), QStringLiteral("55.5"));
    // Each detail row gets its own row, starting on the record's value row.
    QCOMPARE(logs.row(2, 15).mid(13), (QStringList{ "10:00", "50.1" }));
    QCOMPARE(logs.row(3, 15).mid(13), (QStringList{ "10:01", "50.2" }));
    // The second record repeats the header on row 5 after a blank row 4, with its values on row 6.
    QCOMPARE(logs.text(5, 1), QStringLiteral("Model"));
    QCOMPARE(logs.text(6, 4), QStringLiteral("LOG2"));
    QCOMPARE(logs.lastRow(), 6);

    f.exporter->setInterfaceEnglish(true);
    f.exporter->exportKvr3380Records(f.path("g-en.xlsx"));
    // With the English interface the Type stays "TOTAL".
    QCOMPARE(readWorkbook(f.path("g-en.xlsx")).at(0).text(2, 3), QStringLiteral("TOTAL"));
}

// exportKvr3380Records also covers this model. With Time hidden, the hour label column is gone and
// the statistics follow the record columns directly.
void TestWorkbookExporter::kvr3380HoursWithTimeHidden()
{
    ExportFixture f;
    f.setFlags("RJP470", { "measure24H" });
    // Page type 6 is the 24-hour page.
    f.hide(6, QStringLiteral("Time"));
    QJsonObject hour{ { "Leq,T", "61.0" }, { "L5", "1" }, { "L10", "2" }, { "L50", "3" }, { "L90", "4" },
                      { "L95", "5" }, { "Lmax", "6" }, { "Lmin", "7" }, { "SD", "8" } };
    QJsonObject silent = hour;
    silent.insert("SD", "0.0");
    QJsonObject first = kvr3380Head("24H-HR24_D");
    first.insert("00:00", hour);
    first.insert("01:00", hour);
    QJsonObject empty = kvr3380Head("24H");
    empty.insert("00:00", silent);  // an "SD" of "0.0" abandons the hour in this group
    f.addRecord("H24", 1, "2023-01-02 12:00:00", first, "en", "00:00;01:00;");  // as the decoder stores it
    f.addRecord("H24", 1, "2023-01-02 11:00:00", empty, "en", "00:00");
    f.addRecord("H24", 1, "2023-01-02 10:00:00", first, "en", "00:00");

    f.exporter->exportKvr3380Records(f.path("h.xlsx"));
    const ReadSheet sheet = readWorkbook(f.path("h.xlsx")).value(0);
    // 17 record columns, the nine hour statistics right after them under their headers.
    QCOMPARE(sheet.lastColumn(1), 26);
    QCOMPARE(sheet.text(1, 18), QStringLiteral("Leq,T/dB"));
    // "24H-HR24_D" is shown as its part before "-".
    QCOMPARE(sheet.text(2, 4), QStringLiteral("24H"));
    QCOMPARE(sheet.row(2, 26).mid(17), (QStringList{ "61.0", "1", "2", "3", "4", "5", "6", "7", "8" }));
    // The 01:00 hour of the same record takes row 3.
    QCOMPARE(sheet.text(3, 18), QStringLiteral("61.0"));
    // No hour label is written anywhere in the row.
    QVERIFY(!sheet.row(2, 26).contains(QStringLiteral("00:00")));
    // No row for the empty part after the last ";". The record whose every hour was abandoned
    // keeps its row; the next one follows it.
    QCOMPARE(sheet.text(4, 1), QStringLiteral("LX-48C"));
    QCOMPARE(sheet.text(5, 1), QStringLiteral("LX-48C"));
    QCOMPARE(sheet.text(5, 18), QStringLiteral("61.0"));
    QCOMPARE(sheet.lastRow(), 5);
}

void TestWorkbookExporter::kvr3380StatisticsLogAlone_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Chinese interface") << false;
    QTest::newRow("English interface") << true;
}

// Only the FFT flag is set, so the log is the only sheet. Its name and its first headers are
// English in both interface languages.
void TestWorkbookExporter::kvr3380StatisticsLogAlone()
{
    // Scripts open the sheet by its name: the same in both languages.
    QFETCH(bool, english);
    const Catalogue catalogue(english);
    QVERIFY(catalogue.loaded());
    ExportFixture f;
    f.setFlags("KVR3380", { "measureFFT" });
    f.exporter->setEnglish(english);
    f.exporter->setInterfaceEnglish(english);
    f.addRecord("FFT", 1, "2023-01-02 10:00:00", kvr3380Head("LOG"));
    f.exporter->exportKvr3380Records(f.path("log.xlsx"));
    const QList<ReadSheet> sheets = readWorkbook(f.path("log.xlsx"));
    QCOMPARE(sheetNamesOf(sheets), QStringList{ "Statistics_log" });
    QCOMPARE(sheets.at(0).row(1, 2), (QStringList{ "Model", "Serial number" }));
    QCOMPARE(sheets.at(0).text(2, 1), QStringLiteral("LX-48C"));
}

// ---- KVR7730 --------------------------------------------------------------------------------

namespace {

// Builds a dosimeter record on the heap, owned by the caller. Start and TS vary per record, and
// the end time is shared. Lmax carries a weighting prefix, and the two peak counts have the forms
// "120dB=3" and "=7".
packRecvAll* dosimeterRecord(const QString& start, const QString& ts)
{
    auto* record = new packRecvAll{};
    PACK_SET(*record, instrumentSerialNumber, QStringLiteral("D-1"));
    PACK_SET(*record, StartTime, start);
    PACK_SET(*record, EndTime, QStringLiteral("2023-01-02 12:30:15"));
    PACK_SET(*record, TS, ts);
    PACK_SET(*record, Lmax, QStringLiteral("F:95.2"));
    PACK_SET(*record, Lmin, QStringLiteral("F:40.1"));
    PACK_SET(*record, NLpeak1, QStringLiteral("120dB=3"));
    PACK_SET(*record, NLpeak2, QStringLiteral("=7"));
    PACK_SET(*record, Dose, QStringLiteral("35%"));
    return record;
}

} // namespace

// Records are passed in directly. The test expects the caller's list to be sorted by start time,
// newest first, and written without a database.
void TestWorkbookExporter::kvr7730Workbook()
{
    ExportFixture f;
    f.hide(5, QStringLiteral("Ts"));
    // The first record's TS carries "TM=00h30min15s" after the duration.
    QList<packRecvAll*> records{ dosimeterRecord("2023-01-02 09:00:00", "01h00min00s TM=00h30min15s"),
                                 dosimeterRecord("2023-01-02 11:00:00", "00h10min00s"),
                                 dosimeterRecord("2023-01-02 10:00:00", "00h10min00s") };
    f.exporter->exportKvr7730Records(f.path("d.xlsx"), records);
    QCOMPARE(f.answers, QList<bool>{ true });
    const ReadSheet sheet = readWorkbook(f.path("d.xlsx")).value(0);
    QCOMPARE(sheet.name, QStringLiteral("声暴露级"));
    QCOMPARE(sheet.lastColumn(1), 29);  // "Ts" hidden
    // The model and measure type come from the export, not from the record.
    QCOMPARE(sheet.row(1, 9), (QStringList{ "仪器型号", "仪器机号", "测点名", "测量方式", "测量开始时间", "Tm",
                                            "时间计权", "频率计权", "Lmax/dB" }));
    QCOMPARE(sheet.text(2, 5), QStringLiteral("2023-01-02 11:00:00"));
    QCOMPARE(sheet.text(3, 5), QStringLiteral("2023-01-02 10:00:00"));
    QCOMPARE(sheet.text(4, 5), QStringLiteral("2023-01-02 09:00:00"));
    // The Tm 01:30:15 equals 12:30:15 − 11:00:00. The 09:00 record, whose TS carries
    // TM=00h30min15s, shows 00:30:15 instead on row 4.
    QCOMPARE(sheet.row(2, 9), (QStringList{ "KVR7730", "D-1", "", "声暴露级", "2023-01-02 11:00:00", "01:30:15",
                                            "F", "A", "95.2" }));
    QCOMPARE(sheet.text(4, 6), QStringLiteral("00:30:15"));
    // Dose keeps its "%" here, unlike the 8870 exposure sheet.
    QCOMPARE(sheet.text(2, 19), QStringLiteral("35%"));
    // "120dB=3" gives 3, while "=7" leaves column 22 empty.
    QCOMPARE(sheet.text(2, 21), QStringLiteral("3"));
    QCOMPARE(sheet.text(2, 22), QString());
    QCOMPARE(PACK_GET(*records.first(), StartTime), QStringLiteral("2023-01-02 11:00:00"));  // stays sorted
    // The test owns the records and frees them.
    qDeleteAll(records);
}

// ---- Calibration ----------------------------------------------------------------------------

void TestWorkbookExporter::calibrationWorkbooks_data()
{
    // Rows: the calibration family, the language, the expected sheet name and the expected row 2.
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("firstRow");
    // Ten columns with units attached. The 8870 row below has fourteen columns with units removed.
    const QStringList ten{ "LX-803", "C1", "2021-05-01 10:15:00", "M", "N", "0.0dB", "dB", "20-130dB", "94.0dB", "93.8" };
    QTest::newRow("LX-803 Chinese") << int(WorkbookExporter::CalibrationFamily::Lx803) << false << "校准记录" << ten;
    QTest::newRow("LX-803 English") << int(WorkbookExporter::CalibrationFamily::Lx803) << true << "Cali. Record" << ten;
    // This family's sheet name is English even with the Chinese language setting.
    QTest::newRow("KVR3380 group") << int(WorkbookExporter::CalibrationFamily::Kvr3380) << false << "Cali. Record" << ten;
    QTest::newRow("KVR8870") << int(WorkbookExporter::CalibrationFamily::Kvr8870) << false << "校准记录"
                             << QStringList{ "LX-803", "C1", "2021-05-01 10:15:00", "M", "N", "0.0", "", "20-130",
                                             "94.0", "93.8", "1000", "", "21.5", "101.3" };
}

void TestWorkbookExporter::calibrationWorkbooks()
{
    QFETCH(int, family);
    QFETCH(bool, english);
    QFETCH(QString, sheet);
    QFETCH(QStringList, firstRow);
    ExportFixture f;
    // Two calibrations are written straight to the database. The older one, C0, has only four
    // fields set.
    const QString insert = SqlStatements::insertCorrectInfo();
    QMap<QVariant, QVariant> row{ { ":id_c", 1 }, { ":instrumentType", "KVR3380" }, { ":instrumentNum", "C0" },
                                  { ":calibrationTime", "2021-03-01 09:00:00" } };
    f.db()->ExecuteSql(insert, row);
    row = { { ":id_c", 2 }, { ":instrumentType", "LX-803" }, { ":instrumentNum", "C1" },
            { ":calibrationTime", "2021-05-01 10:15:00" }, { ":microphoneModel", "M" }, { ":microphoneNum", "N" },
            { ":freeFieldCorrection", "0.0" }, { ":microphoneSensitivityLevel", "0.0" }, { ":measureRange", "20-130" },
            { ":soundCalibrationSoundLevel", "94.0" }, { ":calibrationSoundLevel", "93.8" },
            { ":calibrationFrequent", "1000" }, { ":humidity", "0.0" }, { ":temperature", "21.5" },
            { ":atmosphericPressure", "101.3" } };
    f.db()->ExecuteSql(insert, row);
    f.exporter->setEnglish(english);
    f.exporter->exportCalibration(WorkbookExporter::CalibrationFamily(family), f.path("c.xlsx"));
    QCOMPARE(f.answers, QList<bool>{ true });
    const ReadSheet read = readWorkbook(f.path("c.xlsx")).value(0);
    QCOMPARE(read.name, sheet);
    QCOMPARE(read.lastColumn(1), firstRow.size());
    QCOMPARE(read.row(2, firstRow.size()), firstRow);
    // C0, the calibration with the earlier time, comes on row 3, after C1.
    QCOMPARE(read.text(3, 2), QStringLiteral("C0"));
    QCOMPARE(read.text(3, 3), QStringLiteral("2021-03-01 09:00:00"));
    QCOMPARE(read.heights.value("1").toDouble(), 20.0);
}

// ---- Answers --------------------------------------------------------------------------------

void TestWorkbookExporter::failuresAreAnsweredAsFailures()
{
    // Channel 2's save fails while channel 1's succeeds. The export still answers once, with
    // false, and its details name both files.
    ExportFixture f;
    f.setFlags("LX-803", { "measureSta" });
    QDir().mkpath(f.path("out_2.xlsx"));  // channel 2's workbook cannot be written
    f.exporter->exportLx803Records(f.path("out.xlsx"));
    QCOMPARE(f.answers, QList<bool>{ false });
    // The first channel's workbook stays on disk.
    QVERIFY(QFileInfo(f.path("out_1.xlsx")).isFile());
    QCOMPARE(int(f.exporter->lastFailure()), int(XlsxDocument::SaveFailure::PathIsFolder));
    // The answer names the workbook on disk and the one that failed.
    const QVariantMap partial{ { "saved", false }, { "reason", "pathIsFolder" },
                               { "files", QStringList{ f.path("out_1.xlsx") } },
                               { "failed", QStringList{ f.path("out_2.xlsx") } } };
    QCOMPARE(f.exporter->answerDetails(false), partial);

    f.answers.clear();
    QList<packRecvAll*> none;
    // Every export aimed at a folder that doesn't exist answers false, and none of them creates
    // the folder.
    f.exporter->exportKvr7730Records(f.path("missing/d.xlsx"), none);
    f.exporter->exportKvr8870Records(f.path("missing/k.xlsx"));
    f.exporter->exportKvr3380Records(f.path("missing/g.xlsx"));
    f.exporter->exportCalibration(WorkbookExporter::CalibrationFamily::Kvr8870, f.path("missing/c.xlsx"));
    QCOMPARE(f.answers, (QList<bool>{ false, false, false, false }));
    QVERIFY(!QFileInfo::exists(f.path("missing")));
}

void TestWorkbookExporter::failuresKeepTheirReason_data()
{
    // The target path, taken under the fixture's folder unless it starts with "/", and the
    // expected reason.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("failure");
    using Failure = XlsxDocument::SaveFailure;
    QTest::newRow("folder missing") << "missing/k.xlsx" << int(Failure::FolderMissing);
    // The parent is a regular file, created below, and is reported the same way as a missing
    // folder.
    QTest::newRow("folder is a file") << "a-file/k.xlsx" << int(Failure::FolderMissing);
    // On Linux, /proc does not accept new files, so saving there is refused.
    QTest::newRow("unwritable place") << "/proc/velmora-k.xlsx" << int(Failure::NoPermission);
}

void TestWorkbookExporter::failuresKeepTheirReason()
{
    QFETCH(QString, target);
    QFETCH(int, failure);
    ExportFixture f;
    // Creates the "a-file" that the second row uses as a folder.
    QFile file(f.path("a-file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    f.setFlags("KVR8870", { "measureSta" });
    // An absolute target is used as given; a relative one goes under the fixture's folder.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : f.path(target);
    f.exporter->exportKvr8870Records(path);
    QCOMPARE(f.answers, QList<bool>{ false });
    QCOMPARE(int(f.exporter->lastFailure()), failure);
    // The next export that saves clears the reason.
    f.exporter->exportKvr8870Records(f.path("k.xlsx"));
    QCOMPARE(f.answers, (QList<bool>{ false, true }));
    QCOMPARE(int(f.exporter->lastFailure()), int(XlsxDocument::SaveFailure::None));
}

// An exporter built with a null database. Each database-backed export returns without answering,
// asking or writing.
void TestWorkbookExporter::withoutDatabaseNothingIsAnswered()
{
    QTemporaryDir dir;
    QList<bool> answers;
    QList<QStringList> questions;
    // The answer callback collects results. The question callback collects each questioned file
    // list and answers yes.
    WorkbookExporter exporter(nullptr, [&answers](bool saved) { answers << saved; },
                              [&questions](const QStringList& files) {
                                  questions << files;
                                  return true;
                              });
    exporter.setDeviceType(QStringLiteral("LX-803"));
    exporter.exportKvr8870Records(dir.filePath("a.xlsx"));
    exporter.exportLx803Records(dir.filePath("b.xlsx"));
    exporter.exportKvr3380Records(dir.filePath("c.xlsx"));
    exporter.exportCalibration(WorkbookExporter::CalibrationFamily::Lx803, dir.filePath("d.xlsx"));
    QVERIFY(answers.isEmpty());
    QVERIFY(questions.isEmpty());
    // Not even an empty workbook is left in the folder.
    QVERIFY(QDir(dir.path()).isEmpty());
    // The dosimeter's records live in memory: it exports without a database.
    QList<packRecvAll*> none;
    exporter.exportKvr7730Records(dir.filePath("e.xlsx"), none);
    QCOMPARE(answers, QList<bool>{ true });
    // The header row alone spans 30 columns.
    QCOMPARE(readWorkbook(dir.filePath("e.xlsx")).value(0).lastColumn(1), 30);
}

void TestWorkbookExporter::workbooksTakeTheNamesGiven_data()
{
    // The model, the file name as given, and the files expected on disk.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("written");
    // 250 letters plus ".xlsx" make 255 characters, each one byte.
    const QString longest = QString(250, QLatin1Char('n')) + ".xlsx";
    QTest::newRow("double quotes") << "KVR8870" << "site \"B\" noise.xlsx" << QStringList{ "site \"B\" noise.xlsx" };
    QTest::newRow("quotes, apostrophes, semicolon")
        << "KVR8870" << "测试 \"q\" 'x';y.xlsx" << QStringList{ "测试 \"q\" 'x';y.xlsx" };
    QTest::newRow("255 bytes") << "KVR8870" << longest << QStringList{ longest };
    // "_1" and "_2" go before ".xlsx", after the closing quote.
    QTest::newRow("two channels") << "LX-803" << "site \"B\".xlsx"
                                  << QStringList{ "site \"B\"_1.xlsx", "site \"B\"_2.xlsx" };
}

void TestWorkbookExporter::workbooksTakeTheNamesGiven()
{
    // Each workbook lands under exactly the name given, and the export names what it wrote.
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(QStringList, written);
    ExportFixture f;
    QVERIFY(QDir().mkpath(f.path("out")));
    f.setFlags(model, { "measureSta" });
    const QString folder = f.path("out");
    if (model == QLatin1String("LX-803"))
        f.exporter->exportLx803Records(QDir(folder).filePath(name));
    else
        f.exporter->exportKvr8870Records(QDir(folder).filePath(name));
    QCOMPARE(f.answers, QList<bool>{ true });
    QStringList paths;
    for (const QString& file : written)
        paths << QDir(folder).filePath(file);
    // savedFiles gives the full paths in channel order.
    QCOMPARE(f.exporter->savedFiles(), paths);
    QStringList sorted = written;
    sorted.sort();
    // The folder listing, hidden files included, must equal exactly the written names, so nothing
    // else is left beside them.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), sorted);
}

void TestWorkbookExporter::replacingAsksOnceNamingEveryWorkbookThere_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");          // as the page passes it, ".xlsx" added
    QTest::addColumn<QStringList>("there");     // workbooks there before the export
    QTest::addColumn<bool>("replace");          // the user's answer
    QTest::addColumn<QStringList>("asked");     // the files the one question names
    QTest::addColumn<QStringList>("written");   // the files the export saved
    // Nothing exists, so there is no question and the file is written.
    QTest::newRow("nothing there: no question") << "KVR8870" << "zh48.xlsx" << QStringList{} << false
                                                << QStringList{} << QStringList{ "zh48.xlsx" };
    QTest::newRow("typed without the extension, No") << "KVR8870" << "zh48.xlsx" << QStringList{ "zh48.xlsx" } << false
                                                     << QStringList{ "zh48.xlsx" } << QStringList{};
    QTest::newRow("typed without the extension, Yes") << "KVR8870" << "zh48.xlsx" << QStringList{ "zh48.xlsx" } << true
                                                      << QStringList{ "zh48.xlsx" } << QStringList{ "zh48.xlsx" };
    // Empty record list; the quotes in the name don't keep the existing file from being found.
    QTest::newRow("quoted name, No") << "KVR7730" << "site \"B\".xlsx" << QStringList{ "site \"B\".xlsx" } << false
                                     << QStringList{ "site \"B\".xlsx" } << QStringList{};
    QTest::newRow("two-channel pair, No") << "LX-803" << "zh48.xlsx" << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" } << false
                                          << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" } << QStringList{};
    QTest::newRow("two-channel pair, Yes") << "LX-803" << "zh48.xlsx" << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" } << true
                                           << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" }
                                           << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" };
    // Only channel 2's file exists. The question names it alone, and No stops channel 1 as well.
    QTest::newRow("one of the pair there, No") << "LX-803" << "zh48.xlsx" << QStringList{ "zh48_2.xlsx" } << false
                                               << QStringList{ "zh48_2.xlsx" } << QStringList{};
    // This export never writes a file with the typed name, so that file is neither asked about nor
    // touched.
    QTest::newRow("the name typed is not a file written") << "LX-803" << "zh48.xlsx" << QStringList{ "zh48.xlsx" } << false
                                                          << QStringList{} << QStringList{ "zh48_1.xlsx", "zh48_2.xlsx" };
}

void TestWorkbookExporter::replacingAsksOnceNamingEveryWorkbookThere()
{
    // Before anything is written the export looks at every file it will write: one question
    // names those there; No writes nothing, Yes replaces them.
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(QStringList, there);
    QFETCH(bool, replace);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, written);
    ExportFixture f;
    QVERIFY(QDir().mkpath(f.path("out")));
    const QDir folder(f.path("out"));
    // Gives each existing file known contents, so a replaced file can be told from an untouched
    // one.
    for (const QString& file : there) {
        QFile old(folder.filePath(file));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old workbook");
    }
    f.setFlags(model, { "measureSta" });
    // f.replace is the answer the fixture's question callback gives.
    f.replace = replace;
    QList<packRecvAll*> none;
    if (model == QLatin1String("LX-803"))
        f.exporter->exportLx803Records(folder.filePath(name));
    else if (model == QLatin1String("KVR7730"))
        f.exporter->exportKvr7730Records(folder.filePath(name), none);
    else
        f.exporter->exportKvr8870Records(folder.filePath(name));

    QList<QStringList> questions;
    // An empty asked list means no question at all. Otherwise exactly one question, naming full
    // paths.
    if (!asked.isEmpty()) {
        QStringList paths;
        for (const QString& file : asked)
            paths << folder.filePath(file);
        questions << paths;
    }
    QCOMPARE(f.questions, questions);
    // One answer per export, and it is true only if something was written.
    QCOMPARE(f.answers, QList<bool>{ !written.isEmpty() });
    QStringList writtenPaths;
    for (const QString& file : written)
        writtenPaths << folder.filePath(file);
    QCOMPARE(f.exporter->savedFiles(), writtenPaths);
    for (const QString& file : there) {
        QFile old(folder.filePath(file));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // A file keeps its old contents exactly when the export didn't write it.
        QCOMPARE(old.readAll() == "old workbook", !written.contains(file));
    }
    // Expected folder contents: the old files plus the written ones, each listed once.
    QStringList onDisk = there + written;
    onDisk.removeDuplicates();
    onDisk.sort();
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), onDisk);
    // When nothing was written, the answer's details give the reason notReplaced.
    if (written.isEmpty())
        QCOMPARE(f.exporter->answerDetails(false), (QVariantMap{ { "saved", false }, { "reason", "notReplaced" } }));
}

void TestWorkbookExporter::replaceQuestionInQtsWords_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    // One file takes the singular wording.
    QTest::newRow("one file") << false << QStringList{ "/x/zh48.xlsx" } << "/x/zh48.xlsx 已存在。\n您想要替换它吗？";
    // Several files are joined by newlines, and the wording switches to the plural.
    QTest::newRow("a pair") << false << QStringList{ "/x/a_1.xlsx", "/x/a_2.xlsx" }
                            << "/x/a_1.xlsx\n/x/a_2.xlsx 已存在。\n您想要替换它们吗？";
    QTest::newRow("one file, English") << true << QStringList{ "/x/zh48.xlsx" }
                                       << "/x/zh48.xlsx already exists.\nDo you want to replace it?";
    QTest::newRow("a pair, English") << true << QStringList{ "/x/a_1.xlsx", "/x/a_2.xlsx" }
                                     << "/x/a_1.xlsx\n/x/a_2.xlsx already exist.\nDo you want to replace them?";
}

// text and title are static and read the installed catalogue, so the catalogue is loaded and
// checked first.
void TestWorkbookExporter::replaceQuestionInQtsWords()
{
    QFETCH(bool, english);
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    const Catalogue catalogue(english);
    QVERIFY(catalogue.loaded());
    QCOMPARE(ReplaceQuestion::text(files), text);
    QCOMPARE(ReplaceQuestion::title(), english ? QStringLiteral("Export Excel") : QStringLiteral("导出excel"));
}

// QTEST_MAIN creates the application object that the catalogues install into, and runs every test
// slot.
QTEST_MAIN(TestWorkbookExporter)
#include "tst_workbook_exporter.moc"
