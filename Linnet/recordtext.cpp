/*
 * Brings instrument text into the record form. Date-time text goes to one stored form, by a
 * character check first and Qt's parsers only after. Values lose their marks and unit, record
 * texts are composed from titles and pairs, and an atomic counter hands out ids.
 */
#include "recordtext.h"

#include <QDateTime>
#include <QJsonValue>
#include <atomic>

namespace RecordText {

namespace {

// "yyyy-MM-dd hh:mm:ss", "yyyy/MM/dd hh:mm:ss" or "yyyy-MM-ddThh:mm:ss" naming a real date
// and time, written in the stored form; false for any other text.
bool toStoredForm(const QString& text, QString& stored)
{
    // Positions are fixed for the 19-character forms: date marks at 4 and 7, the time mark at 10,
    // colons at 13 and 16.
    if (text.size() != 19 || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return false;
    const QChar dateMark = text.at(4);
    const QChar timeMark = text.at(10);
    const bool knownForm = (dateMark == QLatin1Char('-') && (timeMark == QLatin1Char(' ') || timeMark == QLatin1Char('T')))
        || (dateMark == QLatin1Char('/') && timeMark == QLatin1Char(' '));
    // Both date marks must agree, so a mix of '-' and '/' is refused.
    if (!knownForm || text.at(7) != dateMark)
        return false;
    auto number = [&text](int at, int digits, int& value) {
        value = 0;
        for (int i = at; i < at + digits; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    // Every field must be all digits and name a real day and time, so month 13 or February 30 is
    // refused.
    if (!(number(0, 4, year) && number(5, 2, month) && number(8, 2, day) && number(11, 2, hour)
          && number(14, 2, minute) && number(17, 2, second) && QDate::isValid(year, month, day)
          && QTime::isValid(hour, minute, second)))
        return false;
    stored = text;
    stored[4] = stored[7] = QLatin1Char('-');
    stored[10] = QLatin1Char(' ');
    return true;
}

} // namespace

QString normalizeDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The usual forms need no parser (a local-time parse read the time zone each time, which
    // cost more than the rest of a record's decoding).
    QString stored;
    if (toStoredForm(trimmed, stored))
        return stored;
    // Date and time are parsed apart: the text is the instrument's wall-clock time, which no
    // time zone rule may shift or refuse.
    struct Form
    {
        const char* date;
        QChar separator;
        const char* time;
    };
    static const Form forms[] = { { "yyyy-MM-dd", QLatin1Char(' '), "hh:mm:ss" },
                                  { "yyyy/MM/dd", QLatin1Char(' '), "hh:mm:ss" },
                                  { "yyyy-MM-dd", QLatin1Char('T'), "hh:mm:ss" },
                                  { "yyyy/MM/dd", QLatin1Char(' '), "hh:mm" },
                                  { "yyyy-MM-dd", QLatin1Char(' '), "hh:mm" } };
    for (const Form& form : forms) {
        // The first occurrence of the separator splits date from time.
        const int at = trimmed.indexOf(form.separator);
        if (at < 0)
            continue;
        const QDate date = QDate::fromString(trimmed.left(at), QLatin1String(form.date));
        const QTime time = QTime::fromString(trimmed.mid(at + 1), QLatin1String(form.time));
        // Text of the "yyyy/MM/dd hh:mm" form fails the first three forms and comes back with '-'
        // date marks and ":00" seconds.
        if (date.isValid() && time.isValid())
            return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                + time.toString(QStringLiteral("hh:mm:ss"));
    }
    // Unparsed text is returned untrimmed, as given.
    return text;
}

QString compose(const QStringList& titleLines, const QList<QPair<QString, QString>>& pairs)
{
    // Titles A and B with the pair x=1 give the lines A, B, the marker, then x=1; with no titles
    // the text starts at the marker.
    QString text = titleLines.join(QLatin1Char('\n'));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += QString::fromUtf8(kDataMarker);
    for (const auto& pair : pairs)
        text += QLatin1Char('\n') + pair.first + QLatin1Char('=') + pair.second;
    return text;
}

QString valueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // With 12 significant digits, 0.1+0.2 reads 0.3 and whole numbers get no decimal point; null,
    // arrays and objects give empty text.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 12);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

QString withoutMarks(const QString& text)
{
    static const char* const marks[] = { "-TOTAL", "-STATS", "-1/1OCT", "-1/3OCT", "-FFT", "-Expose",
                                         "-HR24_D", "-HR24_H", "-INDOOR", "-en", "-zh" };
    QString result = text;
    // Each mark is removed wherever it occurs, so "85.3dBA-TOTAL-en" becomes "85.3dBA".
    for (const char* mark : marks)
        result.remove(QLatin1String(mark));
    return result;
}

QString bareValue(const QString& text)
{
    QString result = withoutMarks(text).trimmed();
    static const char* const units[] = { "Pa^2.h", "Pa^2h", "times", "次", "dBA", "dB", "%" };
    // Only the first listed unit that ends the text is cut, then spaces are trimmed again, so
    // "85.3 dBA" gives "85.3".
    for (const char* unit : units) {
        const QString suffix = QString::fromUtf8(unit);
        if (result.endsWith(suffix)) {
            result.chop(suffix.size());
            break;
        }
    }
    return result.trimmed();
}

int nextId()
{
    static std::atomic<int> next { 1 };
    // fetch_add returns the value before the increment, so ids start at 1 and rise by one per
    // call, across threads too.
    return next.fetch_add(1);
}

} // namespace RecordText
