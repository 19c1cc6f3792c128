#include "recordtext.h"

#include <QDateTime>
#include <QJsonValue>
#include <atomic>

namespace RecordText {

QString normalizeDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const char* const forms[] = { "yyyy-MM-dd hh:mm:ss", "yyyy/MM/dd hh:mm:ss",
                                         "yyyy-MM-ddThh:mm:ss", "yyyy/MM/dd hh:mm", "yyyy-MM-dd hh:mm" };
    for (const char* form : forms) {
        const QDateTime dateTime = QDateTime::fromString(trimmed, QLatin1String(form));
        if (dateTime.isValid())
            return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return text;
}

QString compose(const QStringList& titleLines, const QList<QPair<QString, QString>>& pairs)
{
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
    for (const char* mark : marks)
        result.remove(QLatin1String(mark));
    return result;
}

QString bareValue(const QString& text)
{
    QString result = withoutMarks(text).trimmed();
    static const char* const units[] = { "Pa^2.h", "Pa^2h", "times", "次", "dBA", "dB", "%" };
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
    return next.fetch_add(1);
}

} // namespace RecordText
