/*
 * Maps each mouse move to a category index and the graph values there, and emits mouseChange when
 * the category changes while the pointer is no higher than that category's tallest value.
 */
#include "mycustomplot.h"

#include "plotvalues.h"

mycustomplot::mycustomplot(QWidget* parent)
    : QCustomPlot(parent)
{
}

void mycustomplot::mouseMoveEvent(QMouseEvent* event)
{
    QCustomPlot::mouseMoveEvent(event);

    // Category key k covers k - 0.5 .. k + 0.5 and has index k - 1.
    const int index = truncatedCoord(xAxis->pixelToCoord(event->pos().x()) - 0.5);
    const int y = truncatedCoord(yAxis->pixelToCoord(event->pos().y()));
    const PlotValues hovered = plotValuesAt(*this, index);
    if (index != m_currenyXvalue && hovered.max >= y) {
        m_currenyXvalue = index;
        emit mouseChange(index, hovered.max, hovered.values);
    }
    replot();
}
