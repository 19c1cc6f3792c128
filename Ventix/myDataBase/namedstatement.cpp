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
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))) {
            int end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i, end - i);
            m_positions[name].append(m_placeholders.size());
            m_placeholders << name;
            m_isDateTime << isDateTimeName(name);
            m_positionalSql += QLatin1Char('?');
            i = end - 1;
            continue;
        }
        m_positionalSql += c;
    }
}

QVector<QVariant> NamedStatement::values(const QMap<QVariant, QVariant>& binds) const
{
    QVector<QVariant> result(m_placeholders.size(), QVariant(QStringLiteral("")));
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it) {
        const auto found = m_positions.constFind(it.key().toString());
        if (found == m_positions.constEnd())
            continue;
        for (int position : found.value())
            result[position] = storedForm(it.value(), m_isDateTime.at(position));
    }
    return result;
}

QVariant NamedStatement::storedForm(const QVariant& value, bool isDateTimePlaceholder)
{
    switch (value.userType()) {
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
