#pragma once

#include <QDateTime>
#include <QString>

// The look at the database file before anything opens it. A file that is not a database, is
// damaged, or holds tables of another shape (or only another program's tables) is set aside beside
// itself under a dated name that says so, its logs (-wal, -shm, -journal) with it byte for byte,
// so the program starts with a fresh database and the default settings instead of working on
// settings it cannot read, and never writes into another program's file. Nothing is changed when
// the file is sound, missing (it is created on first use) or locked by another program (the first
// write tells that). A file the program cannot read (no permission, an I/O error, no file handle
// left) is not damaged: it is left as it is and the program does not start on it.
class DatabaseFileCheck
{
public:
    enum class Verdict {
        Usable,      // sound, new, or in use elsewhere: left as it is
        SetAside,    // damaged or another program's: renamed to setAsideAs; a fresh database takes its place
        Unusable,    // damaged, and it could not be renamed: the program must not start on it
        Unreadable,  // it cannot be read (systemError says why): left as it is, the program must not start
        Locked,      // its tables must be made, and another program holds its lock: the program must not start
    };
    struct Result
    {
        Verdict verdict = Verdict::Usable;
        QString file;         // the database file, absolute
        QString setAsideAs;   // SetAside: where the damaged file went
        int systemError = 0;  // Unreadable: the errno of the refusal, 0 when the system gave none
        QString detail;       // what was wrong (and why it could not be moved), for the log
    };

    static Result prepare(const QString& path);
    // The name a damaged file is set aside under: "velmora-damaged-20240501-101500.db" beside it.
    static QString setAsideName(const QString& path, const QDateTime& when);
    // The files SQLite keeps beside a database: its write-ahead log, shared-memory index, journal.
    static QStringList logSuffixes();
};
