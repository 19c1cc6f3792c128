/*
 * Rewrites SQL with ":name" placeholders into "?" form once, and records the positions each name
 * fills. It then turns every row's bind map into one value, or one pointer, per position. The
 * constructor tracks quotes, so a colon inside '...', "..." or `...` is copied as text. collect
 * matches map keys to positions and remembers the previous map's key layout; values and the batch
 * runner both build on it. For the four date-time names, storedForm also rewrites string values.
 */
#include "namedstatement.h"

#include "cdatabase.h"

#include <QDateTime>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isDateTimeName(const QString& placeholder)
{
    // Names carry their colon, as the constructor extracts them; string values for any other
    // placeholder are stored as given.
    static const QStringList names{":measureTime", ":calibrationTime", ":beginTime", ":endTime"};
    return names.contains(placeholder);
}

} // namespace

NamedStatement::NamedStatement(const QString& sql)
{
    m_positionalSql.reserve(sql.size());
    QChar quote; // the open quote character, null outside quotes
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote closes and reopens: same result
            m_positionalSql += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            m_positionalSql += c;
            continue;
        }
        // A colon starts a placeholder only when a letter, digit or underscore follows it, so a
        // lone ":" passes through unchanged.
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))) {
            int end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i, end - i);
            // A repeated name gathers every position it fills: "a=:x OR b=:x" gives ":x" the
            // positions {0,1}.
            m_positions[name].append(m_placeholders.size());
            m_placeholders << name;
            m_isDateTime << isDateTimeName(name);
            m_positionalSql += QLatin1Char('?');
            // The loop's ++i then lands on the first character after the name.
            i = end - 1;
            continue;
        }
        m_positionalSql += c;
    }
}

QVector<QVariant> NamedStatement::values(const QMap<QVariant, QVariant>& binds) const
{
    QVector<const QVariant*> found;
    collect(binds, found);
    QVector<QVariant> result(found.size());
    for (int position = 0; position < found.size(); ++position) {
        // A missing key becomes empty text, not NULL, so the column is never left holding the
        // previous execution's value.
        result[position] = found.at(position)
            ? storedForm(*found.at(position), m_isDateTime.at(position))
            : QVariant(QStringLiteral(""));
    }
    return result;
}

void NamedStatement::collect(const QMap<QVariant, QVariant>& binds, QVector<const QVariant*>& out) const
{
    // The position list of keys the statement lacks, so a slot's positions pointer is never null.
    static const QVector<int> nowhere;
    // Every position is reset on each call, so a key absent from this map never keeps a pointer
    // from an earlier map.
    out.fill(nullptr, m_placeholders.size());
    int index = 0;
    QString converted;
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it, ++index) {
        const QVariant& key = it.key();
        const QString* keyText = &converted;
        // A string key is read in place without a copy; any other key type is converted into the
        // reused converted text.
        if (key.userType() == QMetaType::QString)
            keyText = static_cast<const QString*>(key.constData());
        else
            converted = key.toString();
        if (index >= m_lastLayout.size())
            m_lastLayout.append(KeySlot{QString(), &nowhere});
        KeySlot& slot = m_lastLayout[index];
        // Keys shared with the previous row compare by address, without reading the text.
        if (slot.key.constData() != keyText->constData() && slot.key != *keyText) {
            const auto known = m_positions.constFind(*keyText);
            slot.key = *keyText;
            // Points into m_positions, which only the constructor fills, so the pointer stays
            // valid for the object's life.
            slot.positions = known == m_positions.constEnd() ? &nowhere : &known.value();
        }
        for (int position : *slot.positions)
            out[position] = &it.value();
    }
}

QVariant NamedStatement::storedForm(const QVariant& value, bool isDateTimePlaceholder)
{
    switch (value.userType()) {
    // Dates and date-times become CDataBase's stored text; an invalid one becomes empty text, and
    // a QDate counts from the start of its day.
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? CDataBase::toStoredDateTime(dateTime) : QStringLiteral("");
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? CDataBase::toStoredDateTime(date.startOfDay()) : QStringLiteral("");
    }
    case QMetaType::QString:
        if (isDateTimePlaceholder) {
            const QString text = value.toString();
            // Only the ISO form with its 'T' is rewritten; every other text is stored as delivered.
            if (text.size() >= 19 && text.at(10) == QLatin1Char('T')) {
                const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
                if (dateTime.isValid())
                    return CDataBase::toStoredDateTime(dateTime);
            }
        }
        return value;
    default:
        return value;
    }
}
