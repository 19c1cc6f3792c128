#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The seven tables of the program database and the rows that must exist before anything runs.
// Applied by CDataBase each time it opens a connection; creating and seeding only add what is missing.
class DatabaseSchema
{
public:
    struct Column
    {
        QString name;
        QString type; // declared SQLite type; it decides the stored form of bound values
        QString constraint;
    };

    struct Table
    {
        QString name;
        QList<Column> columns;

        QStringList columnNames() const;
        QString createStatement() const;
    };

    // One seeded model: its dataInfo function flags (in the order of SqlStatements::dataInfoFlagColumns())
    // and its single transmissionInfo row.
    struct ModelSeed
    {
        QString instrumentType;
        QList<bool> flags;
        bool isSerial;
        int comNum;
        int baudRate;
    };

    static const QList<Table>& tables();
    static const Table* table(const QString& name);
    static const QList<ModelSeed>& modelSeeds();

    // What a database holds of the tables and seed rows, read without taking the write lock.
    enum class Shape {
        Complete,    // every table with its columns, every model's rows
        Incomplete,  // tables or seed rows missing; apply() adds them
        Foreign,     // another program's: a table of this name with other columns, or tables and none of these
        Unreadable,  // not a database, or damaged
        InUse,       // another program's lock kept it from being read
        Unreachable, // it could not be read for another reason: permission, an I/O error, no memory
    };
    // The shape a failed read with this SQLite result code tells.
    static Shape shapeOfFailure(int sqliteResultCode);
    static Shape examine(QSqlDatabase& db, QString* error = nullptr);

    // Creates the missing tables and seed rows in one transaction; false (and nothing changed) on
    // error. A complete database is left as it is without taking the write lock, and another
    // program's database is never written.
    static bool apply(QSqlDatabase& db, QString* error = nullptr);
};
