/*
 * Implements the shared dialog builders. A dialog is framed first and gets its buttons next.
 * stackUnderTitleBar comes after these, because it installs the dialog's top-level layout, and a
 * widget takes only one.
 */
#include "dialogframe.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace DialogFrame {

DialogTitleBar* frameDialog(QWidget* dialog, const QString& objectName, const QSize& size,
                            Qt::WindowModality modality)
{
    dialog->setObjectName(objectName);
    // A window of its own even with a parent, so it stands above the main window's mask.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (modality != Qt::NonModal)
        dialog->setWindowModality(modality);
    dialog->setFixedSize(size);
    // The title bar is a child of the dialog, so the dialog owns it and deletes it.
    return new DialogTitleBar(dialog);
}

void stackUnderTitleBar(QWidget* dialog, DialogTitleBar* titleBar, QLayout* body, QLayout* footer)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    // Stretch 1 gives the body all the spare height, while the footer keeps its natural height.
    layout->addLayout(body, 1);
    if (footer)
        layout->addLayout(footer);
}

ConfirmCancel createConfirmCancel(QWidget* parent, const QSize& fixedSize)
{
    ConfirmCancel buttons;
    buttons.confirm = new QPushButton(parent);
    buttons.confirm->setObjectName(QStringLiteral("btn_confirm"));
    buttons.confirm->setDefault(true);
    buttons.cancel = new QPushButton(parent);
    buttons.cancel->setObjectName(QStringLiteral("btn_cancel"));
    // A default QSize is invalid, so the default argument lets the buttons size themselves.
    if (fixedSize.isValid()) {
        buttons.confirm->setFixedSize(fixedSize);
        buttons.cancel->setFixedSize(fixedSize);
    }
    return buttons;
}

void centreOverOwnerWindow(QWidget* dialog)
{
    // For a 440x220 box over a window centred at (960,540), the box moves to (740,430).
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    // A hidden owner window gives no useful position, so the box stays where it is.
    if (!owner || !owner->isVisible())
        return;
    dialog->move(owner->frameGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

QHBoxLayout* centredButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

} // namespace DialogFrame
