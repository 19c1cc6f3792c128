/*
 * Gives a fixed-size frameless popup a title label across the top and a close button at its right
 * end. Pressing the left button on the title and moving drags the window. The close button only
 * emits CloseSignals and leaves closing to the owner.
 */
#include "popupview.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kTitleHeight = 40;
constexpr int kDefaultWidth = 1166;
constexpr int kDefaultHeight = 765;
}

PopupView::PopupView(QWidget* parent)
    : BaseView(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    // Drag starts only from a left press on the title label.
    m_drag = false;

    m_lbTitle = new QLabel(this);
    m_lbTitle->setObjectName(QStringLiteral("m_lbTitle"));
    m_lbTitle->setStyleSheet(QStringLiteral(
        "background-color: rgb(55, 61, 81); color: rgb(255, 255, 255);font: 18px 微软雅黑; padding-left: 10px"));

    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{font-family :微软雅黑;font-size : 5em;color : rgb(233,233,234);"
        "image:url(:/images/login/close_normal);background: transparent;border:none;}"
        "QPushButton:hover{background-color: rgb(237,28,36);border:none;}"));

    // Clears the popup's own style sheet; the title and button keep the styles set on them.
    setStyleSheet(QString());
    // Sets the default 1166 x 765 size and lays out the title bar for that width.
    SetSize(kDefaultWidth, kDefaultHeight);
    connect(m_btnClose, &QPushButton::clicked, this, &PopupView::OnCloseSlots);
}

void PopupView::SetTitle(QString title)
{
    // Only the label changes; BaseView::m_title is not written, so GetTitle keeps its old value.
    m_lbTitle->setText(title);
}

void PopupView::SetSize(int width, int height)
{
    m_lbTitle->setGeometry(0, 0, width, kTitleHeight);
    // The close button sits 30 px left of the right edge, for example at x = 1136 for the default
    // width of 1166.
    m_btnClose->setGeometry(width - 30, 10, 20, 20);
    // The popup cannot be resized afterwards; calling SetSize again is what keeps the title bar
    // and button in step with the width.
    setFixedSize(width, height);
}

void PopupView::MoveToCenter()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
    // For a 1920 x 1080 parent at the screen origin and the default 1166 x 765 popup, this gives
    // (377, 157).
    move(origin.x() + (parent->width() - width()) / 2, origin.y() + (parent->height() - height()) / 2);
}

void PopupView::OnCloseSlots()
{
    // Nothing is closed here; only the signal is emitted.
    emit CloseSignals();
}

void PopupView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_lbTitle->geometry().contains(event->pos())) {
        m_drag = true;
        // Both points are recorded at the press; each move then adds the cursor's travel since the
        // press to the old top-left.
        m_mouseStartPoint = event->globalPos();
        m_windowTopLeftPoint = frameGeometry().topLeft();
    }
}

void PopupView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag)
        move(m_windowTopLeftPoint + (event->globalPos() - m_mouseStartPoint));
}

void PopupView::mouseReleaseEvent(QMouseEvent* event)
{
    // Any left release ends the drag, even one that started outside the title.
    if (event->button() == Qt::LeftButton)
        m_drag = false;
}
