/*
 * Tests dataDisplayView on its own. A view is built from a kind name and then fed record text
 * (setText), a JSON record (setData) and a key order (setJsonKey). drawingData or drawing24Data
 * then builds the tables and charts. The tests read back table rows, chart ticks, values and
 * series names, the chart chooser, grid spans and the player. The object name depends on the
 * DeviceManager singleton's current channel, which one test changes and restores. Two tests send
 * language changes; one installs a translator and removes it.
 */
#include "detail/datadisplayview.h"
#include "detail/datadisplayviewform.h"

#include "datahistogram.h"
#include "devicemanager.h"
#include "musicdialog.h"
#include "../../Ventix/playlog.h"
#include "myecharts.h"
#include "statconttable.h"

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Kind names the view is built with. Only the two octave kinds use English text.
const char kTotal[] = "总值数据";
const char kStats[] = "统计数据";
const char kOct1[] = "1/1 octave";
const char kOct3[] = "1/3 octave";
const char kFft[] = "FFT 数据";
const char kExposure[] = "声暴露级数据";
const char kDay[] = "24小时数据";
const char kIndoor[] = "室内测量数据";

QString name(const char* text)
{
    return QString::fromUtf8(text);
}

// One string per row, with cells joined by '|'. A cell with no item counts as empty text, so a
// padded row such as "a|||" can be compared.
QStringList rowsOf(const QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column) ? table->item(row, column)->text() : QString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// count numbers starting at base in steps of 0.1, one decimal each, joined by ';'. For example
// values(3, 30) gives "30.0;30.1;30.2". The distribution tests use it to build lists of a chosen
// length.
QString values(int count, double base)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::number(base + i * 0.1, 'f', 1));
    return list.join(QLatin1Char(';'));
}

using Cell = QVector<int>;

// Returns the panel's grid row, column, row span and column span, in that order.
Cell cellOf(dataDisplayView& view, QWidget* panel)
{
    int row, column, rows, columns;
    QGridLayout* grid = view.form()->gridLayout;
    grid->getItemPosition(grid->indexOf(panel), &row, &column, &rows, &columns);
    return { row, column, rows, columns };
}

} // namespace

// The detail view: kinds and titles, the text parsers and tables, the charts per kind, the chart
// chooser and the panel arrangement.
class TestDataDisplayView : public QObject
{
    Q_OBJECT
private slots:
    void kindDecidesTitlesAndPanels_data();
    void kindDecidesTitlesAndPanels();
    void pairParser_data();
    void pairParser();
    void dayParserTakesEveryEqualsLine();
    void bandLinesShowWithoutPairs();
    void bandTableAndSeriesOrder();
    void plainValuesSkipEnergyAndKurtosis_data();
    void plainValuesSkipEnergyAndKurtosis();
    void valueRule_data();
    void valueRule();
    void distributionCharts_data();
    void distributionCharts();
    void chooserSwitchesCharts();
    void statisticsLogShowsTheRecord();
    void dayTableAndNineSeries();
    void emptyRecordDrawsNothing();
    void arrangement_data();
    void arrangement();
    void objectNameFromPlaceAndChannel();
    void shortRowsArePadded();
    void dayViewIgnoresInstantData();
    void languageSwitchShowsBareTitles();
    void englishChartNamesFitTheChooser();
    void hidingADetailViewStopsThePlayer_data();
    void hidingADetailViewStopsThePlayer();
    void linkedRecordingsPlayFromTheFirst();
};

// The right-top title is the kind name plus the analysis-list suffix, with three exceptions: FFT
// shows "Statistics_log", 24-hour has its own English title, and the English total name shows as
// "Integrating". Band kinds are the octaves and indoor in either language; only 24-hour counts as
// day.
void TestDataDisplayView::kindDecidesTitlesAndPanels_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("rightTop");
    QTest::addColumn<QString>("leftBottom");
    QTest::addColumn<bool>("band");
    QTest::addColumn<bool>("day");
    QTest::newRow("total") << name(kTotal) << name("总值数据 分析列表") << name("分析瞬时图") << false << false;
    QTest::newRow("statistics") << name(kStats) << name("统计数据 分析列表") << name("分析瞬时图") << false << false;
    QTest::newRow("1/1") << name(kOct1) << name("1/1 octave 分析列表") << "1/1 octave logging chart" << true << false;
    QTest::newRow("1/3") << name(kOct3) << name("1/3 octave 分析列表") << "1/3 octave logging chart" << true << false;
    QTest::newRow("fft") << name(kFft) << name("Statistics_log 分析列表") << name("分析瞬时图") << false << false;
    QTest::newRow("exposure") << name(kExposure) << name("声暴露级数据 分析列表") << name("分析瞬时图") << false << false;
    QTest::newRow("24-hour") << name(kDay) << "24-hour statistics analysis" << "24-hour statistics chart" << false << true;
    QTest::newRow("indoor") << name(kIndoor) << name("室内测量数据 分析列表") << name("分析瞬时图") << true << false;
    QTest::newRow("english total") << "Integral" << name("Integrating 分析列表") << name("分析瞬时图") << false << false;
    QTest::newRow("english indoor") << "Indoor" << name("Indoor 分析列表") << name("分析瞬时图") << true << false;
}

// The 24-hour view swaps the instant chart for a 24-hour table and hides the player panel, yet
// still has a player. Only it gets the name "dataDisplayView" at construction; every other kind
// starts with an empty name.
void TestDataDisplayView::kindDecidesTitlesAndPanels()
{
    QFETCH(QString, dataName);
    QFETCH(QString, rightTop);
    QFETCH(QString, leftBottom);
    QFETCH(bool, band);
    QFETCH(bool, day);
    dataDisplayView view(dataName);
    QCOMPARE(view.form()->label_titleRightTop->text(), rightTop);
    QCOMPARE(view.form()->label_titleLeftBottom->text(), leftBottom);
    QCOMPARE(view.windowTitle(), dataName);
    QCOMPARE(view.isBandKind(), band);
    QCOMPARE(view.table24() != nullptr, day);
    QCOMPARE(view.instantChart() == nullptr, day);
    QVERIFY(view.player());
    QCOMPARE(view.form()->widget_rightBottom->isHidden(), day);
    QCOMPARE(view.objectName(), day ? QStringLiteral("dataDisplayView") : QString());
}

// Lines before the first line containing Data or data go to the panel. Pairs come from that marker
// up to the next marker. A pair's name is the last word before '=', and its value runs to the word
// before the next '='. So "Start time=x" yields the name "time", and "Room 12" keeps its inner
// space. With no marker there are no rows and the whole text goes to the panel.
void TestDataDisplayView::pairParser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("panel");
    QTest::newRow("four lines")
        << name("Title\n数据-Data\nLAeq=52.3dB LAFmax=60.1dB\nPlace = Room 12  Ts = 00:01:00")
        << QStringList { "LAeq|52.3dB", "LAFmax|60.1dB", "Place|Room 12", "Ts|00:01:00" } << "Title\n";
    QTest::newRow("name is the last word") << "Head\nData\nStart time=2021/01/01 10:00:00"
                                           << QStringList { "time|2021/01/01 10:00:00" } << "Head\n";
    QTest::newRow("only the first data part") << "A\nData\nx=1\nData\ny=2\nData\nz=3" << QStringList { "x|1" } << "A\n";
    QTest::newRow("lower-case marker") << "A\ndata\nx=1" << QStringList { "x|1" } << "A\n";
    QTest::newRow("no marker") << "A=1\nB=2" << QStringList {} << "A=1\nB=2\n";
    QTest::newRow("empty") << "" << QStringList {} << "";
}

void TestDataDisplayView::pairParser()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, panel);
    dataDisplayView view(name(kTotal));
    view.setText(text);
    QCOMPARE(rowsOf(view.textTable()), rows);
    // Each row is 30 pixels tall, so the table height is the row count times 30.
    QCOMPARE(view.textTable()->height(), rows.size() * 30);
    QCOMPARE(view.panelText(), panel);
}

// The 24-hour parser gives every line a row. The head line has no '=' and leaves an empty row, so
// three lines make 90 pixels of table. The panel keeps only the head line.
void TestDataDisplayView::dayParserTakesEveryEqualsLine()
{
    dataDisplayView view(name(kDay));
    view.setText(QStringLiteral("Head line\nStart time=2021/01/01\nLeq,T = 55.2"));
    QCOMPARE(rowsOf(view.textTable()), (QStringList { "|", "time|2021/01/01", "Leq,T|55.2" }));
    QCOMPARE(view.textTable()->height(), 90);
    QCOMPARE(view.panelText(), QStringLiteral("Head line\n"));
}

// A band kind builds no pair rows. Blank lines are dropped, while the marker and pair lines stay
// in the panel.
void TestDataDisplayView::bandLinesShowWithoutPairs()
{
    dataDisplayView view(name(kOct1));
    view.setText(name("Title\n\n数据-Data\nLAeq=52.3dB <b>"));
    QCOMPARE(view.textTable()->rowCount(), 0);
    // Shown as text, never as mark-up.
    QCOMPARE(view.panelText(), name("Title\n数据-Data\nLAeq=52.3dB <b>\n"));
}

// The four columns are the frequency, Lmax, Lmin and Leq,T. Rows follow the key order, and numbers
// given as text or as JSON numbers read the same. A key missing from the record gives empty cells
// and 0 in every series. The series run Lmax, Leq,T, Lmin, unlike the column order, and each name
// carries two trailing spaces.
void TestDataDisplayView::bandTableAndSeriesOrder()
{
    dataDisplayView view(name(kOct1));
    view.setText(QStringLiteral("Title"));
    view.setData(QJsonObject {
        { "31.5Hz", QJsonObject { { "Lmax", "60.1" }, { "Lmin", "40.2" }, { "Leq,T", "50.3" } } },
        { "63Hz", QJsonObject { { "Lmax", 61.5 }, { "Lmin", 41 }, { "Leq,T", 51 } } } });
    view.setJsonKey({ "31.5Hz", "63Hz", "125Hz" });
    view.drawingData();

    QCOMPARE(view.textTable()->columnCount(), 4);
    QCOMPARE(view.textTable()->horizontalHeaderItem(0)->text(), QStringLiteral("    Hz    "));
    QCOMPARE(rowsOf(view.textTable()),
             (QStringList { "31.5Hz|60.1|40.2|50.3", "63Hz|61.5|41|51", "125Hz|||" }));
    QCOMPARE(view.chartTicks(), (QVector<QString> { "31.5Hz", "63Hz", "125Hz" }));
    QCOMPARE(view.chartValues(), (QList<QVector<double>> { { 60.1, 61.5, 0 }, { 50.3, 51, 0 }, { 40.2, 41, 0 } }));
    QCOMPARE(view.chartNames().first(), (QVector<QString>(3, QStringLiteral("Lmax  "))));
    QCOMPARE(view.chartNames().at(1).first(), QStringLiteral("Leq,T  "));
    QCOMPARE(view.chartNames().at(2).first(), QStringLiteral("Lmin  "));
    QVERIFY(view.historam());
    QVERIFY(!view.chartChooser());
}

// The exposure view leaves E out of the chart and the total view leaves out Kurt. A missing key
// charts as 0, and a trailing mark such as "-TOTAL" does not stop the number being read. The
// series names equal the ticks.
void TestDataDisplayView::plainValuesSkipEnergyAndKurtosis_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVector<QString>>("ticks");
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("exposure")
        << name(kExposure) << QJsonObject { { "LAeq", "52.3dB" }, { "DOSE", "12.5%" }, { "E", "3.2Pa^2.h" } }
        << QStringList { "LAeq", "DOSE", "E" } << QVector<QString> { "LAeq", "DOSE" } << QVector<double> { 52.3, 12.5 };
    QTest::newRow("total with kurtosis and marks")
        << name(kTotal) << QJsonObject { { "LAFmax", "60.1dB-TOTAL" }, { "Kurt", "3" }, { "LApeak", "99dB" } }
        << QStringList { "LAFmax", "Kurt", "LApeak", "missing" } << QVector<QString> { "LAFmax", "LApeak", "missing" }
        << QVector<double> { 60.1, 99, 0 };
}

void TestDataDisplayView::plainValuesSkipEnergyAndKurtosis()
{
    QFETCH(QString, dataName);
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, keys);
    QFETCH(QVector<QString>, ticks);
    QFETCH(QVector<double>, values);
    dataDisplayView view(dataName);
    view.setData(record);
    view.setJsonKey(keys);
    view.drawingData();
    QCOMPARE(view.chartTicks(), ticks);
    QCOMPARE(view.chartValues(), (QList<QVector<double>> { values }));
    QCOMPARE(view.chartNames(), (QList<QVector<QString>> { ticks }));
    QVERIFY(view.historam());
}

// valueOf reads the first number in the text: leading letters and a colon are skipped, anything
// after the number is ignored, and text with no number gives 0.
void TestDataDisplayView::valueRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("unit") << "52.3dB" << 52.3;
    QTest::newRow("percent") << "12.5%" << 12.5;
    QTest::newRow("energy") << "0.21Pa^2.h" << 0.21;
    QTest::newRow("letter and colon") << "F:95.2dB" << 95.2;
    QTest::newRow("kind mark") << "48.2dB-en" << 48.2;
    QTest::newRow("no number") << "AF" << 0.0;
}

void TestDataDisplayView::valueRule()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(dataDisplayView::valueOf(text), value);
}

// Under the first model the lists sit under "Cum. " (with its trailing space) and "Stats", and a
// chart needs more than 200 values: 201 and 202 qualify, 200 does not. Under the other model, or
// with no model, the Chinese members are used and 200 values suffice, while 199 do not.
void TestDataDisplayView::distributionCharts_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("cumulative");
    QTest::addColumn<bool>("statistical");
    QTest::addColumn<QStringList>("items");
    const QStringList all { name("累积分布图"), name("统计分布图"), name("统计数据分析图") };
    QTest::newRow("8870, 201 and 202 values")
        << QJsonObject { { "DeviceModel", "KVR8870" }, { "Cum. ", values(201, 30) }, { "Stats", values(202, 0) } }
        << true << true << all;
    QTest::newRow("8870, 200 and 200 values")
        << QJsonObject { { "DeviceModel", "KVR8870" }, { "Cum. ", values(200, 30) }, { "Stats", values(200, 0) } }
        << false << false << QStringList {};
    QTest::newRow("8870 without lists") << QJsonObject { { "DeviceModel", "KVR8870" } } << false << false << QStringList {};
    QTest::newRow("8870, one value each")
        << QJsonObject { { "DeviceModel", "KVR8870" }, { "Cum. ", "1" }, { "Stats", "1" } } << false << false << QStringList {};
    QTest::newRow("other model, 200 each")
        << QJsonObject { { "DeviceModel", "LX-48C" }, { "累积分布图", values(200, 30) }, { "统计分布图", values(200, 0) } }
        << true << true << all;
    QTest::newRow("chinese file, statistical only")
        << QJsonObject { { "累积分布图", values(199, 30) }, { "统计分布图", values(200, 0) } }
        << false << true << QStringList { name("统计分布图"), name("统计数据分析图") };
}

void TestDataDisplayView::distributionCharts()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, cumulative);
    QFETCH(bool, statistical);
    QFETCH(QStringList, items);
    // Each row gets one level key, so the analysis chart is always drawn.
    record.insert(QStringLiteral("L5"), QStringLiteral("60.0dB"));
    dataDisplayView view(name(kStats));
    view.setData(record);
    view.setJsonKey({ "L5" });
    view.drawingData();
    QCOMPARE(view.cumulativeHistoram() != nullptr, cumulative);
    QCOMPARE(view.statisticalHistoram() != nullptr, statistical);
    QVERIFY(view.historam());
    QCOMPARE(view.chartChooser() != nullptr, !items.isEmpty());
    if (items.isEmpty())
        return;
    QStringList texts;
    for (int i = 0; i < view.chartChooser()->count(); ++i)
        texts.append(view.chartChooser()->itemText(i));
    QCOMPARE(texts, items);
    // The last entry, the analysis chart, starts selected and shown, and both distribution charts
    // are hidden.
    QCOMPARE(view.chartChooser()->currentIndex(), items.size() - 1);
    QVERIFY(!view.historam()->isHidden());
    if (view.cumulativeHistoram())
        QVERIFY(view.cumulativeHistoram()->isHidden());
    if (view.statisticalHistoram())
        QVERIFY(view.statisticalHistoram()->isHidden());
}

// Index 0 shows the cumulative chart, 1 the statistical chart and 2 the analysis chart, one at a
// time, and the tooltip follows the chosen text.
void TestDataDisplayView::chooserSwitchesCharts()
{
    dataDisplayView view(name(kStats));
    view.setData(QJsonObject { { "累积分布图", values(200, 30) }, { "统计分布图", values(200, 0) }, { "L5", "1" } });
    view.setJsonKey({ "L5" });
    view.drawingData();
    QComboBox* chooser = view.chartChooser();
    QVERIFY(chooser);
    struct Case { int index; bool cumulative, statistical, analysis; };
    for (const Case& c : { Case { 0, true, false, false }, Case { 1, false, true, false }, Case { 2, false, false, true } }) {
        chooser->setCurrentIndex(c.index);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it itself.
        emit chooser->activated(c.index);
        QCOMPARE(!view.cumulativeHistoram()->isHidden(), c.cumulative);
        QCOMPARE(!view.statisticalHistoram()->isHidden(), c.statistical);
        QCOMPARE(!view.historam()->isHidden(), c.analysis);
        QCOMPARE(chooser->toolTip(), chooser->currentText());
    }
}

// The FFT kind draws a table titled "Statistics_log" instead of a histogram or chooser, and this
// record fills two rows of it.
void TestDataDisplayView::statisticsLogShowsTheRecord()
{
    dataDisplayView view(name(kFft));
    const QJsonObject record { { "Total", "60.1dB" }, { "数据类型", name(kFft) } };
    view.setData(record);
    view.setJsonKey({ "Total" });
    view.drawingData();
    QVERIFY(!view.historam());
    QVERIFY(!view.chartChooser());
    QVERIFY(view.statContTable());
    QCOMPARE(view.statContTable()->title(), QStringLiteral("Statistics_log"));
    QCOMPARE(view.statContTable()->table()->rowCount(), 2);
}

// Table rows follow the hour keys: the hour, then nine values with Leq,T in column 1. The nine
// series run Lmax, L5, L10, Leq,T, L50, L90, L95, Lmin, SD, so series 3 holds each hour's Leq,T
// and series 0 its Lmax.
void TestDataDisplayView::dayTableAndNineSeries()
{
    dataDisplayView view(name(kDay));
    auto hour = [](double leq) {
        return QJsonObject { { "Leq,T", QString::number(leq) }, { "L5", "5" }, { "L10", "10" }, { "L50", "50" },
                             { "L90", "90" }, { "L95", "95" }, { "Lmax", "99" }, { "Lmin", "1" }, { "SD", "2" } };
    };
    view.setData(QJsonObject { { "00:00", hour(55.5) }, { "01:00", hour(44) } });
    view.setJsonKey({ "00:00", "01:00" });
    view.drawing24Data();
    QCOMPARE(rowsOf(view.table24()), (QStringList { "00:00|55.5|5|10|50|90|95|99|1|2", "01:00|44|5|10|50|90|95|99|1|2" }));
    QCOMPARE(view.table24()->horizontalHeaderItem(1)->text(), QStringLiteral("Leq,T"));
    QCOMPARE(view.chartValues().size(), 9);
    QCOMPARE(view.chartValues().at(3), (QVector<double> { 55.5, 44 }));
    QCOMPARE(view.chartValues().at(0), (QVector<double> { 99, 99 }));
    QStringList names;
    for (const auto& series : view.chartNames())
        names.append(series.first());
    QCOMPARE(names, (QStringList { "Lmax  ", "L5  ", "L10  ", "Leq,T  ", "L50  ", "L90  ", "L95  ", "Lmin  ", "SD  " }));
    QVERIFY(view.historam());
    QCOMPARE(view.historam()->getTitleName(), QStringLiteral("24H"));
}

// With no record, each kind's own drawing call leaves no chart, no chooser and no table rows.
void TestDataDisplayView::emptyRecordDrawsNothing()
{
    for (const char* kind : { kOct1, kStats, kDay }) {
        dataDisplayView view(name(kind));
        view.setJsonKey({ "31.5Hz" });
        if (view.table24())
            view.drawing24Data();
        else
            view.drawingData();
        QVERIFY(!view.historam());
        QVERIFY(!view.chartChooser());
        QCOMPARE(view.textTable()->rowCount(), 0);
    }
}

// Cells are {row, column, row span, column span} in a six-row, two-column grid. The left top spans
// four rows when the instant chart shows and six otherwise; the right top spans five with the
// player and six without. In the 24-hour view the right top and left bottom each span both
// columns, and the player stays hidden even when asked for.
void TestDataDisplayView::arrangement_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("instant");
    QTest::addColumn<Cell>("leftTop");
    QTest::addColumn<Cell>("rightTop");
    QTest::addColumn<Cell>("leftBottom"); // empty: hidden
    QTest::addColumn<Cell>("rightBottom");
    const QString total = name(kTotal);
    QTest::newRow("both") << total << true << true << Cell { 0, 0, 4, 1 } << Cell { 0, 1, 5, 1 } << Cell { 4, 0, 2, 1 }
                          << Cell { 5, 1, 1, 1 };
    QTest::newRow("audio only") << total << true << false << Cell { 0, 0, 6, 1 } << Cell { 0, 1, 5, 1 } << Cell {}
                                << Cell { 5, 1, 1, 1 };
    QTest::newRow("instant only") << total << false << true << Cell { 0, 0, 4, 1 } << Cell { 0, 1, 6, 1 }
                                  << Cell { 4, 0, 2, 1 } << Cell {};
    QTest::newRow("neither") << total << false << false << Cell { 0, 0, 6, 1 } << Cell { 0, 1, 6, 1 } << Cell {} << Cell {};
    QTest::newRow("24-hour") << name(kDay) << true << true << Cell { 0, 0, 4, 1 } << Cell { 0, 1, 4, 2 }
                             << Cell { 4, 0, 2, 2 } << Cell {};
}

void TestDataDisplayView::arrangement()
{
    QFETCH(QString, dataName);
    QFETCH(bool, audio);
    QFETCH(bool, instant);
    QFETCH(Cell, leftTop);
    QFETCH(Cell, rightTop);
    QFETCH(Cell, leftBottom);
    QFETCH(Cell, rightBottom);
    dataDisplayView view(dataName);
    // The first argument is for sound, the second for the instant chart.
    view.setVisable(audio, instant);
    const auto* f = view.form();
    QCOMPARE(cellOf(view, f->widget_leftTop), leftTop);
    QCOMPARE(cellOf(view, f->widget_rightTop), rightTop);
    QCOMPARE(f->widget_leftBottom->isHidden(), leftBottom.isEmpty());
    QCOMPARE(f->widget_rightBottom->isHidden(), rightBottom.isEmpty());
    if (!leftBottom.isEmpty())
        QCOMPARE(cellOf(view, f->widget_leftBottom), leftBottom);
    if (!rightBottom.isEmpty())
        QCOMPARE(cellOf(view, f->widget_rightBottom), rightBottom);
    // The left column stretches 50 against the right's 20. Rows 4 and 5 stretch 100 and 120 except
    // in the 24-hour view.
    QCOMPARE(f->gridLayout->columnStretch(0), 50);
    QCOMPARE(f->gridLayout->columnStretch(1), 20);
    if (!dataName.contains(QLatin1String("24"))) {
        QCOMPARE(f->gridLayout->rowStretch(4), 100);
        QCOMPARE(f->gridLayout->rowStretch(5), 120);
    }
}

// The name is the place, an underscore and the current channel. A second argument replaces the
// channel, so an empty place with "1" gives "_1". The channel is set back to 1 at the end because
// this class has no cleanup.
void TestDataDisplayView::objectNameFromPlaceAndChannel()
{
    DeviceManager::GetInstance()->m_currentChannel = 2;
    dataDisplayView view(name(kTotal));
    view.setMeasurePlace(QStringLiteral("Room 12"));
    QCOMPARE(view.objectName(), QStringLiteral("Room 12_2"));
    QCOMPARE(view.measurePlace(), QStringLiteral("Room 12"));
    view.setMeasurePlace(QString(), QStringLiteral("1"));
    QCOMPARE(view.objectName(), QStringLiteral("_1"));
    DeviceManager::GetInstance()->m_currentChannel = 1;
}

// Rows shorter than the table are padded with empty cells: four columns in the text table, ten in
// the 24-hour table.
void TestDataDisplayView::shortRowsArePadded()
{
    dataDisplayView view(name(kDay));
    view.iniTableWidget();
    view.insertDataToTable(0, { "a" });
    view.ini24TableWidget();
    view.insert24DataToTable(0, { "00:00", "1" });
    QCOMPARE(rowsOf(view.textTable()), QStringList { "a|||" });
    QCOMPARE(rowsOf(view.table24()), QStringList { "00:00|1||||||||" });
}

void TestDataDisplayView::dayViewIgnoresInstantData()
{
    dataDisplayView view(name(kDay));
    // The 24-hour view gets no instant chart even when given instant data.
    view.drawingJsonData(QStringLiteral("{\"format\":\"velmora-instant/1\"}"));
    QVERIFY(!view.instantChart());

    dataDisplayView total(name(kTotal));
    total.drawingJsonData(QStringLiteral("not json at all")); // the chart refuses it; the view stays
    // Text that is not JSON leaves the panel at its 272-pixel minimum height.
    QCOMPARE(total.form()->widget_leftBottom->minimumHeight(), 272);
}

// After a language change with no translator installed, the right-top title drops its kind prefix,
// and the chooser is rebuilt from what the record holds: here one distribution plus the analysis
// chart, with the last entry selected.
void TestDataDisplayView::languageSwitchShowsBareTitles()
{
    dataDisplayView view(name(kStats));
    view.setData(QJsonObject { { "累积分布图", values(200, 30) }, { "L5", "1" } });
    view.setJsonKey({ "L5" });
    view.drawingData();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&view, &change);
    QCOMPARE(view.form()->label_titleRightTop->text(), name("分析列表"));
    QCOMPARE(view.form()->label_titleLeftBottom->text(), name("分析瞬时图"));
    QCOMPARE(view.chartChooser()->count(), 2);
    QCOMPARE(view.chartChooser()->currentIndex(), 1);
}

void TestDataDisplayView::englishChartNamesFitTheChooser()
{
    dataDisplayView view(name(kStats));
    view.setData(QJsonObject { { "累积分布图", values(200, 30) }, { "统计分布图", values(200, 0) }, { "L5", "1" } });
    view.setJsonKey({ "L5" });
    view.drawingData();
    QTranslator english;
    // The English catalogue path comes from an environment variable the test runner must set.
    QVERIFY(english.load(qEnvironmentVariable("VELMORA_EN_QM")));
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents();  // the language change is posted to widgets not shown
    QComboBox* chooser = view.chartChooser();
    QStringList texts;
    for (int i = 0; i < chooser->count(); ++i)
        texts << chooser->itemText(i);
    // The texts are taken before the translator is removed, so they are the English names.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(texts.size(), 3);

    // The chooser keeps its fixed size: each name fits the field beside the drop-down button.
    chooser->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(chooser);
    // The edit field is the combo box's area without the drop-down button; each name's pixel width
    // must fit within it.
    const QRect field = chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, chooser);
    for (const QString& text : qAsConst(texts))
        QVERIFY2(chooser->fontMetrics().horizontalAdvance(text) <= field.width(),
                 qPrintable(QStringLiteral("%1 needs %2 px of %3").arg(text).arg(chooser->fontMetrics().horizontalAdvance(text)).arg(field.width())));
}

// The player stops when a hidden widget is named "dataDisplayView" or has that text inside its
// name, or when the view itself is hidden under any name. Hiding a widget with another name leaves
// it playing.
void TestDataDisplayView::hidingADetailViewStopsThePlayer_data()
{
    QTest::addColumn<QString>("hidden"); // "other": a widget of that name; "view": the view itself
    QTest::addColumn<QString>("hiddenName");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("a detail view") << "other" << "dataDisplayView" << true;
    QTest::newRow("a named detail view") << "other" << "x_dataDisplayView_2" << true;
    QTest::newRow("another page") << "other" << "soundRecodeView" << false;
    QTest::newRow("this view, named after its place") << "view" << "North gate_1" << true;
}

void TestDataDisplayView::hidingADetailViewStopsThePlayer()
{
    QFETCH(QString, hidden);
    QFETCH(QString, hiddenName);
    QFETCH(bool, stopped);
    dataDisplayView view(name(kTotal));
    // Setting the position stands in for playback; stopping rewinds it to 0.
    view.player()->slotPlayerPositionChange(5000); // as if playing
    QWidget other;
    // The cast gives both branches of the conditional the same QWidget pointer type.
    QWidget* hiding = hidden == "view" ? static_cast<QWidget*>(&view) : &other;
    hiding->setObjectName(hiddenName);
    hiding->show();
    QCOMPARE(view.player()->position(), 5000);
    hiding->hide();
    QCOMPARE(view.player()->position(), stopped ? 0 : 5000);
}

// A record's recordings, handed over as one text, are heard from the first on.
void TestDataDisplayView::linkedRecordingsPlayFromTheFirst()
{
    QTemporaryDir dir;
    QStringList recordings;
    for (const char* file : { "R1.wav", "R2.wav", "R3.wav" })
        recordings << player_test::writeTone(dir.filePath(file));
    dataDisplayView view(name(kTotal));
    // The paths are joined with "##" separators behind a leading "##". The player splits them into
    // the three recordings in order, with the first current.
    view.setSoundRecord(QStringLiteral("##") + recordings.join(QStringLiteral("##")));
    musicDialog* player = view.player();
    QCOMPARE(player->recordings(), recordings);
    QCOMPARE(player->currentIndex(), 0);

    player_test::PlayLog log(player->mediaPlayer());
    player->findChild<QPushButton*>("btn_play")->click();
    QTRY_COMPARE(log.started, QStringList{recordings.at(0)});
    // Next moves on to the second recording, which starts after the first.
    player->findChild<QPushButton*>("btn_next")->click();
    QTRY_COMPARE(log.started, (QStringList{recordings.at(0), recordings.at(1)}));
}

QTEST_MAIN(TestDataDisplayView)
#include "tst_morvel_detailview.moc"
