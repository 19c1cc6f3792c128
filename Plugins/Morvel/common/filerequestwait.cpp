#include "filerequestwait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>

// Lives on the request's stack frame as well as in the wait object, so that the end of the
// wait can be read after the object (or its owner) is gone.
struct FileRequestWait::State
{
    QEventLoop* loop = nullptr;
    QTimer* limit = nullptr;
    int request = 0;
    bool finished = false;
    // Set by the destructor whatever the wait's state: after it, `this` is never touched.
    bool ownerGone = false;
    FileRequestOutcome outcome;

    void finish(FileRequestOutcome::Status status, bool isFail = true, const QString& path = {})
    {
        if (!loop || finished)
            return;
        finished = true;
        outcome.status = status;
        outcome.isFail = isFail;
        outcome.path = path;
        loop->quit();
    }
};

FileRequestWait::FileRequestWait(QObject* parent) : QObject(parent) {}

FileRequestWait::~FileRequestWait()
{
    if (m_state) {
        m_state->ownerGone = true;
        m_state->finish(FileRequestOutcome::Abandoned);
    }
}

void FileRequestWait::setTimeoutMs(int ms)
{
    m_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool FileRequestWait::isWaiting() const
{
    return m_state && m_state->loop && !m_state->finished;
}

int FileRequestWait::pendingRequest() const
{
    return isWaiting() ? m_state->request : 0;
}

FileRequestOutcome FileRequestWait::request(const std::function<void()>& send)
{
    if (isWaiting())
        return FileRequestOutcome{};
    if (fetchStopped()) {
        FileRequestOutcome stopped;
        stopped.status = FileRequestOutcome::Cancelled;
        return stopped;
    }
    if (QCoreApplication::closingDown()) {
        FileRequestOutcome gone;
        gone.status = FileRequestOutcome::Abandoned;
        return gone;
    }

    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    state->request = ++m_lastRequest;
    state->outcome.request = state->request;
    m_state = state;

    QTimer limit;
    limit.setSingleShot(true);
    state->limit = &limit;
    connect(&limit, &QTimer::timeout, &loop, [state] { state->finish(FileRequestOutcome::TimedOut); });
    QMetaObject::Connection quitting = connect(qApp, &QCoreApplication::aboutToQuit, &loop,
                                               [state] { state->finish(FileRequestOutcome::Abandoned); });

    if (send)
        send();
    // An answer given while sending (a host that answers at once) ends the wait before it starts;
    // so may the sender's own end (it can run any slot).
    if (!state->finished && !state->ownerGone) {
        limit.start(m_timeoutMs);
        loop.exec();
        // Left without an answer: QCoreApplication::exit() ends every running event loop.
        if (!state->finished) {
            state->finished = true;
            state->outcome.status = FileRequestOutcome::Abandoned;
        }
    }
    disconnect(quitting);
    state->loop = nullptr;
    state->limit = nullptr;
    FileRequestOutcome outcome = state->outcome;
    if (state->ownerGone) {
        // `this` is gone: whatever ended the wait, the caller must not go on.
        outcome.status = FileRequestOutcome::Abandoned;
        outcome.isFail = true;
        outcome.path.clear();
        return outcome;
    }
    if (m_state == state)
        m_state.reset();
    if (outcome.status == FileRequestOutcome::TimedOut)
        emit requestTimedOut(outcome.request);
    return outcome;
}

bool FileRequestWait::beginFetch()
{
    if (m_fetch != FetchState::Idle)
        return false;
    m_fetch = FetchState::Fetching;
    return true;
}

void FileRequestWait::endFetch()
{
    m_fetch = FetchState::Idle;
}

void FileRequestWait::answer(bool isFail, const QString& path)
{
    if (m_state)
        m_state->finish(FileRequestOutcome::Answered, isFail, path);
}

bool FileRequestWait::stillReceiving(int request)
{
    if (!isWaiting() || m_state->request != request || !m_state->limit)
        return false;
    // The limit counts silence: a long recording on a slow line may take minutes, yet arrives.
    m_state->limit->start(m_timeoutMs);
    return true;
}

bool FileRequestWait::answerRequest(int request, bool isFail, const QString& path)
{
    if (!isWaiting() || m_state->request != request) {
        qWarning() << "file answer for request" << request << "dropped; waiting for" << pendingRequest();
        return false;
    }
    m_state->finish(FileRequestOutcome::Answered, isFail, path);
    return true;
}

void FileRequestWait::cancel()
{
    if (m_state)
        m_state->finish(FileRequestOutcome::Cancelled);
}

void FileRequestWait::stopFetch()
{
    if (m_fetch == FetchState::Fetching)
        m_fetch = FetchState::Stopped;
    cancel();
}

void FileRequestWait::adopt(QPointer<FileRequestWait>& slot, FileRequestWait* shared, const QObject* page)
{
    if (!shared || shared == slot)
        return;
    if (slot && slot->parent() == page && !slot->isWaiting())
        delete slot.data();
    slot = shared;
}
