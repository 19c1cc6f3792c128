#pragma once

// What the single-copy check found.
enum class ProgramOnlyCheck {
    Only,           // no other copy runs; this one holds the data folder's lock (and the segment, where it can be made)
    OtherCopyRuns,  // a live copy holds the segment or the data folder's lock
    // The data folder's lock cannot be made, so the folder cannot be used:
    NoPermission,   // the folder takes no new file from this user (not the user's, or immutable)
    ReadOnly,       // the folder is on a read-only file system
    DiskFull,       // no room left for the lock file
    NotWritten,     // the lock file could not be created or written for another reason
    NotALock,       // "velmora.lock" is there but is no file this copy can look into (a folder, an unreadable file)
};

// The check. The first call creates the process-wide semaphore "ProgrmOnlySemaphore" and the
// 1-byte shared-memory segment "ProgrmOnly"; both are kept until the process ends, which releases
// the segment for the next copy. A segment left behind by a copy that was killed is recognised
// (nobody is attached to it any more) and taken over.
// The keys live in the temporary folder (TMPDIR), so tests can run copies side by side. When that
// folder takes no file, the copy goes without the segment and says so on the terminal.
// Besides them the copy holds "velmora.lock" in the data folder (the current folder once it is
// entered), so two copies never share one database and work folder. A lock file that no process
// holds is left over (a killed copy's, or one a power cut left empty) and is taken over, whatever
// it contains.
ProgramOnlyCheck checkProgramOnly();

// True when no other copy of the program runs and this one holds the data folder.
bool CheckProgramOnly();
