#include "programonly.h"

#include <QDir>
#include <QLockFile>
#include <QSharedMemory>
#include <QSystemSemaphore>

#include <memory>

namespace {

bool holdsInstanceSegment()
{
    static std::unique_ptr<QSystemSemaphore> semaphore;
    static std::unique_ptr<QSharedMemory> segment;
    if (!semaphore)
        semaphore = std::make_unique<QSystemSemaphore>(QStringLiteral("ProgrmOnlySemaphore"), 1, QSystemSemaphore::Open);
    if (!segment)
        segment = std::make_unique<QSharedMemory>(QStringLiteral("ProgrmOnly"));
    if (segment->isAttached())
        return true; // this copy already holds the segment

    semaphore->acquire();
    // On Linux a segment outlives a killed owner. Detaching removes it when no process is
    // attached any more, so only a live copy's segment survives and blocks the create below.
    if (segment->attach())
        segment->detach();
    const bool first = segment->create(1);
    semaphore->release();
    return first;
}

// The segment's keys follow the temporary folder; two copies with different ones would share the
// database and the work folder unless the data folder itself is claimed too.
ProgramOnlyCheck claimDataFolder()
{
    static std::unique_ptr<QLockFile> lock;
    if (!lock) {
        lock = std::make_unique<QLockFile>(QDir::current().filePath(QStringLiteral("velmora.lock")));
        // Never stale by age: a live copy may run for weeks. A lock whose process is gone is taken over.
        lock->setStaleLockTime(0);
    }
    if (lock->isLocked() || lock->tryLock(0))
        return ProgramOnlyCheck::Only;
    switch (lock->error()) {
    case QLockFile::PermissionError:
        return ProgramOnlyCheck::NoPermission;
    case QLockFile::UnknownError:
        return ProgramOnlyCheck::NotWritten;
    default:
        break;
    }
    // The file is there and not stale. Only a lock whose owner can be read is a live copy's; a
    // copy writes its owner right after creating the file, so one more try tells the two apart.
    const auto ownerKnown = [] {
        qint64 pid = 0;
        QString host;
        QString application;
        return lock->getLockInfo(&pid, &host, &application);
    };
    if (ownerKnown())
        return ProgramOnlyCheck::OtherCopyRuns;
    if (lock->tryLock(500))
        return ProgramOnlyCheck::Only;
    return ownerKnown() ? ProgramOnlyCheck::OtherCopyRuns : ProgramOnlyCheck::NotALock;
}

} // namespace

ProgramOnlyCheck checkProgramOnly()
{
    if (!holdsInstanceSegment())
        return ProgramOnlyCheck::OtherCopyRuns;
    return claimDataFolder();
}

bool CheckProgramOnly()
{
    return checkProgramOnly() == ProgramOnlyCheck::Only;
}
