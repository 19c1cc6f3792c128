/*
 * Owns straight-line items that mark one point of a plot. initLine creates the vertical line, the
 * horizontal one or both, according to the type. updatePosition moves them, setVisible shows or
 * hides them, and the destructor takes them off the plot.
 */
#include "zeltraceline.h"

#include <qcustomplot.h>

ZelTraceLine::ZelTraceLine(QCustomPlot* plot, LineType type, QObject* parent)
    : QObject(parent)
    , m_type(type)
    , m_plot(plot)
{
    initLine();
}

ZelTraceLine::~ZelTraceLine()
{
    // The plot's removeItem also deletes each item, so the lines end with this object.
    if (!m_plot)
        return;
    if (m_lineV)
        m_plot->removeItem(m_lineV);
    if (m_lineH)
        m_plot->removeItem(m_lineH);
}

void ZelTraceLine::initLine()
{
    if (!m_plot)
        return;
    const QPen pen(QColor(74, 144, 226, 255), 1, Qt::SolidLine);
    auto makeLine = [this, &pen] {
        // Placed on the overlay layer so the line is drawn above the graphs.
        auto* line = new QCPItemStraightLine(m_plot);
        line->setLayer(QStringLiteral("overlay"));
        line->setPen(pen);
        line->setClipToAxisRect(true);
        line->point1->setCoords(0, 0);
        line->point2->setCoords(0, 0);
        return line;
    };
    if (m_type == VerticalLine || m_type == Both)
        m_lineV = makeLine();
    if (m_type == HorizonLine || m_type == Both)
        m_lineH = makeLine();
}

void ZelTraceLine::updatePosition(double xValue, double yValue)
{
    if (m_lineV) {
        // A straight line has no ends; its two points only fix its direction, so any two distinct
        // values in the current range will do.
        const QCPRange yRange = m_lineV->point1->valueAxis()->range();
        m_lineV->point1->setCoords(xValue, yRange.lower);
        m_lineV->point2->setCoords(xValue, yRange.upper);
    }
    if (m_lineH) {
        const QCPRange xRange = m_lineH->point1->keyAxis()->range();
        m_lineH->point1->setCoords(xRange.lower, yValue);
        m_lineH->point2->setCoords(xRange.upper, yValue);
    }
}

void ZelTraceLine::setVisible(bool visible)
{
    if (m_lineV)
        m_lineV->setVisible(visible);
    if (m_lineH)
        m_lineH->setVisible(visible);
}
