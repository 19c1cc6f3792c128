#pragma once

// What the single-copy check found.
enum class ProgramOnlyCheck {
    Only,           // no other copy runs; this one holds the segment and the data folder's lock
    OtherCopyRuns,  // a live copy holds the segment or the data folder's lock
    // The data folder's lock cannot be made, so the folder cannot be used:
    NoPermission,   // the folder takes no new file (QLockFile::PermissionError: read-only, not ours)
    NotWritten,     // the lock file could not be created or written (QLockFile::UnknownError: a full disk)
    NotALock,       // "velmora.lock" is there but holds no copy's lock (a folder, an unreadable file)
};

// The check. The first call creates the process-wide semaphore "ProgrmOnlySemaphore" and the
// 1-byte shared-memory segment "ProgrmOnly"; both are kept until the process ends, which releases
// the segment for the next copy. A segment left behind by a copy that was killed is recognised
// (nobody is attached to it any more) and taken over.
// The keys live in the temporary folder (TMPDIR), so tests can run copies side by side. Besides
// them the copy holds "velmora.lock" in the data folder (the current folder once it is entered),
// so two copies never share one database and work folder; a lock left by a killed copy is taken over.
ProgramOnlyCheck checkProgramOnly();

// True when no other copy of the program runs and this one holds the data folder.
bool CheckProgramOnly();
