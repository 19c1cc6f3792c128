#pragma once

#include "baseview.h"

#include <QPoint>

class QLabel;
class QMouseEvent;
class QPushButton;

// A fixed-size popup with its own title bar, dragged by that bar; its owner closes it on CloseSignals().
class PopupView : public BaseView
{
    Q_OBJECT

public:
    explicit PopupView(QWidget* parent = nullptr);

    void SetTitle(QString title) override;
    void SetSize(int width, int height);
    void MoveToCenter();

signals:
    void CloseSignals();

public slots:
    void OnCloseSlots();

private:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool m_drag = false;
    QPoint m_mouseStartPoint;
    QPoint m_windowTopLeftPoint;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lbTitle = nullptr;
};
