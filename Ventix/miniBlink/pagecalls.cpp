/*
 * Builds the script texts that call the chart page's functions. Each argument is written out as
 * JSON by Qt, so the page receives it as data.
 */
#include "pagecalls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <stdexcept>

namespace PageCalls {

QString setSize(int width, int height)
{
    const QJsonObject size{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    // Keys come out sorted and indented, so 300 by 200 gives setSize with an object of "height":
    // 200 then "width": 300.
    return QStringLiteral("setSize(%1)").arg(QString::fromUtf8(QJsonDocument(size).toJson()));
}

namespace {

QJsonDocument inLanguage(const QJsonDocument& document, bool english)
{
    // Arrays and other non-object documents pass through unchanged.
    if (!document.isObject())
        return document;
    QJsonObject data = document.object();
    const auto use = [&data](const char* member, const char* text) {
        const QString value = data.value(QLatin1String(text)).toString();
        if (!value.isEmpty())
            data.insert(QLatin1String(member), value);
    };
    if (english) {
        use("title", "titleEn");
        use("measurePoint", "measurePointEn");
    } else {
        use("title", "titleZh");
    }
    return QJsonDocument(data);
}

} // namespace

QString init(const QString& json, bool english)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8(), &error);
    // A null document means parsing failed, for an empty text too; nothing is returned then.
    if (parsed.isNull())
        throw std::invalid_argument("instant data is not JSON: " + error.errorString().toStdString());
    const QJsonDocument document = inLanguage(parsed, english);
    QString literal = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    // Line and paragraph separators are valid in JSON strings but end a line in older script engines.
    literal.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    return QStringLiteral("init(%1)").arg(literal);
}

} // namespace PageCalls
