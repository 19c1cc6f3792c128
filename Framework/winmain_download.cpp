// The window's side of a download: the progress messages to the measurement page, the entry
// points the protocol's reports arrive at (each hands over to the MeasurementDownload), the
// calibration download and the reply forwards.
#include "winmain.h"

#include "connection/filefetch.h"
#include "connection/filetransfer.h"
#include "connection/instrumentlink.h"
#include "connection/measurementdownload.h"
#include "downloadbatchwriter.h"
#include "closequestion.h"
#include "packrecvall.h"
#include "sqlstatements.h"

#include <QDebug>

namespace {

// Names of the pages that messages go to, passed as the first argument of sendMsgToPlugin.
// slotFileTransferProgress writes kMeasure's string out as a literal instead of using the
// constant, so a rename must change both.
const QString kMeasure = QStringLiteral("PluginMeasuer");
const QString kCorrect = QStringLiteral("PluginCorrect");

} // namespace

// ---------------------------------------------------------------- progress messages

void winMain::startToReadMeasureData(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("startToReadMeasureData"), count); }
void winMain::haveReadMeasureData(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("haveReadMeasureData"), count); }
// This overload, for a folder-and-kind text, goes out under a different message name from the
// count overload. The page tells the two apart by the message, not by the type of the context.
void winMain::haveReadMeasureData(QString folderAndKind)
{
    sendMsgToPlugin(kMeasure, QStringLiteral("haveReadMeasureDataFolloeMessage"), folderAndKind);
}
// Calibration progress goes to the kCorrect page, never to the measurement page.
void winMain::startToReadCorrectData(int count) { sendMsgToPlugin(kCorrect, QStringLiteral("startToReadCorrectData"), count); }
void winMain::haveReadCorrectData(int count) { sendMsgToPlugin(kCorrect, QStringLiteral("haveReadCorrectData"), count); }
// The context is an empty QVariant: the message alone signals the end.
void winMain::finishReadCalibrationData() { sendMsgToPlugin(kCorrect, QStringLiteral("finishReadCalibrationData"), QVariant()); }

void winMain::downloadEnded(int notStored)
{
    // The context tells the page how many records could not be stored (0: all of them were).
    sendMsgToPlugin(kMeasure, QStringLiteral("finishReadMeasureData"), notStored);
    // A close question still open must no longer speak of a download that has ended.
    m_closeQuestion->downloadEnded();
}

// The page gets only the reason text; the download's end is reported separately through
// downloadEnded.
void winMain::downloadStorageFailed(const QString& reason)
{
    sendMsgToPlugin(kMeasure, QStringLiteral("storageWriteFailed"), reason);
}

void winMain::downloadRecordsLost(const QString& reason)
{
    sendMsgToPlugin(kMeasure, QStringLiteral("recordsLost"), reason);
}

QString winMain::instrumentNumber() const { return m_deviceNum; }

// Hands the end to the MeasurementDownload with the Complete outcome. slotCheckFileTransmitTimeOut
// makes the same call with TransferSilent.
void winMain::finishReadMeasureData() { m_download->finish(MeasurementDownload::Outcome::Complete); }

// readFileFromDevice and slotCheckFileTransmitTimeOut consult this to tell a page's fetch apart
// from a download's transfers.
bool winMain::downloadRunning() const { return m_download->running(); }

// ---------------------------------------------------------------- the download's entry points

void winMain::startToReadDeviceData(QString deviceType, QString /*askPlugins*/)
{
    // Only the model's group reaches the download; the plug-in argument is ignored.
    m_download->start(deviceGroupOf(deviceType));
}

void winMain::slot7730GetData(QMap<QVariant, QVariant> dataMap, packRecvAll* receive)
{
    // Every package is kept, even one the running download refuses, until emptyKVR7730Records
    // frees it. The KVR7730 export reads this list.
    if (receive)
        m_listKVR7730PackRecv.append(receive);
    // The record is dropped, but the package stays in the list.
    if (!m_download->takesKvr7730Record()) {
        qDebug() << "KVR7730记录不属于正在进行的数据读取，已丢弃";
        return;
    }
    // Without a database the record is lost, and the link is not told that a reply arrived.
    if (!m_pDB)
        return;
    // The write's result only decides the log line. The link is told of the reply whether or not
    // the row was stored.
    if (m_batchWriter->writeRow(SqlStatements::insertKVR7730Data(), dataMap))
        qDebug() << "success to INSERT table measureData!";
    m_link->replyArrived();
}

void winMain::emptyKVR7730Records()
{
    // The list owns its packages: qDeleteAll frees them before clear() empties the pointers, so no
    // freed pointer stays in the list.
    qDeleteAll(m_listKVR7730PackRecv);
    m_listKVR7730PackRecv.clear();
}

// For the 8870, the folder count and each folder's file count go to the download, which drives the
// per-folder reading from them.
void winMain::slot8870MeasureInfoNum(int FolderNum) { m_download->folderCount(FolderNum); }
void winMain::slot8870OneMeasureInfoNum(int FolderNo, int FileNum) { m_download->folderFiles(FolderNo, FileNum); }
void winMain::slot8870GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType) { m_download->kvr8870Record(dataMap, dataType); }
void winMain::slot8870GetInstantData(QMap<QVariant, QVariant> dataMap) { m_download->kvr8870Instant(dataMap); }
void winMain::slot8870GetSoundRecode(QMap<QVariant, QVariant> dataMap) { m_download->kvr8870Sound(dataMap); }

// The 7740 and 3380 share one set of download calls. Only folder and file listings and ready
// status carry the group; counts and rows do not.
void winMain::slot7740GetOneFolderOfMeasureData(QString path) { m_download->folderListed(DeviceGroup::KVR7740, path); }
void winMain::slot3380GetOneFolderOfMeasureData(QString path) { m_download->folderListed(DeviceGroup::KVR3380, path); }
void winMain::slot7740GetOneFileOfMeasureData(QString filePath) { m_download->fileListed(DeviceGroup::KVR7740, filePath); }
void winMain::slot3380GetOneFileOfMeasureData(QString filePath) { m_download->fileListed(DeviceGroup::KVR3380, filePath); }
void winMain::slot7740MeasureInfoNum(int count) { m_download->fileCount(count); }
void winMain::slot3380MeasureInfoNum(int count) { m_download->fileCount(count); }
void winMain::slot7740GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType) { m_download->fileRecord(dataMap, dataType); }
void winMain::slot3380GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType) { m_download->fileRecord(dataMap, dataType); }
void winMain::slot7740GetInstantData(QMap<QVariant, QVariant> dataMap) { m_download->instantRow(dataMap); }
void winMain::slot3380GetInstantData(QMap<QVariant, QVariant> dataMap) { m_download->instantRow(dataMap); }
void winMain::slot7740GetSoundRecode(QMap<QVariant, QVariant> dataMap) { m_download->soundRow(dataMap); }
void winMain::slot3380GetSoundRecode(QMap<QVariant, QVariant> dataMap) { m_download->soundRow(dataMap); }
void winMain::slot7740ResponseReadyStatus(QString status) { m_download->readyStatus(DeviceGroup::KVR7740, status); }
void winMain::slot3380ResponseReadyStatus(QString status) { m_download->readyStatus(DeviceGroup::KVR3380, status); }

// This only logs: unlike the 8870's, the 7740's per-folder file count never reaches the download.
void winMain::slot7740OneMeasureInfoNum(int FolderNo, int FileNum)
{
    qDebug() << "slot7740OneMeasureInfoNum==" << FolderNo << FileNum;
}

void winMain::slotFileTransferProgress()
{
    // Each arrival of bytes restarts the transfer's silence clock first. Progress reaches the page
    // only when m_fetch.bytesArrived() returns true, and it carries the page's request number.
    m_transfer->bytesArrived();
    if (m_fetch.bytesArrived()) {
        sendMsgToPlugin(QStringLiteral("PluginMeasuer"), QStringLiteral("fileTransferProgress"),
                        m_fetch.requestNumber());
    }
}

void winMain::slotStaleTransferBytes()
{
    // The line still carries a stopped transfer: the silence limit counts from its last bytes.
    m_transfer->bytesArrived();
}

void winMain::slotTransferFailed(TransferFault fault, QString detail)
{
    // The fault and its detail go to the download unchanged; how they end it is decided there.
    m_download->transferFailed(fault, detail);
}

void winMain::slotCheckFileTransmitTimeOut()
{
    // Nothing happens until the transfer has been silent longer than its limit, set through
    // setTransferSilenceLimitMs.
    if (m_transfer->silenceExceeded()) {
        qDebug() << "文件传输数据回复超时";
        // A page's fetch gone silent: the transfer is stopped, not left streaming into the next.
        if (m_fetch.pending() && !downloadRunning())
            stopFileFetch();
        else
            slotFinishAskFileFromDevice(true, QString());
        // A download cut short keeps what arrived and the page is told.
        m_download->finish(MeasurementDownload::Outcome::TransferSilent);
        // Called after the download is finished, so the timeout is reported once the outcome is
        // settled.
        waitForReplayTimeout();
    }
}

// ---------------------------------------------------------------- calibration records

void winMain::slot8870GetCalibrationInfoNum(int count) { m_calibration->countAnswered(DeviceGroup::KVR8870, count, "slot8870GetCalibrationInfoNum"); }
// The third argument is the slot's own name as text, handed to countAnswered along with the group.
void winMain::slot7740GetCalibrationInfoNum(int count) { m_calibration->countAnswered(DeviceGroup::KVR7740, count, "slot7740GetCalibrationInfoNum"); }
void winMain::slot3380GetCalibrationInfoNum(int count) { m_calibration->countAnswered(DeviceGroup::KVR3380, count, "slot3380GetCalibrationInfoNum"); }
// The data type argument is ignored for all three models: every calibration record goes the same
// way.
void winMain::slot8870GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { m_calibration->recordArrived(dataMap); }
void winMain::slot7740GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { m_calibration->recordArrived(dataMap); }
void winMain::slot3380GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { m_calibration->recordArrived(dataMap); }

// ---------------------------------------------------------------- other replies

// A late reply (its request timed out, or another kind of request followed) answers no page.
void winMain::slotGetAuthInfo(QJsonObject json)
{
    // takeReply gets the names of the request this reply answers; false means that request is no
    // longer the one awaited.
    if (!m_link->takeReply({QStringLiteral("auth"), QStringLiteral("readInfo")})) {
        qDebug() << "迟到的授权信息回复已忽略";
        return;
    }
    sendMsgToPlugin(QStringLiteral("PluginBaseInfo"), QStringLiteral("authInfo"), json);
}

// The 7740 and 3380 real-time replies also come through here, so all three pass the same realtime
// check.
void winMain::slot8870GetRealTimeData(QMap<QVariant, QVariant> dataMap)
{
    if (!m_link->takeReply({QStringLiteral("realtime")})) {
        qDebug() << "迟到的实时数据回复已忽略";
        return;
    }
    sendMsgToPlugin(QStringLiteral("PluginRealTime"), QStringLiteral("realTime"), QVariant::fromValue(dataMap));
}

void winMain::slot7740GetRealTimeData(QMap<QVariant, QVariant> dataMap)
{
    qDebug() << "slot7740GetRealTimeData";
    slot8870GetRealTimeData(dataMap);
}

void winMain::slot3380GetRealTimeData(QMap<QVariant, QVariant> dataMap) { slot8870GetRealTimeData(dataMap); }

void winMain::slotGetTemplateInfo(QJsonObject json)
{
    // No takeReply check is made here, so a template reply always reaches the page, however late.
    m_link->replyArrived();
    sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("templateInfo"), json);
}

void winMain::slotGetTimeListResult(QJsonObject json)
{
    if (!m_link->takeReply({QStringLiteral("readTimeList")})) {
        qDebug() << "迟到的时间列表回复已忽略";
        return;
    }
    sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("timeListInfo"), json);
}

void winMain::slotSetResult(bool isSuccess)
{
    m_link->replyArrived();
    // Only a result that a template write asked for is forwarded. The flag is cleared first, so a
    // second result answers nobody.
    if (is7730WriteTemplate) {
        is7730WriteTemplate = false;
        sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("setTemplateResult"), isSuccess);
    }
}

void winMain::slotSetTimeListResult()
{
    qDebug() << "winMain::slotSetTimeListResult() 时间参数列表设置成功";
    // The result of takeReply is ignored and the page gets no message: the set only clears the
    // awaited reply.
    m_link->takeReply({QStringLiteral("setTimeList")});
}

void winMain::slotTransmissionInfo(QString info) { sendMsgToPlugin(kMeasure, QStringLiteral("TransmissionInfo"), info); }
// The count reaches the page as text, not as a number.
void winMain::slotScannedFilesCount(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("ScannedFilesCount"), QString::number(count)); }
void winMain::slotProcessingFilename(QString fileName) { sendMsgToPlugin(kMeasure, QStringLiteral("ProcessingFilename"), fileName); }
