/*
 * Draws a recording's waveform on a dark plot with white axes and a faint dotted grid. setData
 * swaps in a new outline and fits the time axis to it; clearLine empties it. Only the time axis
 * can be dragged or zoomed, so the amplitude view stays at -1 .. 1.
 */
#include "musicwaveplot.h"

MusicWavePlot::MusicWavePlot(QWidget* parent)
    : QCustomPlot(parent)
    , m_wave(addGraph())
{
    setBackground(QColor(45, 49, 68));
    m_wave->setPen(QPen(QColor(250, 72, 111), 1));
    m_wave->setName(QStringLiteral("wave"));
    m_wave->setAdaptiveSampling(true);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setBasePen(QPen(Qt::white));
        axis->setTickPen(QPen(Qt::white));
        axis->setSubTickPen(QPen(Qt::white));
        axis->setTickLabelColor(Qt::white);
        axis->setLabelColor(Qt::white);
        axis->grid()->setPen(QPen(QColor(255, 255, 255, 40), 1, Qt::DotLine));
    }
    xAxis->setLabel(QStringLiteral("s"));
    yAxis->setRange(-1, 1);
    xAxis->setRange(0, 1);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeDrag(Qt::Horizontal);
    axisRect()->setRangeZoom(Qt::Horizontal);
}

void MusicWavePlot::setData(QVector<double>& x, QVector<double>& y)
{
    m_wave->setData(x, y);
    // The view runs from the first to the last x. If every x is equal, as with one slice at {0,
    // 0}, a width of 0.001 keeps the range from being empty.
    if (!x.isEmpty())
        xAxis->setRange(x.first(), std::max(x.last(), x.first() + 0.001));
    replot();
}

void MusicWavePlot::clearLine()
{
    m_wave->data()->clear();
    replot();
}
