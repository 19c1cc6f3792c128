/*
 * Runs measureDataTable, the paged record list, under Qt Test against a database that the
 * fixture's useDatabaseIn creates in a temporary directory. Each test fills the tables with
 * addRecord, sets the model and channel on the DeviceManager singleton, builds a table for one
 * kind and checks its headers, cells, View buttons, stored column choices and signals through the
 * fixture's helpers. init runs before every test: it empties the tables, sets an empty model and
 * marks the device disconnected. cleanup removes the English translator, so no test inherits
 * another test's language. Language changes install or remove a QTranslator, then call
 * processEvents so open tables receive the change at once.
 */
#include "recordtablefixture.h"

#include "measuretype.h"
#include "recordtable/recordcolumns.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTranslator>

#include <memory>

using namespace RecordTableFixture;

// The record table against a database of its own: columns per kind, paging, reading, filtering,
// sorting, the I10 columns, the column choice and the channel box.
class TestRecordTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each _data slot adds rows that Qt Test feeds, one run per row, to the slot of the same name
    // without the suffix.
    void headersPerKind_data();
    void headersPerKind();
    void headersAfterLanguageSwitch_data();
    void headersAfterLanguageSwitch();
    void paging_data();
    void paging();
    void readerListsKindAndChannelNewestFirstThenOldest();
    void timeWindowAndPlaceFilter_data();
    void timeWindowAndPlaceFilter();
    void sortSequences_data();
    void sortSequences();
    void i10ColumnsFollowTheModel_data();
    void i10ColumnsFollowTheModel();
    void columnChoiceStoredOnceAndRestored();
    void columnChoiceNameE_data();
    void columnChoiceNameE();
    void hiddenColumnsSurviveAnI10Change();
    void hiddenColumnsFollowTheLanguage_data();
    void hiddenColumnsFollowTheLanguage();
    void lastColumnWholeBesideTheViewColumn_data();
    void lastColumnWholeBesideTheViewColumn();
    void channelBoxFollowsAcrossTables();
    void arrowsAndFileChecks_data();
    void arrowsAndFileChecks();
    void pageTypeOutsideTheKinds();
    void rowParsersReadByColumnName();

private:
    // Switches the table's language as the program does: English by its catalogue, Chinese by the
    // source texts.
    bool loadEnglish();
    void useLanguage(bool english);

    // Holds the database file for the whole run; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Loaded only by loadEnglish. It must outlive its installation, since QCoreApplication keeps a
    // pointer to it and does not take ownership.
    QTranslator m_english;
};

bool TestRecordTable::loadEnglish()
{
    // The catalogue path comes from the environment. Tests that need English wrap this call in
    // QVERIFY2, so a path that does not load fails the test instead of silently leaving the source
    // texts.
    return m_english.load(qEnvironmentVariable("VELMORA_EN_QM"));
}

void TestRecordTable::useLanguage(bool english)
{
    // Removing a translator that was never installed only returns false, so cleanup can call this
    // without checking first.
    if (english)
        QCoreApplication::installTranslator(&m_english);
    else
        QCoreApplication::removeTranslator(&m_english);
    // Delivers the posted language-change events now, so tables rebuild their texts before the
    // next check.
    QCoreApplication::processEvents();
}

void TestRecordTable::initTestCase()
{
    // Without a temporary directory there is nowhere to put the database, so the whole run stops
    // here.
    QVERIFY(m_dir.isValid());
    // Every test reads and writes through db(), so it must be open from here on.
    useDatabaseIn(m_dir);
    QVERIFY(db().isOpen());
}

void TestRecordTable::init()
{
    // Emptying the tables lets counts such as the single stored choice row in
    // columnChoiceStoredOnceAndRestored hold whatever order the tests run in.
    clearTables();
    // An empty model stands for no connection yet; headersPerKind's total row expects the I10
    // columns in that state.
    setModel(QString(), 1);
    // Set directly on the singleton; tests that need a device emit sigDeviceConnected themselves.
    DeviceManager::GetInstance()->m_isConnected = false;
}

void TestRecordTable::cleanup()
{
    // Returns to the source texts after every test, so a test that fails while English is
    // installed cannot pass that language on.
    useLanguage(false);
}

void TestRecordTable::headersPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("probe");
    QTest::addColumn<QString>("probeText");
    // probe is a column index and probeText is its expected header. The total kind has 47 columns,
    // and its six I10 columns start at index 25.
    QTest::newRow("total, I10 before any connection") << int(TolData) << 47 << 25 << "LAI10max/dB";
    QTest::newRow("statistics") << int(StaData) << 25 << 24 << "测点纬度";
    QTest::newRow("1/1 octave") << int(OCT1) << 15 << 6 << "Tm";
    QTest::newRow("1/3 octave") << int(OCT3) << 15 << 8 << "频率计权";
    QTest::newRow("FFT: Total, no position") << int(FFT) << 13 << 6 << "Total";
    QTest::newRow("exposure") << int(Expose) << 30 << 21 << "NLApeak>120dB/times";
    QTest::newRow("24-hour: no Tm") << int(H24) << 14 << 6 << "时间计权";
    QTest::newRow("indoor") << int(INDOOR) << 14 << 7 << "房间类型";
    // 8 is outside the listed kinds, so the table is expected to build no columns, and the probed
    // header at column 0 to be empty.
    QTest::newRow("no kind") << 8 << 0 << 0 << "";
}

void TestRecordTable::headersPerKind()
{
    QFETCH(int, kind);
    QFETCH(int, columns);
    QFETCH(int, probe);
    QFETCH(QString, probeText);
    // The constructor builds the headers alone; no records are read in this test.
    measureDataTable table(kind);
    QCOMPARE(dataTable(table)->columnCount(), columns);
    // headerLabels must agree with the view's own column count.
    QCOMPARE(table.headerLabels().size(), columns);
    QCOMPARE(headerText(table, probe), probeText);
    if (columns > 0) {
        // A sortable header carries three spaces and a down arrow before any click; columns 1 and
        // 4 are sortable in every kind that has columns.
        QCOMPARE(headerText(table, 1), QStringLiteral("仪器机号   ▾"));
        QCOMPARE(headerText(table, 4), QStringLiteral("测量开始时间   ▾"));
    }
}

void TestRecordTable::headersAfterLanguageSwitch_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("columns");
    // The total column count depends on the model: 47 with the I10 block and 41 without it. FFT
    // and exposure keep their counts for any model.
    QTest::newRow("total, KVR3380 group") << int(TolData) << "RJP470" << 47;
    QTest::newRow("total, other model") << int(TolData) << "KVR8870" << 41;
    QTest::newRow("FFT keeps its 13") << int(FFT) << "KVR8870" << 13;
    QTest::newRow("exposure") << int(Expose) << "KVR7730" << 30;
}

void TestRecordTable::headersAfterLanguageSwitch()
{
    QFETCH(int, kind);
    QFETCH(QString, model);
    QFETCH(int, columns);
    const QString qm = qEnvironmentVariable("VELMORA_EN_QM");
    QTranslator english;
    // Uses its own translator, so this test does not depend on m_english or on cleanup.
    QVERIFY2(english.load(qm), qPrintable(QStringLiteral("the English catalogue does not load: ") + qm));
    setModel(model);
    measureDataTable table(kind);
    // Record 1 of this kind on channel 1 carries instrument number 77; only the total kind reads
    // it into rows.
    addRecord(1, LinnetKind::codeOf(kind), 1, {{"instrumentNum", "77"}});
    if (kind == TolData)
        QCOMPARE(table.readTotalDataFromDB(), 1);
    auto* place = table.findChild<QLineEdit*>(QStringLiteral("lineEdit_2"));
    // Text typed into the place filter must be discarded by the language change.
    place->setText(QStringLiteral("typed"));

    // Switching while the table is alive checks that the rebuild keeps the column count and
    // retranslates the headers and the View buttons.
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(dataTable(table)->columnCount(), columns);
    QCOMPARE(headerText(table, 1), QStringLiteral("Number   ▾"));
    QCOMPARE(viewButton(table, 0)->text(), QStringLiteral("View"));
    QVERIFY(place->text().isEmpty());
    if (kind == TolData)
        QCOMPARE(cell(table, 0, 1), QStringLiteral("77")); // rows stay; the screening is not rerun

    // Going back to the source texts restores the original headers without changing the column
    // count.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(dataTable(table)->columnCount(), columns);
    QCOMPARE(headerText(table, 1), QStringLiteral("仪器机号   ▾"));
}

void TestRecordTable::paging_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    // Pages hold 12 rows: 24 records make two full pages, 25 make three with 1 row on the last,
    // and none makes zero pages.
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("two full pages") << 24 << 2 << 12;
    QTest::newRow("one over") << 25 << 3 << 1;
}

void TestRecordTable::paging()
{
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(int, lastPageRows);
    // Record i gets minute i, zero-padded to two digits, so every measure time differs and the
    // newest-first order is fixed.
    for (int i = 1; i <= records; ++i)
        addRecord(i, LinnetKind::codeOf(StaData), 1,
                  {{"measureTime", QStringLiteral("2024-03-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))}});
    measureDataTable table(StaData);
    QCOMPARE(table.readStaDataFromDB(), records);
    QCOMPARE(table.pageCount(), pages);
    QCOMPARE(table.totalRowCount(), records);
    // The first page shows one View button for each of its rows, at most 12.
    QCOMPARE(shownButtons(table), qMin(records, 12));

    // qMax keeps the page number at 1 when there are no pages. The view keeps all 12 rows even on
    // a short last page; only lastPageRows of them are filled.
    table.SlotCurrentPageChanged(qMax(pages, 1));
    QCOMPARE(dataTable(table)->rowCount(), 12);
    QCOMPARE(columnTexts(table, 0).size(), lastPageRows);
    QCOMPARE(shownButtons(table), lastPageRows);

    // Clearing drops the records and hides every button, but leaves 12 blank rows in the view.
    table.ClearMyTablewidget();
    QCOMPARE(table.recordCount(), 0);
    QCOMPARE(dataTable(table)->rowCount(), 12);
    QCOMPARE(shownButtons(table), 0);
}

void TestRecordTable::readerListsKindAndChannelNewestFirstThenOldest()
{
    const QString total = LinnetKind::codeOf(TolData);
    // Records 1 to 3 are total records on channel 1 with different days; record 4 is on channel 2
    // and record 5 is of another kind, so only 1 to 3 are read.
    addRecord(1, total, 1, {{"measureTime", "2024-01-02 08:00:00"}, {"instrumentNum", "A"}});
    addRecord(2, total, 1, {{"measureTime", "2024-01-03 08:00:00"}, {"instrumentNum", "B"}});
    addRecord(3, total, 1, {{"measureTime", "2024-01-01 08:00:00"}, {"instrumentNum", "C"}});
    addRecord(4, total, 2, {{"measureTime", "2024-01-04 08:00:00"}, {"instrumentNum", "other channel"}});
    addRecord(5, LinnetKind::codeOf(StaData), 1, {{"instrumentNum", "other kind"}});

    measureDataTable table(TolData);
    // The first read sorts by start time, newest first: B on Jan 3, A on Jan 2, C on Jan 1, with a
    // down arrow on the time header.
    QCOMPARE(table.readTotalDataFromDB(), 3);
    QCOMPARE(columnTexts(table, 1), (QStringList{"B", "A", "C"}));
    QVERIFY(headerText(table, 4).endsWith(QStringLiteral("▾")));
    // Reading again on the same table reverses the time order to oldest first and turns the arrow
    // up.
    QCOMPARE(table.readTotalDataFromDB(), 3);
    QCOMPARE(columnTexts(table, 1), (QStringList{"C", "A", "B"}));
    QVERIFY(headerText(table, 4).endsWith(QStringLiteral("▴")));
    // The time cell shows the stored text unchanged.
    QCOMPARE(cell(table, 0, 4), QStringLiteral("2024-01-01 08:00:00"));

    // Set straight on the singleton; the next read lists only the channel 2 record.
    DeviceManager::GetInstance()->m_currentChannel = 2;
    QCOMPARE(table.readTotalDataFromDB(), 1);
    QCOMPARE(columnTexts(table, 1), QStringList{"other channel"});
}

void TestRecordTable::timeWindowAndPlaceFilter_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("places");
    const QDateTime first(QDate(2024, 1, 1), QTime(10, 0));
    const QDateTime second(QDate(2024, 1, 2), QTime(10, 0));
    // Both ends of the window are inclusive: Jan 1 and Jan 2 at 10:00 are both kept, newest first.
    // Record 4 lies in the window but is on channel 2, so it never appears.
    QTest::newRow("both ends included") << first << second << "" << QStringList{"hall a", "Hall A"};
    // A begin later than the end is taken as the same window with its ends swapped.
    QTest::newRow("begin after end swapped") << second << first << "" << QStringList{"hall a", "Hall A"};
    // The place match is case-sensitive: "Hall" finds Hall B and Hall A but not hall a.
    QTest::newRow("place in capitals") << first << first.addDays(3) << "Hall" << QStringList{"Hall B", "Hall A"};
    QTest::newRow("place in small letters") << first << first.addDays(3) << "hall" << QStringList{"hall a"};
    // A window a year later matches nothing, yet the count signal is still sent, with 0.
    QTest::newRow("nothing") << first.addYears(1) << first.addYears(2) << "" << QStringList{};
}

void TestRecordTable::timeWindowAndPlaceFilter()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(QString, place);
    QFETCH(QStringList, places);
    const QString kind = LinnetKind::codeOf(INDOOR);
    addRecord(1, kind, 1, {{"measureTime", "2024-01-01 10:00:00"}, {"measurePlace", "Hall A"}, {"roomType", "office"}});
    addRecord(2, kind, 1, {{"measureTime", "2024-01-02 10:00:00"}, {"measurePlace", "hall a"}, {"roomType", "office"}});
    addRecord(3, kind, 1, {{"measureTime", "2024-01-03 10:00:00"}, {"measurePlace", "Hall B"}, {"roomType", "office"}});
    addRecord(4, kind, 2, {{"measureTime", "2024-01-02 10:00:00"}, {"measurePlace", "Hall A"}});

    measureDataTable table(INDOOR);
    // Rows are read before screening, so the filter works on records the table already knows.
    table.readINDOORDataFromDB();
    auto* start = table.findChild<QDateTimeEdit*>(QStringLiteral("de_start_time"));
    auto* stop = table.findChild<QDateTimeEdit*>(QStringLiteral("de_end_time"));
    auto* placeEdit = table.findChild<QLineEdit*>(QStringLiteral("lineEdit_2"));
    start->setDateTime(begin);
    stop->setDateTime(end);
    placeEdit->setText(place);
    // The spy counts reflashDataCount emissions; its first argument is the number of screened
    // rows.
    QSignalSpy counted(&table, &measureDataTable::reflashDataCount);
    table.slotScreenData();

    QCOMPARE(counted.count(), 1);
    QCOMPARE(counted.at(0).at(0).toInt(), places.size());
    // Column 2 shows the place in each row.
    QCOMPARE(columnTexts(table, 2), places);
    if (!places.isEmpty())
        QCOMPARE(cell(table, 0, 7), QStringLiteral("office"));
    // After screening, the controls are reset: start to 2020-01-01 00:00, end to the current time
    // (within 5 s), and the place text is cleared.
    QCOMPARE(start->dateTime(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    QVERIFY(qAbs(stop->dateTime().secsTo(QDateTime::currentDateTime())) < 5);
    QVERIFY(placeEdit->text().isEmpty());
}

void TestRecordTable::sortSequences_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("firstClick");
    QTest::addColumn<QString>("firstArrow");
    QTest::addColumn<QStringList>("secondClick");
    QTest::addColumn<QString>("secondArrow");
    // Instrument numbers compare as integers after trimming, so " 7 " sorts between 3 and 12. The
    // first click gives ascending order with an up arrow.
    QTest::newRow("numbers as integers after trimming")
        << 1 << QStringList{"12", "3", " 7 "} << QStringList{"3", " 7 ", "12"} << "▴"
        << QStringList{"12", " 7 ", "3"} << "▾";
    // Numeric texts come before the others and the others follow in text order. Empty cells stay
    // last in both directions, while the second click reverses the non-empty ones.
    QTest::newRow("numbers before texts, empty last")
        << 1 << QStringList{"A12", "", "3", "B1"} << QStringList{"3", "A12", "B1", ""} << "▴"
        << QStringList{"B1", "A12", "3", ""} << "▾";
    // The place column runs the other way: its first click gives descending order, though the
    // arrow still points up.
    QTest::newRow("places: largest first, then smallest")
        << 2 << QStringList{"b", "a", "c"} << QStringList{"c", "b", "a"} << "▴"
        << QStringList{"a", "b", "c"} << "▾";
    // Lowercase a ranks above B, so the comparison is case-sensitive. The empty cell again stays
    // last.
    QTest::newRow("places: case counts, empty last")
        << 2 << QStringList{"", "B", "a"} << QStringList{"a", "B", ""} << "▴"
        << QStringList{"B", "a", ""} << "▾";
    // The read already sorted latest first; clicks go on from there.
    QTest::newRow("start time after the read, unreadable last")
        << 4 << QStringList{"2024-05-02 00:00:00", "2024-13-01 00:00:00", "2023-01-01 00:00:00"}
        << QStringList{"2023-01-01 00:00:00", "2024-05-02 00:00:00", ""} << "▴"
        << QStringList{"2024-05-02 00:00:00", "2023-01-01 00:00:00", ""} << "▾";
    // The model column does not sort: its order and its header's last character stay the same
    // after every click.
    QTest::newRow("a column that does not sort")
        << 3 << QStringList{"b", "a"} << QStringList{"b", "a"} << "式" << QStringList{"b", "a"} << "式";
}

void TestRecordTable::sortSequences()
{
    QFETCH(int, column);
    QFETCH(QStringList, values);
    QFETCH(QStringList, firstClick);
    QFETCH(QString, firstArrow);
    QFETCH(QStringList, secondClick);
    QFETCH(QString, secondArrow);
    // Maps a column index to the record field it shows; index 0 is never used.
    static const char* const fields[] = {"", "instrumentNum", "measurePlace", "measureModel", "measureTime"};
    // One total record per value on channel 1, with only that column's field set.
    for (int i = 0; i < values.size(); ++i)
        addRecord(i + 1, LinnetKind::codeOf(TolData), 1, {{QLatin1String(fields[column]), values.at(i)}});
    measureDataTable table(TolData);
    // The read already applies its own time ordering, so the expectations for column 4 start from
    // that state.
    table.readTotalDataFromDB();

    table.sort(column);
    QCOMPARE(columnTexts(table, column), firstClick);
    QVERIFY2(headerText(table, column).endsWith(firstArrow), qPrintable(headerText(table, column)));
    table.sort(column);
    QCOMPARE(columnTexts(table, column), secondClick);
    QVERIFY2(headerText(table, column).endsWith(secondArrow), qPrintable(headerText(table, column)));
    // A third click returns to the first order, so the clicks alternate between two states.
    table.sort(column);
    QCOMPARE(columnTexts(table, column), firstClick);
}

void TestRecordTable::i10ColumnsFollowTheModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("columns");
    // With no connection yet, the I10 columns are shown.
    QTest::newRow("no connection yet") << QString() << 47;
    QTest::newRow("LX-48C") << "LX-48C" << 47;
    QTest::newRow("KVR3380") << "KVR3380" << 47;
    QTest::newRow("KVR8870") << "KVR8870" << 41;
}

// Each value stands under its own header, whether or not the I10 columns are shown.
void TestRecordTable::i10ColumnsFollowTheModel()
{
    QFETCH(QString, model);
    QFETCH(int, columns);
    // One record sets fields on both sides of the I10 block, so a shifted column would put a value
    // under the wrong header.
    addRecord(1, LinnetKind::codeOf(TolData), 1,
              {{"LAI10max", "11.1"}, {"LZI10min", "16.6"}, {"LZImin", "9.9"}, {"LAeqT", "55.5"},
               {"E", "0.25"}, {"Longitude", "120.1"}, {"Latitude", "30.2"}, {"SELA", "88.8"}});
    measureDataTable table(TolData);
    // The statistics table must keep its 25 columns when the device connects.
    measureDataTable statistics(StaData);
    // Rows are read before the connection, so the rebuild must carry the existing values to the
    // right headers.
    table.readTotalDataFromDB();
    if (!model.isEmpty()) {
        setModel(model);
        // Emitted directly, with no device behind it, to trigger the model-driven column change.
        emit DeviceManager::GetInstance()->sigDeviceConnected();
    }
    QCOMPARE(dataTable(table)->columnCount(), columns);
    QCOMPARE(dataTable(statistics)->columnCount(), 25);
    const QStringList headers = headerTexts(table);
    const auto valueUnder = [&](const char* header) {
        const int column = headers.indexOf(QString::fromUtf8(header));
        return column < 0 ? QStringLiteral("<none>") : cell(table, 0, column);
    };
    QCOMPARE(valueUnder("LZImin/dB"), QStringLiteral("9.9"));
    QCOMPARE(valueUnder("LAI10max/dB"), columns == 47 ? QStringLiteral("11.1") : QStringLiteral("<none>"));
    QCOMPARE(valueUnder("LZI10min/dB"), columns == 47 ? QStringLiteral("16.6") : QStringLiteral("<none>"));
    QCOMPARE(valueUnder("LAeq,T/dB"), QStringLiteral("55.5"));
    QCOMPARE(valueUnder("SEL-A/dB"), QStringLiteral("88.8"));
    QCOMPARE(valueUnder("E/Pa^2.h"), QStringLiteral("0.25"));
    QCOMPARE(valueUnder("测点经度"), QStringLiteral("120.1"));
    QCOMPARE(valueUnder("测点纬度"), QStringLiteral("30.2"));
    // The I10 block fills columns 25 to 30, in the order given by RecordColumns::i10Labels.
    if (columns == 47)
        QCOMPARE(headers.mid(25, 6), RecordColumns::i10Labels());
}

void TestRecordTable::columnChoiceStoredOnceAndRestored()
{
    // The sortable header is given with its down arrow, the form shown before any click.
    const QStringList hide{QStringLiteral("LAeq,T/dB"), QStringLiteral("仪器机号   ▾")};
    {
        measureDataTable table(TolData);
        table.sort(1); // the shown arrow changes; the stored header text still designates the column
        // Sent twice to check that the kind keeps a single stored row rather than one per choice.
        table.slotDataListChoiseResult({QStringLiteral("Ts")}, hide);
        table.slotDataListChoiseResult({QStringLiteral("Ts")}, hide);
    }
    // Read after the table is destroyed, so the choice must already be stored.
    QSqlQuery rows = db().searchData(QStringLiteral("select * from functionChoiseData"), {});
    QVERIFY(rows.next());
    QCOMPARE(rows.value("functionType").toInt(), int(TolData));
    // The hidden names are stored joined by semicolons, and the shown list is stored as given.
    QCOMPARE(rows.value("hideList").toString(), hide.join(QLatin1Char(';')));
    QCOMPARE(rows.value("displayList").toString(), QStringLiteral("Ts"));
    QVERIFY(!rows.next());
    // Releases the query before the next table reads the same store.
    rows.finish();

    // A new table of the same kind restores the stored choice while it is being built.
    measureDataTable restored(TolData);
    const QStringList headers = headerTexts(restored);
    QVERIFY(dataTable(restored)->isColumnHidden(headers.indexOf(QStringLiteral("LAeq,T/dB"))));
    QVERIFY(dataTable(restored)->isColumnHidden(1));
    QVERIFY(!dataTable(restored)->isColumnHidden(0));
    // The statistics table has a row of its own and does not take the total kind's choice.
    measureDataTable otherKind(StaData);
    QVERIFY(!dataTable(otherKind)->isColumnHidden(1));
}

void TestRecordTable::columnChoiceNameE_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("total") << int(TolData);
    QTest::newRow("exposure") << int(Expose);
}

void TestRecordTable::columnChoiceNameE()
{
    QFETCH(int, kind);
    measureDataTable table(kind);
    // A bare "E" must hide the column headed E/Pa^2.h and nothing else, and the empty entry must
    // hide no column.
    table.slotDataListChoiseResult({}, {QStringLiteral("E"), QString()});
    QStringList hidden;
    for (int column = 0; column < dataTable(table)->columnCount(); ++column) {
        if (dataTable(table)->isColumnHidden(column))
            hidden.append(headerText(table, column));
    }
    QCOMPARE(hidden, QStringList{"E/Pa^2.h"});
}

void TestRecordTable::hiddenColumnsSurviveAnI10Change()
{
    addRecord(1, LinnetKind::codeOf(TolData), 1, {{"LAeqT", "55.5"}});
    measureDataTable table(TolData);
    table.readTotalDataFromDB();
    // The column is hidden while the I10 block is shown, so each model change below shifts its
    // index by six.
    table.slotDataListChoiseResult({}, {QStringLiteral("LAeq,T/dB")});
    const auto hiddenHeaders = [&] {
        QStringList hidden;
        for (int column = 0; column < dataTable(table)->columnCount(); ++column) {
            if (dataTable(table)->isColumnHidden(column))
                hidden.append(headerText(table, column));
        }
        return hidden;
    };
    // Switches to the model without the I10 columns, back to one with them, then without them
    // again. The hidden column must follow its header, not its index.
    for (const char* model : {"KVR8870", "LX-48C", "KVR8870"}) {
        setModel(QString::fromLatin1(model));
        emit DeviceManager::GetInstance()->sigDeviceConnected();
        QCOMPARE(hiddenHeaders(), QStringList{"LAeq,T/dB"});
    }
}

namespace {

QListWidget* chooserList(const measureDataTable& table)
{
    // Returns null when the table has no child of that name.
    return table.findChild<QListWidget*>(QStringLiteral("listWidget_columns"));
}

// Opens the chooser by the settings button and answers it as the user does: every listed row
// checked except the given ones, then OK.
void chooseHidden(measureDataTable& table, const QList<int>& hiddenRows)
{
    // The settings button opens the chooser, which must then be visible.
    table.findChild<QPushButton*>(QStringLiteral("btn_setting"))->click();
    QListWidget* list = chooserList(table);
    // Inside a void helper, a failing QVERIFY returns from the helper only; the caller goes on and
    // fails on its own later checks.
    QVERIFY(list && list->isVisible());
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(hiddenRows.contains(row) ? Qt::Unchecked : Qt::Checked);
    table.findChild<QPushButton*>(QStringLiteral("btn_confirm"))->click();
    // OK must close the chooser.
    QVERIFY(!list->isVisible());
}

// The chooser's unticked rows, as it shows them when opened (and closed again untouched).
QStringList chooserUnticked(measureDataTable& table)
{
    // The same button toggles the chooser, so a second click closes it without confirming.
    QPushButton* settings = table.findChild<QPushButton*>(QStringLiteral("btn_setting"));
    settings->click();
    QStringList unticked;
    QListWidget* list = chooserList(table);
    // The list && test keeps a missing chooser from being read and yields an empty list.
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Unchecked)
            unticked.append(list->item(row)->text());
    }
    settings->click();
    return unticked;
}

QString storedHideList(int kind)
{
    QSqlQuery row = db().searchData(QStringLiteral("select hideList from functionChoiseData where functionType=:t"),
                                    {{QStringLiteral(":t"), kind}});
    // "<no row>" marks a kind with no stored choice, so the comparison fails plainly instead of
    // matching an empty list.
    return row.next() ? row.value(0).toString() : QStringLiteral("<no row>");
}

// The same scan as the lambda in hiddenColumnsSurviveAnI10Change, shared by the language tests.
QStringList hiddenHeaders(const measureDataTable& table)
{
    QStringList hidden;
    for (int column = 0; column < dataTable(table)->columnCount(); ++column) {
        if (dataTable(table)->isColumnHidden(column))
            hidden.append(headerText(table, column));
    }
    return hidden;
}

} // namespace

void TestRecordTable::hiddenColumnsFollowTheLanguage_data()
{
    // hiddenInEnglish picks the language the choice is made in; restart picks between switching
    // the running table and building a new table under the other language.
    QTest::addColumn<bool>("hiddenInEnglish");
    QTest::addColumn<bool>("restart");
    QTest::newRow("Chinese, then English on the running table") << false << false;
    QTest::newRow("English, then Chinese on the running table") << true << false;
    QTest::newRow("Chinese, then a start in English") << false << true;
    QTest::newRow("English, then a start in Chinese") << true << true;
}

// Place and method hidden in one language stay hidden under the other, in the table, in its
// chooser and in the stored row, and again after the way back, whether the language changes on
// the running table or the table is built anew under the other language (the setting and a
// restart).
void TestRecordTable::hiddenColumnsFollowTheLanguage()
{
    QFETCH(bool, hiddenInEnglish);
    QFETCH(bool, restart);
    QVERIFY2(loadEnglish(), "the English catalogue does not load");
    // Statistics chooser rows 2 and 3 carry these two headers in each language; the first is
    // sortable and shows its down arrow.
    const QStringList chinese{QStringLiteral("测点名   ▾"), QStringLiteral("测量方式")};
    const QStringList english{QStringLiteral("Name   ▾"), QStringLiteral("Method")};
    const auto namesIn = [&](bool inEnglish) { return inEnglish ? english : chinese; };

    useLanguage(hiddenInEnglish);
    auto table = std::make_unique<measureDataTable>(StaData);
    // Unticks rows 2 and 3 and confirms, which hides the two columns and stores the choice.
    chooseHidden(*table, {2, 3});
    QCOMPARE(hiddenHeaders(*table), namesIn(hiddenInEnglish));
    // The choice is stored under the names the table shows at that moment.
    QCOMPARE(storedHideList(StaData), namesIn(hiddenInEnglish).join(QLatin1Char(';')));

    // Visits the other language first, then the original one.
    for (bool inEnglish : {!hiddenInEnglish, hiddenInEnglish}) {
        // With restart, the table is destroyed before the switch, so the next table is built under
        // the new language.
        if (restart)
            table.reset();
        useLanguage(inEnglish);
        if (restart) {
            table = std::make_unique<measureDataTable>(StaData);
            // The restored choice is stored again in the language the table now shows.
            QCOMPARE(storedHideList(StaData), namesIn(inEnglish).join(QLatin1Char(';')));
        }
        QCOMPARE(hiddenHeaders(*table), namesIn(inEnglish));
        // The chooser, opened afresh, must show the same two rows unticked, under the current
        // language's names.
        QCOMPARE(chooserUnticked(*table), namesIn(inEnglish));
        // OK on the chooser as it opens keeps the choice and stores it under the shown names.
        chooseHidden(*table, {2, 3});
        QCOMPARE(hiddenHeaders(*table), namesIn(inEnglish));
        QCOMPARE(storedHideList(StaData), namesIn(inEnglish).join(QLatin1Char(';')));
    }
}

namespace {

// Scrolled to its end, the data table shows its last shown column whole, up to the View column
// beside it and not under it.
bool lastColumnWholeBesideViewColumn(const measureDataTable& table)
{
    QTableWidget* data = dataTable(table);
    QHeaderView* header = data->horizontalHeader();
    // Scrolls to the end first, so the check applies to the fully scrolled position.
    data->horizontalScrollBar()->setValue(data->horizontalScrollBar()->maximum());
    int last = header->count() - 1;
    // Walks visual positions from the right, mapping each to its logical index, to skip hidden
    // columns such as those the chooser unticked.
    while (last >= 0 && header->isSectionHidden(header->logicalIndex(last)))
        --last;
    // With every column hidden there is no last column, which counts as a failure.
    if (last < 0)
        return false;
    const int logical = header->logicalIndex(last);
    const QWidget* shown = data->viewport();
    // The last column's rectangle in table coordinates, taken from its position in the scrolled
    // viewport.
    const QRect column(shown->mapTo(&table, QPoint(header->sectionViewportPosition(logical), 0)),
                       QSize(header->sectionSize(logical), shown->height()));
    const QRect dataArea(shown->mapTo(&table, QPoint()), shown->size());
    // The View buttons live in a separate table widget; its first column is the area the data must
    // not reach.
    auto* buttons = table.findChild<QTableWidget*>(QStringLiteral("tableWidget_right"));
    const QRect viewColumn(buttons->viewport()->mapTo(&table, QPoint(buttons->columnViewportPosition(0), 0)),
                           QSize(buttons->columnWidth(0), buttons->viewport()->height()));
    // The column must lie fully inside the data area, end on its right edge and not overlap the
    // View column.
    return dataArea.contains(column) && column.right() == dataArea.right() && !column.intersects(viewColumn);
}

} // namespace

void TestRecordTable::lastColumnWholeBesideTheViewColumn_data()
{
    QTest::addColumn<bool>("languageSwitch");
    QTest::addColumn<QList<int>>("hiddenRows");
    QTest::newRow("a page with a wider first column") << false << QList<int>{};
    // Rows 3 and 24 are unticked in the chooser, so hidden columns shift which column is last.
    QTest::newRow("a page with a wider first column, columns hidden") << false << QList<int>{3, 24};
    QTest::newRow("the other language") << true << QList<int>{};
    QTest::newRow("the other language, columns hidden") << true << QList<int>{3, 24};
}

// Columns that change width while the table is scrolled to its end (a page with longer texts,
// the other language's headers) must not be left past the edge, under the View column.
void TestRecordTable::lastColumnWholeBesideTheViewColumn()
{
    QFETCH(bool, languageSwitch);
    QFETCH(QList<int>, hiddenRows);
    QVERIFY2(loadEnglish(), "the English catalogue does not load");
    // A 60-character model name makes the model column wider on the page that holds it.
    const QString longModel(60, QLatin1Char('W'));
    // 13 records at 12 per page make two pages, and the long name is on record 13 only.
    for (int i = 1; i <= 13; ++i)
        addRecord(i, LinnetKind::codeOf(StaData), 1,
                  {{"measureTime", QStringLiteral("2024-03-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                   {"instrumentType", i == 13 ? longModel : QStringLiteral("LX-48C")},
                   {"Longitude", "121.473701"}, {"Latitude", "31.230416"}});
    measureDataTable table(StaData);
    // A fixed size and a shown, exposed window give the columns real geometry to measure.
    table.resize(1250, 794);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.readStaDataFromDB();
    if (!hiddenRows.isEmpty())
        chooseHidden(table, hiddenRows);
    // Start on the page without the long model name.
    const int longPage = columnTexts(table, 0).contains(longModel) ? 1 : 2;
    table.SlotCurrentPageChanged(3 - longPage);
    // QTRY_VERIFY retries while layout and scrolling settle.
    QTRY_VERIFY(lastColumnWholeBesideViewColumn(table));

    // Either the headers change width with the language, or the cells change width on the long
    // page.
    if (languageSwitch)
        useLanguage(true);
    else
        table.SlotCurrentPageChanged(longPage);
    QTRY_VERIFY(lastColumnWholeBesideViewColumn(table));
}

void TestRecordTable::channelBoxFollowsAcrossTables()
{
    measureDataTable first(TolData);
    measureDataTable second(StaData);
    auto* firstBox = first.findChild<QComboBox*>(QStringLiteral("cb_channel"));
    auto* secondBox = second.findChild<QComboBox*>(QStringLiteral("cb_channel"));
    // Before a connection the channel box has no entries.
    QCOMPARE(firstBox->count(), 0);

    // This model lists two channels; both tables fill their boxes when sigDeviceConnected is
    // emitted.
    setModel(QStringLiteral("LX-803"), 1);
    emit DeviceManager::GetInstance()->sigDeviceConnected();
    QCOMPARE(firstBox->count(), 2);
    QCOMPARE(secondBox->currentText(), QStringLiteral("通道 1"));

    // The spy checks that a choice in the box reaches the singleton exactly once.
    QSignalSpy changes(DeviceManager::GetInstance(), &DeviceManager::sigChannelChanged);
    // Choosing the second entry in one table sets channel 2 on the singleton, and the other
    // table's box follows.
    firstBox->setCurrentIndex(1);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(DeviceManager::GetInstance()->m_currentChannel, 2);
    QCOMPARE(secondBox->currentText(), QStringLiteral("通道 2"));

    // A channel without an entry leaves the selection as it was.
    DeviceManager::GetInstance()->setCurrentChannel(0);
    QCOMPARE(secondBox->currentText(), QStringLiteral("通道 2"));

    // A model without channels hides the box.
    setModel(QStringLiteral("KVR8870"), 1);
    emit DeviceManager::GetInstance()->sigDeviceConnected();
    QVERIFY(firstBox->isHidden());
}

void TestRecordTable::arrowsAndFileChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isUp");
    QTest::addColumn<QString>("arrowed");
    QTest::addColumn<bool>("instantFile");
    QTest::addColumn<bool>("audioFile");
    QTest::newRow("start time up") << "测量开始时间   ▾" << true << "测量开始时间   ▴" << false << false;
    // Without the three-space separator, the arrow replaces the first character.
    QTest::newRow("no blank") << "abc" << false << "▾bc" << false << false;
    // The instant-file check ignores case: A_DRE in capitals matches.
    QTest::newRow("instant file in capitals") << "C:/temp/A_DRE_1.KVR" << true << "▴" << true << false;
    // A data_ file name alone does not count as an instant file.
    QTest::newRow("data_ is not enough here") << "C:/temp/data_1.kvr" << true << "▴" << false << false;
    // _dre is found in a folder name too, not only in the file name.
    QTest::newRow("_dre in a folder") << "/t/x_dre/1.kvr" << true << "▴" << true << false;
    // An MP3 extension in capitals still counts as audio.
    QTest::newRow("recording MP3") << "rec.MP3" << true << "▴" << false << true;
    QTest::newRow("recording txt") << "rec.txt" << true << "▴" << false << false;
}

void TestRecordTable::arrowsAndFileChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, isUp);
    QFETCH(QString, arrowed);
    QFETCH(bool, instantFile);
    QFETCH(bool, audioFile);
    // Only texts without a slash or dot are passed to switchArrowDirection; the arrowed value of
    // file rows goes unchecked.
    if (!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('.')))
        QCOMPARE(measureDataTable::switchArrowDirection(text, isUp), arrowed);
    QCOMPARE(measureDataTable::checkInstantFileMatch(text), instantFile);
    QCOMPARE(measureDataTable::checkAudioFileMatch(text), audioFile);
}

void TestRecordTable::pageTypeOutsideTheKinds()
{
    addRecord(1, LinnetKind::codeOf(TolData), 1);
    // Kind -1 matches no listed kind. The read still reports the one record, but sorting,
    // screening, a connection and updateLanguage must all leave the table without columns or
    // buttons.
    measureDataTable table(-1);
    QCOMPARE(table.readTotalDataFromDB(), 1);
    table.sort(1);
    table.sort(4);
    table.slotScreenData();
    setModel(QStringLiteral("LX-48C"));
    emit DeviceManager::GetInstance()->sigDeviceConnected();
    table.updateLanguage();
    QCOMPARE(dataTable(table)->columnCount(), 0);
    QCOMPARE(dataTable(table)->rowCount(), 12);
    QCOMPARE(shownButtons(table), 0);
}

// The parsers the readers share, on a plain query: renamed columns, date-times, empty values.
void TestRecordTable::rowParsersReadByColumnName()
{
    // Record 7 sets SELA, a calibration time and an instrument number, but no measure time or
    // LAeqT.
    addRecord(7, LinnetKind::codeOf(TolData), 1,
              {{"SELA", "91.5"}, {"calibrationTime", "2024-01-05 08:09:10"}, {"instrumentNum", "SN9"}});
    addRecord(8, LinnetKind::codeOf(Expose), 1, {{"timeWeight", "F"}, {"frequentWeight", "A"},
                                                 {"measureTime", "2024-02-03 04:05:06"}});
    QSqlQuery total = db().searchData(QStringLiteral("select * from measureData where id_d=7"), {});
    QVERIFY(total.next());
    // The parser returns a new record that QScopedPointer deletes; id_d is compared as unsigned.
    QScopedPointer<TotalData> record(measureDataTable::analyTotalDataFromSQLQuery(total));
    QCOMPARE(record->id_d, 7u);
    // The SELA column is read into the SEL_A member.
    QCOMPARE(record->SEL_A, QStringLiteral("91.5"));
    QCOMPARE(record->calibrationTime, QStringLiteral("2024-01-05 08:09:10"));
    QCOMPARE(record->instrumentNum, QStringLiteral("SN9"));
    // Fields with no value in the row come back as empty strings.
    QVERIFY(record->measureTime.isEmpty());
    QVERIFY(record->LAeqT.isEmpty());
    QSqlQuery exposure = db().searchData(QStringLiteral("select * from measureData where id_d=8"), {});
    QVERIFY(exposure.next());
    QScopedPointer<ExportData> dose(measureDataTable::analyExportDataFromSQLQuery(exposure));
    // The exposure parser reads timeWeight and frequentWeight into TimeWeight and FreWeight.
    QCOMPARE(dose->TimeWeight, QStringLiteral("F"));
    QCOMPARE(dose->FreWeight, QStringLiteral("A"));
    QCOMPARE(dose->measureTime, QStringLiteral("2024-02-03 04:05:06"));
}

// QTEST_MAIN provides main, creating the application object that the widgets, translators and
// event processing need.
QTEST_MAIN(TestRecordTable)
#include "tst_morvel_recordtable.moc"
