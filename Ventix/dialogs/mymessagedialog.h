#pragma once

#include "baseview.h"
#include "dialogstyles.h"

class DialogTitleBar;
class QLabel;
class QPushButton;

// The question and notice box of the pages. It is shown, never run modally; the answer arrives
// as a signal: sigChangeEquipment for a type_changeEquipment box, sigCancelBtnCheck for the
// others, true when the user confirmed and false when the box was cancelled or closed in any way
// (its ✕, the window manager's close, Escape): every box that goes answers once.
// A box without a parent deletes itself once answered.
class myMessageDialog : public BaseView
{
    Q_OBJECT

public:
    explicit myMessageDialog(QWidget* parent = nullptr);

    void setDialogStyle(int dialogStyle, int messageStyle, QString title, QString text);
    int dialogStyle() const { return m_dialogStyle; }
    int messageStyle() const { return m_messageStyle; }

    void updateLanguage() override;

signals:
    void sigCancelBtnCheck(const bool& isConfirmed);
    void sigChangeEquipment(const bool& isConfirmed);

public slots:
    // The window manager's close (Alt+F4) and Escape reach the box here: answered as cancelled.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Over the middle of the main window, not of the page that owns the box.
    void showEvent(QShowEvent* event) override;

private:
    void answer(bool confirmed);
    // The fixed size, taller where the text needs it.
    void growToText();

    DialogTitleBar* m_titleBar = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_btnConfirm = nullptr;
    QPushButton* m_btnCancel = nullptr;
    int m_dialogStyle = type_redIconTwoBtn;
    int m_messageStyle = type_other;
};
