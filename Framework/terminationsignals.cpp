/*
 * Carries SIGINT and SIGTERM to the GUI thread through a pipe. The handler writes one byte to the
 * write end. A socket notifier on the read end then calls quitApplication in the event loop, which
 * drains the pipe and either emits received() or queues the application's quit. The pipe is static
 * so the handler can reach it, and both ends stay -1 when it could not be made.
 */
#include "terminationsignals.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int TerminationSignals::s_pipe[2] = { -1, -1 };

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // Non-blocking, so a full pipe makes the handler's write fail instead of blocking inside the
    // handler, and the draining read stops once the pipe is empty.
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("TerminationSignals: no pipe, SIGINT and SIGTERM keep their default action");
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::quitApplication);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // No pipe means no handlers were installed, so there is nothing to undo.
    if (s_pipe[0] < 0)
        return;
    // Default actions come back before the pipe closes, so a late signal never writes to a closed
    // descriptor.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void TerminationSignals::onSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
}

void TerminationSignals::quitApplication()
{
    char bytes[16];
    // Reads until the non-blocking read fails on an empty pipe, so several signals that arrive
    // together give one quit.
    while (::read(s_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TerminationSignals::received))) {
        emit received();
        return;
    }
    // Queued, so a signal that arrives before the event loop runs still ends it once it starts;
    // quit() ends every running event loop, a modal dialog's included.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
