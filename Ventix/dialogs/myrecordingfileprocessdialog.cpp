#include "myrecordingfileprocessdialog.h"

#include "dialogtitlebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

myRecordingFileProcessDialog::myRecordingFileProcessDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("myRecordingFileProcessDialog"));
    // A window of its own even with a parent, so it stands above the main window's mask.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 200);

    m_titleBar = new DialogTitleBar(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lab_magnification"));
    m_magnification = new QSpinBox(this);
    m_magnification->setObjectName(QStringLiteral("spinBox_magnification"));
    m_magnification->setRange(kMinMagnification, kMaxMagnification);
    m_magnification->setFixedSize(100, 32);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lab_hint"));
    m_hint->setWordWrap(true);
    m_btnConfirm = new QPushButton(this);
    m_btnConfirm->setObjectName(QStringLiteral("btn_confirm"));
    m_btnConfirm->setFixedSize(96, 32);
    m_btnConfirm->setDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btn_cancel"));
    m_btnCancel->setFixedSize(96, 32);

    auto* row = new QHBoxLayout;
    row->addWidget(m_caption);
    row->addWidget(m_magnification);
    row->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnConfirm);
    buttons->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(30, 16, 30, 18);
    body->setSpacing(10);
    body->addLayout(row);
    body->addWidget(m_hint);
    body->addStretch();
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(body, 1);

    connect(m_btnConfirm, &QPushButton::clicked, this, &myRecordingFileProcessDialog::confirm);
    connect(m_btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_titleBar, &DialogTitleBar::closeClicked, this, &QWidget::hide);

    updateLanguage();
}

void myRecordingFileProcessDialog::setDialogStyle(int magnification)
{
    m_magnification->setValue(magnification);
}

void myRecordingFileProcessDialog::confirm()
{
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
