/*
 * Tests the bar chart (dataHistogram), the line chart (lineChart) and their shared tooltip
 * (myToolTip) by building charts from series values, per-value names and category labels, then
 * checking the resulting QCustomPlot contents. Hover is driven in two ways: synthesised mouse
 * moves through movePointer, with the plot's mouseChange signal captured by QSignalSpy, or direct
 * calls to slotMouseChange. Both end in checks on the tooltip rows, its title and the outline bar.
 * movePointer depends on showChart having run first, because plot coordinates only map to real
 * pixels once the shown plot has laid out its axis rectangle. Further tests cover tooltip row
 * reuse and on-screen placement, line-chart snapping, range clamping and time-axis ticks.
 */
#include "datahistogram.h"
#include "linechart.h"
#include "mycustomplot.h"
#include "mytooltip.h"
#include "zelcustomplot.h"
#include "zeltraceline.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Three series over four categories, as the record detail draws an octave record.
const QList<QVector<double>> kOctave{{60, 70, 80, 90}, {50, 65, 75, 85}, {40, 30, 70, 20}};
// One name per value of each series, in the same shape as kOctave; the two trailing spaces belong
// to the names and appear in the tooltip rows, as in "Lmax  =60".
const QList<QVector<QString>> kOctaveNames{
    {"Lmax  ", "Lmax  ", "Lmax  ", "Lmax  "},
    {"Leq,T  ", "Leq,T  ", "Leq,T  ", "Leq,T  "},
    {"Lmin  ", "Lmin  ", "Lmin  ", "Lmin  "}};
// Category labels; the tests below expect them at keys 1 to 4, so category index i is drawn at key
// i + 1.
const QVector<QString> kBands{"31.5Hz", "63Hz", "125Hz", "250Hz"};

// Turns plot coordinates into widget pixels through the axes and delivers a button-less MouseMove
// synchronously, so the plot's hover handling has run and emitted any signal before this returns.
void movePointer(QCustomPlot* plot, double x, double y)
{
    const QPointF pixel(plot->xAxis->coordToPixel(x), plot->yAxis->coordToPixel(y));
    QMouseEvent move(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
}

template <typename Chart>
void showChart(Chart& chart)
{
    // A fixed size keeps the pixel mapping the same on every run.
    chart.resize(742, 448);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Without this replot the axis rectangle has no geometry yet, and coordToPixel would map every
    // coordinate to meaningless pixels.
    chart.plot()->replot(); // lays out the axis rectangle
}

QCPBars* bars(const dataHistogram& chart, int i)
{
    // qobject_cast yields null when plottable i is not a QCPBars, so only bar indexes may be
    // passed: 0 to 2 and 6 in the octave chart.
    return qobject_cast<QCPBars*>(chart.plot()->plottable(i));
}

// The hover bar (the last plottable) and its value at a category index.
double outlineAt(const dataHistogram& chart, int index)
{
    // The hover outline is the last plottable created; index is a 0-based category index into its
    // data, not a key.
    QCPAbstractPlottable* last = chart.plot()->plottable(chart.plot()->plottableCount() - 1);
    return qobject_cast<QCPBars*>(last)->data()->at(index)->value;
}

// Formats each tooltip row as "name=value" so a whole tooltip can be compared as one list.
QStringList tooltipRows(const myToolTip& tip)
{
    QStringList rows;
    // getData().value(i) returns 0 when there are fewer values than names, giving rows such as "
    // =0"; arg(double) prints the shortest form, so 60 prints as "60" and 12.5 as "12.5".
    for (int i = 0; i < tip.getTextList().size(); ++i)
        rows << QStringLiteral("%1=%2").arg(tip.getTextList().at(i)).arg(double(tip.getData().value(i)));
    return rows;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name.
class TestCharts : public QObject
{
    Q_OBJECT
private slots:
    void barChartContents();
    void seriesBeyondThePaletteGetColours();
    void hoverReportsOncePerCategory();
    void hoverOverEmptyChartIsHarmless();
    void tooltipRowsFollowTheChooser_data();
    void tooltipRowsFollowTheChooser();
    void singleSeriesKeepsTheTooltipTitle();
    void chooserEntriesSelectSeries_data();
    void chooserEntriesSelectSeries();
    void titleHidesChooserWithoutOct();
    void flashDataReplacesTheBars();
    void distributionChart();
    void tooltipRebuildsOnlyOnChange();
    void tooltipPlacementStaysOnScreen_data();
    void tooltipPlacementStaysOnScreen();
    void tooltipRowsShowValuesInDb();

    void lineChartContents();
    void linePointerSnapsToNearestPoint_data();
    void linePointerSnapsToNearestPoint();
    void lineRangeStaysWithinData();
    void lineSingleLineKeepsTooltipTitle();
    void lineTimeChartAddsReadings();
    void lineTimeAxisShowsDistinctTimes_data();
    void lineTimeAxisShowsDistinctTimes();
};

void TestCharts::barChartContents()
{
    dataHistogram chart(kOctave, kOctaveNames, kBands);
    QCustomPlot* plot = chart.plot();

    QCOMPARE(chart.getTitle(), QString::fromUtf8("总值分析柱状图"));
    // For the octave chart: bars at plottables 0 to 2, graphs after them, and the outline at 6.
    QCOMPARE(plot->plottableCount(), 3 + 3 + 1); // bars, hidden value graphs, hover outline
    QCOMPARE(plot->graphCount(), 3);
    // The first three palette colours, each with alpha 200; the pen is the brush colour lightened
    // to 150 %.
    const QList<QColor> palette{{210, 90, 90, 200}, {255, 209, 0, 200}, {101, 246, 218, 200}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(bars(chart, i)->name(), QStringLiteral("testData%1").arg(i));
        QCOMPARE(bars(chart, i)->brush().color(), palette.at(i));
        QCOMPARE(bars(chart, i)->pen().color(), palette.at(i).lighter(150));
        QCOMPARE(bars(chart, i)->data()->at(1)->value, kOctave.at(i).at(1));
        // Value index 1 sits at key 2.0, confirming that categories start at key 1 and not 0.
        QCOMPARE(bars(chart, i)->data()->at(1)->key, 2.0);
        QCOMPARE(plot->graph(i)->name(), QString::fromUtf8("数据曲线%1").arg(i));
        // The graphs carry the values with fully transparent pens, so they never show over the
        // bars.
        QCOMPARE(plot->graph(i)->pen().color().alpha(), 0);
    }
    QCPBars* outline = bars(chart, 6);
    QCOMPARE(outline->name(), QString("testData"));
    QCOMPARE(outline->pen().color(), QColor(1, 140, 145).lighter(150));
    QCOMPARE(outline->brush().color().alpha(), 0);
    // The outline starts at zero for every category until a hover sets one.
    QCOMPARE(outlineAt(chart, 2), 0.0);

    // Range 0 to 5 for four categories leaves one empty key on each side of the bars at 1 to 4.
    QCOMPARE(plot->xAxis->range(), QCPRange(0, 5));
    QCOMPARE(plot->yAxis->range(), QCPRange(0, 140));
    QCOMPARE(plot->yAxis->label(), QString("(dB)"));
    QCOMPARE(plot->xAxis->tickLabelRotation(), 60.0);
    auto ticker = plot->xAxis->ticker().dynamicCast<QCPAxisTickerText>();
    QVERIFY(ticker);
    QCOMPARE(ticker->ticks().value(1), QString("31.5Hz"));
    QCOMPARE(ticker->ticks().value(4), QString("250Hz"));

    auto* chooser = chart.findChild<QComboBox*>("comboBox_dataDisplayChange");
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i)
        entries << chooser->itemText(i);
    // The entries after ALL pick series by position, not by name: entry k selects series k - 1, so
    // "Lp" (entry 2) selects the third-listed name's predecessor series Leq,T, and "Lmin" (entry
    // 4) points past the three series.
    QCOMPARE(entries, (QStringList{"    ALL", "   Lmax", "   Lp", "   Leq,T", "   Lmin"}));
    // The tooltip follows the plot widget, where the mouse events arrive, rather than the chart
    // widget.
    QCOMPARE(chart.toolTip()->target(), static_cast<QWidget*>(plot));
}

void TestCharts::seriesBeyondThePaletteGetColours()
{
    // The 24-hour chart has nine series: each gets a colour of its own, and hovering names all nine.
    QList<QVector<double>> values;
    // Nine series, more than the three shown in barChartContents, with two categories each.
    QList<QVector<QString>> names;
    for (int i = 0; i < 9; ++i) {
        values << QVector<double>{10.0 + i, 20.0 + i};
        names << QVector<QString>{QStringLiteral("S%1").arg(i), QStringLiteral("S%1").arg(i)};
    }
    dataHistogram chart(values, names, {"00:00", "01:00"});
    // Storing rgba values in a set means a size of 9 proves that all nine brushes differ.
    QSet<QRgb> colours;
    for (int i = 0; i < 9; ++i)
        colours.insert(bars(chart, i)->brush().color().rgba());
    QCOMPARE(colours.size(), 9);

    QList<float> hovered;
    for (int i = 0; i < 9; ++i)
        hovered << float(20 + i);
    // Arguments are category index, tallest value and one value per series, the same as the
    // mouseChange signal.
    chart.slotMouseChange(1, 28, hovered);
    QCOMPARE(chart.toolTip()->getTextList().size(), 9);
    // Only a lower bound is checked, since the tooltip may keep more colours than it has rows.
    QCOMPARE(chart.toolTip()->getColor().size() >= 9, true);
}

void TestCharts::hoverReportsOncePerCategory()
{
    dataHistogram chart(kOctave, kOctaveNames, kBands);
    showChart(chart);
    // Arguments of each report: category index, tallest value at that category, and the values of
    // all series there.
    QSignalSpy reports(chart.plot(), &mycustomplot::mouseChange);

    // Key 1.0 is category 0; the chart starts with category 0 as the last one reported, so
    // hovering it sends nothing.
    movePointer(chart.plot(), 1.0, 10); // first category: counts as reported at construction
    QCOMPARE(reports.count(), 0);
    // Key 2.0 is category index 1, whose values are 70, 65 and 30; a pointer above the tallest
    // value reports nothing.
    movePointer(chart.plot(), 2.0, 80); // above the tallest value (70) of category 2
    QCOMPARE(reports.count(), 0);
    // Key 2.1 rounds to key 2, and y 60 is below 70, so category 1 is reported with its tallest
    // value and all three values.
    movePointer(chart.plot(), 2.1, 60);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().at(0).toInt(), 1);
    QCOMPARE(reports.last().at(1).toFloat(), 70.0f);
    QCOMPARE(reports.last().at(2).value<QList<float>>(), (QList<float>{70, 65, 30}));
    // Key 1.8 also rounds to key 2, the category just reported, so it is not sent again.
    movePointer(chart.plot(), 1.8, 20); // same category
    QCOMPARE(reports.count(), 1);
    // Key 3.0 is category index 2 (values 80, 75, 70), and y 5 is under all of them, so it is
    // reported.
    movePointer(chart.plot(), 3.0, 5);
    QCOMPARE(reports.count(), 2);
    // Category 0 now differs from the last category reported (2), so it is sent this time.
    movePointer(chart.plot(), 1.0, 10); // back to the first one, now reported
    QCOMPARE(reports.count(), 3);
    QCOMPARE(reports.last().at(0).toInt(), 0);

    // The report reaches the chart: outline at the tallest value, one tooltip row per series.
    QCOMPARE(outlineAt(chart, 0), 60.0);
    // The outline takes category 0's tallest value (60), and the rows hold each series' value
    // there.
    QCOMPARE(tooltipRows(*chart.toolTip()), (QStringList{"Lmax  =60", "Leq,T  =50", "Lmin  =40"}));
}

void TestCharts::hoverOverEmptyChartIsHarmless()
{
    // An empty chart built from a data type only, with no series.
    dataHistogram chart(QString("Integrating"), nullptr, true);
    showChart(chart);
    QSignalSpy reports(chart.plot(), &mycustomplot::mouseChange);
    // Sweeps keys inside and outside the range; any report that is emitted must carry an empty
    // value list.
    for (double x : {0.5, 1.0, 2.0, 5.0})
        movePointer(chart.plot(), x, 0.1);
    // The loop passes when no report is emitted at all.
    for (const QList<QVariant>& report : reports)
        QVERIFY(report.at(2).value<QList<float>>().isEmpty());
    // Direct calls with an empty list, and with an index and values the empty chart does not have,
    // must leave a single blank row.
    chart.slotMouseChange(0, 0, {});
    chart.slotMouseChange(3, 10, {1, 2, 3});
    QCOMPARE(chart.toolTip()->getTextList(), QList<QString>{" "});
}

void TestCharts::tooltipRowsFollowTheChooser_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("outline");
    QTest::addColumn<QString>("title");

    // With ALL every series gets a row, and the outline takes the tallest of 80, 75 and 70.
    QTest::newRow("ALL") << 0 << QStringList{"Lmax  =80", "Leq,T  =75", "Lmin  =70"} << 80.0 << "125Hz";
    // Entry 2 selects series 1 only, so the single row and the outline both take its 75.
    QTest::newRow("entry 2") << 2 << QStringList{"Leq,T  =75"} << 75.0 << "125Hz";
    // Entry 4 selects no existing series: one blank row with a 0 value and an empty outline.
    QTest::newRow("entry beyond the series") << 4 << QStringList{" =0"} << 0.0 << "125Hz";
}

void TestCharts::tooltipRowsFollowTheChooser()
{
    QFETCH(int, entry);
    QFETCH(QStringList, rows);
    QFETCH(double, outline);
    QFETCH(QString, title);

    dataHistogram chart(kOctave, kOctaveNames, kBands);
    // The chooser entry is set before the hover, so the hover is filtered through it.
    chart.findChild<QComboBox*>("comboBox_dataDisplayChange")->setCurrentIndex(entry);
    // Hover on category 2; the tooltip title is the band label of that category, "125Hz".
    chart.slotMouseChange(2, 80, {80, 75, 70});
    QCOMPARE(tooltipRows(*chart.toolTip()), rows);
    QCOMPARE(outlineAt(chart, 2), outline);
    // Only the hovered category gets an outline; every other category stays at 0.
    QCOMPARE(outlineAt(chart, 1), 0.0);
    QCOMPARE(chart.toolTip()->getLab(), title);

    // Index 7 is outside categories 0 to 3 and must leave the outline as it was.
    chart.slotMouseChange(7, 80, {80, 75, 70}); // outside the categories: nothing changes
    QCOMPARE(outlineAt(chart, 2), outline);
}

void TestCharts::singleSeriesKeepsTheTooltipTitle()
{
    // One series, whose values are named "LAeq" and "DOSE".
    dataHistogram chart({{52.3, 12.5}}, {{"LAeq", "DOSE"}}, {"LAeq", "DOSE"});
    chart.slotMouseChange(1, 12.5, {12.5});
    // With one series the tooltip keeps a fixed title instead of taking the category label.
    QCOMPARE(chart.toolTip()->getLab(), QString::fromUtf8("详情"));
    // Only the hovered value (index 1) gets a row.
    QCOMPARE(tooltipRows(*chart.toolTip()), QStringList{"DOSE=12.5"});
}

void TestCharts::chooserEntriesSelectSeries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<bool>>("visible");

    QTest::newRow("ALL") << 0 << QList<bool>{true, true, true};
    QTest::newRow("entry 2") << 2 << QList<bool>{false, true, false};
    QTest::newRow("entry beyond the series") << 4 << QList<bool>{false, false, false};
}

void TestCharts::chooserEntriesSelectSeries()
{
    QFETCH(int, entry);
    QFETCH(QList<bool>, visible);

    dataHistogram chart(kOctave, kOctaveNames, kBands);
    // A hover first sets an outline, so the test can see that switching entries clears it.
    chart.slotMouseChange(2, 80, {80, 75, 70});
    // Entry k shows only series k - 1, ALL shows all, and an entry past the series hides every
    // bar.
    chart.slotDataDisplayChange(entry);
    QList<bool> shown;
    for (int i = 0; i < 3; ++i)
        shown << bars(chart, i)->visible();
    QCOMPARE(shown, visible);
    QCOMPARE(outlineAt(chart, 2), 0.0); // the outline is reset
}

void TestCharts::titleHidesChooserWithoutOct()
{
    dataHistogram chart(kOctave, kOctaveNames, kBands);
    // The chooser's container is checked, not the combo box itself.
    QWidget* chooserArea = chart.findChild<QWidget*>("widget_combox");
    // Of the three titles tried, only "1/1 OCT" leaves the chooser shown; "1/3 oct" and "1/3 OCT"
    // both hide it.
    chart.setTitle("1/1 OCT");
    QVERIFY(!chooserArea->isHidden());
    chart.setTitle("1/3 oct");
    QVERIFY(chooserArea->isHidden());
    chart.setTitle("1/3 OCT");
    QVERIFY(chooserArea->isHidden());
    QCOMPARE(chart.getTitle(), QString("1/3 OCT"));
    // setComboBoxVisible overrides whatever the title decided.
    chart.setComboBoxVisible(true);
    QVERIFY(!chooserArea->isHidden());

    // The second argument becomes the displayed title, and this call leaves the chooser shown.
    chart.setTitle("24H", QString::fromUtf8("数据分析图"));
    QCOMPARE(chart.getTitle(), QString::fromUtf8("数据分析图"));
    QVERIFY(!chooserArea->isHidden());
}

void TestCharts::flashDataReplacesTheBars()
{
    // A chart built with a data type only; getDataType returns that type unchanged.
    dataHistogram chart(QString("1/1 octave"), nullptr, true);
    QCOMPARE(chart.getDataType(), QString("1/1 octave"));
    // Replaces every series: one series gives one value graph, and two categories give an x range
    // of 0 to 3 (count + 1).
    chart.flashData({{55, 66}}, {{"A", "B"}}, {"A", "B"});
    QCOMPARE(chart.plot()->graphCount(), 1);
    QCOMPARE(bars(chart, 0)->data()->size(), 2);
    QCOMPARE(chart.plot()->xAxis->range(), QCPRange(0, 3));

    // Empty input removes every series; only the outline remains, which is then plottable 0 and
    // holds no data.
    chart.flashData({}, {}, {});
    QCOMPARE(chart.plot()->graphCount(), 0);
    QCOMPARE(chart.plot()->plottableCount(), 1); // only the empty outline
    QCOMPARE(bars(chart, 0)->data()->size(), 0);
}

void TestCharts::distributionChart()
{
    // 200 values from 0 to 99.5, passed as strings.
    QStringList values;
    for (int i = 0; i < 200; ++i)
        values << QString::number(i * 0.5);
    // Constructor taking a title, the values as strings and a parent.
    dataHistogram chart(QString::fromUtf8("累积分布图"), values, nullptr);
    QCOMPARE(chart.getTitle(), QString::fromUtf8("累积分布图"));
    // All values go into one bar series; the last value is 199 × 0.5 = 99.5.
    QCOMPARE(bars(chart, 0)->data()->size(), 200);
    QCOMPARE(bars(chart, 0)->data()->at(199)->value, 99.5);
    // The x range is the count plus one, so 200 bars span 0 to 201.
    QCOMPARE(chart.plot()->xAxis->range(), QCPRange(0, 201));
    // Only a lower bound is checked: the y axis must reach the largest value.
    QVERIFY(chart.plot()->yAxis->range().upper >= 99.5);
}

void TestCharts::tooltipRebuildsOnlyOnChange()
{
    // One colour and one name per row; the values start empty.
    myToolTip tip(QList<QColor>{Qt::red, Qt::green}, {"a", "b"});
    // Counts the labels in the row area: three per row.
    auto rowsWidget = [&tip] { return tip.findChild<QWidget*>("widget_botton")->findChildren<QLabel*>().size(); };
    QCOMPARE(rowsWidget(), 6); // swatch, name and value per row
    // Missing values are padded with zeros to the number of names.
    QCOMPARE(tip.getData(), (QList<float>{0, 0})); // values padded to the names

    // Equal names and values must keep the very same label objects; comparing pointers proves
    // nothing was rebuilt.
    const QList<QLabel*> before = tip.findChildren<QLabel*>();
    tip.setTextList({"a", "b"}, {0, 0});
    QCOMPARE(tip.findChildren<QLabel*>(), before);

    // Any change rebuilds the rows: one name gives three labels.
    tip.setTextList({"a"}, {1.5});
    QCOMPARE(rowsWidget(), 3);
    // The first label in the row area is the colour swatch, styled from the colour list.
    tip.setColor({Qt::blue});
    QVERIFY(tip.findChild<QWidget*>("widget_botton")->findChildren<QLabel*>().first()->styleSheet().contains(
        "rgb(0, 0, 255)"));
}

void TestCharts::tooltipPlacementStaysOnScreen_data()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("topLeft");

    // The tooltip's bottom-right corner goes 5 px above and left of the point: 400 - 5 - 127 = 268
    // and 300 - 5 - 68 = 227.
    QTest::newRow("middle: corner 5 px above and left") << QPoint(400, 300) << QPoint(400 - 5 - 127, 300 - 5 - 68);
    // 10 - 5 - 127 is negative, so both coordinates are clamped to 0.
    QTest::newRow("top left stops at 0") << QPoint(10, 10) << QPoint(0, 0);
    // A point past the screen corner puts the tooltip flush with the right and bottom edges.
    QTest::newRow("beyond the bottom right is pushed back")
        << QPoint(screen.width() + 300, screen.height() + 300)
        << QPoint(screen.width() - 127, screen.height() - 68);
}

void TestCharts::tooltipPlacementStaysOnScreen()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, topLeft);
    myToolTip tip({}, {});
    // The fixed size makes the expected positions exact.
    tip.setFixedSize(127, 68);
    tip.showTip(point);
    QCOMPARE(tip.pos(), topLeft);
    // The position is set at once, but the tooltip appears only after a delay, so the test waits
    // for it.
    QTRY_VERIFY(tip.isVisible()); // shown after its delay
}

void TestCharts::tooltipRowsShowValuesInDb()
{
    myToolTip tip(QList<QColor>{Qt::red}, {"x"});
    // One row with a value that has more digits than the display shows.
    tip.setTextList({"Lmax  "}, {60.123456f});
    const QList<QLabel*> labels = tip.findChild<QWidget*>("widget_botton")->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    // Values show with six significant digits and a "dB" suffix (60.123456 becomes "60.1235dB");
    // on failure every label text is printed.
    QVERIFY2(texts.contains("60.1235dB"), qPrintable(texts.join('|')));
}

void TestCharts::lineChartContents()
{
    lineChart chart(kOctave, kOctaveNames, kBands);
    QCustomPlot* plot = chart.plot();
    // Unlike the bar chart, the line chart puts point 0 at key 0 and has a fixed y range of -50 to
    // 90.
    QCOMPARE(chart.getTitle(), QString::fromUtf8("FFT分析图"));
    QCOMPARE(plot->graphCount(), 3);
    QCOMPARE(plot->graph(1)->name(), QString::fromUtf8("数据曲线1"));
    QCOMPARE(plot->graph(1)->pen().color(), QColor(255, 209, 0, 200));
    QCOMPARE(plot->graph(1)->data()->at(0)->key, 0.0);
    QCOMPARE(plot->xAxis->range(), QCPRange(0, 5));
    QCOMPARE(plot->yAxis->range(), QCPRange(-50, 90));
    QCOMPARE(plot->xAxis->label(), QString::fromUtf8("频点(HZ)"));
    // The x axis draws no ticks.
    QVERIFY(!plot->xAxis->ticks());
}

void TestCharts::linePointerSnapsToNearestPoint_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("reported");

    // The pointer's key is rounded to the nearest point: 2.4 snaps to 2 and 2.6 to 3.
    QTest::newRow("2.4 -> 2") << 2.4 << 10.0 << 2 << true;
    QTest::newRow("2.6 -> 3") << 2.6 << 10.0 << 3 << true;
    // The trace line still moves to point 2, but y 85 is above that point's highest value (80), so
    // nothing is reported.
    QTest::newRow("above the highest value: traced, not reported") << 2.4 << 85.0 << 2 << false;
    // Point 0 starts out as the last one reported, so snapping to it sends nothing.
    QTest::newRow("point 0 counts as reported") << 0.2 << 10.0 << 0 << false;
}

void TestCharts::linePointerSnapsToNearestPoint()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, index);
    QFETCH(bool, reported);

    lineChart chart(kOctave, kOctaveNames, kBands);
    showChart(chart);
    QSignalSpy reports(chart.plot(), &ZelCustomPlot::mouseChange);
    movePointer(chart.plot(), x, y);

    // The trace line exists only after a pointer move has been handled.
    ZelTraceLine* trace = chart.plot()->traceLine();
    QVERIFY(trace);
    // The vertical line stands at the snapped key and spans the whole fixed y range.
    QCOMPARE(trace->verticalLine()->point1->coords().x(), double(index));
    QCOMPARE(trace->verticalLine()->point1->coords().y(), -50.0);
    QCOMPARE(trace->verticalLine()->point2->coords().y(), 90.0);
    QCOMPARE(reports.count(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(reports.last().at(0).toInt(), index);
        // A reported point sets the tooltip title to its band label and gives one row per series.
        QCOMPARE(chart.toolTip()->getLab(), kBands.at(index));
        QCOMPARE(chart.toolTip()->getTextList().size(), 3);
    }

    // Hiding the tracer hides its vertical line as well.
    chart.plot()->showTracer(false);
    QVERIFY(!trace->verticalLine()->visible());
}

void TestCharts::lineRangeStaysWithinData()
{
    lineChart chart(kOctave, kOctaveNames, kBands);
    QCPAxis* x = chart.plot()->xAxis;
    // Ranges are clamped to the data's 0 to 5: dragging left keeps the upper end and lifts the
    // lower end to 0.
    x->setRange(-3, 2); // dragged to the left
    QCOMPARE(x->range(), QCPRange(0, 2));
    // A range wider on both sides is cut back to exactly 0 to 5.
    x->setRange(-10, 30); // zoomed out
    QCOMPARE(x->range(), QCPRange(0, 5));

    // A wider y range is clamped back to the fixed -50 to 90.
    chart.setyAyisRange(QCPRange(-80, 120));
    QCOMPARE(chart.plot()->yAxis->range(), QCPRange(-50, 90));
}

void TestCharts::lineSingleLineKeepsTooltipTitle()
{
    lineChart chart({{1, 2, 3}}, {{"a", "b", "c"}}, {"p1", "p2", "p3"});
    // The line chart's slot takes a point index and the values of each line.
    chart.slotMouseChange(1, {2});
    QCOMPARE(chart.toolTip()->getLab(), QString::fromUtf8("详情"));
    QCOMPARE(chart.toolTip()->getTextList(), QList<QString>{"b"});
    // Index 3 is past the three points, so the tooltip keeps its previous row.
    chart.slotMouseChange(3, {2}); // beyond the points: ignored
    QCOMPARE(chart.toolTip()->getTextList(), QList<QString>{"b"});
}

void TestCharts::lineTimeChartAddsReadings()
{
    // A time chart built from a data type only.
    lineChart chart(QString("Statistics"));
    QCOMPARE(chart.getDataType(), QString("Statistics"));
    const double start = 1700000000;
    // Each flashData call appends one reading at a time in seconds; 300 readings at 0.5 s steps
    // span 149.5 s, with values from 50 to 56 (i % 7).
    for (int i = 0; i < 300; ++i)
        chart.flashData(start + i * 0.5, 50 + (i % 7));
    QCPGraph* line = chart.plot()->graph(0);
    QCOMPARE(line->data()->size(), 300);
    const QCPRange shown = chart.plot()->xAxis->range();
    // The newest reading is in view while the first is not, so the x range has moved with the
    // data.
    QVERIFY(shown.contains(start + 149.5));
    QVERIFY(!shown.contains(start)); // the view follows the latest readings
    // The y range is fitted to cover both the lowest and the highest value.
    QVERIFY(chart.plot()->yAxis->range().contains(50) && chart.plot()->yAxis->range().contains(56));

    // No tracing on the time chart: the pointer does nothing but move.
    showChart(chart);
    // On a time chart the pointer creates no trace line.
    movePointer(chart.plot(), start + 140, 52);
    QVERIFY(!chart.plot()->traceLine());
}

void TestCharts::lineTimeAxisShowsDistinctTimes_data()
{
    QTest::addColumn<int>("readings");
    // Two readings a second, as the real-time trend receives them.
    QTest::newRow("first reading") << 1;
    // Counts run from a single reading to a span wide enough to need many ticks.
    QTest::newRow("first second") << 2;
    QTest::newRow("first two seconds") << 4;
    QTest::newRow("ten seconds") << 20;
    QTest::newRow("two minutes and more") << 300;
}

void TestCharts::lineTimeAxisShowsDistinctTimes()
{
    QFETCH(int, readings);
    lineChart chart(QString("Statistics"));
    showChart(chart);
    const double start = 1700000000;
    // One reading every half second, starting at a whole second.
    for (int i = 0; i < readings; ++i)
        chart.flashData(start + i * 0.5, 50);

    const QCPAxis* time = chart.plot()->xAxis;
    const QVector<double> ticks = time->tickVector();
    const QVector<QString> labels = time->tickVectorLabels();
    // Even one reading must give at least two labels; on failure the count is printed.
    QVERIFY2(labels.size() >= 2, qPrintable(QString::number(labels.size())));
    // Building a set from the labels and comparing sizes proves no label repeats.
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    for (int i = 0; i < ticks.size(); ++i) {
        // Each tick stands on the whole second its label reads.
        QCOMPARE(ticks.at(i), std::floor(ticks.at(i)));
        // fromSecsSinceEpoch uses local time, so each label must read as that tick's second in
        // local time.
        QCOMPARE(labels.at(i), QDateTime::fromSecsSinceEpoch(qint64(ticks.at(i))).toString("hh:mm:ss"));
    }
}

// Creates the QApplication the widgets need and runs the private slots in declaration order; the
// moc include supplies the meta-object for the class declared in this file.
QTEST_MAIN(TestCharts)
#include "tst_ventix_charts.moc"
