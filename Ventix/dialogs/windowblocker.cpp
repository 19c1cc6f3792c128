/*
 * Keeps input away from the owner's window while a dialog is shown, without making the dialog
 * modal. The blocker watches the dialog's Show and Hide. On Show it remembers the owner's window
 * and filters the whole application; on Hide it removes that filter. While filtering, input for
 * that window is dropped unless it lands under a part RtMaskLayer reports as uncovered, and a
 * dropped press raises the dialog.
 */
#include "windowblocker.h"

#include "rtmasklayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

WindowBlocker::WindowBlocker(QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

bool WindowBlocker::dropsInput(const QWidget* receiver, QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    // Climbs from the receiver through its parents and stops at its window, so an uncovered
    // ancestor lets input through to all its children.
    for (const QWidget* widget = receiver; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (RtMaskLayer::IsUncovered(widget))
            return false;
    }
    return true;
}

bool WindowBlocker::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog's own events always pass.
    if (watched == m_dialog) {
        if (event->type() == QEvent::Show)
            block();
        else if (event->type() == QEvent::Hide)
            unblock();
        return false;
    }
    if (!m_window || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    // Any top-level widget that hides schedules dimAgain, which shows this dialog's masks again if
    // the dialog is still up.
    if (event->type() == QEvent::Hide && receiver->isWindow()) {
        // Queued: the mask hides on this same event, after this filter.
        QMetaObject::invokeMethod(this, &WindowBlocker::dimAgain, Qt::QueuedConnection);
        return false;
    }
    // Events for other windows, the dialog among them, pass untouched.
    if (receiver->window() != m_window || !dropsInput(receiver, event->type()))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        bringDialogToFront();
    // An accepted override keeps the window's shortcuts from firing on the key.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

void WindowBlocker::block()
{
    QWidget* owner = m_dialog->parentWidget();
    // A dialog without a parent blocks nothing, and a second Show while blocking keeps the first
    // window.
    if (!owner || m_window)
        return;
    m_window = owner->window();
    qApp->installEventFilter(this);
}

void WindowBlocker::unblock()
{
    if (!m_window)
        return;
    qApp->removeEventFilter(this);
    m_window = nullptr;
}

void WindowBlocker::bringDialogToFront()
{
    m_dialog->raise();
    m_dialog->activateWindow();
}

void WindowBlocker::dimAgain()
{
    if (!m_window || !m_dialog->isVisible())
        return;
    // Only direct mask children of the window whose DialogName contains the object name that
    // frameDialog gave the dialog are shown again.
    for (RtMaskLayer* layer : m_window->findChildren<RtMaskLayer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (layer->DialogName().contains(m_dialog->objectName()))
            layer->show();
    }
}
