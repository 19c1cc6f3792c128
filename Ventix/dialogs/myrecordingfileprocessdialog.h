/*
 * Declares the recording magnification dialog. setDialogStyle loads a value, and
 * sigSetMagnification carries the confirmed one. That value is read from a spin box limited to
 * kMinMagnification..kMaxMagnification, so it always lies in that range.
 */
#pragma once

#include <QDialog>

class DialogTitleBar;
class QLabel;
class QPushButton;
class QSpinBox;

// Chooses the magnification applied to downloaded recordings (1 leaves them unchanged).
class myRecordingFileProcessDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinMagnification = 1;
    static constexpr int kMaxMagnification = 20;

    explicit myRecordingFileProcessDialog(QWidget* parent = nullptr);

    void setDialogStyle(int magnification);

signals:
    void sigSetMagnification(const int& magnification);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateLanguage();
    void confirm();

    DialogTitleBar* m_titleBar = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_hint = nullptr;
    QSpinBox* m_magnification = nullptr;
    QPushButton* m_btnConfirm = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
