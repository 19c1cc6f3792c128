#pragma once

#include "baseprotocal.h"
#include "packrecvall.h"

#include <QByteArray>
#include <QMap>
#include <QVariant>

// The KVR7730 noise dosimeter: records are read by index (1..16), index 0 reads the template.
// No serial number goes into its commands.
class KVR7730Protocal : public BaseProtocal
{
    Q_OBJECT
public:
    static constexpr int kRecordSlots = 16;

    KVR7730Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);

    // Read slot n: 0 = the template (answered by sigGetTemplateInfo), 1..16 = a record
    // (answered by sigGetData when the slot holds one). The first answer of a connection only
    // gives connectDeviceInfo.
    static QByteArray getCmdRead(int n);
    static QByteArray sendCurrencyCmdReadInfo();                    // -> sigGetAuthInfo
    static QByteArray sendCmdWriteTemplate(const QJsonObject& tpl); // -> sigSetResult
    static QByteArray sendCmdReadTimeList();                        // -> sigGetTimeListResult
    static QByteArray sendCmdSetTimeList(const QJsonObject& list);  // -> sigSetTimeListResult

signals:
    void connectDeviceInfo(QString deviceType, QString deviceNum);
    void sigGetAuthInfo(QJsonObject info);
    // The row map of the KVR7730 insert and the packed record; the receiver owns the record.
    void sigGetData(QMap<QVariant, QVariant> dataMap, packRecvAll* record);
    void sigGetTemplateInfo(QJsonObject info);
    void sigSetResult(bool isSuccess);
    void sigGetTimeListResult(QJsonObject info);
    void sigSetTimeListResult();

protected:
    void handleReply(const QJsonObject& reply) override;

private:
    void handleRecord(const QJsonObject& reply);

    bool m_identified = false;
};
