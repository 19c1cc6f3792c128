#pragma once

#include <qcustomplot.h>

class ZelTraceLine;

// The line chart's plot: a vertical trace line follows the point nearest to the pointer, and the
// point is reported once per change while the pointer is within the height of its values.
class ZelCustomPlot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit ZelCustomPlot(QWidget* parent = nullptr);
    ~ZelCustomPlot() override;

    void showTracer(bool show);
    bool isShowTracer() const { return m_isShowTracer; }
    ZelTraceLine* traceLine() const { return m_lineTracer; }

signals:
    void mouseChange(int x_val, QList<float> y_list);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_isShowTracer = false;
    ZelTraceLine* m_lineTracer = nullptr;
    // Starts at 0 rather than -1: the first point counts as reported until another one has been.
    int m_currenyXvalue = 0;
};
