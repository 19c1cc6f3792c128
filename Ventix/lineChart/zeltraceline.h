#pragma once

#include <QObject>

class QCustomPlot;
class QCPItemStraightLine;

// Straight-line items that mark a point of a plot: a vertical line, a horizontal one or both.
class ZelTraceLine : public QObject
{
    Q_OBJECT
public:
    enum LineType {
        VerticalLine = 0,
        HorizonLine = 1,
        Both = 2,
    };
    Q_ENUM(LineType)

    ZelTraceLine(QCustomPlot* plot, LineType type, QObject* parent = nullptr);
    ~ZelTraceLine() override;

    void initLine();
    void updatePosition(double xValue, double yValue);
    void setVisible(bool visible);

    QCPItemStraightLine* verticalLine() const { return m_lineV; }
    QCPItemStraightLine* horizontalLine() const { return m_lineH; }

private:
    LineType m_type;
    QCustomPlot* m_plot;
    QCPItemStraightLine* m_lineV = nullptr;
    QCPItemStraightLine* m_lineH = nullptr;
};
