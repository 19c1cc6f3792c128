#include "cdatabase.h"

#include "databaseschema.h"
#include "lockwait.h"
#include "namedstatement.h"
#include "sqlitebatch.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <memory>

Q_LOGGING_CATEGORY(lcDataBase, "velmora.database")

namespace {

constexpr char DriverName[] = "QSQLITE";
constexpr char DefaultFileName[] = "velmora.db";
// Replaced by the connection's LockWait once it is open; kept for a handle Qt would not give.
constexpr char ConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=1000";
// One Qt connection of this process: how many holders share it and how it waits for the lock.
struct Connection
{
    int holders = 0;
    std::shared_ptr<LockWait> lockWait;
};

// Per Qt connection name; guarded by connectionsMutex().
QHash<QString, Connection>& connections()
{
    static QHash<QString, Connection> all;
    return all;
}

QMutex& connectionsMutex()
{
    static QMutex mutex;
    return mutex;
}

// The application thread uses the name as given; other threads get a name of their own.
QString threadConnectionName(const QString& name)
{
    QThread* current = QThread::currentThread();
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() == current)
        return name;
    return name + QStringLiteral("@thread-") + QString::number(reinterpret_cast<quintptr>(current), 16);
}

void configure(QSqlDatabase& db)
{
    QSqlQuery pragma(db);
    // Write-ahead logging lets readers and the writer of the several connections work side by side.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        qCWarning(lcDataBase) << "cannot switch to write-ahead logging:" << pragma.lastError().text();
    // Safe with WAL: a power loss may drop the last commits but never corrupts the file.
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

bool prepareAndRun(QSqlQuery& query, const NamedStatement& statement,
                   const QMap<QVariant, QVariant>& binds)
{
    if (!query.prepare(statement.positionalSql()))
        return false;
    const QVector<QVariant> values = statement.values(binds);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec();
}

void logFailure(const QSqlQuery& query, const QString& sql)
{
    qCWarning(lcDataBase).noquote() << "statement failed:" << query.lastError().text() << "--" << sql;
}

bool isUsable(const QSqlDatabase& db, const QString& sql)
{
    if (db.isOpen())
        return true;
    qCWarning(lcDataBase).noquote() << "database not open, statement skipped:" << sql;
    return false;
}

} // namespace

CDataBase::CDataBase(QString connName)
    : m_strConnName(std::move(connName))
    , m_threadConnName(threadConnectionName(m_strConnName))
{
    QMutexLocker locker(&connectionsMutex());
    Connection& connection = connections()[m_threadConnName];
    ++connection.holders;
    if (connection.holders > 1) {
        m_sqlConn = QSqlDatabase::database(m_threadConnName, false);
    } else {
        m_sqlConn = QSqlDatabase::addDatabase(QString::fromLatin1(DriverName), m_threadConnName);
        m_sqlConn.setDatabaseName(databaseFilePath());
        m_sqlConn.setConnectOptions(QString::fromLatin1(ConnectOptions));
    }
    // A connection an earlier holder could not open is tried again.
    if (m_sqlConn.isOpen())
        return;
    if (!m_sqlConn.open()) {
        qCWarning(lcDataBase).noquote() << "cannot open database" << m_sqlConn.databaseName() << "--"
                                        << m_sqlConn.lastError().text();
        return;
    }
    if (sqlite3* handle = SqliteBatch::handleOf(m_sqlConn)) {
        const QString file = QString::fromUtf8(sqlite3_db_filename(handle, "main"));
        connection.lockWait = std::make_shared<LockWait>(handle, file);
    }
    configure(m_sqlConn);
    QString error;
    if (!DatabaseSchema::apply(m_sqlConn, &error))
        qCWarning(lcDataBase).noquote() << "cannot create the tables:" << error;
}

CDataBase::~CDataBase()
{
    QMutexLocker locker(&connectionsMutex());
    m_sqlConn = QSqlDatabase();
    auto it = connections().find(m_threadConnName);
    if (it == connections().end() || --it->holders > 0)
        return;
    {
        QSqlDatabase last = QSqlDatabase::database(m_threadConnName, false);
        last.close();
    }
    connections().erase(it); // its lock wait goes after the handle that calls it
    QSqlDatabase::removeDatabase(m_threadConnName);
}

bool CDataBase::ExecuteSql(const QString& sql)
{
    return ExecuteSql(sql, {});
}

bool CDataBase::ExecuteSql(const QString& sql, const QMap<QVariant, QVariant>& binds, int* rowsAffected)
{
    if (rowsAffected)
        *rowsAffected = 0;
    m_lastFault = WriteFault::None;
    if (!isUsable(m_sqlConn, sql)) {
        m_lastFault = WriteFault::Refused;
        return false;
    }
    QSqlQuery query(m_sqlConn);
    if (prepareAndRun(query, NamedStatement(sql), binds)) {
        if (rowsAffected)
            *rowsAffected = query.numRowsAffected();
        return true;
    }
    logFailure(query, sql);
    noteFailure(query);
    return false;
}

CDataBase::WriteFault CDataBase::noteFailure(const QSqlQuery& query)
{
    m_lastFault = faultOf(query.lastError().nativeErrorCode().toInt());
    return m_lastFault;
}

bool CDataBase::ExecuteSqls(const QString& sql, const QList<QMap<QVariant, QVariant>>* rows,
                            BatchOutcome* outcome)
{
    BatchOutcome local;
    BatchOutcome& result = outcome ? *outcome : local;
    result = BatchOutcome();
    if (!rows || rows->isEmpty())
        return true;
    if (!isUsable(m_sqlConn, sql)) {
        result.fault = WriteFault::Refused;
        return false;
    }
    const auto noteFault = [this, &result](int code) {
        if (result.fault == WriteFault::None)
            result.fault = faultOf(code);
    };
    const auto codeOf = [](const QSqlQuery& query) { return query.lastError().nativeErrorCode().toInt(); };

    QSqlQuery transaction(m_sqlConn);
    const bool inTransaction = transaction.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!inTransaction) {
        logFailure(transaction, QStringLiteral("BEGIN IMMEDIATE"));
        // Row by row outside a transaction each row would wait for the same lock again.
        if (faultOf(codeOf(transaction)) == WriteFault::Locked) {
            result.fault = WriteFault::Locked;
            return false;
        }
    }

    const NamedStatement statement(sql);
    int failedRows = 0;
    if (sqlite3* handle = SqliteBatch::handleOf(m_sqlConn)) {
        QStringList errors;
        int firstCode = 0;
        const bool ran = SqliteBatch::run(handle, statement, *rows, errors, &firstCode);
        for (const QString& error : errors)
            qCWarning(lcDataBase).noquote() << "statement failed:" << error << "--" << sql;
        if (!errors.isEmpty())
            noteFault(firstCode);
        failedRows = ran ? int(errors.size()) : int(rows->size());
    } else {
        QSqlQuery query(m_sqlConn);
        const bool prepared = query.prepare(statement.positionalSql());
        if (!prepared) {
            logFailure(query, sql);
            noteFault(codeOf(query));
            failedRows = rows->size();
        }
        for (int i = 0; prepared && i < rows->size(); ++i) {
            const QVector<QVariant> values = statement.values(rows->at(i));
            for (int position = 0; position < values.size(); ++position)
                query.bindValue(position, values.at(position));
            if (!query.exec()) {
                logFailure(query, sql);
                noteFault(codeOf(query));
                ++failedRows;
            }
        }
    }

    if (inTransaction && !transaction.exec(QStringLiteral("COMMIT"))) {
        logFailure(transaction, QStringLiteral("COMMIT"));
        // A full disk rolls the transaction back itself; the commit then only finds none.
        noteFault(codeOf(transaction));
        transaction.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    result.written = rows->size() - failedRows;
    return failedRows == 0;
}

CDataBase::WriteFault CDataBase::faultOfResultCode(int sqliteResultCode)
{
    // Extended codes keep the primary code in the low byte.
    switch (sqliteResultCode & 0xff) {
    case SQLITE_FULL: return WriteFault::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteFault::Locked;
    default: return WriteFault::Refused;
    }
}

CDataBase::WriteFault CDataBase::faultOf(int sqliteResultCode) const
{
    const WriteFault fault = faultOfResultCode(sqliteResultCode);
    sqlite3* handle = SqliteBatch::handleOf(m_sqlConn);
    if (fault != WriteFault::Refused || !handle)
        return fault;
    const int primary = sqliteResultCode & 0xff;
    // A file the user may not write is opened for reading only; other read-only refusals
    // (PRAGMA query_only) stay refusals.
    if (primary == SQLITE_READONLY && sqlite3_db_readonly(handle, "main") == 1)
        return WriteFault::ReadOnly;
    // A write the system refused for want of room (a full disk, the quota, the file size limit).
    if (primary == SQLITE_IOERR) {
        const int error = sqlite3_system_errno(handle);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            return WriteFault::DiskFull;
    }
    return fault;
}

QString CDataBase::faultName(WriteFault fault)
{
    switch (fault) {
    case WriteFault::None: return QString();
    case WriteFault::DiskFull: return QStringLiteral("diskFull");
    case WriteFault::Locked: return QStringLiteral("locked");
    case WriteFault::ReadOnly: return QStringLiteral("readOnly");
    case WriteFault::Refused: break;
    }
    return QStringLiteral("refused");
}

QSqlQuery CDataBase::searchData(const QString& sql, const QMap<QVariant, QVariant>& binds)
{
    QSqlQuery query(m_sqlConn);
    if (!isUsable(m_sqlConn, sql))
        return query;
    if (!prepareAndRun(query, NamedStatement(sql), binds)) {
        logFailure(query, sql);
        query.finish(); // yields no row
    }
    return query;
}

bool CDataBase::isOpen() const
{
    return m_sqlConn.isOpen();
}

QString CDataBase::connectionName() const
{
    return m_strConnName;
}

QString CDataBase::databaseFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("VELMORA_DB");
    return fromEnvironment.isEmpty() ? QString::fromLatin1(DefaultFileName) : fromEnvironment;
}

QString CDataBase::toStoredDateTime(const QDateTime& dateTime)
{
    return dateTime.toLocalTime().toString(QString::fromLatin1(DateTimeFormat));
}
