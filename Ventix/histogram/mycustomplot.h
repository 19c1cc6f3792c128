#pragma once

#include <qcustomplot.h>

// The bar chart's plot: reports the category under the pointer once per change of category, while
// the pointer is within the height of that category's tallest value.
class mycustomplot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit mycustomplot(QWidget* parent = nullptr);

signals:
    void mouseChange(int x_val, float y_max, QList<float> y_list);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Starts at 0 rather than -1: the first category counts as reported until another one has been.
    int m_currenyXvalue = 0;
};
