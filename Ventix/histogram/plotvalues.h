#pragma once

#include <qcustomplot.h>

#include <QList>

// The values of every graph of a plot at one point index, in graph order, and the greatest of them
// (never below 0). Indexes beyond a graph's points read its last point; graphs without points are
// skipped, so hovering over an empty chart yields no values.
struct PlotValues
{
    QList<float> values;
    float max = 0;
};

inline PlotValues plotValuesAt(const QCustomPlot& plot, int index)
{
    PlotValues result;
    for (int i = 0; i < plot.graphCount(); ++i) {
        const auto data = plot.graph(i)->data();
        if (data->isEmpty())
            continue;
        const float value = float(data->at(qBound(0, index, data->size() - 1))->value);
        result.values.append(value);
        result.max = std::max(result.max, value);
    }
    return result;
}

// A plot coordinate truncated toward zero, kept within int for pointers far outside the axes.
inline int truncatedCoord(double coord)
{
    return int(qBound(-1.0e9, coord, 1.0e9));
}
