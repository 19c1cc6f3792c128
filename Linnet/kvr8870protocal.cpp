/*
 * Meter protocol whose three static builders make the folder-count, folder and entry commands for
 * a serial number, and whose group handler turns the matching replies into signals. A folder-count
 * reply starts a new download and resets the record ids. An entry reply is either a measurement,
 * whose base64 content is decoded and emitted as a record, or any other entry, which is passed to
 * emitEntry.
 */
#include "kvr8870protocal.h"

#include "recordids.h"
#include "wire.h"

KVR8870Protocal::KVR8870Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : MeterProtocal(filter, logger, parent)
{
}

QByteArray KVR8870Protocal::askMeasureInfoNumCmd(const QString& num)
{
    return Wire::command(QStringLiteral("folderCount"), QStringLiteral("130"), num);
}

QByteArray KVR8870Protocal::askOneMeasureInfoNumCmd(const QString& num, int folder)
{
    return Wire::command(QStringLiteral("folder"), QStringLiteral("131"), num,
                         { { QStringLiteral("folder"), folder } });
}

QByteArray KVR8870Protocal::askMeasureDataCmd(const QString& num, int folder, int file)
{
    return Wire::command(QStringLiteral("entry"), QStringLiteral("132"), num,
                         { { QStringLiteral("folder"), folder }, { QStringLiteral("file"), file } });
}

bool KVR8870Protocal::handleGroupReply(const QJsonObject& reply)
{
    const QString rsp = reply.value(QStringLiteral("rsp")).toString();
    if (rsp == QLatin1String("folderCount")) {
        ids().reset(); // a new download
        emit sigMeasureInfoNum(reply.value(QStringLiteral("count")).toInt());
    } else if (rsp == QLatin1String("folder")) {
        emit sigOneMeasureInfoNum(reply.value(QStringLiteral("folder")).toInt(),
                                  reply.value(QStringLiteral("count")).toInt());
    } else if (rsp == QLatin1String("entry")) {
        const QString folderKey = QString::number(reply.value(QStringLiteral("folder")).toInt());
        const QJsonObject entry = reply.value(QStringLiteral("entry")).toObject();
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("measure")) {
            // With AbortOnBase64DecodingErrors, any bad base64 gives no result, and empty content
            // is emitted instead of partial bytes.
            const auto content = QByteArray::fromBase64Encoding(
                entry.value(QStringLiteral("content")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            emitMeasureRecord(content ? *content : QByteArray(), entry.value(QStringLiteral("path")).toString(), folderKey);
        } else {
            emitEntry(entry, folderKey);
        }
    } else {
        // False tells the caller that the reply is not one of this group's.
        return false;
    }
    return true;
}
