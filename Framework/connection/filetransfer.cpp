/*
 * Watches one transfer for silence, timed in milliseconds since the epoch. A 50 ms timer emits
 * check() until stop(), and the listener asks silenceExceeded() whether to time the transfer out.
 */
#include "filetransfer.h"

#include <QDateTime>
#include <QTimer>

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

FileTransfer::FileTransfer(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &FileTransfer::check);
}

void FileTransfer::arm()
{
    m_watching = true;
    m_lastActivity = nowMs();
    // A running timer is left alone, so arming again does not shift its 50 ms ticks.
    if (!m_timer->isActive())
        m_timer->start();
}

void FileTransfer::touch()
{
    m_lastActivity = nowMs();
}

void FileTransfer::bytesArrived()
{
    if (m_watching)
        m_lastActivity = nowMs();
}

void FileTransfer::stop()
{
    m_watching = false;
    m_timer->stop();
}

bool FileTransfer::silenceExceeded() const
{
    // With the 5000 ms limit, activity at 1000 and now at 6001 gives 5001, which times out;
    // exactly 5000 does not.
    return m_watching && static_cast<int>(nowMs() - m_lastActivity) > m_silenceLimitMs;
}
