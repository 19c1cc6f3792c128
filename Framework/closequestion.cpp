#include "closequestion.h"

#include "dialogstyles.h"
#include "mymessagedialog.h"

#include <utility>

CloseQuestion::CloseQuestion(QObject* parent)
    : QObject(parent)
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
    if (downloadRunning)
        m_holding = true;
    setText(downloadRunning);
    m_dialog->Show();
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

bool CloseQuestion::holdUntilAnswered(const std::function<void()>& deliver)
{
    if (!m_holding)
        return false;
    if (isOpen()) {
        m_held.append(deliver);
        return true;
    }
    // A box that went without an answer keeps nothing back any longer: what waited goes first.
    answered(false);
    return false;
}

void CloseQuestion::answered(bool closeConfirmed)
{
    m_holding = false;
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    if (closeConfirmed) {
        emit confirmed();
        return;
    }
    for (const auto& deliver : held)
        deliver();
}
