/*
 * Tracks open request seqs in a mutex-guarded set: sending opens a seq, and a reply passes only by
 * removing it.
 */
#include "replygate.h"

#include "wire.h"

#include <QJsonObject>

void ReplyGate::expect(const QByteArray& commandFrame)
{
    QJsonObject command;
    if (!Wire::parse(Wire::payloadOf(commandFrame), command))
        return;
    if (command.value(QStringLiteral("cmd")).toString() == QLatin1String("ready"))
        return;
    // A command without seq opens 0.
    const int seq = command.value(QStringLiteral("seq")).toInt();
    QMutexLocker locker(&m_mutex);
    m_open.insert(seq);
}

void ReplyGate::closeAll()
{
    QMutexLocker locker(&m_mutex);
    m_open.clear();
}

bool ReplyGate::take(int seq)
{
    QMutexLocker locker(&m_mutex);
    return m_open.remove(seq);
}
