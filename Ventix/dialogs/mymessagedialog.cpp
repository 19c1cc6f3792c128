#include "mymessagedialog.h"

#include "dialogframe.h"
#include "noticelabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr QSize kSize(420, 210);

} // namespace

myMessageDialog::myMessageDialog(QWidget* parent)
    : BaseView(parent)
{
    m_titleBar = DialogFrame::frameDialog(this, QStringLiteral("myMessageDialog"), kSize, Qt::ApplicationModal);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("lab_icon"));
    m_icon->setFixedSize(48, 48);
    m_icon->setScaledContents(true);

    m_text = new NoticeLabel(this);
    m_text->setObjectName(QStringLiteral("lab_text"));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const DialogFrame::ConfirmCancel pair = DialogFrame::createConfirmCancel(this, DialogFrame::kButtonSize);
    m_btnConfirm = pair.confirm;
    m_btnCancel = pair.cancel;

    auto* body = new QHBoxLayout;
    body->setContentsMargins(30, 16, 30, 6);
    body->setSpacing(18);
    body->addWidget(m_icon, 0, Qt::AlignVCenter);
    body->addWidget(m_text, 1);

    QHBoxLayout* buttons = DialogFrame::centredButtonRow({m_btnCancel, m_btnConfirm});
    buttons->setContentsMargins(20, 0, 20, 18);
    DialogFrame::stackUnderTitleBar(this, m_titleBar, body, buttons);

    connect(m_btnConfirm, &QPushButton::clicked, this, [this] { answer(true); });
    DialogFrame::connectCancel(m_titleBar, m_btnCancel, this, [this] { answer(false); });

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

    // A question (two buttons) asks, it reports no error: it gets the question mark, not the
    // red warning of a failure notice.
    QString icon = QStringLiteral(":/images/messagebox/warning.png");
    if (dialogStyle == type_blueIconOneBtn)
        icon = QStringLiteral(":/images/messagebox/info.png");
    else if (dialogStyle == type_redIconTwoBtn)
        icon = QStringLiteral(":/images/messagebox/answer.png");
    m_icon->setPixmap(QPixmap(icon));
    m_btnCancel->setVisible(dialogStyle == type_redIconTwoBtn);
    growToText();
}

void myMessageDialog::growToText()
{
    // A text longer than the box's lines (full file names) makes the box taller, never cut.
    setFixedSize(kSize);
    ensurePolished();
    m_text->ensurePolished();
    layout()->activate();
    const int extra = m_text->heightForWidth(m_text->width()) - m_text->height();
    if (extra > 0)
        setFixedSize(kSize.width(), kSize.height() + extra);
}

void myMessageDialog::updateLanguage()
{
    m_btnConfirm->setText(tr("确定"));
    m_btnCancel->setText(tr("取消"));
}

void myMessageDialog::showEvent(QShowEvent* event)
{
    DialogFrame::centreOverOwnerWindow(this);
    BaseView::showEvent(event);
}

void myMessageDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    BaseView::changeEvent(event);
}

void myMessageDialog::reject()
{
    if (isVisible())
        answer(false);
}

void myMessageDialog::keyPressEvent(QKeyEvent* event)
{
    // Unlike a page, a box asked in is closed by Escape, which answers it as its Cancel does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    BaseView::keyPressEvent(event);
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
