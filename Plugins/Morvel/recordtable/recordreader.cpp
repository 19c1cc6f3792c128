/*
 * Reads date-time texts stored with records. storedDateTimeKey accepts only the exact "yyyy-MM-dd
 * hh:mm:ss" form and turns it into a number that sorts like the time, and storedDateTimeText
 * brings ISO forms into that text form.
 */
#include "recordreader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace RecordReader {

namespace {
// Value of count decimal digits starting at index from, or -1 at the first non-digit; the caller
// must keep the range inside text.
int digits(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
} // namespace

qint64 storedDateTimeKey(const QString& text)
{
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':')
        || text.at(16) != QLatin1Char(':'))
        return -1;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0
        || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return -1;
    // The fourteen digits read as one number, so comparing keys compares date-times; -1 marks any
    // malformed or impossible value.
    return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

QString storedDateTimeText(const QString& text)
{
    if (text.isEmpty() || storedDateTimeKey(text) >= 0)
        return text;
    // Another form a date-time may have been written in (ISO text with 'T', with a time zone).
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    // Text that neither matches the stored form nor parses as ISO gives an empty string.
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

} // namespace RecordReader
