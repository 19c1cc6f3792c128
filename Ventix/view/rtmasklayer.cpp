/*
 * Dims a window with a grey child widget that a dialog, or the main widget, carries. Show()
 * reparents the layer to a dialog, sizes it to the whole dialog and stacks the dialog's other
 * children beneath it. An application-wide event filter shows and hides the layer with the named
 * dialogs, suspends graphics effects of widgets that appear under it and keeps openings over
 * uncovered widgets up to date. The uncovered widgets are a static list shared by every layer, cut
 * out through a widget mask.
 */
#include "rtmasklayer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGraphicsEffect>
#include <QMutex>
#include <QPainter>
#include <QRegion>
#include <QStyleOption>

// Shared instance handed out by Instance(); reset to null by the destructor of that instance.
RtMaskLayer* RtMaskLayer::m_instance = nullptr;

RtMaskLayer::RtMaskLayer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RtMaskLayer"));
    // paintEvent draws this style sheet background, which a plain QWidget subclass would not paint
    // by itself.
    setStyleSheet(QStringLiteral("background-color:rgba(136,136,136,0.6);"));
    // Each layer filters the events of every object in the application, not just its parent.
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
    // The first test is unlocked; the second, under the mutex, keeps two threads from each
    // creating an instance.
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
    // The same widget again changes nothing, so effects suspended under it stay suspended.
    if (pWidget == m_mainWidget)
        return;
    // Effects suspended under the old parent are turned back on before the layer leaves it.
    restoreEffects();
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
    // A new parent gets the old parent's effects restored first; the same parent keeps them off.
    if (parent != parentWidget())
        restoreEffects();
    setParent(parent);
    setGeometry(0, 0, parent->width(), parent->height());
    // Every other child widget of the dialog goes below the layer.
    StackUnder(parent);
    // showEvent, and with it the mask and effect update, runs only when the layer was hidden
    // before.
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
    // Function-local static, shared by every layer in the program.
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

void RtMaskLayer::KeepUncovered(QWidget* widget)
{
    QList<QPointer<QWidget>>& widgets = uncoveredWidgets();
    // Entries whose widget was destroyed have become null and are dropped; a widget already listed
    // is not added twice.
    widgets.removeAll(nullptr);
    if (widget && !widgets.contains(widget))
        widgets.append(widget);
}

bool RtMaskLayer::IsUncovered(const QWidget* widget)
{
    for (const QPointer<QWidget>& uncovered : uncoveredWidgets()) {
        // The null test keeps a destroyed entry from matching a null argument.
        if (uncovered && uncovered == widget)
            return true;
    }
    return false;
}

void RtMaskLayer::updateUncoveredArea()
{
    QWidget* covered = parentWidget();
    // A widget at (1100, 5) in the covered window, with the layer at (0, 0), leaves a hole at
    // (1100, 5) of the widget's size.
    QRegion area(rect());
    for (const QPointer<QWidget>& widget : uncoveredWidgets()) {
        if (covered && widget && widget->isVisible() && covered->isAncestorOf(widget))
            area -= QRect(widget->mapTo(covered, QPoint()) - pos(), widget->size());
    }
    // With no hole, the mask is cleared instead of being set to the layer's full rectangle.
    if (area == QRegion(rect()))
        clearMask();
    else
        setMask(area);
}

void RtMaskLayer::suspendEffectOf(QWidget* widget)
{
    QGraphicsEffect* effect = widget->graphicsEffect();
    // Skipped are effects already disabled, which this layer must not re-enable later, the layer
    // itself, widgets of other windows and uncovered widgets.
    if (!effect || !effect->isEnabled() || widget == this || widget->window() != window()
        || IsUncovered(widget))
        return;
    QWidget* covered = parentWidget();
    // Only widgets under the covered parent count, and none of the layer's own children.
    if (!covered || !covered->isAncestorOf(widget) || isAncestorOf(widget))
        return;
    effect->setEnabled(false);
    // Kept as a QPointer, so an effect deleted meanwhile is skipped by restoreEffects.
    m_suspendedEffects.append(effect);
}

void RtMaskLayer::suspendEffectsBelow()
{
    if (QWidget* covered = parentWidget()) {
        // findChildren is recursive, so effects at any depth below the covered parent are found.
        const QList<QWidget*> widgets = covered->findChildren<QWidget*>();
        for (QWidget* widget : widgets)
            suspendEffectOf(widget);
    }
}

void RtMaskLayer::restoreEffects()
{
    for (const QPointer<QGraphicsEffect>& effect : qAsConst(m_suspendedEffects)) {
        if (effect)
            effect->setEnabled(true);
    }
    m_suspendedEffects.clear();
}

void RtMaskLayer::showEvent(QShowEvent* event)
{
    updateUncoveredArea();
    suspendEffectsBelow();
    QWidget::showEvent(event);
}

void RtMaskLayer::hideEvent(QHideEvent* event)
{
    restoreEffects();
    QWidget::hideEvent(event);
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
        // A named dialog showing brings the layer up on its current parent; the layer is not moved
        // to that dialog.
        if (m_dialogNames.contains(obj->objectName()))
            show();
        else if (isVisible() && obj->isWidgetType())
            suspendEffectOf(static_cast<QWidget*>(obj)); // a widget that turns up under the layer
    }
    return QWidget::eventFilter(obj, event);
}

void RtMaskLayer::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // PE_Widget with the style sheet is what paints the grey background set in the constructor.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
