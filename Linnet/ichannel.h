#pragma once

#include "channeloption.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>

class ILogger;

// A byte link to one instrument. The thread that calls open() owns the port or socket and is
// the only one that touches it (open, pump, close). send() may be called from any thread: the
// bytes are queued under a lock and written whole, in order, by the owner's next pump(), so
// frames from two threads never interleave. A send also wakes a pump that waits for input, so
// a queued command goes out at once.
class IChannel
{
public:
    IChannel(const ChannelOption& option, ILogger* logger);
    virtual ~IChannel();
    IChannel(const IChannel&) = delete;
    IChannel& operator=(const IChannel&) = delete;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Text naming the link for the log ("COM3 (/dev/...)", "127.0.0.1:12580").
    virtual QString describe() const = 0;

    // Queues bytes to be written by the owning thread; false when the link is not open.
    bool send(const QByteArray& bytes);
    // Owning thread: writes everything queued, then waits up to waitMs for input and returns it;
    // a send() from another thread during the wait is written at once and the wait goes on.
    QByteArray pump(int waitMs);

    // The link broke or the peer closed it; stays set until the next open().
    bool hasFailed() const { return m_failed.load(); }
    QString errorText() const;

    // Called when a command that starts a bulk transfer is about to go out: from then until the
    // next open(), a pump keeps reading while input is waiting (up to kBulkReadLimit a turn).
    virtual void onTargetCmd();
    static constexpr int kBulkReadLimit = 4 * 1024 * 1024;
    bool bulkMode() const { return m_bulk.load(); }

    const ChannelOption& option() const { return m_option; }

protected:
    virtual bool writeNow(const QByteArray& bytes) = 0;
    virtual QByteArray readNow(int waitMs) = 0;
    // The descriptor the link's input arrives on, for the pump's wait; -1 when there is none
    // (the pump then waits in 1 ms slices).
    virtual int inputDescriptor() const { return -1; }
    void setFailed(const QString& why);
    // Open/closed state seen by send(); set by the owner in open() and close().
    void markOpen(bool open);
    void trace(const QString& text) const;

    ChannelOption m_option;
    ILogger* m_logger;

private:
    // Waits until input is readable, a send() wakes the pump, or waitMs pass.
    void waitForInputOrSend(int waitMs);
    void drainWake();

    mutable std::mutex m_mutex;
    int m_wakeFd = -1; // eventfd a send() signals
    QList<QByteArray> m_queue;
    QString m_error;
    std::atomic<bool> m_failed { false };
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_bulk { false };
};
