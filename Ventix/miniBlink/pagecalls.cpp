#include "pagecalls.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <stdexcept>

namespace PageCalls {

QString setSize(int width, int height)
{
    const QJsonObject size{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    return QStringLiteral("setSize(%1)").arg(QString::fromUtf8(QJsonDocument(size).toJson()));
}

QString init(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (document.isNull())
        throw std::invalid_argument("instant data is not JSON: " + error.errorString().toStdString());
    QString literal = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    // Line and paragraph separators are valid in JSON strings but end a line in older script engines.
    literal.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    return QStringLiteral("init(%1)").arg(literal);
}

} // namespace PageCalls
