/*
 * Carries a page's file fetch through its steps: ask() starts the fetch, bytesArrived() moves it
 * to Receiving and limits progress reports, and answer() closes it with the stored request number.
 * refusal() builds the same failed map but changes no state, so a pending fetch stays untouched.
 */
#include "filefetch.h"

void FileFetch::ask(const QString& folderPrefix)
{
    m_folderPrefix = folderPrefix;
    // Reports of an earlier transfer stop answering this request until setTransfer() names the new
    // one.
    m_transfer = kNoTransfer;
    // Invalidated so the first chunk of the new transfer is reported at once.
    m_progressTold.invalidate();
    m_state = State::Asked;
}

bool FileFetch::bytesArrived()
{
    if (m_state == State::Asked)
        m_state = State::Receiving;
    if (m_state != State::Receiving)
        return false;
    // The page hears of a long transfer once a second, not at every chunk.
    if (m_progressTold.isValid() && m_progressTold.elapsed() < kProgressIntervalMs)
        return false;
    m_progressTold.start();
    return true;
}

QVariantMap FileFetch::answer(bool isFail, const QString& path)
{
    m_state = State::Answered;
    return answerFor(m_request, isFail, path);
}

QVariantMap FileFetch::refusal(int request)
{
    return answerFor(request, true, QString());
}

QVariantMap FileFetch::answerFor(int request, bool isFail, const QString& path)
{
    QVariantMap answer;
    answer.insert(QStringLiteral("isFail"), isFail);
    answer.insert(QStringLiteral("newFailPath"), path);
    answer.insert(QStringLiteral("request"), request);
    return answer;
}
