#include "zelcustomplot.h"

#include "plotvalues.h"
#include "zeltraceline.h"

#include <cmath>

ZelCustomPlot::ZelCustomPlot(QWidget* parent)
    : QCustomPlot(parent)
{
}

ZelCustomPlot::~ZelCustomPlot()
{
    // The trace line's items belong to this plot; it must go before the plot clears its items.
    delete m_lineTracer;
}

void ZelCustomPlot::showTracer(bool show)
{
    m_isShowTracer = show;
    if (m_lineTracer)
        m_lineTracer->setVisible(show);
}

void ZelCustomPlot::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);
    if (!m_isShowTracer)
        return;

    // Nearest point, halves upward.
    const int index = truncatedCoord(std::floor(xAxis->pixelToCoord(event->pos().x()) + 0.5));
    const int y = truncatedCoord(yAxis->pixelToCoord(event->pos().y()));
    if (!m_lineTracer)
        m_lineTracer = new ZelTraceLine(this, ZelTraceLine::VerticalLine);
    m_lineTracer->updatePosition(index, y);

    const PlotValues hovered = plotValuesAt(*this, index);
    if (index != m_currenyXvalue && hovered.max >= y) {
        m_currenyXvalue = index;
        emit mouseChange(index, hovered.values);
    }
    replot();
}
