/*
 * Implements the thread handoff of IChannel. send() queues bytes under the mutex and signals an
 * eventfd, and pump() on the owning thread writes the queue, then polls the input descriptor and
 * the eventfd together. When either one is missing, pump() falls back to 1 ms read slices.
 * setFailed and markOpen manage the failed, open and bulk flags that both sides check.
 */
#include "ichannel.h"

#include <QElapsedTimer>

#include "ilogger.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

IChannel::IChannel(const ChannelOption& option, ILogger* logger)
    : m_option(option)
    , m_logger(logger)
    , m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

IChannel::~IChannel()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool IChannel::send(const QByteArray& bytes)
{
    if (!m_open.load() || m_failed.load())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.append(bytes);
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        // eventfd adds each write to a counter, so several sends before one pump still leave a
        // single readable wake.
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
    return true;
}

QByteArray IChannel::pump(int waitMs)
{
    // The wait for input also ends when another thread queues a command, which is written at
    // once: a command sent from the GUI thread must not wait for the input wait to end (that
    // wait would bound every request-reply turn).
    QElapsedTimer clock;
    clock.start();
    QByteArray input;
    for (;;) {
        // Draining before taking the queue matters: a send landing after the swap leaves its wake
        // pending, so the poll returns at once and the next round writes it.
        drainWake();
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
        // Time left counts from the start of pump(), so writing rounds also use up the waitMs
        // budget.
        const int left = waitMs - int(clock.elapsed());
        if (inputDescriptor() < 0 || m_wakeFd < 0) {
            // Nothing to wait on together: wait in short slices and write between them.
            constexpr int kSliceMs = 1;
            // For example, with waitMs 50 this reads in slices of up to 1 ms each until input
            // arrives or the time left falls to 1 ms or less.
            input = readNow(qBound(0, left, kSliceMs));
            if (!input.isEmpty() || left <= kSliceMs || m_failed.load())
                break;
            continue;
        }
        input = readNow(0);
        if (!input.isEmpty() || left <= 0 || m_failed.load())
            break;
        waitForInputOrSend(left);
    }
    // In bulk mode, reading continues while data keeps arriving, up to about 4 MiB per turn.
    while (m_bulk.load() && !input.isEmpty() && input.size() < kBulkReadLimit && !m_failed.load()) {
        const QByteArray more = readNow(0);
        if (more.isEmpty())
            break;
        input += more;
    }
    return input;
}

void IChannel::waitForInputOrSend(int waitMs)
{
    pollfd fds[2] = {{inputDescriptor(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    // Restarts only when a signal interrupts the wait; the result is otherwise ignored, because
    // pump() checks input and the queue again.
    while (::poll(fds, 2, waitMs) < 0 && errno == EINTR) {
    }
}

void IChannel::drainWake()
{
    if (m_wakeFd < 0)
        return;
    std::uint64_t count = 0;
    // A non-blocking read resets the counter; with no wake pending it simply fails and nothing
    // happens.
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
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
        // Only the first reason is kept; the queue is cleared so no stale bytes go out.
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
    // Only opening resets error, queue, failed and bulk state; closing keeps the last failure
    // readable.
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
    // Without a logger, trace text is dropped.
    if (m_logger)
        m_logger->LoggerWrite(LevelTrace, text);
}
