#include "wire.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <atomic>

namespace Wire {

QByteArray frame(const QJsonObject& object)
{
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    json.replace('<', "\\u003c");
    QByteArray bytes;
    bytes.reserve(json.size() + 7);
    bytes.append(kHead).append(json).append(kEnd);
    return bytes;
}

QByteArray command(const QString& name, const QString& classCode, const QString& serial,
                   const QJsonObject& args)
{
    static std::atomic<int> nextSeq { 1 };
    QJsonObject object = args;
    object.insert(QStringLiteral("cmd"), name);
    object.insert(QStringLiteral("Class"), classCode);
    object.insert(QStringLiteral("seq"), nextSeq.fetch_add(1));
    object.insert(QStringLiteral("sn"), serial);
    return frame(object);
}

QByteArray reply(const QString& name, int seq, const QJsonObject& fields)
{
    QJsonObject object = fields;
    object.insert(QStringLiteral("rsp"), name);
    object.insert(QStringLiteral("seq"), seq);
    return frame(object);
}

bool parse(const QByteArray& payload, QJsonObject& object, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not an object");
        return false;
    }
    object = document.object();
    return true;
}

QByteArray payloadOf(const QByteArray& frameBytes)
{
    const int head = int(sizeof(kHead)) - 1;
    const int end = int(sizeof(kEnd)) - 1;
    if (frameBytes.size() < head + end || !frameBytes.startsWith(kHead) || !frameBytes.endsWith(kEnd))
        return QByteArray();
    return frameBytes.mid(head, frameBytes.size() - head - end);
}

} // namespace Wire
