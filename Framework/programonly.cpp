#include "programonly.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Segment {
    Held,           // this copy holds it
    HeldByAnother,  // a live copy holds it
    Unavailable,    // the temporary folder takes no key file: there is no segment to hold
};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Segment holdInstanceSegment()
{
    static std::unique_ptr<QSystemSemaphore> semaphore;
    static std::unique_ptr<QSharedMemory> segment;
    if (!semaphore)
        semaphore = std::make_unique<QSystemSemaphore>(QStringLiteral("ProgrmOnlySemaphore"), 1, QSystemSemaphore::Open);
    if (!segment)
        segment = std::make_unique<QSharedMemory>(QStringLiteral("ProgrmOnly"));
    if (segment->isAttached())
        return Segment::Held;

    semaphore->acquire();
    // On Linux a segment outlives a killed owner. Detaching removes it when no process is
    // attached any more, so only a live copy's segment survives and blocks the create below.
    if (segment->attach())
        segment->detach();
    const bool first = segment->create(1);
    semaphore->release();
    if (first)
        return Segment::Held;
    if (segment->error() == QSharedMemory::AlreadyExists)
        return Segment::HeldByAnother;

    // The key is a file in the temporary folder; the system says why it cannot be made.
    QString why = segment->errorString();
    const QByteArray key = QFile::encodeName(segment->nativeKey());
    const int fd = ::open(key.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
        why = systemText(errno);
    else
        ::close(fd);
    qWarning().noquote() << "the single-copy keys cannot be made in the temporary folder" << QDir::tempPath() << "-"
                         << why << "- this copy runs without them; the data folder's lock still keeps one copy per"
                         << "data folder";
    return Segment::Unavailable;
}

ProgramOnlyCheck lockFailureFor(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: // an immutable folder refuses root too
        return ProgramOnlyCheck::NoPermission;
    case EROFS:
        return ProgramOnlyCheck::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return ProgramOnlyCheck::DiskFull;
    default:
        return ProgramOnlyCheck::NotWritten;
    }
}

// Why no lock file can be made in the folder. QLockFile keeps only a rough kind of error, so the
// making is tried once more with a file of this process's own, which is removed again.
ProgramOnlyCheck lockFileCannotBeMade()
{
    const QString folder = QDir::currentPath();
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(
        QStringLiteral(".velmora.lock.%1").arg(QCoreApplication::applicationPid())));
    int error = 0;
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
    } else {
        // A full disk often lets the file be made and refuses its first bytes.
        if (::write(fd, "0\n", 2) < 0)
            error = errno;
        ::close(fd);
        ::unlink(probe.constData());
    }
    qWarning().noquote() << "velmora.lock cannot be made in" << folder << "-"
                         << (error ? systemText(error) : QStringLiteral("the failure did not repeat"));
    return lockFailureFor(error);
}

// What became of a lock file that QLockFile's own look left in place.
struct LeftLock
{
    enum Outcome { Removed, Held, NotAFile, NotRemoved } outcome;
    int error = 0; // NotRemoved: why
};

// A starting copy takes hold of its lock file the moment after making it; a younger file is looked
// at once it is this old.
constexpr qint64 kLockHeldWithinMs = 1000;

// A copy holds a native lock on its lock file from the moment after making it to its end, so a
// lock file that no process holds is left over, whatever it says: a killed copy's, one a power cut
// left empty, or one naming a process that is not a copy.
LeftLock removeUnheldLockFile(const QByteArray& path)
{
    struct stat found = {};
    if (::stat(path.constData(), &found) != 0)
        return { LeftLock::Removed }; // gone meanwhile
    if (!S_ISREG(found.st_mode))
        return { LeftLock::NotAFile };
    const qint64 madeMs = qint64(found.st_mtim.tv_sec) * 1000 + found.st_mtim.tv_nsec / 1000000;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - madeMs;
    if (age >= 0 && age < kLockHeldWithinMs)
        QThread::msleep(static_cast<unsigned long>(kLockHeldWithinMs - age));

    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return { errno == ENOENT ? LeftLock::Removed : LeftLock::NotAFile };
    LeftLock left { LeftLock::Held };
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Removed only while the name still leads to the file nobody holds.
        struct stat held = {};
        struct stat named = {};
        const bool same = ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0
                          && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
        if (!same || ::unlink(path.constData()) == 0)
            left = { LeftLock::Removed };
        else
            left = { LeftLock::NotRemoved, errno };
    }
    ::close(fd);
    return left;
}

// The segment's keys follow the temporary folder; two copies with different ones would share the
// database and the work folder unless the data folder itself is claimed too.
ProgramOnlyCheck claimDataFolder()
{
    static std::unique_ptr<QLockFile> lock;
    const QString path = QDir::current().filePath(QStringLiteral("velmora.lock"));
    if (!lock) {
        lock = std::make_unique<QLockFile>(path);
        // Never stale by age: a live copy may run for weeks. A lock whose process is gone is taken over.
        lock->setStaleLockTime(0);
    }
    if (lock->isLocked() || lock->tryLock(0))
        return ProgramOnlyCheck::Only;
    if (lock->error() != QLockFile::LockFailedError)
        return lockFileCannotBeMade();

    const LeftLock left = removeUnheldLockFile(QFile::encodeName(path));
    switch (left.outcome) {
    case LeftLock::Held:
        return ProgramOnlyCheck::OtherCopyRuns;
    case LeftLock::NotAFile:
        return ProgramOnlyCheck::NotALock;
    case LeftLock::NotRemoved:
        qWarning().noquote() << "the left-over" << path << "cannot be removed -" << systemText(left.error);
        return lockFailureFor(left.error);
    case LeftLock::Removed:
        break;
    }
    if (lock->tryLock(0))
        return ProgramOnlyCheck::Only;
    // Another copy made its lock in the moment between.
    return lock->error() == QLockFile::LockFailedError ? ProgramOnlyCheck::OtherCopyRuns : lockFileCannotBeMade();
}

} // namespace

ProgramOnlyCheck checkProgramOnly()
{
    if (holdInstanceSegment() == Segment::HeldByAnother)
        return ProgramOnlyCheck::OtherCopyRuns;
    return claimDataFolder();
}

bool CheckProgramOnly()
{
    return checkProgramOnly() == ProgramOnlyCheck::Only;
}
