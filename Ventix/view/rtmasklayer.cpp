#include "rtmasklayer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMutex>
#include <QPainter>
#include <QRegion>
#include <QStyleOption>

RtMaskLayer* RtMaskLayer::m_instance = nullptr;

RtMaskLayer::RtMaskLayer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RtMaskLayer"));
    setStyleSheet(QStringLiteral("background-color:rgba(136,136,136,0.6);"));
    qApp->installEventFilter(this);
}

RtMaskLayer::~RtMaskLayer()
{
    // The main window deletes the shared instance with itself; a later Instance() must not hand out
    // the freed object.
    if (m_instance == this)
        m_instance = nullptr;
}

RtMaskLayer* RtMaskLayer::Instance()
{
    if (!m_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!m_instance)
            m_instance = new RtMaskLayer(nullptr);
    }
    return m_instance;
}

void RtMaskLayer::SetMainWidget(QWidget* pWidget)
{
    if (pWidget == m_mainWidget)
        return;
    setParent(pWidget);
    m_mainWidget = pWidget;
}

void RtMaskLayer::SetDialogNames(const QStringList& names)
{
    if (names != m_dialogNames)
        m_dialogNames = names;
}

QStringList RtMaskLayer::DialogName()
{
    return m_dialogNames;
}

void RtMaskLayer::Show(QDialog* parent)
{
    if (!parent)
        return;
    setParent(parent);
    setGeometry(0, 0, parent->width(), parent->height());
    StackUnder(parent);
    show();
}

void RtMaskLayer::StackUnder(QObject* parent)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != this)
            widget->stackUnder(this);
    }
}

QList<QPointer<QWidget>>& RtMaskLayer::uncoveredWidgets()
{
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

void RtMaskLayer::KeepUncovered(QWidget* widget)
{
    QList<QPointer<QWidget>>& widgets = uncoveredWidgets();
    widgets.removeAll(nullptr);
    if (widget && !widgets.contains(widget))
        widgets.append(widget);
}

bool RtMaskLayer::IsUncovered(const QWidget* widget)
{
    for (const QPointer<QWidget>& uncovered : uncoveredWidgets()) {
        if (uncovered && uncovered == widget)
            return true;
    }
    return false;
}

void RtMaskLayer::updateUncoveredArea()
{
    QWidget* covered = parentWidget();
    QRegion area(rect());
    for (const QPointer<QWidget>& widget : uncoveredWidgets()) {
        if (covered && widget && widget->isVisible() && covered->isAncestorOf(widget))
            area -= QRect(widget->mapTo(covered, QPoint()) - pos(), widget->size());
    }
    if (area == QRegion(rect()))
        clearMask();
    else
        setMask(area);
}

void RtMaskLayer::showEvent(QShowEvent* event)
{
    updateUncoveredArea();
    QWidget::showEvent(event);
}

bool RtMaskLayer::eventFilter(QObject* obj, QEvent* event)
{
    const QEvent::Type type = event->type();
    // An uncovered widget that moves (the window was resized) takes its opening with it.
    if ((type == QEvent::Move || type == QEvent::Resize) && obj->isWidgetType() && isVisible()
        && IsUncovered(static_cast<QWidget*>(obj))) {
        updateUncoveredArea();
    } else if (type == QEvent::Hide) {
        if (m_dialogNames.contains(obj->objectName()))
            hide();
    } else if (type == QEvent::Show) {
        if (m_dialogNames.contains(obj->objectName()))
            show();
    }
    return QWidget::eventFilter(obj, event);
}

void RtMaskLayer::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
