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
bool holdsDataFolderLock()
{
    static std::unique_ptr<QLockFile> lock;
    if (lock)
        return lock->isLocked() || lock->tryLock(0);
    lock = std::make_unique<QLockFile>(QDir::current().filePath(QStringLiteral("velmora.lock")));
    // Never stale by age: a live copy may run for weeks. A lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    return lock->tryLock(0);
}

} // namespace

bool CheckProgramOnly()
{
    return holdsInstanceSegment() && holdsDataFolderLock();
}
