#include "filerequestwait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Lives on the request's stack frame as well as in the wait object, so that the end of the
// wait can be read after the object (or its owner) is gone.
struct FileRequestWait::State
{
    QEventLoop* loop = nullptr;
    bool finished = false;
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
    if (m_state)
        m_state->finish(FileRequestOutcome::Abandoned);
}

void FileRequestWait::setTimeoutMs(int ms)
{
    m_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

bool FileRequestWait::isWaiting() const
{
    return m_state && m_state->loop && !m_state->finished;
}

FileRequestOutcome FileRequestWait::request(const std::function<void()>& send)
{
    if (isWaiting())
        return FileRequestOutcome{};
    if (QCoreApplication::closingDown()) {
        FileRequestOutcome gone;
        gone.status = FileRequestOutcome::Abandoned;
        return gone;
    }

    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    m_state = state;

    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [state] { state->finish(FileRequestOutcome::TimedOut); });
    QMetaObject::Connection quitting = connect(qApp, &QCoreApplication::aboutToQuit, &loop,
                                               [state] { state->finish(FileRequestOutcome::Abandoned); });

    if (send)
        send();
    // An answer given while sending (a host that answers at once) ends the wait before it starts.
    if (!state->finished) {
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
    // `this` may be gone now; the state tells.
    const FileRequestOutcome outcome = state->outcome;
    if (outcome.status != FileRequestOutcome::Abandoned && m_state == state)
        m_state.reset();
    return outcome;
}

void FileRequestWait::answer(bool isFail, const QString& path)
{
    if (m_state)
        m_state->finish(FileRequestOutcome::Answered, isFail, path);
}

void FileRequestWait::cancel()
{
    if (m_state)
        m_state->finish(FileRequestOutcome::Cancelled);
}
