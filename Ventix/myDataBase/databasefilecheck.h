#pragma once

#include <QDateTime>
#include <QString>

// The look at the database file before anything opens it: a file that is not a database, is
// damaged, or holds tables of another shape is set aside beside itself under a dated name that
// says so, so the program starts with a fresh database and the default settings instead of
// working on settings it cannot read. Nothing is changed when the file is sound, missing (it is
// created on first use) or locked by another program (the first write tells that).
class DatabaseFileCheck
{
public:
    enum class Verdict {
        Usable,    // sound, new, or in use elsewhere: left as it is
        SetAside,  // damaged: renamed to setAsideAs; a fresh database takes its place
        Unusable,  // damaged, and it could not be renamed: the program must not start on it
    };
    struct Result
    {
        Verdict verdict = Verdict::Usable;
        QString file;        // the database file, absolute
        QString setAsideAs;  // SetAside: where the damaged file went
        QString detail;      // what was wrong (and why it could not be moved), for the log
    };

    static Result prepare(const QString& path);
    // The name a damaged file is set aside under: "velmora-damaged-20240501-101500.db" beside it.
    static QString setAsideName(const QString& path, const QDateTime& when);
};
