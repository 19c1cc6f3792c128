// Download sequences of every model group, the calibration download and the reply forwards.
#include "winmain.h"

#include "connection/devicelink.h"
#include "connection/filetransfer.h"
#include "connection/instrumentlink.h"
#include "downloadbatchwriter.h"
#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "cdatabase.h"
#include "ilogger.h"
#include "packrecvall.h"
#include "sqlstatements.h"

#include "mytool.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

namespace {

const QString kMeasure = QStringLiteral("PluginMeasuer");
const QString kCorrect = QStringLiteral("PluginCorrect");

// KVR8870 progress names of the record kinds 0..7.
QString kindName(int dataType)
{
    static const char* const names[] = {"TolData", "StaData", "OCT1", "OCT3", "FFT", "ExposeData", "24H", "INDOOR"};
    return dataType >= 0 && dataType < 8 ? QString::fromLatin1(names[dataType]) : QString();
}

} // namespace

// ---------------------------------------------------------------- progress messages

void winMain::startToReadMeasureData(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("startToReadMeasureData"), count); }
void winMain::haveReadMeasureData(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("haveReadMeasureData"), count); }
void winMain::haveReadMeasureData(QString folderAndKind)
{
    sendMsgToPlugin(kMeasure, QStringLiteral("haveReadMeasureDataFolloeMessage"), folderAndKind);
}
void winMain::startToReadCorrectData(int count) { sendMsgToPlugin(kCorrect, QStringLiteral("startToReadCorrectData"), count); }
void winMain::haveReadCorrectData(int count) { sendMsgToPlugin(kCorrect, QStringLiteral("haveReadCorrectData"), count); }
void winMain::finishReadCalibrationData() { sendMsgToPlugin(kCorrect, QStringLiteral("finishReadCalibrationData"), QVariant()); }

void winMain::finishReadMeasureData()
{
    // A download ends once, however many of its paths (cancel, count, link end) reach here.
    if (!m_downloadRunning)
        return;
    // Every row is in the database before the page is told to re-read.
    m_batchWriter->writeAllToDB();
    m_downloadRunning = false;
    const int notStored = m_recordsNotStored + m_batchWriter->rowsNotStored();
    if (notStored > 0) {
        qDebug() << "测量数据未保存的记录数：" << notStored;
        m_logger->LoggerWrite(LevelWarning, QStringLiteral("download ended with %1 records not stored")
                                                .arg(notStored));
    }
    // The context tells the page how many records could not be stored (0: all of them were).
    sendMsgToPlugin(kMeasure, QStringLiteral("finishReadMeasureData"), notStored);
    // A refused write cuts the download short: the page shows why right after the end.
    const CDataBase::WriteFault fault = m_batchWriter->writeFault();
    if (fault != CDataBase::WriteFault::None) {
        m_logger->LoggerWrite(LevelError, fault == CDataBase::WriteFault::DiskFull
                                              ? QStringLiteral("download: the disk is full")
                                              : QStringLiteral("download: the database refused the write"));
        sendMsgToPlugin(kMeasure, QStringLiteral("storageWriteFailed"),
                        fault == CDataBase::WriteFault::DiskFull ? QStringLiteral("diskFull")
                                                                 : QStringLiteral("refused"));
    }
}

bool winMain::storeMeasureRecord(const QMap<QVariant, QVariant>& dataMap, int dataType)
{
    // A failed transfer or an undecodable file arrives as an empty row of no kind.
    if (dataMap.isEmpty() || !m_batchWriter->saveMeasureData(dataMap, dataType)) {
        ++m_recordsNotStored;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- start of a download

void winMain::startToReadDeviceData(QString deviceType, QString /*askPlugins*/)
{
    // Rows of an aborted download never land in this one.
    m_batchWriter->clearAllLists();
    m_downloadRunning = true;
    m_recordsNotStored = 0;
    switch (deviceGroupOf(deviceType)) {
    case DeviceGroup::KVR7730: readKVR7730Records(); break;
    case DeviceGroup::KVR8870: readKVR8870Records(); break;
    case DeviceGroup::KVR7740: readFileGroupRecords(DeviceGroup::KVR7740); break;
    case DeviceGroup::KVR3380: readFileGroupRecords(DeviceGroup::KVR3380); break;
    case DeviceGroup::Other: m_downloadRunning = false; break;
    }
}

void winMain::readKVR7730Records()
{
    if (!sendRequestAndWait(KVR7730Protocal::sendCurrencyCmdReadInfo())) {
        qDebug() << "winMain::startToReadDeviceData 授权数据回复超时";
        m_downloadRunning = false;
        waitForReplayTimeout();
        return;
    }
    startToReadMeasureData(16);
    clearDataBaseTable(QStringLiteral("measureData"));
    clearDataBaseTable(QStringLiteral("instantTime"));
    clearDataBaseTable(QStringLiteral("soundRecord"));
    giveUpReadMeasureData = false;
    emptyKVR7730Records();
    for (int i = 1; i <= 16; ++i) {
        if (giveUpReadMeasureData) {
            // The records already read are stored; the page learns that the download ended.
            giveUpReadMeasureData = false;
            finishReadMeasureData();
            return;
        }
        if (!connectionAlive())
            return;  // the connection's end has told the page and kept what arrived
        sendRequest(KVR7730Protocal::getCmdRead(i));
        myTool::Sleep(200);
        haveReadMeasureData(i);
    }
    finishReadMeasureData();
    if (!sendRequestAndWait(KVR7730Protocal::getCmdRead(0))) {
        qDebug() << "winMain::startToReadDeviceData 读取7730模板信息 数据回复超时";
        waitForReplayTimeout();
    }
}

void winMain::slot7730GetData(QMap<QVariant, QVariant> dataMap, packRecvAll* receive)
{
    if (receive)
        m_listKVR7730PackRecv.append(receive);
    if (!m_pDB)
        return;
    if (m_batchWriter->writeRow(SqlStatements::insertKVR7730Data(), dataMap))
        qDebug() << "success to INSERT table measureData!";
    m_link->replyArrived();
}

void winMain::emptyKVR7730Records()
{
    qDeleteAll(m_listKVR7730PackRecv);
    m_listKVR7730PackRecv.clear();
}

void winMain::readKVR8870Records()
{
    clearDataBaseTable(QStringLiteral("measureData"));
    giveUpReadMeasureData = false;
    const QString& num = m_deviceNum;
    if (!sendRequestAndWait(KVR8870Protocal::askAuthInfoCmd(num))) {
        qDebug() << "8870读取授权信息指令 数据回复超时";
        m_downloadRunning = false;
        waitForReplayTimeout();
        return;
    }
    // The count's answer runs the whole folder loop inside this wait.
    if (!sendRequestAndWait(KVR8870Protocal::askMeasureInfoNumCmd(num))) {
        qDebug() << "开始读取仪器测量数据记录(首先获取数据总数) 数据回复超时";
        m_downloadRunning = false;
        waitForReplayTimeout();
    }
}

void winMain::slot8870MeasureInfoNum(int FolderNum)
{
    m_link->replyArrived();
    m_measureInfoCount = FolderNum;
    if (FolderNum > 0) {
        clearDataBaseTable(QStringLiteral("measureData"));
        clearDataBaseTable(QStringLiteral("instantTime"));
        clearDataBaseTable(QStringLiteral("soundRecord"));
    }
    m_batchWriter->clearAllLists();
    startToReadMeasureData(FolderNum);
    const QString& num = m_deviceNum;
    for (int i = 0; i < FolderNum; ++i) {
        if (giveUpReadMeasureData) {
            giveUpReadMeasureData = false;
            break;
        }
        if (!connectionAlive())
            return;  // the connection's end has told the page and kept what arrived
        m_currentFolderID = i;
        m_finishReadOneFolder = false;
        if (!sendRequestAndWait(KVR8870Protocal::askOneMeasureInfoNumCmd(num, i))) {
            qDebug() << "winMain::slot8870MeasureInfoNum 数据回复超时";
            // Keep the earlier folders' rows and end the download, so later requests are not refused.
            m_batchWriter->writeAllToDB();
            m_downloadRunning = false;
            waitForReplayTimeout();
            return;
        }
        while (!m_finishReadOneFolder && !giveUpReadMeasureData && connectionAlive())
            myTool::Sleep(200);
    }
    qDebug() << "KVR8870测量数据读取完成";
    finishReadMeasureData();
}

void winMain::slot8870OneMeasureInfoNum(int FolderNo, int FileNum)
{
    m_link->replyArrived();
    m_measureDataCount = FileNum;
    qDebug() << "KVR8870 第" << FolderNo << "个文件夹下有" << FileNum << "个文件";
    const QString& num = m_deviceNum;
    for (int j = 0; j < FileNum; ++j) {
        if (giveUpReadMeasureData)
            return;
        const QByteArray command = KVR8870Protocal::askMeasureDataCmd(num, FolderNo, j);
        sendRequest(command);
        // The 2 ms pause before the reply wait ends early when the entry is already in.
        awaitReply(2);
        if (!waitForReplay(0)) {
            qDebug() << "winMain::slot8870OneMeasureInfoNum 数据回复超时";
            // This file and the rest of the folder are not read.
            m_recordsNotStored += FileNum - j;
            m_finishReadOneFolder = true;
            return;
        }
    }
    m_finishReadOneFolder = true;
}

void winMain::slot8870GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType)
{
    if (!m_pDB)
        return;
    storeMeasureRecord(dataMap, dataType);
    haveReadMeasureData(QString::number(m_currentFolderID) + QLatin1Char(';') + kindName(dataType));
    m_link->replyArrived();
}

void winMain::slot8870GetInstantData(QMap<QVariant, QVariant> dataMap)
{
    haveReadMeasureData(QString::number(m_currentFolderID) + QStringLiteral(";DRE"));
    storeInstantRow(dataMap);
}

void winMain::slot8870GetSoundRecode(QMap<QVariant, QVariant> dataMap)
{
    haveReadMeasureData(QString::number(m_currentFolderID) + QStringLiteral(";Audio"));
    storeSoundRow(dataMap);
}

void winMain::storeInstantRow(const QMap<QVariant, QVariant>& dataMap)
{
    m_batchWriter->saveInIData(dataMap);
    m_link->replyArrived();
}

void winMain::storeSoundRow(const QMap<QVariant, QVariant>& dataMap)
{
    m_batchWriter->saveSoundData(dataMap);
    m_link->replyArrived();
}

// ---------------------------------------------------------------- file-based groups

void winMain::armTransferWatchdog()
{
    if (!m_link->awaitingReply())
        return;
    m_transfer->arm();
}

void winMain::readFileGroupRecords(DeviceGroup group)
{
    // All three tables: a second download would otherwise list every instant-data file and
    // recording twice.
    clearDataBaseTable(QStringLiteral("measureData"));
    clearDataBaseTable(QStringLiteral("instantTime"));
    clearDataBaseTable(QStringLiteral("soundRecord"));
    giveUpReadMeasureData = false;
    const QString& num = m_deviceNum;
    const bool is7740 = group == DeviceGroup::KVR7740;
    const QByteArray auth = is7740 ? KVR7740Protocal::askAuthInfoCmd(num)
                                   : KVR3380Protocal::askAuthInfoCmd(num);
    if (!sendRequestAndWait(auth)) {
        qDebug() << (is7740 ? "7740读取授权信息指令 数据回复超时" : "3380读取授权信息指令 数据回复超时");
        m_downloadRunning = false;
        waitForReplayTimeout();
        return;
    }
    const QByteArray root = is7740 ? KVR7740Protocal::askPathInfomation(num, QStringLiteral("/"))
                                   : KVR3380Protocal::askPathInfomation(num, QStringLiteral("/"));
    m_isFirst = true;
    sendRequest(root, /*asData=*/is7740);
    armTransferWatchdog();
}

void winMain::fileGroupFolder(DeviceGroup group, const QString& path)
{
    // An announcement queued before the download ended (cancel, time-out) asks for nothing more.
    if (!m_downloadRunning)
        return;
    setUseDevice(true);
    if (m_isFirst) {
        startToReadMeasureData(-1);
        m_isFirst = false;
    }
    m_link->replyArrived();
    if (giveUpReadMeasureData) {
        giveUpReadMeasureData = false;
        setUseDevice(false);
        finishReadMeasureData();
        return;
    }
    const QString& num = m_deviceNum;
    const bool is7740 = group == DeviceGroup::KVR7740;
    const QByteArray command = is7740 ? KVR7740Protocal::askPathInfomation(num, path)
                                      : KVR3380Protocal::askPathInfomation(num, path);
    sendRequest(command, /*asData=*/!is7740);
    armTransferWatchdog();
}

void winMain::fileGroupFile(DeviceGroup group, const QString& filePath)
{
    // The same for a file, unless a page asked for this one.
    if (!m_downloadRunning && !m_fetch.pending())
        return;
    setUseDevice(true);
    m_link->replyArrived();
    if (giveUpReadMeasureData) {
        giveUpReadMeasureData = false;
        setUseDevice(false);
        finishReadMeasureData();
        return;
    }
    const QString& num = m_deviceNum;
    const QByteArray command = group == DeviceGroup::KVR7740
        ? KVR7740Protocal::askFileCmd(num, filePath)
        : KVR3380Protocal::askFileCmd(num, filePath);
    sendRequest(command, /*asData=*/true);
    m_transfer->resume();
    armTransferWatchdog();
}

void winMain::fileGroupCount(int count)
{
    m_link->replyArrived();
    m_measureInfoCount = count;
    m_recvFileCount = 0;
    if (count <= 0)
        m_transfer->disarm();
    m_batchWriter->clearMeasureLists();
    startToReadMeasureData(count);
    giveUpReadMeasureData = false;
}

void winMain::fileGroupRecord(const QMap<QVariant, QVariant>& dataMap, int dataType)
{
    if (!m_pDB)
        return;
    storeMeasureRecord(dataMap, dataType);
    ++m_recvFileCount;
    haveReadMeasureData(m_recvFileCount);
    if (m_recvFileCount == m_measureInfoCount)
        finishReadMeasureData();
    m_link->replyArrived();
}

void winMain::fileGroupReadyStatus(DeviceGroup group, const QString& status)
{
    m_link->replyArrived();
    QString answer = status;
    const bool cancelled = giveUpReadMeasureData;
    if (cancelled) {
        giveUpReadMeasureData = false;
        setUseDevice(false);
        answer = QStringLiteral("END");
    }
    const QByteArray command = group == DeviceGroup::KVR7740
        ? KVR7740Protocal::respondReadyStatus(answer)
        : KVR3380Protocal::respondReadyStatus(answer);
    sendRequest(command, /*asData=*/false, /*expectReply=*/answer != QLatin1String("END"));
    m_transfer->resume();
    m_transfer->touch();
    // "END" closes the instrument's walk: no further answer would end the download.
    if (cancelled) {
        m_transfer->disarm();
        finishReadMeasureData();
    }
}

void winMain::slot7740GetOneFolderOfMeasureData(QString path) { fileGroupFolder(DeviceGroup::KVR7740, path); }
void winMain::slot3380GetOneFolderOfMeasureData(QString path) { fileGroupFolder(DeviceGroup::KVR3380, path); }
void winMain::slot7740GetOneFileOfMeasureData(QString filePath) { fileGroupFile(DeviceGroup::KVR7740, filePath); }
void winMain::slot3380GetOneFileOfMeasureData(QString filePath) { fileGroupFile(DeviceGroup::KVR3380, filePath); }
void winMain::slot7740MeasureInfoNum(int count) { fileGroupCount(count); }
void winMain::slot3380MeasureInfoNum(int count) { fileGroupCount(count); }
void winMain::slot7740GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType) { fileGroupRecord(dataMap, dataType); }
void winMain::slot3380GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType) { fileGroupRecord(dataMap, dataType); }
void winMain::slot7740GetInstantData(QMap<QVariant, QVariant> dataMap) { storeInstantRow(dataMap); }
void winMain::slot3380GetInstantData(QMap<QVariant, QVariant> dataMap) { storeInstantRow(dataMap); }
void winMain::slot7740GetSoundRecode(QMap<QVariant, QVariant> dataMap) { storeSoundRow(dataMap); }
void winMain::slot3380GetSoundRecode(QMap<QVariant, QVariant> dataMap) { storeSoundRow(dataMap); }
void winMain::slot7740ResponseReadyStatus(QString status) { fileGroupReadyStatus(DeviceGroup::KVR7740, status); }
void winMain::slot3380ResponseReadyStatus(QString status) { fileGroupReadyStatus(DeviceGroup::KVR3380, status); }

void winMain::slot7740OneMeasureInfoNum(int FolderNo, int FileNum)
{
    qDebug() << "slot7740OneMeasureInfoNum==" << FolderNo << FileNum;
}

void winMain::slotFileTransferProgress()
{
    m_transfer->bytesArrived();
    m_fetch.bytesArrived();
}

void winMain::slotCheckFileTransmitTimeOut()
{
    if (m_transfer->silenceExceeded()) {
        qDebug() << "文件传输数据回复超时";
        // A page's fetch gone silent: the transfer is stopped, not left streaming into the next.
        if (m_fetch.pending() && !m_downloadRunning)
            stopFileFetch();
        else
            slotFinishAskFileFromDevice(true, QString());
        // A download cut short keeps what arrived and the page is told.
        if (m_downloadRunning)
            finishReadMeasureData();
        waitForReplayTimeout();
    }
}

// ---------------------------------------------------------------- calibration records

void winMain::calibrationCount(DeviceGroup group, int count, const char* slotName)
{
    m_link->replyArrived();
    m_calibrationCount = count;
    if (count > 0)
        clearDataBaseTable(QStringLiteral("correctInfo"));
    startToReadCorrectData(count);
    const QString& num = m_deviceNum;
    // The bound is read on every pass: "giveUpReadCorrectData" ends the loop by zeroing it.
    for (int i = 0; i < m_calibrationCount; ++i) {
        if (giveUpReadMeasureData) {
            giveUpReadMeasureData = false;
            return;
        }
        QByteArray command;
        switch (group) {
        case DeviceGroup::KVR8870: command = KVR8870Protocal::askCalibrationDataCmd(num, i); break;
        case DeviceGroup::KVR7740: command = KVR7740Protocal::askCalibrationDataCmd(num, i); break;
        default: command = KVR3380Protocal::askCalibrationDataCmd(num, i); break;
        }
        if (!sendRequestAndWait(command)) {
            qDebug() << "winMain::" << slotName << " 数据回复超时";
            waitForReplayTimeout();
            return;
        }
        haveReadCorrectData(i + 1);
    }
    finishReadCalibrationData();
}

void winMain::storeCalibrationRow(const QMap<QVariant, QVariant>& dataMap)
{
    if (!m_pDB)
        return;
    m_pDB->ExecuteSql(SqlStatements::insertCorrectInfo(), dataMap);
    qDebug() << "success to INSERT table correctInfo!";
    m_link->replyArrived();
}

void winMain::slot8870GetCalibrationInfoNum(int count) { calibrationCount(DeviceGroup::KVR8870, count, "slot8870GetCalibrationInfoNum"); }
void winMain::slot7740GetCalibrationInfoNum(int count) { calibrationCount(DeviceGroup::KVR7740, count, "slot7740GetCalibrationInfoNum"); }
void winMain::slot3380GetCalibrationInfoNum(int count) { calibrationCount(DeviceGroup::KVR3380, count, "slot3380GetCalibrationInfoNum"); }
void winMain::slot8870GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { storeCalibrationRow(dataMap); }
void winMain::slot7740GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { storeCalibrationRow(dataMap); }
void winMain::slot3380GetCalibrationData(QMap<QVariant, QVariant> dataMap, int) { storeCalibrationRow(dataMap); }

// ---------------------------------------------------------------- other replies

void winMain::slotGetAuthInfo(QJsonObject json)
{
    m_link->replyArrived();
    sendMsgToPlugin(QStringLiteral("PluginBaseInfo"), QStringLiteral("authInfo"), json);
}

void winMain::slot8870GetRealTimeData(QMap<QVariant, QVariant> dataMap)
{
    m_link->replyArrived();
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
    m_link->replyArrived();
    sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("templateInfo"), json);
}

void winMain::slotGetTimeListResult(QJsonObject json)
{
    m_link->replyArrived();
    sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("timeListInfo"), json);
}

void winMain::slotSetResult(bool isSuccess)
{
    m_link->replyArrived();
    if (is7730WriteTemplate) {
        is7730WriteTemplate = false;
        sendMsgToPlugin(QStringLiteral("PluginTemplate"), QStringLiteral("setTemplateResult"), isSuccess);
    }
}

void winMain::slotSetTimeListResult()
{
    qDebug() << "winMain::slotSetTimeListResult() 时间参数列表设置成功";
    m_link->replyArrived();
}

void winMain::slotTransmissionInfo(QString info) { sendMsgToPlugin(kMeasure, QStringLiteral("TransmissionInfo"), info); }
void winMain::slotScannedFilesCount(int count) { sendMsgToPlugin(kMeasure, QStringLiteral("ScannedFilesCount"), QString::number(count)); }
void winMain::slotProcessingFilename(QString fileName) { sendMsgToPlugin(kMeasure, QStringLiteral("ProcessingFilename"), fileName); }
