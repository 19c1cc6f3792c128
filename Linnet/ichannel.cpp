#include "ichannel.h"

#include <QElapsedTimer>

#include "ilogger.h"

IChannel::IChannel(const ChannelOption& option, ILogger* logger)
    : m_option(option)
    , m_logger(logger)
{
}

IChannel::~IChannel() = default;

bool IChannel::send(const QByteArray& bytes)
{
    if (!m_open.load() || m_failed.load())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.append(bytes);
    return true;
}

QByteArray IChannel::pump(int waitMs)
{
    // The wait for input goes in short slices, and what another thread queued meanwhile is
    // written between them: a command sent from the GUI thread must not wait for the whole
    // input wait to end before it goes out (that wait would bound every request-reply turn).
    constexpr int kSliceMs = 1;
    QElapsedTimer clock;
    clock.start();
    QByteArray input;
    for (;;) {
        QList<QByteArray> outgoing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            outgoing.swap(m_queue);
        }
        for (const QByteArray& bytes : outgoing) {
            if (m_failed.load() || !isOpen())
                break;
            if (!writeNow(bytes))
                break;
        }
        if (m_failed.load() || !isOpen())
            return QByteArray();
        const int left = waitMs - int(clock.elapsed());
        input = readNow(qBound(0, left, kSliceMs));
        if (!input.isEmpty() || left <= kSliceMs || m_failed.load())
            break;
    }
    while (m_bulk.load() && !input.isEmpty() && input.size() < kBulkReadLimit && !m_failed.load()) {
        const QByteArray more = readNow(0);
        if (more.isEmpty())
            break;
        input += more;
    }
    return input;
}

QString IChannel::errorText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void IChannel::onTargetCmd()
{
    m_bulk.store(true);
    trace(QStringLiteral("%1: bulk transfer announced").arg(describe()));
}

void IChannel::setFailed(const QString& why)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failed.load())
            return;
        m_error = why;
        m_queue.clear();
    }
    m_failed.store(true);
    trace(QStringLiteral("%1: link lost: %2").arg(describe(), why));
}

void IChannel::markOpen(bool open)
{
    if (open) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error.clear();
        m_queue.clear();
        m_failed.store(false);
        m_bulk.store(false);
    }
    m_open.store(open);
}

void IChannel::trace(const QString& text) const
{
    if (m_logger)
        m_logger->LoggerWrite(LevelTrace, text);
}
