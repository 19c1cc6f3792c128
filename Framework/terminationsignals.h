#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into QCoreApplication::quit(), so a program ended from outside still
// runs its exit steps. The handler only writes to a pipe; the quit happens on the GUI thread.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    static void onSignal(int signalNumber);
    void quitApplication();

    static int s_pipe[2];
    QSocketNotifier* m_notifier = nullptr;
};
