#include "mymessagedialog.h"

#include "dialogtitlebar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

myMessageDialog::myMessageDialog(QWidget* parent)
    : BaseView(parent)
{
    setObjectName(QStringLiteral("myMessageDialog"));
    // A window of its own even with a parent, so it stands above the main window's mask.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(420, 210);

    m_titleBar = new DialogTitleBar(this);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("lab_icon"));
    m_icon->setFixedSize(48, 48);
    m_icon->setScaledContents(true);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lab_text"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_btnConfirm = new QPushButton(this);
    m_btnConfirm->setObjectName(QStringLiteral("btn_confirm"));
    m_btnConfirm->setFixedSize(96, 32);
    m_btnConfirm->setDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btn_cancel"));
    m_btnCancel->setFixedSize(96, 32);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(30, 16, 30, 6);
    body->setSpacing(18);
    body->addWidget(m_icon, 0, Qt::AlignVCenter);
    body->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 18);
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnConfirm);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_btnConfirm, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { answer(false); });
    connect(m_titleBar, &DialogTitleBar::closeClicked, this, [this] { answer(false); });

    setDialogStyle(type_redIconTwoBtn, type_other, QString(), QString());
    updateLanguage();
}

void myMessageDialog::setDialogStyle(int dialogStyle, int messageStyle, QString title, QString text)
{
    m_dialogStyle = dialogStyle;
    m_messageStyle = messageStyle;
    m_titleBar->setTitle(title);
    setWindowTitle(title);
    m_text->setText(text);

    const bool blue = dialogStyle == type_blueIconOneBtn;
    m_icon->setPixmap(QPixmap(blue ? QStringLiteral(":/images/messagebox/info.png")
                                   : QStringLiteral(":/images/messagebox/warning.png")));
    m_btnCancel->setVisible(dialogStyle == type_redIconTwoBtn);
}

void myMessageDialog::updateLanguage()
{
    m_btnConfirm->setText(tr("确定"));
    m_btnCancel->setText(tr("取消"));
}

void myMessageDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    BaseView::changeEvent(event);
}

void myMessageDialog::answer(bool confirmed)
{
    hide();
    if (m_messageStyle == type_changeEquipment)
        emit sigChangeEquipment(confirmed);
    else
        emit sigCancelBtnCheck(confirmed);
    // The callers that create a box without a parent keep no pointer to it.
    if (!parentWidget())
        deleteLater();
}
