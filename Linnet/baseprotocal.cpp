/*
 * Logs each reply that reaches the base protocol at trace level, cut to the first 200 bytes of its
 * compact JSON.
 */
#include "baseprotocal.h"

#include <QJsonDocument>

BaseProtocal::BaseProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : IProtocal(filter, logger, parent)
{
}

void BaseProtocal::handleReply(const QJsonObject& reply)
{
    log(LevelTrace, QStringLiteral("reply without a handler: %1")
                        .arg(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact).left(200))));
}
