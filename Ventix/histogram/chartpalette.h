#pragma once

#include <QColor>
#include <QList>

// The series colours of the bar and line charts: six fixed colours with alpha 200, then, for charts
// with more series, the same six again in darker shades so that every series has a colour of its own.
inline QList<QColor> chartPalette(int count = 6)
{
    static const QColor base[] = {{210, 90, 90, 200},  {255, 209, 0, 200},  {101, 246, 218, 200},
                                  {94, 100, 231, 200}, {128, 223, 116, 200}, {147, 112, 219, 200}};
    constexpr int baseCount = int(sizeof(base) / sizeof(base[0]));
    QList<QColor> colors;
    for (int i = 0; i < std::max(count, baseCount); ++i) {
        if (i < baseCount) {
            colors.append(base[i]);
            continue;
        }
        QColor color = base[i % baseCount].darker(100 + 40 * (i / baseCount)).toRgb();
        color.setAlpha(200);
        colors.append(color);
    }
    return colors;
}
