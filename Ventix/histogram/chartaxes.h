#pragma once

#include <QFont>
#include <QString>

class QCPAxis;

// Axis looks shared by the bar and line charts.

// Black base line, ticks, tick labels and axis label.
void setAxisBlack(QCPAxis* axis);

// The value axis of the charts: one decimal, label in bold 12 pt of baseFont, eight black ticks
// with short sub-ticks, no sub-grid.
void setUpValueAxis(QCPAxis* axis, const QString& label, QFont baseFont);
