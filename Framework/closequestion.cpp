#include "closequestion.h"

#include "dialogstyles.h"
#include "mymessagedialog.h"
#include "noticehold.h"

CloseQuestion::CloseQuestion(NoticeHold& hold, QObject* parent)
    : QObject(parent)
    , m_hold(hold)
{
}

CloseQuestion::~CloseQuestion()
{
    delete m_dialog;
}

bool CloseQuestion::isOpen() const
{
    return m_dialog && m_dialog->isVisible();
}

void CloseQuestion::ask(bool downloadRunning)
{
    // An answered box disposes of itself later; a new request gets a new box rather than one
    // that is about to go.
    if (m_dialog && !m_dialog->isVisible()) {
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    if (!m_dialog) {
        m_dialog = new myMessageDialog(nullptr);
        connect(m_dialog.data(), &myMessageDialog::sigCancelBtnCheck, this, &CloseQuestion::answered);
    }
    setText(downloadRunning);
    m_dialog->Show();
    m_hold.questionOpened(m_dialog);
}

void CloseQuestion::downloadEnded()
{
    if (isOpen())
        setText(false);
}

void CloseQuestion::setText(bool downloadRunning)
{
    // Only what closing does: the download stops. What it read is not kept for the user, since
    // the next start of the measurement page empties the record tables anyway.
    const QString question = downloadRunning ? tr("数据读取正在进行，关闭软件将中断读取。确认关闭软件？")
                                             : tr("确认关闭软件？");
    m_dialog->setDialogStyle(type_redIconTwoBtn, type_other, tr("关闭软件"), question);
}

void CloseQuestion::answered(bool closeConfirmed)
{
    // The program ends: what waited is never shown.
    if (closeConfirmed)
        m_hold.dropHeld();
    m_hold.questionAnswered(m_dialog);
    if (closeConfirmed)
        emit confirmed();
}
