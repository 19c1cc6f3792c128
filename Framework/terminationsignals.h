#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into the program's end on the GUI thread, so a program ended from
// outside (a desktop logout) still runs its exit steps. The handler only writes to a pipe.
// Without a receiver of received() the application quits; the main window, once up, receives it
// and ends the program its own way.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    static void onSignal(int signalNumber);
    void quitApplication();

    static int s_pipe[2];
    QSocketNotifier* m_notifier = nullptr;
};
