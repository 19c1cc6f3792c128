#pragma once

#include <QObject>

class QTimer;

// The instrument transfer in progress (a listing or a file, for a download or a page's fetch):
// its silence watchdog, and whether it was abandoned. GUI thread only.
//
//   quiet --arm()--> watching --bytes / touch()--> watching (silence counted from now)
//   watching --disarm() or stop()--> quiet          watching --silence over the limit--> timed out
// A transfer the page or a cancel stopped is abandoned until the next request: its late answer
// counts as failed and carries no file.
class FileTransfer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSilenceLimitMs = 5000;

    explicit FileTransfer(QObject* parent = nullptr);

    // Watching from now; the 50 ms check runs until stop().
    void arm();
    // A request went out: silence is counted from now, watching or not.
    void touch();
    // Bytes of the transfer arrived: silence is counted from now while watching.
    void bytesArrived();
    void disarm() { m_watching = false; }
    void stop();
    bool watching() const { return m_watching; }
    // Watching, and silent for longer than the limit.
    bool silenceExceeded() const;
    // The limit (5000 ms); 0 or less restores it. Tests shorten it.
    void setSilenceLimitMs(int ms) { m_silenceLimitMs = ms > 0 ? ms : kSilenceLimitMs; }

    void abandon() { m_abandoned = true; }
    void resume() { m_abandoned = false; }
    bool abandoned() const { return m_abandoned; }

signals:
    // The periodic check while a transfer may be watched.
    void check();

private:
    QTimer* m_timer = nullptr;
    bool m_watching = false;
    bool m_abandoned = false;
    qint64 m_lastActivity = 0;
    int m_silenceLimitMs = kSilenceLimitMs;
};
