#include "fixedheadandendreceivefliter.h"

FixedHeadAndEndReceiveFliter::FixedHeadAndEndReceiveFliter(const QByteArray& head,
                                                           const QByteArray& end, int maxPayload)
    : m_head(head)
    , m_end(end)
    , m_maxPayload(maxPayload > 0 ? maxPayload : kDefaultMaxPayload)
{
}

void FixedHeadAndEndReceiveFliter::input(const QByteArray& bytes)
{
    // Consumed bytes are only cut away here, so taking many frames from one large read stays linear.
    if (m_start > 0) {
        m_pending.remove(0, m_start);
        m_scanFrom = qMax(0, m_scanFrom - m_start);
        m_start = 0;
    }
    m_pending.append(bytes);
}

void FixedHeadAndEndReceiveFliter::drop(int count)
{
    m_dropped += count;
    m_start += count;
    m_scanFrom = m_start;
}

bool FixedHeadAndEndReceiveFliter::nextFrame(QByteArray& payload)
{
    for (;;) {
        // Resynchronise on a head; keep a tail that may be the start of one.
        const int headAt = m_pending.indexOf(m_head, m_start);
        if (headAt < 0) {
            const int available = m_pending.size() - m_start;
            const int keep = qMin(available, m_head.size() - 1);
            drop(available - keep);
            return false;
        }
        if (headAt > m_start)
            drop(headAt - m_start);

        const int bodyStart = m_start + m_head.size();
        const int from = qMax(bodyStart, m_scanFrom);
        const int endAt = m_pending.indexOf(m_end, from);
        const int nextHead = m_pending.indexOf(m_head, from);

        if (nextHead >= 0 && (endAt < 0 || nextHead < endAt)) {
            // A new frame began before this one ended: the open one was cut off.
            drop(nextHead - m_start);
            continue;
        }
        if (endAt < 0) {
            if (m_pending.size() - bodyStart > m_maxPayload + m_end.size()) {
                // Oversized: throw it away and wait for the next head.
                drop(m_pending.size() - m_start - (m_head.size() - 1));
                continue;
            }
            // Resume the search where a marker could still start.
            m_scanFrom = qMax(bodyStart, m_pending.size() - qMax(m_head.size(), m_end.size()) + 1);
            return false;
        }
        const int length = endAt - bodyStart;
        if (length > m_maxPayload) {
            drop(endAt + m_end.size() - m_start);
            continue;
        }
        payload = m_pending.mid(bodyStart, length);
        m_start = endAt + m_end.size();
        m_scanFrom = m_start;
        return true;
    }
}

void FixedHeadAndEndReceiveFliter::reset()
{
    m_dropped += m_pending.size() - m_start;
    m_pending.clear();
    m_start = 0;
    m_scanFrom = 0;
}
