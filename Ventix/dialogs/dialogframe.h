#pragma once

#include "dialogtitlebar.h"

#include <QPushButton>
#include <QSize>
#include <QString>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QLayout;

// The parts every framed dialog of the library is built from: the window itself, its title bar
// over the body, and the confirm/cancel buttons.
namespace DialogFrame {

// Size of the dialogs' fixed-size push buttons.
inline constexpr QSize kButtonSize(96, 32);

// Makes dialog a frameless dialog window of fixed size, named objectName (the main window's mask
// follows dialogs by name), and gives it its title bar. Qt::NonModal leaves the modality unset.
DialogTitleBar* frameDialog(QWidget* dialog, const QString& objectName, const QSize& size,
                            Qt::WindowModality modality);

// Lays the title bar over the body, edge to edge, with an optional footer below the body.
void stackUnderTitleBar(QWidget* dialog, DialogTitleBar* titleBar, QLayout* body, QLayout* footer = nullptr);

struct ConfirmCancel
{
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;
};

// "btn_confirm" (the default button) and "btn_cancel", created in that order; both of fixedSize
// when it is valid.
ConfirmCancel createConfirmCancel(QWidget* parent, const QSize& fixedSize = QSize());

// The buttons side by side in the middle of a row.
QHBoxLayout* centredButtonRow(std::initializer_list<QPushButton*> buttons);

// Places dialog over the middle of its owner's window (the main window, for a box owned by a page).
// A dialog without an owner is left where Qt puts it.
void centreOverOwnerWindow(QWidget* dialog);

// Cancel and the title bar's close button both end the dialog through slot.
template <typename Receiver, typename Slot>
void connectCancel(DialogTitleBar* titleBar, QPushButton* cancel, const Receiver* receiver, Slot slot)
{
    QObject::connect(cancel, &QPushButton::clicked, receiver, slot);
    QObject::connect(titleBar, &DialogTitleBar::closeClicked, receiver, slot);
}

} // namespace DialogFrame
