#pragma once

#include "childview.h"

#include <QList>
#include <QString>
#include <QVector>

class QCPRange;
class ZelCustomPlot;
class myToolTip;
namespace Ui {
class lineChart;
}

// Line chart of levels in dB: one line per value vector over numbered points, horizontal dragging and
// zooming kept within the data, a trace line on the point under the pointer and the hover tooltip.
class lineChart : public ChildView
{
    Q_OBJECT
public:
    lineChart(QList<QVector<double>> dataList, QList<QVector<QString>> dataNameList,
              QVector<QString> ticksList, QWidget* parent = nullptr);
    // An empty time chart of the data page named dataType, fed one reading at a time by flashData.
    lineChart(QString dataType, QWidget* parent = nullptr);
    ~lineChart() override;

    QString getDataType() const { return m_dataType; }

    // Appends a reading (x in seconds since the epoch, y in dB) and shows the latest two minutes.
    void flashData(double x, double y);

    void setTitle(QString title);
    QString getTitle() const;

    ZelCustomPlot* plot() const;
    myToolTip* toolTip() const { return tip; }

public slots:
    void slotMouseChange(int x_value, QList<float> y_list);
    void setyAxisRange(QCPRange CpRange);
    void setyAyisRange(QCPRange CpRange);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUpYAxis();

    Ui::lineChart* ui;
    int dataCount = 0;
    QList<QVector<double>> m_dataList;
    QList<QVector<QString>> m_dataNameList;
    QVector<double> ticks;
    QVector<QString> labels;
    myToolTip* tip = nullptr;
    QString m_dataType;
};
