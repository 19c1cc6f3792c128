#include "programonly.h"

#include <QSharedMemory>
#include <QSystemSemaphore>

#include <memory>

bool CheckProgramOnly()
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
