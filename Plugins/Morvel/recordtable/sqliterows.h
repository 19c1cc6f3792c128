#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3_stmt;

// The rows of one select, read straight from the SQLite handle beneath a named database
// connection. Reading a kind's records is a wide select over many rows; through QSqlQuery every
// value becomes a QVariant first, which costs more than SQLite's own work. Placeholders and bound
// values follow CDataBase (":name" placeholders, date-times in their stored form).
class SqliteRows
{
public:
    SqliteRows(const QString& connectionName, const QString& sql, const QMap<QVariant, QVariant>& binds);
    ~SqliteRows();

    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // False when the connection is no open SQLite connection or the statement failed to prepare;
    // the caller then reads through CDataBase instead.
    bool isValid() const { return m_statement != nullptr; }
    bool next();
    // Position of a result column, ignoring case as CDataBase's look-ups do; -1 when absent.
    int indexOf(const QString& column) const;
    // A value of the current row as text; empty for NULL.
    QString text(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    QStringList m_columns;
    // Values repeat a lot (levels with one decimal, models, calibration times): one shared QString
    // per distinct text saves an allocation per value. Bounded, so unique texts cannot grow it.
    mutable QHash<QByteArray, QString> m_texts;
};
