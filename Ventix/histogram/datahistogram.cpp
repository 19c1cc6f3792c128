/*
 * Builds and drives the bar chart widget. The constructors fill the value series, the category
 * names and the labels. setUpForm then wires the form, palette, value axis, tooltip and signals
 * once, and buildChart builds every plottable from those members; flashData calls buildChart again
 * for new data. Each series gets a visible bar set and an invisible graph, which the plot reads
 * when the pointer moves. One more bar set, kept last in m_listBar, draws only an outline over the
 * hovered category. slotMouseChange fills that outline and the tooltip, and slotDataDisplayChange
 * shows all series or just one.
 */
#include "datahistogram.h"

#include "chartaxes.h"
#include "chartpalette.h"
#include "mycustomplot.h"
#include "mytooltip.h"
#include "ui_datahistogram.h"

#include <QEvent>
#include <QStyledItemDelegate>

namespace {

// Top of the dB value axis; its bottom is 0.
constexpr double kLevelMax = 140;
// Distribution charts label only every twentieth category: with 100 values the labels read 1, 21,
// 41, 61 and 81.
constexpr int kDistributionLabelStep = 20;

// Bar keys run 1..count, so key k sits at index k - 1, which the hover mapping of mycustomplot
// relies on.
QVector<double> keysFrom1(int count)
{
    QVector<double> keys(count);
    for (int i = 0; i < count; ++i)
        keys[i] = i + 1;
    return keys;
}

} // namespace

dataHistogram::dataHistogram(QList<QVector<double>> dataList, QList<QVector<QString>> dataNameList,
                             QVector<QString> ticksList, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::dataHistogram)
    , m_dataList(std::move(dataList))
    , m_dataNameList(std::move(dataNameList))
    , labels(std::move(ticksList))
{
    setUpForm();
    buildChart();
}

// The last argument is not read: the chart starts with no series and no categories until flashData
// fills it.
dataHistogram::dataHistogram(QString dataType, QWidget* parent, bool)
    : ChildView(parent)
    , ui(new Ui::dataHistogram)
    , m_dataType(std::move(dataType))
{
    setUpForm();
    buildChart();
}

dataHistogram::dataHistogram(QString title, QStringList values, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::dataHistogram)
    , m_distribution(true)
{
    // Each value text becomes one category, labelled by its position from 1, and every category is
    // named after the title; a text that does not read as a number counts as 0.
    QVector<double> numbers;
    QVector<QString> names;
    for (int i = 0; i < values.size(); ++i) {
        numbers.append(values.at(i).trimmed().toDouble());
        labels.append(QString::number(i + 1));
        names.append(title);
    }
    // Set before setUpForm, which sizes the palette from m_dataList.
    m_dataList = {numbers};
    m_dataNameList = {names};
    setUpForm();
    ui->label_title->setText(title);
    buildChart();
}

dataHistogram::~dataHistogram()
{
    delete ui;
}

mycustomplot* dataHistogram::plot() const
{
    return ui->Plot;
}

void dataHistogram::setUpForm()
{
    ui->setupUi(this);
    // Enough colours for every series; the first six are the chart palette.
    m_listColor = chartPalette(m_dataList.size());

    // Distribution values are percentages; all other charts show levels in dB.
    setUpValueAxis(ui->Plot->yAxis, m_distribution ? QStringLiteral("(%)") : QStringLiteral("(dB)"), font());

    tip = new myToolTip(m_listColor, {QStringLiteral(" ")});
    tip->anchorTarget(ui->Plot);

    // The plot sends the hovered category index, its tallest value and each graph's value there.
    connect(ui->Plot, SIGNAL(mouseChange(int,float,QList<float>)), this,
            SLOT(slotMouseChange(int,float,QList<float>)));
    connect(ui->comboBox_dataDisplayChange, SIGNAL(activated(int)), this, SLOT(slotDataDisplayChange(int)));
    // The box's own white text would otherwise be used for its list too, which is white: the
    // list's rows then follow the list's style rule of the form.
    ui->comboBox_dataDisplayChange->setItemDelegate(new QStyledItemDelegate(ui->comboBox_dataDisplayChange));
}

// Needs dataCount and ticks already set for the current data, which buildChart does first; only
// every labelStep-th category gets a text label.
void dataHistogram::setUpAxes(int labelStep)
{
    QCPAxis* x = ui->Plot->xAxis;
    QSharedPointer<QCPAxisTickerText> textTicker(new QCPAxisTickerText);
    for (int i = 0; i < dataCount; i += labelStep)
        textTicker->addTick(ticks.at(i), labels.value(i));
    x->setTicker(textTicker);
    x->setTickLabelRotation(60);
    x->setSubTicks(false);
    x->setTickLength(0, 0);
    setAxisBlack(x);
    x->grid()->setVisible(false);
    // Keys run 1..dataCount, so one unit stays free on each side of the bars.
    x->setRange(0, dataCount + 1);

    // Example for distributions: a largest share of 30 gives a top of 33, while shares all below
    // about 0.91 keep the top at 1.
    double top = kLevelMax;
    if (m_distribution) {
        // Distribution values are shares, not levels: the axis fits them.
        top = 1;
        for (const QVector<double>& series : qAsConst(m_dataList))
            for (double v : series)
                top = std::max(top, v * 1.1);
    }
    ui->Plot->yAxis->setRange(0, top);
}

void dataHistogram::buildChart()
{
    QCustomPlot* plot = ui->Plot;
    // Removes the bars and graphs of any earlier build, so the pointers in m_listBar are dropped
    // as well; the palette is only regrown when flashData brings more series than before.
    plot->clearPlottables();
    m_listBar.clear();
    if (m_listColor.size() < m_dataList.size())
        m_listColor = chartPalette(m_dataList.size());

    // Order matters: setUpAxes reads dataCount and ticks, and the bar sets below use ticks as
    // their keys.
    dataCount = labels.size();
    ticks = keysFrom1(dataCount);
    v_Mousedata = QVector<double>(dataCount, 0);
    setUpAxes(m_distribution ? kDistributionLabelStep : 1);

    for (int i = 0; i < m_dataList.size(); ++i) {
        auto* bars = new QCPBars(plot->xAxis, plot->yAxis);
        bars->setAntialiased(false);
        bars->setName(QStringLiteral("testData%1").arg(i));
        bars->setPen(QPen(m_listColor.at(i).lighter(150)));
        bars->setBrush(QBrush(m_listColor.at(i), Qt::SolidPattern));
        bars->setData(ticks, m_dataList.at(i));
        m_listBar.append(bars);
    }
    // Invisible graphs hold the values the plot reads at the hovered category.
    for (int i = 0; i < m_dataList.size(); ++i) {
        QCPGraph* graph = plot->addGraph();
        graph->setName(QStringLiteral("数据曲线%1").arg(i));
        graph->setData(ticks, m_dataList.at(i));
        // A fully transparent pen, so the graph never shows.
        graph->setPen(QPen(QColor(255, 0, 0, 0)));
    }
    // Created after all series so it is drawn over them and lands last in m_listBar, where
    // slotDataDisplayChange skips it; its transparent brush leaves only the outline.
    m_mousebar = new QCPBars(plot->xAxis, plot->yAxis);
    m_mousebar->setAntialiased(false);
    m_mousebar->setName(QStringLiteral("testData"));
    m_mousebar->setPen(QPen(QColor(1, 140, 145, 255).lighter(150)));
    m_mousebar->setBrush(QBrush(QColor(0, 0, 0, 0)));
    m_mousebar->setData(ticks, v_Mousedata);
    m_listBar.append(m_mousebar);
    plot->replot();
}

void dataHistogram::flashData(QList<QVector<double>> data, QList<QVector<QString>> names, QVector<QString> ticksList)
{
    m_dataList = std::move(data);
    m_dataNameList = std::move(names);
    labels = std::move(ticksList);
    buildChart();
}

void dataHistogram::setTitle(QString title)
{
    ui->label_title->setText(title);
    if (!title.contains(QLatin1String("OCT")))
        ui->widget_combox->hide();
}

void dataHistogram::setTitle(QString name, QString title)
{
    m_titleName = std::move(name);
    ui->label_title->setText(title);
}

QString dataHistogram::getTitle() const
{
    return ui->label_title->text();
}

void dataHistogram::setComboBoxVisible(bool visible)
{
    ui->widget_combox->setVisible(visible);
}

void dataHistogram::slotMouseChange(int x_value, float y_max, QList<float> y_list)
{
    // An index outside the categories, for example with the pointer right of the last bar, changes
    // nothing.
    if (x_value < 0 || x_value >= dataCount)
        return;
    // Clears the outline of the category hovered before.
    v_Mousedata.fill(0, dataCount);
    // The category label heads the tooltip only when it lists several series.
    if (y_list.size() > 1)
        tip->setLab(labels.at(x_value));

    auto nameAt = [this, x_value](int series) {
        return m_dataNameList.value(series).value(x_value);
    };
    const int entry = ui->comboBox_dataDisplayChange->currentIndex();
    QList<QString> rowNames;
    QList<float> rowValues;
    // Entry 0 (or no entry) lists every series and outlines up to the tallest value; entry k lists
    // and outlines series k - 1 only.
    if (entry <= 0) {
        for (int i = 0; i < y_list.size(); ++i) {
            rowNames.append(nameAt(i));
            rowValues.append(y_list.at(i));
        }
        v_Mousedata[x_value] = y_max;
    } else if (entry - 1 < y_list.size()) {
        rowNames.append(nameAt(entry - 1));
        rowValues.append(y_list.at(entry - 1));
        v_Mousedata[x_value] = y_list.at(entry - 1);
    }
    // An entry beyond the series shows nothing: its bars are hidden too.
    if (!rowNames.isEmpty())
        tip->setTextList(rowNames, rowValues);
    // No replot here: the plot replots right after emitting the signal.
    m_mousebar->setData(ticks, v_Mousedata);
}

void dataHistogram::slotDataDisplayChange(int dataType)
{
    v_Mousedata.fill(0, dataCount);
    m_mousebar->setData(ticks, v_Mousedata);
    // Leaves out the outline bars, which are kept last; entry 0 shows every series, entry k only
    // series k - 1.
    const int seriesCount = m_listBar.size() - 1;
    for (int i = 0; i < seriesCount; ++i)
        m_listBar.at(i)->setVisible(dataType == 0 || dataType - 1 == i);
    ui->Plot->replot();
}

void dataHistogram::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString title = ui->label_title->text();
        // Read before retranslating so that the chosen entry can be put back along with the title.
        const int entry = ui->comboBox_dataDisplayChange->currentIndex();
        ui->retranslateUi(this);
        // The title is the caller's; the form's retranslation must not put the default back.
        ui->label_title->setText(title);
        ui->comboBox_dataDisplayChange->setCurrentIndex(entry);
    }
    ChildView::changeEvent(event);
}
