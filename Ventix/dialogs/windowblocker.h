#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a dialog's owner window unusable while the dialog is up, as a modal dialog would, without
// taking the window from the desktop: the window manager's close still reaches the window, and so
// do the widgets its mask layer keeps uncovered (the close button), so that closing still asks.
// Clicks, keys and wheel turns meant for the rest of the window are dropped, and a click there
// brings the dialog back to the front. While the window is blocked it stays dimmed.
class WindowBlocker : public QObject
{
    Q_OBJECT

public:
    // Follows dialog's showing and hiding; the window blocked is the one of dialog's parent.
    explicit WindowBlocker(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether input of this type for receiver, a widget of the blocked window, is dropped.
    static bool dropsInput(const QWidget* receiver, QEvent::Type type);
    void block();
    void unblock();
    void bringDialogToFront();
    // Another dialog over the window went away and took the mask with it (the mask keeps no
    // count); the window stays blocked, so it is dimmed again.
    void dimAgain();

    QWidget* m_dialog = nullptr;
    QPointer<QWidget> m_window;  // the window kept unusable; null while the dialog is hidden
};
