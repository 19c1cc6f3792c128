#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// How one request for a file from the instrument ended.
struct FileRequestOutcome
{
    enum Status {
        Answered,  // the host answered (isFail and path say how)
        TimedOut,  // no answer within the wait's own limit: a failure
        Cancelled, // cancel() ended it (a disconnect, the user's stop): a failure
        Abandoned, // the application is quitting or the wait object was destroyed
        Refused,   // another request of the same wait was still waiting
    };

    Status status = Refused;
    bool isFail = true;
    QString path;

    // A file arrived: answered, not failed, with a path.
    bool succeeded() const { return status == Answered && !isFail && !path.isEmpty(); }
};

// The one wait for a file asked of the instrument through the host, shared by the record table
// and the browser pages. request() runs the sender, then serves events until answer() is called,
// the limit passes, cancel() is called, the application quits or the wait object is destroyed. One request at a
// time: a second request while one waits is refused at once.
//
// The caller may be destroyed while it waits (the wait's event loop runs any slot): when the
// outcome is Abandoned, the caller must return without touching its own members.
class FileRequestWait : public QObject
{
    Q_OBJECT
public:
    // Generous: a recording over a slow serial line takes a while.
    static constexpr int kDefaultTimeoutMs = 180000;

    explicit FileRequestWait(QObject* parent = nullptr);
    ~FileRequestWait() override;

    void setTimeoutMs(int ms);
    int timeoutMs() const { return m_timeoutMs; }
    bool isWaiting() const;

    FileRequestOutcome request(const std::function<void()>& send);

public slots:
    // The host's answer; ignored when nothing waits.
    void answer(bool isFail, const QString& path);
    // Ends a running wait as a failure (a disconnect, a user's cancel).
    void cancel();

private:
    struct State;
    std::shared_ptr<State> m_state;
    int m_timeoutMs = kDefaultTimeoutMs;
};
