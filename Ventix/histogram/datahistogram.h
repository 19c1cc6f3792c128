#pragma once

#include "childview.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QCPBars;
class mycustomplot;
class myToolTip;
namespace Ui {
class dataHistogram;
}

// Bar chart of sound levels in dB: one bar series per value vector over named categories, a title row
// and a series chooser. Hovering outlines the category and shows the values in a tooltip.
class dataHistogram : public ChildView
{
    Q_OBJECT
public:
    dataHistogram(QList<QVector<double>> dataList, QList<QVector<QString>> dataNameList,
                  QVector<QString> ticksList, QWidget* parent = nullptr);
    // An empty chart of the data page named dataType, filled later by flashData. The flag tells
    // whether the page is being built for the first time; the chart is the same either way.
    dataHistogram(QString dataType, QWidget* parent, bool firstBuild);
    // A distribution chart of one series given as value texts.
    dataHistogram(QString title, QStringList values, QWidget* parent);
    ~dataHistogram() override;

    QString getDataType() const { return m_dataType; }

    void flashData(QList<QVector<double>> data, QList<QVector<QString>> names, QVector<QString> ticks);

    // Hides the series chooser unless title contains "OCT"; only setComboBoxVisible(true) shows it again.
    void setTitle(QString title);
    void setTitle(QString name, QString title);
    QString getTitle() const;
    QString getTitleName() const { return m_titleName; }
    void setComboBoxVisible(bool visible);

    mycustomplot* plot() const;
    myToolTip* toolTip() const { return tip; }

public slots:
    void slotMouseChange(int x_value, float y_max, QList<float> y_list);
    void slotDataDisplayChange(int dataType);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUpForm();
    void setUpAxes(int labelStep);
    void buildChart();

    Ui::dataHistogram* ui;
    int dataCount = 0;
    QList<QVector<double>> m_dataList;
    QList<QVector<QString>> m_dataNameList;
    QList<QCPBars*> m_listBar;
    QList<QColor> m_listColor;
    QCPBars* m_mousebar = nullptr;
    QVector<double> ticks;
    QVector<double> v_Mousedata;
    QVector<QString> labels;
    myToolTip* tip = nullptr;
    QString m_dataType;
    QString m_titleName;
    bool m_distribution = false;
};
