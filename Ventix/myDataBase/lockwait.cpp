#include "lockwait.h"

#include "cdatabase.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sqlite3.h>

#include <chrono>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int BusyStepMs = 20;

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The kernel's table of file locks. Read through a descriptor of its own: it is not the
// database's, so closing it releases none of this process's locks.
bool readLockTable(QByteArray* table)
{
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        table->append(buffer, int(n));
    ::close(fd);
    return n == 0;
}

// "<device major>:<minor>:<inode>" as the lock table names a file; empty when it does not exist.
QByteArray lockTableKey(const QString& file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':'
           + QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':'
           + QByteArray::number(qulonglong(info.st_ino));
}

} // namespace

LockWait::LockWait(sqlite3* handle, QString file)
    : m_file(std::move(file))
    , m_lastGiveUp(std::numeric_limits<qint64>::min() / 2)
{
    sqlite3_busy_handler(handle, &LockWait::onBusy, this);
}

int LockWait::onBusy(void* self, int attempt)
{
    return static_cast<LockWait*>(self)->keepWaiting(attempt) ? 1 : 0;
}

bool LockWait::keepWaiting(int attempt)
{
    const qint64 now = steadyMs();
    if (attempt == 0) {
        if (now - m_lastGiveUp < CDataBase::BusyQuietMs)
            return false;
        m_waitStarted = now;
    }
    if (now - m_waitStarted >= CDataBase::BusyWaitMs) {
        if (heldByOtherProcess(m_file))
            m_lastGiveUp = now;
        return false;
    }
    sqlite3_sleep(BusyStepMs);
    return true;
}

bool LockWait::heldByOtherProcess(const QString& file)
{
    // The writer of a database in write-ahead-logging mode locks a byte of its -shm index; in the
    // other journal modes it locks the file itself. Readers hold read locks the whole time they
    // have the file open, so only write locks tell another process's writer.
    QList<QByteArray> keys;
    for (const QString& path : {file, file + QStringLiteral("-shm")}) {
        const QByteArray key = lockTableKey(path);
        if (!key.isEmpty())
            keys << key;
    }
    if (keys.isEmpty())
        return false;
    QByteArray table;
    // No lock table to read: the lock counts as another process's, as it most often is.
    if (!readLockTable(&table))
        return true;
    const QByteArray ownPid = QByteArray::number(qint64(::getpid()));
    // "1: POSIX  ADVISORY  WRITE 4242 fe:00:10952831 1073741825 1073741825"; a line with "->"
    // is a process waiting for the lock, not holding it.
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) == "->")
            continue;
        if (fields.at(3) == "WRITE" && fields.at(4) != ownPid && keys.contains(fields.at(5)))
            return true;
    }
    return false;
}
