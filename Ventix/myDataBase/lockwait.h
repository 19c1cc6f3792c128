#pragma once

#include <QString>

struct sqlite3;

// How one connection waits for the database's write lock. A statement that meets the lock waits
// up to CDataBase::BusyWaitMs; once such a wait has run out on a lock another process holds, the
// statements of this connection in the next CDataBase::BusyQuietMs give up at once, so an action
// of several statements never adds the waits up. Every connection keeps its own window, and a
// lock held by this process's own connections (another thread's write) never opens one.
class LockWait
{
public:
    // The wait of the connection behind handle on file; it must outlive the handle's use.
    LockWait(sqlite3* handle, QString file);

    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // Another process holds a write lock on the database file or on its shared-memory index.
    static bool heldByOtherProcess(const QString& file);

private:
    static int onBusy(void* self, int attempt);
    bool keepWaiting(int attempt);

    QString m_file;
    qint64 m_waitStarted = 0;
    qint64 m_lastGiveUp;
};
