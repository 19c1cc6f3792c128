#pragma once

#include "baseprotocal.h"
#include "transferfault.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <memory>

class FileReceiver;
class RecordIds;

// What the sound level meters (KVR8870, KVR7740 and KVR3380 groups) share: connect,
// authorisation, calibration, real-time, file transfer, the decoders of their stored files and
// the signals for all of it. Commands take the instrument's serial number first.
class MeterProtocal : public BaseProtocal
{
    Q_OBJECT
public:
    MeterProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);
    ~MeterProtocal() override;

    static QByteArray deviceConnectCmd();                                  // -> connectDeviceInfo
    static QByteArray askAuthInfoCmd(const QString& num);                  // -> sigGetAuthInfo
    static QByteArray askCalibrationInfoNumCmd(const QString& num);        // -> sigGetCalibrationInfoNum
    static QByteArray askCalibrationDataCmd(const QString& num, int index); // -> sigGetCalibrationData
    // type: "Base", "Sta", "Oct1", "Oct3"; param is passed through to the instrument.
    static QByteArray askRealTimeDataCmd(const QString& num, const QString& type, int param = 0);
    // One file of the instrument, by its path; ends with sigHaveReadFileFromDevice.
    static QByteArray askFileCmd(const QString& num, const QString& path);
    // The number the reports of a file request's transfer carry: the request's seq (0 for
    // bytes that are no command).
    static int transferNumber(const QByteArray& fileCommand);

    // Measurement file -> record text, record object (members named as the file names them,
    // the caller's "数据类型" kept) and keys in display order. dataType is used when the file
    // does not name its kind. False when the file can't be read or is no measurement file.
    static bool analysisFile(const QString& path, int dataType, QString& text, QJsonObject& json,
                             QStringList& keys);
    static bool analysisFileForEnglish(const QString& path, int dataType, QString& text,
                                       QJsonObject& json, QStringList& keys);
    // Instant-data file -> the instant-data JSON text of docs/instrument-protocol.md.
    static bool analyInstantFile(const QString& path, QString& json);
    static bool analyInstantFileForEnglish(const QString& path, QString& json);

    // A file request that gets no answer, or a transfer that stops, fails after this time.
    static constexpr int kTransferStallMs = 15000;

    void setTransferStallTimeout(int ms) { m_stallMs = ms; }

    void stopReadFile(bool reportNow) override;
    void abandonReadFile() override;
    void onLinkLost() override;
    void onCommandSent(const QJsonObject& command) override;
    void onIdle(qint64 nowMs) override;

signals:
    void connectDeviceInfo(QString deviceType, QString deviceNum);
    void sigGetAuthInfo(QJsonObject info);
    void sigGetCalibrationInfoNum(int count);
    void sigGetCalibrationData(QMap<QVariant, QVariant> dataMap, int id_c);
    void sigMeasureInfoNum(int count);
    void sigGetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType);
    void sigGetInstantData(QMap<QVariant, QVariant> dataMap);
    void sigGetSoundRecode(QMap<QVariant, QVariant> dataMap);
    void sigGetRealTimeData(QMap<QVariant, QVariant> dataMap);
    // A transfer ended; transfer is the number of the file request it was started by
    // (transferNumber), 0 for a transfer no request of this link started.
    void sigHaveReadFileFromDevice(bool isFail, QString filePath, int transfer);
    void getErrorInfo();
    void transmissionInfo(QString text);
    // Bytes of the file being transferred arrived (its start or a chunk): the transfer lives.
    void transferProgress();
    // Replies of a transfer already given up still arrive (what was on the line before the stop
    // reached the instrument): the line is not silent, though nothing of the next file came yet.
    void staleTransferBytes();
    // A transfer failed for a reason the user can act on; comes before the failure's other reports.
    void transferFailed(TransferFault fault, QString detail);

protected:
    void handleReply(const QJsonObject& reply) override;
    // chunk, end and abort: matched by the transfer they belong to.
    bool isTransferReply(const QString& rsp) const override;
    // A reply the shared part does not know; the groups take their own ones here.
    virtual bool handleGroupReply(const QJsonObject& reply);
    // A transfer ended (ok: the file is at localPath). The groups decide what follows.
    virtual void onFileReceived(const QString& devicePath, const QString& localPath, int transfer);
    // A transfer failed; givenUp when the host ended it ("END", stopReadFile) or it stalled.
    virtual void onFileFailed(const QString& devicePath, bool givenUp, int transfer);
    // The model named by connectDeviceInfo when the instrument's answer names none.
    virtual QString defaultModel() const { return QString(); }
    // The instrument is ready to send a file (the file groups wait for the host's echo).
    virtual void onReadyStatus(const QString& devicePath, const QString& status);

    // The instant-data and recording entries this download has seen, by folder.
    RecordIds& ids() { return *m_ids; }
    // Decodes a measurement file of the download into its row (a file that can't be decoded
    // is reported with kind -1 and an empty row, so the host's count still advances).
    void emitMeasureRecord(const QByteArray& content, const QString& devicePath, const QString& folderKey);
    // An instant-data or recording entry of a folder listing ({"type":"instant"|"sound",...}).
    void emitEntry(const QJsonObject& entry, const QString& folderKey);
    void failFile(const QString& devicePath, bool givenUp);

private:
    void handleFileReply(const QString& rsp, const QJsonObject& reply);
    // The file could not be received: the reason is logged and told, then the transfer fails.
    void failTransfer(const QString& devicePath, int transfer, TransferFault fault, const QString& why);
    // The number of the request or transfer of devicePath in progress; 0 when none is.
    int transferOf(const QString& devicePath) const;

    std::unique_ptr<FileReceiver> m_receiver;
    std::unique_ptr<RecordIds> m_ids;
    QString m_requestedFile;      // a file asked for and not answered yet
    int m_requestedTransfer = 0;  // ... and the number of its request
    int m_transfer = 0;           // the number of the transfer m_receiver holds
    qint64 m_requestedAt = 0;
    qint64 m_lastTransferAt = 0;
    int m_stallMs = kTransferStallMs;
    bool m_endSent = false;       // the host answered "END" to the transfer in progress
    QString m_abandonedFile;      // a transfer given up by the host
    int m_abandonedTransfer = 0;
    bool m_reportAbandoned = false; // ... whose end the instrument still has to report
};
