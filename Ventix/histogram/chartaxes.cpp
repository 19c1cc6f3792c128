/*
 * Helpers that give the bar and line charts' QCustomPlot axes a shared look; setUpValueAxis builds
 * on setAxisBlack.
 */
#include "chartaxes.h"

#include <qcustomplot.h>

void setAxisBlack(QCPAxis* axis)
{
    axis->setBasePen(QPen(Qt::black));
    axis->setTickPen(QPen(Qt::black));
    axis->setTickLabelColor(Qt::black);
    axis->setLabelColor(Qt::black);
}

// baseFont is taken by value, so making it bold and 12 pt leaves the caller's font unchanged.
void setUpValueAxis(QCPAxis* axis, const QString& label, QFont baseFont)
{
    axis->setNumberFormat(QStringLiteral("f"));
    axis->setNumberPrecision(1);
    axis->setPadding(5);
    baseFont.setBold(true);
    baseFont.setPointSize(12);
    axis->setLabelFont(baseFont);
    axis->setLabel(label);
    setAxisBlack(axis);
    axis->setSubTickPen(QPen(Qt::black));
    axis->grid()->setSubGridVisible(false);
    axis->ticker()->setTickCount(8);
    axis->setSubTickLength(0, 2);
    axis->setTickLength(0, 5);
}
