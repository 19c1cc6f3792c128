/*
 * Builds the line chart widget in one of two forms. The first constructor plots fixed series over
 * points 0..n-1 with a trace line, a hover tooltip, and horizontal dragging and zooming whose x
 * range setyAxisRange pulls back within the data. The second builds an empty time chart of one
 * graph with time-of-day ticks and no tooltip. flashData extends that chart one reading at a time,
 * moving the x window and refitting the level axis. Both forms share setUpYAxis and the axis
 * helpers.
 */
#include "linechart.h"

#include "chartaxes.h"
#include "chartpalette.h"
#include "mytooltip.h"
#include "timeofdayticker.h"
#include "ui_linechart.h"
#include "zelcustomplot.h"

#include <QEvent>

namespace {

// Level axis limits in dB, used at start and by setyAyisRange.
constexpr double kLevelLow = -50;
constexpr double kLevelHigh = 90;
// Width of the time window that flashData shows, in seconds.
constexpr double kTimeWindowSeconds = 120;

} // namespace

lineChart::lineChart(QList<QVector<double>> dataList, QList<QVector<QString>> dataNameList,
                     QVector<QString> ticksList, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::lineChart)
    , m_dataList(std::move(dataList))
    , m_dataNameList(std::move(dataNameList))
    , labels(std::move(ticksList))
{
    ui->setupUi(this);
    ZelCustomPlot* plot = ui->Plot;
    plot->showTracer(true);
    // Dragging and zooming act on the x axis only, so the level axis keeps its range.
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom | QCP::iSelectPlottables | QCP::iSelectAxes
                          | QCP::iSelectLegend);
    plot->axisRect()->setRangeDrag(Qt::Horizontal);
    plot->axisRect()->setRangeZoom(Qt::Horizontal);

    // Points are keyed 0..n-1, so the nearest-point index of ZelCustomPlot is also the position in
    // each series.
    dataCount = labels.size();
    ticks.resize(dataCount);
    for (int i = 0; i < dataCount; ++i)
        ticks[i] = i;

    QCPAxis* x = plot->xAxis;
    x->setTicks(false);
    x->setSubTicks(false);
    x->setTickLength(0, 0);
    x->setPadding(5);
    x->setLabel(QStringLiteral("频点(HZ)"));
    setAxisBlack(x);
    x->grid()->setVisible(false);
    // One unit of margin after the last point; setyAxisRange keeps the view within 0..dataCount+1.
    x->setRange(0, dataCount + 1);
    x->setUpperEnding(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    setUpYAxis();

    const QList<QColor> colors = chartPalette(m_dataList.size());
    for (int i = 0; i < m_dataList.size(); ++i) {
        QCPGraph* graph = plot->addGraph();
        graph->setName(QStringLiteral("数据曲线%1").arg(i));
        graph->setData(ticks, m_dataList.at(i));
        graph->setPen(QPen(colors.at(i)));
    }

    tip = new myToolTip(colors, {QStringLiteral(" ")});
    tip->anchorTarget(plot);

    connect(plot, SIGNAL(mouseChange(int,QList<float>)), this, SLOT(slotMouseChange(int,QList<float>)));
    // Every drag or zoom of the x axis is pulled back within the data.
    connect(x, SIGNAL(rangeChanged(QCPRange)), this, SLOT(setyAxisRange(QCPRange)));
    plot->replot();
}

lineChart::lineChart(QString dataType, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::lineChart)
    , m_dataType(std::move(dataType))
{
    ui->setupUi(this);
    ZelCustomPlot* plot = ui->Plot;
    QCPAxis* x = plot->xAxis;
    // Whole-second clock ticks on an axis counted in seconds.
    x->setTicker(QSharedPointer<QCPAxisTicker>(new TimeOfDayTicker));
    x->setPadding(5);
    setAxisBlack(x);
    x->grid()->setVisible(false);
    x->setUpperEnding(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    setUpYAxis();
    QCPGraph* graph = plot->addGraph();
    graph->setName(QStringLiteral("数据曲线0"));
    graph->setPen(QPen(chartPalette().first(), 1.5));
    plot->replot();
}

lineChart::~lineChart()
{
    delete ui;
}

ZelCustomPlot* lineChart::plot() const
{
    return ui->Plot;
}

void lineChart::setUpYAxis()
{
    QCPAxis* y = ui->Plot->yAxis;
    setUpValueAxis(y, QStringLiteral("(dB)"), font());
    y->setRange(kLevelLow, kLevelHigh);
    y->setUpperEnding(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
}

void lineChart::flashData(double x, double y)
{
    ZelCustomPlot* plot = ui->Plot;
    // A chart built from an empty series list has no graph to extend.
    if (plot->graphCount() == 0)
        return;
    QCPGraph* graph = plot->graph(0);
    graph->addData(x, y);
    const auto data = graph->data();
    const double first = data->constBegin()->key;
    const double last = (data->constEnd() - 1)->key;
    // Example: readings from 1000 s to 1300 s show 1180..1301, while readings from 1000 s to 1010
    // s show 1000..1011, since the window never starts before the first reading.
    plot->xAxis->setRange(std::max(first, last - kTimeWindowSeconds), last + 1);
    // The level axis follows the readings with some room above and below.
    bool found = false;
    const QCPRange values = graph->getValueRange(found);
    // Example: readings from 23 to 67 dB give 10..80, and a lowest reading of -3.5 gives a bottom
    // of -20.
    if (found)
        plot->yAxis->setRange(std::floor(values.lower / 10) * 10 - 10, std::ceil(values.upper / 10) * 10 + 10);
    plot->replot();
}

void lineChart::setTitle(QString title)
{
    ui->label_title->setText(title);
}

QString lineChart::getTitle() const
{
    return ui->label_title->text();
}

void lineChart::slotMouseChange(int x_value, QList<float> y_list)
{
    // The time chart creates no tooltip, and indexes outside the points show nothing.
    if (x_value < 0 || x_value >= dataCount || !tip)
        return;
    // The point label heads the tooltip only when it lists several series.
    if (y_list.size() > 1)
        tip->setLab(labels.at(x_value));
    QList<QString> names;
    // A series with fewer names than points gives an empty name here.
    for (int i = 0; i < y_list.size(); ++i)
        names.append(m_dataNameList.value(i).value(x_value));
    tip->setTextList(names, y_list);
}

namespace {

// Keeps an axis within [low, high]. Ends already in place are not set again: each setting emits
// rangeChanged, which comes back here.
void clampRange(QCPAxis* axis, const QCPRange& range, double low, double high)
{
    // Example with dataCount 40: a drag to -3..47 sets 0 and then 41; the rangeChanged calls this
    // causes find those ends already in place.
    const double lower = std::max(range.lower, low);
    const double upper = std::min(range.upper, high);
    if (axis->range().lower != lower)
        axis->setRangeLower(lower);
    if (axis->range().upper != upper)
        axis->setRangeUpper(upper);
}

} // namespace

void lineChart::setyAxisRange(QCPRange CpRange)
{
    // Keeps the x axis within the points and their one-unit margins.
    clampRange(ui->Plot->xAxis, CpRange, 0, dataCount + 1);
}

void lineChart::setyAyisRange(QCPRange CpRange)
{
    // Keeps the level axis within kLevelLow..kLevelHigh.
    clampRange(ui->Plot->yAxis, CpRange, kLevelLow, kLevelHigh);
}

void lineChart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title set by the caller is kept across retranslation.
        const QString title = ui->label_title->text();
        ui->retranslateUi(this);
        ui->label_title->setText(title);
    }
    ChildView::changeEvent(event);
}
