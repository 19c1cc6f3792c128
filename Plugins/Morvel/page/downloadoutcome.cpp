/*
 * Works out how one download ended from reports that can arrive in either order. started() arms
 * it. cancelled() stores a stop reason and foundEmpty() marks an empty instrument, and both end
 * the run. finished() then stays silent after an empty notice, or emits cutShort when a reason is
 * stored. Otherwise it starts a single-shot timer whose complete signal stopped() can still turn
 * into cutShort.
 */
#include "downloadoutcome.h"

#include <utility>

DownloadOutcome::DownloadOutcome(QObject* parent)
    : QObject(parent)
{
    m_completion.setSingleShot(true);
    // With a zero interval, complete waits for the event loop, so a stopped() handled before the
    // timer fires still replaces it.
    m_completion.setInterval(0);
    connect(&m_completion, &QTimer::timeout, this, [this] { emit complete(m_notStored); });
}

void DownloadOutcome::started()
{
    m_running = true;
    m_empty = false;
    m_stopReason.clear();
    m_completion.stop();
}

void DownloadOutcome::cancelled(const QString& reason)
{
    if (!m_running)
        return;
    m_running = false;
    m_stopReason = reason;
}

void DownloadOutcome::foundEmpty()
{
    if (!m_running)
        return;
    m_running = false;
    m_empty = true;
    m_stopReason.clear();
}

void DownloadOutcome::finished(int notStored)
{
    if (std::exchange(m_empty, false)) {
        m_running = false;
        return;
    }
    const QString reason = std::exchange(m_stopReason, QString());
    m_running = false;
    if (reason.isEmpty()) {
        m_notStored = notStored;
        m_completion.start();
    } else {
        emit cutShort(reason, notStored);
    }
}

bool DownloadOutcome::stopped(const QString& reason)
{
    if (m_completion.isActive()) {
        m_completion.stop();
        emit cutShort(reason, m_notStored);
        return true;
    }
    if (!m_running)
        return false;
    m_running = false;
    if (m_stopReason.isEmpty())
        m_stopReason = reason;
    emit cutShort(reason, 0);
    return true;
}
