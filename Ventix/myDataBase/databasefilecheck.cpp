#include "databasefilecheck.h"

#include "cdatabase.h"
#include "databaseschema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

constexpr char CheckConnection[] = "sqlConn_databaseFileCheck";

DatabaseSchema::Shape shapeOf(const QString& path, QString* detail)
{
    DatabaseSchema::Shape shape = DatabaseSchema::Shape::Unreadable;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(CheckConnection));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(CDataBase::BusyWaitMs));
        if (db.open())
            shape = DatabaseSchema::examine(db, detail);
        else if (detail)
            *detail = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(CheckConnection));
    return shape;
}

} // namespace

QString DatabaseFileCheck::setAsideName(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.completeBaseName() + QStringLiteral("-damaged-")
                         + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = info.dir().filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.dir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

DatabaseFileCheck::Result DatabaseFileCheck::prepare(const QString& path)
{
    Result result;
    result.file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return result;
    const DatabaseSchema::Shape shape = shapeOf(path, &result.detail);
    if (shape != DatabaseSchema::Shape::Foreign && shape != DatabaseSchema::Shape::Unreadable) {
        result.detail.clear();
        return result;
    }

    const QString target = setAsideName(result.file, QDateTime::currentDateTime());
    QFile damaged(result.file);
    if (!damaged.rename(target)) {
        result.verdict = Verdict::Unusable;
        result.detail += QStringLiteral("; cannot rename it to %1: %2").arg(target, damaged.errorString());
        return result;
    }
    result.verdict = Verdict::SetAside;
    result.setAsideAs = target;
    // A log of the damaged file must not be replayed into the fresh one; the shared-memory index
    // is rebuilt from nothing.
    for (const char* log : {"-wal", "-journal"}) {
        const QString file = result.file + QLatin1String(log);
        if (QFileInfo::exists(file) && !QFile::rename(file, target + QLatin1String(log)))
            QFile::remove(file);
    }
    QFile::remove(result.file + QStringLiteral("-shm"));
    return result;
}
