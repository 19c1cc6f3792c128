#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// One holder of a named connection to the program database (velmora.db in the working directory,
// or the file $VELMORA_DB names). Constructing the first holder of a name opens the connection and
// makes the seven tables exist with their seed rows; later holders of the same name share it and
// the last one to go closes it. A holder created on another thread than the application's gets a
// connection of its own, since a Qt SQL connection serves only the thread that opened it.
//
// Bind maps are keyed by placeholder text with its colon (":id_i"); keys the statement lacks are
// ignored. Date-times are stored as "yyyy-MM-dd hh:mm:ss" local time whether bound as QDateTime or
// given as that text, so time windows compare and sort correctly. Column look-ups on the returned
// queries ignore case.
//
// Statements run on the GUI thread, so a lock held by another program is waited for only briefly:
// one statement waits at most BusyWaitMs, and once a wait for another process's lock has run out
// the statements of the next moment (BusyQuietMs) on the same connection give up at once, so an
// action of several statements never adds the waits up (see LockWait).
class CDataBase
{
public:
    // Why a write was not stored.
    enum class WriteFault {
        None,
        DiskFull,  // the disk (or the user's quota, or the database's size limit) is full
        Locked,    // another program holds the database's write lock
        ReadOnly,  // the database file could only be opened for reading
        Refused,   // any other refusal
    };
    // What one batch call stored.
    struct BatchOutcome
    {
        int written = 0;
        WriteFault fault = WriteFault::None;
    };

    explicit CDataBase(QString connName);
    ~CDataBase();

    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    // Runs one statement; false (and a logged error) when it failed. rowsAffected, when given,
    // receives the number of rows the statement changed (0 after a failure).
    bool ExecuteSql(const QString& sql);
    bool ExecuteSql(const QString& sql, const QMap<QVariant, QVariant>& binds, int* rowsAffected = nullptr);
    // Runs the statement once per row map, in list order, in one transaction that is committed even
    // when single rows fail. Every placeholder is bound on every row: one a map lacks is bound as
    // empty text, so no row inherits the previous row's values. The list is left as it is.
    // True when every row and the commit succeeded. outcome, when given, receives the number of
    // rows stored (0 when the commit failed) and the reason of the first failure.
    // A batch that cannot take the write lock (another program holds it) stores nothing and runs
    // no row: it fails at once with WriteFault::Locked.
    bool ExecuteSqls(const QString& sql, const QList<QMap<QVariant, QVariant>>* rows,
                     BatchOutcome* outcome = nullptr);
    // The executed query positioned before its first row; a failed one yields no row.
    QSqlQuery searchData(const QString& sql, const QMap<QVariant, QVariant>& binds);

    bool isOpen() const;
    // Why the last failed ExecuteSql of this holder failed (None after a success).
    WriteFault lastFault() const { return m_lastFault; }
    QString connectionName() const;

    // The database file used by connections opened from now on.
    static QString databaseFilePath();
    // The one stored text form of date-times.
    static QString toStoredDateTime(const QDateTime& dateTime);
    static constexpr const char* DateTimeFormat = "yyyy-MM-dd hh:mm:ss";
    // A full disk (or a database at its size limit) and a lock held elsewhere apart from every
    // other refusal. The connection's own state tells a read-only file and a full disk seen as a
    // failed write; without it those count as refused.
    static WriteFault faultOfResultCode(int sqliteResultCode);
    // The word a fault is reported by: "diskFull", "locked", "readOnly", "refused" (None: empty).
    static QString faultName(WriteFault fault);

    static constexpr int BusyWaitMs = 1000;
    static constexpr int BusyQuietMs = 3000;

private:
    WriteFault faultOf(int sqliteResultCode) const;
    WriteFault noteFailure(const QSqlQuery& query);

    QString m_strConnName;
    QString m_threadConnName; // the Qt connection of this holder's thread
    QSqlDatabase m_sqlConn;
    WriteFault m_lastFault = WriteFault::None;
};
