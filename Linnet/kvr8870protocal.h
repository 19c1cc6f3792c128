#pragma once

#include "meterprotocal.h"

// KVR8870, reached through the USB bridge: records are listed by folder and file index and
// answered by self-contained entries (no file transfer during a download).
class KVR8870Protocal : public MeterProtocal
{
    Q_OBJECT
public:
    KVR8870Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);

    static QByteArray askMeasureInfoNumCmd(const QString& num);              // -> sigMeasureInfoNum
    static QByteArray askOneMeasureInfoNumCmd(const QString& num, int folder); // -> sigOneMeasureInfoNum
    // -> sigGetMeasureData, sigGetInstantData or sigGetSoundRecode
    static QByteArray askMeasureDataCmd(const QString& num, int folder, int file);

signals:
    void sigOneMeasureInfoNum(int folderNo, int fileNum);

protected:
    bool handleGroupReply(const QJsonObject& reply) override;
    QString defaultModel() const override { return QStringLiteral("KVR8870"); }
};
