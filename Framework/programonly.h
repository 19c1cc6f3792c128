#pragma once

// True when no other copy of the program runs. The first call creates the process-wide semaphore
// "ProgrmOnlySemaphore" and the 1-byte shared-memory segment "ProgrmOnly"; both are kept until the
// process ends, which releases the segment for the next copy. A segment left behind by a copy
// that was killed is recognised (nobody is attached to it any more) and taken over.
// The keys live in the temporary folder (TMPDIR), so tests can run copies side by side. Besides
// them the copy holds "velmora.lock" in the data folder (the current folder once it is entered),
// so two copies never share one database and work folder; a lock left by a killed copy is taken over.
bool CheckProgramOnly();
