#pragma once

#include <QProcess>
#include <QString>

// Another program holding a database's write lock: a sqlite3 shell in another process, sitting in
// a BEGIN IMMEDIATE transaction until release() or until it goes. held() tells whether the shell
// took the lock; it is known before the constructor returns.
class OtherProgramLock
{
public:
    explicit OtherProgramLock(const QString& databaseFile)
    {
        m_shell.setProgram(QStringLiteral("sqlite3"));
        m_shell.setArguments({databaseFile});
        m_shell.start();
        if (!m_shell.waitForStarted(30000))
            return;
        // With .bail on a refused BEGIN ends the shell before it says "held".
        m_shell.write(".bail on\nBEGIN IMMEDIATE;\n.print held\n");
        while (!m_output.contains("held\n") && m_shell.waitForReadyRead(30000))
            m_output += m_shell.readAllStandardOutput();
        m_held = m_output.contains("held\n");
    }
    ~OtherProgramLock() { release(); }
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    bool held() const { return m_held; }
    // The shell's process id, as the system's lock table names the holder.
    qint64 processId() const { return m_shell.processId(); }

    void release()
    {
        m_held = false;
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.write("ROLLBACK;\n.quit\n");
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(30000)) {
            m_shell.kill();
            m_shell.waitForFinished(30000);
        }
    }

private:
    QProcess m_shell;
    QByteArray m_output;
    bool m_held = false;
};
