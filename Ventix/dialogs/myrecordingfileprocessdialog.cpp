/*
 * Builds the magnification box: a caption and spin box on one row, a wrapped hint under it, then
 * Cancel and OK. The caller sets the current value with setDialogStyle and shows the box. OK hides
 * it and emits the spin box's value. Cancel and the title bar's close only hide it, so nothing is
 * reported, and the edited value stays in the spin box until the next setDialogStyle.
 */
#include "myrecordingfileprocessdialog.h"

#include "dialogframe.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

myRecordingFileProcessDialog::myRecordingFileProcessDialog(QWidget* parent)
    : QDialog(parent)
{
    // Non-modal, so the rest of the program stays usable while the box is up.
    m_titleBar = DialogFrame::frameDialog(this, QStringLiteral("myRecordingFileProcessDialog"), QSize(400, 200),
                                          Qt::NonModal);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lab_magnification"));
    m_magnification = new QSpinBox(this);
    m_magnification->setObjectName(QStringLiteral("spinBox_magnification"));
    // Values that setDialogStyle passes outside 1..20 are clamped by the spin box: 0 becomes 1 and
    // 25 becomes 20.
    m_magnification->setRange(kMinMagnification, kMaxMagnification);
    m_magnification->setFixedSize(100, 32);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lab_hint"));
    m_hint->setWordWrap(true);
    const DialogFrame::ConfirmCancel pair = DialogFrame::createConfirmCancel(this, DialogFrame::kButtonSize);
    m_btnConfirm = pair.confirm;
    m_btnCancel = pair.cancel;

    auto* row = new QHBoxLayout;
    row->addWidget(m_caption);
    row->addWidget(m_magnification);
    row->addStretch();

    QHBoxLayout* buttons = DialogFrame::centredButtonRow({m_btnCancel, m_btnConfirm});

    auto* body = new QVBoxLayout;
    body->setContentsMargins(30, 16, 30, 18);
    body->setSpacing(10);
    body->addLayout(row);
    body->addWidget(m_hint);
    body->addStretch();
    // The buttons sit inside the body, so they share its margins; no footer is passed to
    // stackUnderTitleBar.
    body->addLayout(buttons);

    DialogFrame::stackUnderTitleBar(this, m_titleBar, body);

    connect(m_btnConfirm, &QPushButton::clicked, this, &myRecordingFileProcessDialog::confirm);
    DialogFrame::connectCancel(m_titleBar, m_btnCancel, this, &QWidget::hide);

    updateLanguage();
}

void myRecordingFileProcessDialog::setDialogStyle(int magnification)
{
    m_magnification->setValue(magnification);
}

void myRecordingFileProcessDialog::confirm()
{
    // Hidden before the emit, so the box is already gone when the slots of sigSetMagnification
    // run.
    hide();
    emit sigSetMagnification(m_magnification->value());
}

void myRecordingFileProcessDialog::updateLanguage()
{
    m_titleBar->setTitle(tr("录音文件设置"));
    m_caption->setText(tr("录音放大倍数："));
    m_hint->setText(tr("下载的录音文件按此倍数放大，1 表示不放大。"));
    m_btnConfirm->setText(tr("确定"));
    m_btnCancel->setText(tr("取消"));
}

void myRecordingFileProcessDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    QDialog::changeEvent(event);
}
