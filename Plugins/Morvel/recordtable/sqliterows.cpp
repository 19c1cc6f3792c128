/*
 * Runs one select directly on the SQLite handle behind a Qt connection. The constructor rewrites
 * named placeholders into positional ones, prepares the statement, binds the values and records
 * the column names. next() steps through the rows and finalizes the statement once they run out or
 * on error. text() reads a column of the current row and reuses a cached QString for byte
 * sequences it has already seen.
 */
#include "sqliterows.h"

#include "namedstatement.h"
#include "sqlitebatch.h"

#include <QDebug>
#include <QSqlDatabase>

#include <sqlite3.h>

namespace {
// Cap on cached distinct texts; once it is reached, new texts are still returned but no longer
// cached.
constexpr int kMaxSharedTexts = 1 << 16;
}

SqliteRows::SqliteRows(const QString& connectionName, const QString& sql, const QMap<QVariant, QVariant>& binds)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // Looked up with open=false, so a closed or unknown connection gives no handle and the object
    // stays invalid.
    sqlite3* handle = db.isOpen() ? SqliteBatch::handleOf(db) : nullptr;
    if (!handle)
        return;
    const NamedStatement statement(sql);
    const QByteArray positional = statement.positionalSql().toUtf8();
    if (sqlite3_prepare_v2(handle, positional.constData(), positional.size(), &m_statement, nullptr) != SQLITE_OK) {
        qWarning() << "SqliteRows: statement failed:" << sqlite3_errmsg(handle) << "--" << sql;
        // SQLite may leave a statement set on a failed prepare; finalizing a null statement is a
        // no-op.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    // Values come in the order the positional placeholders appear, so index i binds to SQLite
    // parameter i + 1, because SQLite counts from 1.
    const QVector<QVariant> values = statement.values(binds);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        const int position = i + 1;
        switch (value.userType()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        // Everything else binds as its text form; SQLITE_TRANSIENT makes SQLite copy the UTF-16
        // buffer, which ends with text at the end of this block.
        default:
            if (value.isNull()) {
                sqlite3_bind_null(m_statement, position);
            } else {
                const QString text = value.toString();
                sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(QChar)),
                                    SQLITE_TRANSIENT);
            }
            break;
        }
    }
    const int count = sqlite3_column_count(m_statement);
    for (int column = 0; column < count; ++column)
        m_columns.append(QString::fromUtf8(sqlite3_column_name(m_statement, column)));
}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_statement);
}

bool SqliteRows::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        qWarning() << "SqliteRows: reading failed:" << sqlite3_errstr(result);
    // Finalized at the end of the rows or on error, so later next() calls return false and text()
    // returns empty.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return false;
}

int SqliteRows::indexOf(const QString& column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString SqliteRows::text(int column) const
{
    if (!m_statement || column < 0)
        return QString();
    // A NULL column gives a null pointer here, which becomes an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    const int size = sqlite3_column_bytes(m_statement, column);
    // fromRawData wraps the column bytes without copying, only for the lookup; the key stored on
    // insert is a real copy, because SQLite reuses the buffer on the next step.
    const QByteArray key = QByteArray::fromRawData(bytes, size);
    const auto known = m_texts.constFind(key);
    if (known != m_texts.cend())
        return known.value();
    const QString text = QString::fromUtf8(bytes, size);
    if (m_texts.size() < kMaxSharedTexts)
        m_texts.insert(QByteArray(bytes, size), text);
    return text;
}
