#pragma once

// Starts tools/instrument-sim for a test and stops it again. The program is found through
// $VELMORA_INSTRUMENT_SIM (set by the tests' CMake); the pseudo-terminal link or the TCP port
// comes back from the simulator's first output line.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

class InstrumentSim
{
public:
    ~InstrumentSim() { stop(); }

    static QString program() { return qEnvironmentVariable("VELMORA_INSTRUMENT_SIM"); }

    // Starts with the given arguments (add "--tcp 127.0.0.1:0" or "--pty LINK"); waits for the
    // line that says where it listens. False when it did not come up.
    bool start(const QStringList& arguments, int timeoutMs = 20000)
    {
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(timeoutMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(100)) {
                if (m_process.state() != QProcess::Running)
                    return false;
                continue;
            }
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("TREE ")))
                    m_tree = line.mid(5);
                if (line.startsWith(QLatin1String("LISTENING "))) {
                    m_port = line.mid(10).toInt();
                    return true;
                }
                if (line.startsWith(QLatin1String("PTY ")))
                    return true;
            }
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    bool waitForExit(int timeoutMs) { return m_process.waitForFinished(timeoutMs); }
    // Freezes the simulator (SIGSTOP) and lets it go on (SIGCONT): what was sent meanwhile waits.
    bool pause() { return ::kill(pid_t(m_process.processId()), SIGSTOP) == 0; }
    bool resume() { return ::kill(pid_t(m_process.processId()), SIGCONT) == 0; }
    int port() const { return m_port; }
    QString tree() const { return m_tree; }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_tree;
};
