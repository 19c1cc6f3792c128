#pragma once

#include <QObject>
#include <QPointer>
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
    int request = 0; // the number the request was sent with; 0 when none was sent

    // A file arrived: answered, not failed, with a path.
    bool succeeded() const { return status == Answered && !isFail && !path.isEmpty(); }
};

// The one wait for a file asked of the instrument through the host, shared by every record table
// and browser page. request() numbers the request, runs the sender, then serves events until the
// answer to that number comes, the limit passes without a report of the transfer's bytes, cancel() is called, the application quits or
// the wait object is destroyed. One request at a time: a second request while one waits is
// refused at once; an answer naming another request is dropped.
//
// A fetch is one click's work (all the files an entry links to): beginFetch() claims the wait for
// it, so a click elsewhere is refused until endFetch(); stopFetch() (the user's cancel) ends the
// running request and tells the fetch to ask for nothing more.
//
// The caller may be destroyed while it waits (the wait's event loop runs any slot): when the
// outcome is Abandoned, the caller must return without touching its own members.
class FileRequestWait : public QObject
{
    Q_OBJECT
public:
    // A last resort only, counted from the request or the host's last report of its bytes: the
    // host fails a transfer after 5 s without any of its bytes, so a working link always answers
    // or reports long before this.
    static constexpr int kDefaultTimeoutMs = 180000;

    explicit FileRequestWait(QObject* parent = nullptr);
    ~FileRequestWait() override;

    // Points a page's slot at the program's shared wait; the page's own wait, made before it was
    // handed the shared one, goes unless it is still waiting.
    static void adopt(QPointer<FileRequestWait>& slot, FileRequestWait* shared, const QObject* page);

    void setTimeoutMs(int ms);
    int timeoutMs() const { return m_timeoutMs; }
    bool isWaiting() const;
    // The number of the request now waiting; 0 when none waits. Valid inside the sender.
    int pendingRequest() const;

    FileRequestOutcome request(const std::function<void()>& send);

    enum class FetchState { Idle, Fetching, Stopped };
    bool beginFetch();
    void endFetch();
    FetchState fetchState() const { return m_fetch; }
    bool fetchStopped() const { return m_fetch == FetchState::Stopped; }

signals:
    // The wait gave up on a request without its answer (its own limit): the transfer must be
    // stopped, and its late answer will be dropped.
    void requestTimedOut(int request);

public slots:
    // The answer to the request now waiting (an answer given without a number); ignored when
    // nothing waits.
    void answer(bool isFail, const QString& path);
    // The host reports bytes of the transfer of this request: its limit starts again.
    bool stillReceiving(int request);
    // The host's answer naming its request; an answer to any other request is dropped.
    bool answerRequest(int request, bool isFail, const QString& path);
    // Ends a running wait as a failure (a disconnect, a user's cancel).
    void cancel();
    // The user's cancel of the fetch: the running request ends, no further file is asked for.
    void stopFetch();

private:
    struct State;
    std::shared_ptr<State> m_state;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_lastRequest = 0;
    FetchState m_fetch = FetchState::Idle;
};

// Holds the shared wait's fetch for one click; refused (started() false) while another runs.
class FileFetchScope
{
public:
    explicit FileFetchScope(FileRequestWait* wait)
        : m_wait(wait), m_started(wait && wait->beginFetch())
    {
    }
    ~FileFetchScope()
    {
        if (m_started && m_wait)
            m_wait->endFetch();
    }
    FileFetchScope(const FileFetchScope&) = delete;
    FileFetchScope& operator=(const FileFetchScope&) = delete;

    bool started() const { return m_started; }

private:
    QPointer<FileRequestWait> m_wait;
    bool m_started;
};
