#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class NamedStatement;
class QSqlDatabase;
struct sqlite3;

// Runs one statement over many row maps straight on the SQLite handle beneath a Qt connection.
// On wide inserts Qt's per-value binding costs more than SQLite's own work; this stores exactly
// what QSqlQuery would (same value types, same date-time form) at a fraction of the cost.
class SqliteBatch
{
public:
    // The SQLite handle of an open Qt SQLite connection, or nullptr.
    static sqlite3* handleOf(const QSqlDatabase& db);

    // Executes the statement once per row in list order on the caller's transaction. Every failed
    // row is reported through errors (one text per failure); firstErrorCode, when given, receives
    // the SQLite result code of the first failure. A failure that rolls the caller's transaction
    // back ends the run. False when the statement could not be prepared (nothing ran).
    static bool run(sqlite3* db, const NamedStatement& statement,
                    const QList<QMap<QVariant, QVariant>>& rows, QStringList& errors,
                    int* firstErrorCode = nullptr);
};
