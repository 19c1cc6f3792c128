#pragma once

#include "childview.h"

#include <QBasicTimer>
#include <QColor>
#include <QList>
#include <QPoint>

class QGridLayout;
namespace Ui {
class myToolTip;
}

// The charts' hover window: a title and one row per series (colour swatch, name, value in dB). It
// follows the pointer over the watched plot, appears 200 ms after its rows change and hides 300 ms
// after the pointer leaves the plot.
class myToolTip : public ChildView
{
    Q_OBJECT
public:
    myToolTip(QList<QColor> colorList, QList<QString> dataNameList);
    ~myToolTip() override;

    void setConnect();
    void anchorTarget(QWidget* target);
    QWidget* target() const { return targetWidget; }

    void setLab(QString text);
    QString getLab() const;

    void setColor(QList<QColor> colorList);
    void setData(QList<float> dataList);
    void setTextList(QList<QString> dataNameList, QList<float> dataList);
    QList<QColor> getColor() const { return m_colorList; }
    QList<QString> getTextList() const { return m_dataNameList; }
    QList<float> getData() const { return m_dataList; }

    void setRightOffset(int offset) { rightOffset = offset; }
    void setBottomOffset(int offset) { bottomOffset = offset; }
    int getRightOffset() const { return rightOffset; }
    int getBottomOffset() const { return bottomOffset; }

    void showTip(const QPoint& rightBottom);
    void showTip(const QWidget* w);
    void hideTip();

    void flashDialog();
    void clearUI();
    void IniUI();
    QGridLayout* setGridLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::myToolTip* ui;
    QList<QColor> m_colorList;
    QList<QString> m_dataNameList;
    QList<float> m_dataList;
    int rightOffset = -5;
    int bottomOffset = -5;
    QWidget* targetWidget = nullptr;
    QPoint targetPoint;
    QBasicTimer showTimer;
    QBasicTimer hideTimer;
};
