#pragma once

// Turns measureData rows into records. The column positions are looked up once per query, not
// once per value, so reading a large kind costs little more than fetching its rows.

#include "recordcolumns.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <functional>

namespace RecordReader {

// Sort key of a stored date-time text "yyyy-MM-dd hh:mm:ss" (yyyyMMddhhmmss as a number);
// -1 when the text is not a valid date-time in that form.
qint64 storedDateTimeKey(const QString& text);
// A date-time column's text as "yyyy-MM-dd hh:mm:ss"; empty when empty or unreadable.
QString storedDateTimeText(const QString& text);

// A QSqlQuery's current row seen as texts, the form the parser reads.
struct QueryRow
{
    const QSqlQuery& query;
    QString text(int column) const { return query.value(column).toString(); }
};

} // namespace RecordReader

template <class Record>
class RecordRowParser
{
public:
    // indexOf gives the position of a result column by name (-1 when absent).
    explicit RecordRowParser(const std::function<int(const QString&)>& indexOf)
    {
        for (const FieldColumn<Record>& column : databaseColumns<Record>())
            m_indexes.append(indexOf(QString::fromLatin1(column.name)));
        m_idIndex = indexOf(QStringLiteral("id_d"));
    }

    explicit RecordRowParser(const QSqlRecord& columnsOfQuery)
        : RecordRowParser([&columnsOfQuery](const QString& name) { return columnsOfQuery.indexOf(name); })
    {
    }

    // A new record from the current row (anything with text(int)); the caller owns it.
    template <class Row>
    Record* parse(const Row& row) const
    {
        auto* record = new Record();
        const QVector<FieldColumn<Record>>& columns = databaseColumns<Record>();
        for (int i = 0; i < columns.size(); ++i) {
            if (m_indexes.at(i) < 0)
                continue;
            QString Record::*field = columns.at(i).field;
            QString text = row.text(m_indexes.at(i));
            if (field == &Record::measureTime || field == &Record::calibrationTime)
                text = RecordReader::storedDateTimeText(text);
            record->*field = std::move(text);
        }
        record->id_d = m_idIndex < 0 ? 0 : row.text(m_idIndex).toUInt();
        return record;
    }

    Record* parse(const QSqlQuery& query) const { return parse(RecordReader::QueryRow{query}); }

private:
    QVector<int> m_indexes;
    int m_idIndex = -1;
};
