/*
 * Runs one statement over many row maps through the SQLite C API. handleOf takes the sqlite3
 * pointer from an open Qt connection. run prepares NamedStatement's positional SQL once, then for
 * each row it collects values, binds every position, steps and resets. Plain strings are encoded
 * into a per-row UTF-8 buffer and bound without a copy; date-time values pass through
 * NamedStatement::storedForm and are copied by SQLite. A failed row adds a message and the loop
 * goes on, unless SQLite has ended the caller's transaction.
 */
#include "sqlitebatch.h"

#include "namedstatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVector>

#include <sqlite3.h>

#include <vector>

namespace {

// Mirrors how Qt's SQLite driver binds each value type. lifetime is SQLITE_STATIC when the value
// outlives the step (it sits in the caller's row map), SQLITE_TRANSIENT otherwise.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value, sqlite3_destructor_type lifetime)
{
    // Checked before the type switch: a null variant of any type, a null QString included, binds
    // SQL NULL.
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.userType()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        // The length is in bytes, two per UTF-16 unit; lifetime decides whether SQLite copies the
        // text.
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   lifetime);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
        // Bool goes through toInt, so true is stored as 1.
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, sqlite3_int64(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes.constData(), bytes.size(), lifetime);
    }
    default: {
        // text is a local that dies on return, so this case always asks SQLite to copy, whatever
        // lifetime was passed.
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
    }
    }
}

// UTF-16 to UTF-8 into out (room for 3 bytes per unit); returns the bytes written. SQLite would
// otherwise convert each UTF-16 value itself with an allocation per value.
int encodeUtf8(const QString& text, char* out)
{
    // Each UTF-16 unit yields at most 3 bytes and a surrogate pair 4 bytes for its 2 units, so 3
    // bytes per unit is always enough room. No terminating zero is written. "é" (U+00E9) becomes
    // 0xC3 0xA9.
    const ushort* in = text.utf16();
    const int size = text.size();
    char* start = out;
    for (int i = 0; i < size; ++i) {
        uint unit = in[i];
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            // ++i consumes the low surrogate; U+1F600 becomes F0 9F 98 80.
            const uint code = QChar::surrogateToUcs4(ushort(unit), in[++i]);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            if (QChar::isSurrogate(unit))
                unit = QChar::ReplacementCharacter; // a lone surrogate has no UTF-8 form
            *out++ = char(0xE0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        }
    }
    return int(out - start);
}

} // namespace

sqlite3* SqliteBatch::handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // A closed connection, or a driver whose handle is not typed "sqlite3*", yields nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool SqliteBatch::run(sqlite3* db, const NamedStatement& statement,
                      const QList<QMap<QVariant, QVariant>>& rows, QStringList& errors,
                      int* firstErrorCode)
{
    const auto fail = [&](int code) {
        // The code is recorded only while errors is still empty, which means only for the first
        // failure; the message is the connection's latest one.
        if (firstErrorCode && errors.isEmpty())
            *firstErrorCode = code;
        errors << QString::fromUtf8(sqlite3_errmsg(db));
    };
    const QString& sql = statement.positionalSql();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(QChar)), &prepared, nullptr)
            != SQLITE_OK
        || !prepared) {
        fail(sqlite3_errcode(db));
        // Finalizing a null statement is a no-op in SQLite, so this is safe when prepare returned
        // nothing.
        sqlite3_finalize(prepared);
        return false;
    }

    // Taken before the first row: autocommit turning on later means SQLite itself ended the
    // caller's transaction.
    const bool inTransaction = !sqlite3_get_autocommit(db);
    const int count = statement.placeholders().size();
    QVector<const QVariant*> found;
    std::vector<char> text; // the row's texts in UTF-8, reused from row to row
    for (const QMap<QVariant, QVariant>& row : rows) {
        statement.collect(row, found);
        size_t textRoom = 0;
        // Counts three bytes per unit for every present string, even those that will not be
        // encoded here, so textRoom is an upper bound; the extra byte keeps data() valid when
        // there are none.
        for (const QVariant* value : qAsConst(found)) {
            if (value && value->userType() == QMetaType::QString)
                textRoom += 3 * size_t(static_cast<const QString*>(value->constData())->size());
        }
        if (text.size() < textRoom + 1)
            text.resize(textRoom + 1);
        // Texts are bound with SQLITE_STATIC, so they must stay untouched until the step. The
        // buffer is reused only on the next row, after reset. reset keeps bindings, but every
        // position is bound again before the next step, so a grown buffer leaves no stale pointer
        // in use.
        char* nextText = text.data();

        int result = SQLITE_OK;
        for (int position = 0; position < count && result == SQLITE_OK; ++position) {
            const QVariant* value = found.at(position);
            const bool dateTime = statement.isDateTimePlaceholder(position);
            if (!value) {
                // A missing key binds empty text, as NamedStatement::values does.
                result = sqlite3_bind_text(prepared, position + 1, "", 0, SQLITE_STATIC);
            } else if (value->userType() == QMetaType::QString && !dateTime && !value->isNull()) {
                const int length = encodeUtf8(*static_cast<const QString*>(value->constData()), nextText);
                result = sqlite3_bind_text(prepared, position + 1, nextText, length, SQLITE_STATIC);
                nextText += length;
            } else if (dateTime || value->userType() == QMetaType::QDateTime
                       || value->userType() == QMetaType::QDate) {
                // The stored form is a temporary, so SQLite must copy it.
                result = bindValue(prepared, position + 1, NamedStatement::storedForm(*value, dateTime),
                                   SQLITE_TRANSIENT);
            } else {
                // The value sits in the caller's row map, which outlives this step.
                result = bindValue(prepared, position + 1, *value, SQLITE_STATIC);
            }
        }
        if (result == SQLITE_OK)
            result = sqlite3_step(prepared);
        // SQLITE_ROW counts as success: a statement that returns rows runs only its first step
        // here.
        if (result != SQLITE_DONE && result != SQLITE_ROW)
            fail(result);
        sqlite3_reset(prepared);
        // A full disk rolls the caller's transaction back: the rows left would be stored one by
        // one outside it, while the batch as a whole counts as not written.
        if (inTransaction && sqlite3_get_autocommit(db))
            break;
    }
    sqlite3_finalize(prepared);
    // Prepared, so true even when rows failed; the failures are in errors.
    return true;
}
