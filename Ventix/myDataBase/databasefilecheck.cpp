#include "databasefilecheck.h"

#include "cdatabase.h"
#include "databaseschema.h"
#include "sqlitebatch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char CheckConnection[] = "sqlConn_databaseFileCheck";
constexpr int HeaderSize = 100;
constexpr char Magic[] = "SQLite format 3"; // with its terminating zero, the file's first 16 bytes

// What one look at a file found.
struct Examination
{
    DatabaseSchema::Shape shape = DatabaseSchema::Shape::Unreadable;
    int systemError = 0;
    QString detail;
};

class Descriptor
{
public:
    Descriptor(const QString& path, int flags, mode_t mode = 0)
        : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode))
        , m_error(m_fd < 0 ? errno : 0)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error;
};

// The file's first bytes, read by the system alone; errno when they could not be read.
int readHeader(const QString& path, QByteArray* header)
{
    Descriptor file(path, O_RDONLY);
    if (file.fd() < 0)
        return file.error();
    header->resize(HeaderSize);
    ssize_t got = 0;
    while (got < HeaderSize) {
        const ssize_t n = ::read(file.fd(), header->data() + got, size_t(HeaderSize - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += n;
    }
    header->truncate(int(got));
    return 0;
}

// Copies from to to byte for byte. readError receives the errno of a failed read of from (the
// user's file); a failed write of the copy only returns false.
bool copyFile(const QString& from, const QString& to, int* readError)
{
    Descriptor source(from, O_RDONLY);
    if (source.fd() < 0) {
        *readError = source.error();
        return false;
    }
    Descriptor target(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (target.fd() < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(source.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *readError = errno;
            return false;
        }
        if (n == 0)
            return true;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(target.fd(), buffer + written, size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return false;
            written += w;
        }
    }
}

// The shape of the database at path, read through a connection of its own. readOnly: the
// connection never writes the file nor removes a log beside it.
Examination examineAt(const QString& path, bool readOnly)
{
    Examination result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(CheckConnection));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(CDataBase::BusyWaitMs)
                                 .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (db.open()) {
            result.shape = DatabaseSchema::examine(db, &result.detail);
        } else {
            result.detail = db.lastError().text();
            result.shape = DatabaseSchema::shapeOfFailure(db.lastError().nativeErrorCode().toInt());
        }
        if (result.shape == DatabaseSchema::Shape::Unreachable) {
            if (sqlite3* handle = SqliteBatch::handleOf(db))
                result.systemError = sqlite3_system_errno(handle);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(CheckConnection));
    return result;
}

// A database with logs beside it is looked at in a copy: a connection to it would let SQLite
// replay or remove the logs, which may hold the last records, before it is known to be sound.
Examination examineWithLogs(const QString& file, const QStringList& logs)
{
    QTemporaryDir copies;
    const QString copy = copies.filePath(QFileInfo(file).fileName());
    bool copied = copies.isValid();
    for (const QString& suffix : QStringList{QString()} + logs) {
        int readError = 0;
        copied = copied && copyFile(file + suffix, copy + suffix, &readError);
        if (readError != 0) {
            Examination unread;
            unread.shape = DatabaseSchema::Shape::Unreachable;
            unread.systemError = readError;
            unread.detail = QStringLiteral("cannot read %1: %2")
                                .arg(file + suffix, QString::fromLocal8Bit(std::strerror(readError)));
            return unread;
        }
    }
    // No room for a copy: a connection that only reads leaves the logs as they are.
    return copied ? examineAt(copy, false) : examineAt(file, true);
}

// Another program holds the lock a connection would need to make the tables.
bool writeLockHeldElsewhere(const QString& file, QString* detail)
{
    bool held = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(CheckConnection));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(CDataBase::BusyWaitMs));
        if (db.open()) {
            QSqlQuery probe(db);
            if (probe.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                probe.exec(QStringLiteral("ROLLBACK"));
            } else {
                held = DatabaseSchema::shapeOfFailure(probe.lastError().nativeErrorCode().toInt())
                       == DatabaseSchema::Shape::InUse;
                *detail = probe.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(CheckConnection));
    return held;
}

} // namespace

QStringList DatabaseFileCheck::logSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
}

QString DatabaseFileCheck::setAsideName(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.completeBaseName() + QStringLiteral("-damaged-")
                         + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const auto taken = [](const QString& name) {
        for (const QString& log : QStringList{QString()} + logSuffixes()) {
            if (QFileInfo::exists(name + log))
                return true;
        }
        return false;
    };
    QString name = info.dir().filePath(stem + suffix);
    for (int n = 2; taken(name); ++n)
        name = info.dir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

DatabaseFileCheck::Result DatabaseFileCheck::prepare(const QString& path)
{
    Result result;
    result.file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return result;

    QByteArray header;
    if (const int error = readHeader(result.file, &header)) {
        result.verdict = Verdict::Unreadable;
        result.systemError = error;
        result.detail = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    QStringList logs; // the -wal and -journal beside it; the -shm index holds no records
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(result.file + suffix))
            logs << suffix;
    }

    Examination look;
    if (header.isEmpty()) {
        // A new, empty file; a journal beside it is another program's transaction on it, or one
        // that SQLite rolls back when it opens the file.
        look.shape = DatabaseSchema::Shape::Incomplete;
    } else if (!header.startsWith(QByteArray(Magic, sizeof Magic))) {
        look.detail = QStringLiteral("not a database: it does not begin with the SQLite header");
    } else {
        look = logs.isEmpty() ? examineAt(result.file, false) : examineWithLogs(result.file, logs);
    }

    switch (look.shape) {
    case DatabaseSchema::Shape::Complete:
    case DatabaseSchema::Shape::InUse:
        return result;
    case DatabaseSchema::Shape::Incomplete:
        // The tables are made when the program opens it; a lock held elsewhere would keep every
        // page of the program without them for the whole run.
        if (writeLockHeldElsewhere(result.file, &result.detail))
            result.verdict = Verdict::Locked;
        else
            result.detail.clear();
        return result;
    case DatabaseSchema::Shape::Unreachable:
        result.verdict = Verdict::Unreadable;
        result.systemError = look.systemError;
        result.detail = look.detail;
        return result;
    case DatabaseSchema::Shape::Foreign:
    case DatabaseSchema::Shape::Unreadable:
        break;
    }

    result.detail = look.detail;
    const QString target = setAsideName(result.file, QDateTime::currentDateTime());
    QStringList moved;
    for (const QString& suffix : QStringList{QString()} + logSuffixes()) {
        QFile file(result.file + suffix);
        if (!file.exists())
            continue;
        if (file.rename(target + suffix)) {
            moved << suffix;
            continue;
        }
        // All of it or nothing: a log left behind would be replayed into the fresh database.
        result.verdict = Verdict::Unusable;
        result.detail += QStringLiteral("; cannot rename %1 to %2: %3")
                             .arg(result.file + suffix, target + suffix, file.errorString());
        for (const QString& back : moved)
            QFile::rename(target + back, result.file + back);
        return result;
    }
    result.verdict = Verdict::SetAside;
    result.setAsideAs = target;
    return result;
}
