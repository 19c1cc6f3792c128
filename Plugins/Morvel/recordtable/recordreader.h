#pragma once

// Turns measureData rows into records. The column positions are looked up once per query, not
// once per value, so reading a large kind costs little more than fetching its rows.

#include "recordcolumns.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

namespace RecordReader {

// Sort key of a stored date-time text "yyyy-MM-dd hh:mm:ss" (yyyyMMddhhmmss as a number);
// -1 when the text is not a valid date-time in that form.
qint64 storedDateTimeKey(const QString& text);
// A date-time column's value as "yyyy-MM-dd hh:mm:ss"; empty when NULL, empty or unreadable.
QString storedDateTimeText(const QVariant& value);

} // namespace RecordReader

template <class Record>
class RecordRowParser
{
public:
    explicit RecordRowParser(const QSqlRecord& columnsOfQuery)
    {
        for (const FieldColumn<Record>& column : databaseColumns<Record>())
            m_indexes.append(columnsOfQuery.indexOf(QString::fromLatin1(column.name)));
        m_idIndex = columnsOfQuery.indexOf(QStringLiteral("id_d"));
    }

    // A new record from the query's current row; the caller owns it.
    Record* parse(const QSqlQuery& query) const
    {
        auto* record = new Record();
        const QVector<FieldColumn<Record>>& columns = databaseColumns<Record>();
        for (int i = 0; i < columns.size(); ++i) {
            if (m_indexes.at(i) < 0)
                continue;
            const QVariant value = query.value(m_indexes.at(i));
            QString Record::*field = columns.at(i).field;
            if (field == &Record::measureTime || field == &Record::calibrationTime)
                record->*field = RecordReader::storedDateTimeText(value);
            else
                record->*field = value.toString();
        }
        record->id_d = m_idIndex < 0 ? 0 : query.value(m_idIndex).toUInt();
        return record;
    }

private:
    QVector<int> m_indexes;
    int m_idIndex = -1;
};
