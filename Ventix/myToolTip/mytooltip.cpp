/*
 * Implements a frameless hover window that shows one grid row per named series: a colour swatch,
 * the name and its value in dB. Each data setter that changes state calls flashDialog, which
 * deletes the grid, rebuilds it from m_colorList, m_dataNameList and m_dataList, and schedules
 * showing again. showTip places the window so the given point becomes its bottom-right corner,
 * shifted by the offsets. Showing and hiding are deferred through two QBasicTimers, and timerEvent
 * decides between them. anchorTarget ties the window to one widget, whose Leave event starts the
 * hide and whose destruction deletes the window.
 */
#include "mytooltip.h"

#include "ui_mytooltip.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTimerEvent>

namespace {

constexpr int kShowDelayMs = 200;
constexpr int kHideDelayMs = 300;

// Empties nested layouts depth-first before deleting, so the widgets at every level are destroyed
// along with their items.
void deleteLayoutItem(QLayoutItem* item)
{
    if (QLayout* layout = item->layout()) {
        while (QLayoutItem* child = layout->takeAt(0))
            deleteLayoutItem(child);
    }
    delete item->widget();
    delete item; // a layout item that is a layout deletes itself here
}

} // namespace

myToolTip::myToolTip(QList<QColor> colorList, QList<QString> dataNameList)
    : ChildView(nullptr)
    , ui(new Ui::myToolTip)
    , m_colorList(std::move(colorList))
    , m_dataNameList(std::move(dataNameList))
{
    ui->setupUi(this);
    // A window of its own that never takes the focus from the chart.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    IniUI();
    setConnect();
}

myToolTip::~myToolTip()
{
    clearUI();
    delete ui;
}

void myToolTip::setConnect() {}

// Rebinding first detaches the old target, so its Leave events and its destruction no longer reach
// this window. Mouse tracking lets the target receive move events without a button held.
void myToolTip::anchorTarget(QWidget* target)
{
    if (!target || target == targetWidget)
        return;
    if (targetWidget) {
        targetWidget->removeEventFilter(this);
        disconnect(targetWidget, &QObject::destroyed, this, &QObject::deleteLater);
    }
    target->installEventFilter(this);
    target->setMouseTracking(true);
    targetWidget = target;
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
}

void myToolTip::setLab(QString text)
{
    ui->label->setText(text);
}

QString myToolTip::getLab() const
{
    return ui->label->text();
}

void myToolTip::setColor(QList<QColor> colorList)
{
    if (colorList == m_colorList)
        return;
    m_colorList = std::move(colorList);
    flashDialog();
}

void myToolTip::setData(QList<float> dataList)
{
    if (dataList == m_dataList)
        return;
    m_dataList = std::move(dataList);
    flashDialog();
}

void myToolTip::setTextList(QList<QString> dataNameList, QList<float> dataList)
{
    if (dataNameList == m_dataNameList && dataList == m_dataList)
        return;
    m_dataNameList = std::move(dataNameList);
    m_dataList = std::move(dataList);
    flashDialog();
}

// With the default offsets of -5, point (500,400) and size 120x60 give left = 500-5-120 = 375 and
// top = 400-5-60 = 335. The timer is started only when idle, so repeated calls during the delay do
// not postpone the show.
void myToolTip::showTip(const QPoint& rightBottom)
{
    targetPoint = rightBottom;
    int left = rightBottom.x() + rightOffset - width();
    int top = rightBottom.y() + bottomOffset - height();
    left = std::max(left, 0);
    top = std::max(top, 0);
    const QWidget* screenOwner = targetWidget ? targetWidget : this;
    if (const QScreen* screen = screenOwner->screen()) {
        const QRect area = screen->geometry();
        if (left + width() > area.width())
            left = area.width() - width();
        if (top + height() > area.height())
            top = area.height() - height();
    }
    move(left, top);
    if (!showTimer.isActive())
        showTimer.start(kShowDelayMs, this);
}

// Only checks w for null; the position comes from the global cursor, not from w's geometry.
void myToolTip::showTip(const QWidget* w)
{
    if (w)
        showTip(QCursor::pos());
}

void myToolTip::hideTip()
{
    if (!hideTimer.isActive())
        hideTimer.start(kHideDelayMs, this);
}

void myToolTip::flashDialog()
{
    clearUI();
    IniUI();
    // With no anchored target this does nothing, so a tip without a target is rebuilt but not
    // shown again.
    showTip(targetWidget);
}

void myToolTip::clearUI()
{
    while (QLayoutItem* item = ui->layout_data->takeAt(0))
        deleteLayoutItem(item);
}

// The whole grid sits in one container at cell (0,0), so clearUI can remove everything by taking
// out a single item.
void myToolTip::IniUI()
{
    auto* container = new QWidget;
    container->setLayout(setGridLayout());
    ui->layout_data->addWidget(container, 0, 0);
}

QGridLayout* myToolTip::setGridLayout()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // Pads values with 0 so at(i) is valid for every name; values past the last name get no row.
    // For example, 3 names and [1.5] give 1.5, 0 and 0. The padding is stored, so getData and
    // later setData comparisons see the padded list.
    while (m_dataList.size() < m_dataNameList.size())
        m_dataList.append(0);
    for (int i = 0; i < m_dataNameList.size(); ++i) {
        // Rows beyond the colours get a neutral swatch rather than reading past the list.
        const QColor color = i < m_colorList.size() ? m_colorList.at(i) : QColor(128, 128, 128);
        auto* swatch = new QLabel;
        swatch->setFixedSize(8, 8);
        swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                                  .arg(color.red()).arg(color.green()).arg(color.blue()));
        auto* name = new QLabel(m_dataNameList.at(i));
        name->setMinimumSize(37, 12);
        auto* value = new QLabel(QStringLiteral("%1dB").arg(double(m_dataList.at(i))));
        value->setMinimumSize(42, 12);
        grid->addWidget(swatch, i, 0);
        grid->addItem(new QSpacerItem(7, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), i, 1);
        grid->addWidget(name, i, 2);
        grid->addItem(new QSpacerItem(14, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), i, 3);
        grid->addWidget(value, i, 4);
    }
    // The stretches equal the fixed widths of each column's contents, so any extra width is shared
    // in proportion.
    const int stretches[] = {8, 7, 37, 14, 42};
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, stretches[column]);
    return grid;
}

bool myToolTip::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, not consumed, so the target still handles its own Leave.
    if (watched == targetWidget && event->type() == QEvent::Leave)
        hideTip();
    return ChildView::eventFilter(watched, event);
}

void myToolTip::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == showTimer.timerId()) {
        showTimer.stop();
        // A pending hide wins over a pending show. The hide timer below cancels both.
        if (isHidden() && !hideTimer.isActive())
            show();
    } else if (event->timerId() == hideTimer.timerId()) {
        showTimer.stop();
        hideTimer.stop();
        if (isVisible())
            hide();
    } else {
        ChildView::timerEvent(event);
    }
}

void myToolTip::resizeEvent(QResizeEvent* event)
{
    // The position depends on width() and height(), so a resize re-anchors to the last point. Like
    // any showTip call, this also schedules a show.
    showTip(targetPoint);
    ChildView::resizeEvent(event);
}
