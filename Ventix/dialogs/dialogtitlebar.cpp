/*
 * Implements the title bar: a label and a close button in a 36-pixel strip, plus a left-button
 * drag that moves the top-level window. A press records where the cursor sits in the window frame,
 * each move keeps that offset, and the release ends the drag.
 */
#include "dialogtitlebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

DialogTitleBar::DialogTitleBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_title"));
    setFixedHeight(36);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lab_title"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btn_close"));
    m_close->setFixedSize(20, 20);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 8, 0);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_close);

    // The button only forwards its click; whatever connects to closeClicked decides what closing
    // does.
    connect(m_close, &QPushButton::clicked, this, &DialogTitleBar::closeClicked);
}

void DialogTitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString DialogTitleBar::title() const
{
    return m_title->text();
}

void DialogTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Pressing at (500,300) on a window framed at (400,250) stores (100,50).
        m_pressOffset = event->globalPos() - window()->frameGeometry().topLeft();
    }
}

void DialogTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // Subtracting the offset keeps the same point of the bar under the cursor; a press with any
    // other button never starts a drag.
    if (m_dragging)
        window()->move(event->globalPos() - m_pressOffset);
}

void DialogTitleBar::mouseReleaseEvent(QMouseEvent*)
{
    // Releasing any button ends the drag.
    m_dragging = false;
}

void DialogTitleBar::paintEvent(QPaintEvent*)
{
    // Lets the application style sheet paint the bar's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
