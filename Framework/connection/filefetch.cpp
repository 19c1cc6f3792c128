#include "filefetch.h"

void FileFetch::ask(const QString& folderPrefix)
{
    m_folderPrefix = folderPrefix;
    m_state = State::Asked;
}

void FileFetch::bytesArrived()
{
    if (m_state == State::Asked)
        m_state = State::Receiving;
}

QVariantMap FileFetch::answer(bool isFail, const QString& path)
{
    m_state = State::Answered;
    QVariantMap answer;
    answer.insert(QStringLiteral("isFail"), isFail);
    answer.insert(QStringLiteral("newFailPath"), path);
    answer.insert(QStringLiteral("request"), m_request);
    return answer;
}
