#include "measurementdownload.h"

#include "filefetch.h"
#include "filetransfer.h"
#include "instrumentlink.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "downloadbatchwriter.h"
#include "filereceiver.h"
#include "ilogger.h"
#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "mytool.h"

#include <QDebug>
#include <QDir>

namespace {

// KVR8870 progress names of the record kinds 0..7.
QString kindName(int dataType)
{
    static const char* const names[] = {"TolData", "StaData", "OCT1", "OCT3", "FFT", "ExposeData", "24H", "INDOOR"};
    return dataType >= 0 && dataType < 8 ? QString::fromLatin1(names[dataType]) : QString();
}

} // namespace

MeasurementDownload::MeasurementDownload(DownloadHost& host, const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_parts(parts)
{
    qRegisterMetaType<MeasurementDownload::Outcome>();
}

// ---------------------------------------------------------------- requests

bool MeasurementDownload::sendRequest(const QByteArray& command, bool asData, bool expectReply)
{
    return m_parts.link->send(command, asData, expectReply);
}

bool MeasurementDownload::sendRequestAndWait(const QByteArray& command, bool asData)
{
    sendRequest(command, asData);
    return m_parts.link->waitForReply(0);
}

bool MeasurementDownload::clearTables()
{
    return clearTable(QStringLiteral("measureData")) && clearTable(QStringLiteral("instantTime"))
           && clearTable(QStringLiteral("soundRecord"));
}

bool MeasurementDownload::clearTable(const QString& table)
{
    const CDataBase::WriteFault fault = m_parts.writer->clearDataBaseTable(table);
    if (fault == CDataBase::WriteFault::None)
        return true;
    const QString reason = CDataBase::faultName(fault);
    qWarning().noquote() << "download not started: table" << table << "could not be cleared (" << reason << ")";
    if (m_parts.logger)
        m_parts.logger->LoggerWrite(LevelError, QStringLiteral("download not started: %1 could not be cleared (%2)")
                                                    .arg(table, reason));
    endWithoutRecords(Outcome::NotCleared);
    m_host.downloadStorageFailed(reason);
    return false;
}

void MeasurementDownload::armWatchdog()
{
    if (m_parts.link->awaitingReply())
        m_parts.transfer->arm();
}

// ---------------------------------------------------------------- start, cancel and end

void MeasurementDownload::start(DeviceGroup group)
{
    // Rows of an aborted download never land in this one.
    m_parts.writer->clearAllLists();
    ++m_generation;
    m_folderStep = FolderStep::None;
    m_state = State::Listing;
    m_outcome = Outcome::None;
    m_notStored = 0;
    m_stored = 0;
    m_transferFault = TransferFault::None;
    m_group = group;
    m_fileAsked.clear();
    m_filesAsked.clear();
    m_filesAskedAgain = 0;
    m_filesStored.clear();
    switch (group) {
    case DeviceGroup::KVR7730: readKvr7730(); break;
    case DeviceGroup::KVR8870: readKvr8870(); break;
    case DeviceGroup::KVR7740: readFileGroup(DeviceGroup::KVR7740); break;
    case DeviceGroup::KVR3380: readFileGroup(DeviceGroup::KVR3380); break;
    case DeviceGroup::Other: m_state = State::Idle; break;
    }
}

bool MeasurementDownload::takeCancel()
{
    if (!m_cancelAsked)
        return false;
    m_cancelAsked = false;
    return true;
}

void MeasurementDownload::dropStaleCancel()
{
    if (!running())
        m_cancelAsked = false;
}

void MeasurementDownload::cancel()
{
    m_cancelAsked = true;
    m_parts.transfer->disarm();
    DeviceManager::GetInstance()->m_isGiveUpRead = true;
    if (deviceGroupOf(m_parts.link->deviceType()) != DeviceGroup::KVR3380)
        return;
    m_host.stopReadFileFromKVR3380();
    // Stopping the transfer ends the instrument's walk, so no further answer would finish the
    // download: store what arrived and tell the page now. The cancel is spent on it, and is not
    // left to stop the next calibration read.
    if (running()) {
        m_cancelAsked = false;
        finish(Outcome::Cancelled);
    }
}

void MeasurementDownload::endAsCancelled()
{
    if (!running())
        return;
    qDebug() << "按取消结束正在进行的数据读取";
    cancel();
    // Whatever the group, the download ends now rather than at a next step that may not come.
    m_cancelAsked = false;
    finish(Outcome::Cancelled);
}

bool MeasurementDownload::transferWanted() const
{
    return running() || m_parts.fetch->pending();
}

void MeasurementDownload::dropAnswer(const char* answer)
{
    qDebug() << "下载已结束或未请求，丢弃应答" << answer;
    if (m_parts.logger)
        m_parts.logger->LoggerWrite(LevelWarning, QStringLiteral("download: %1 answer for no running request dropped")
                                                      .arg(QLatin1String(answer)));
}

void MeasurementDownload::setEnded(Outcome outcome)
{
    m_state = State::Ended;
    m_outcome = outcome;
    emit ended(outcome);
}

void MeasurementDownload::endWithoutRecords(Outcome outcome)
{
    if (m_state == State::Listing || m_state == State::Receiving)
        setEnded(outcome);
}

void MeasurementDownload::finish(Outcome outcome)
{
    // A download ends once, however many of its paths (cancel, count, link end) reach here.
    if (m_state != State::Listing && m_state != State::Receiving)
        return;
    // Every row is in the database before the page is told to re-read.
    m_state = State::Ending;
    m_parts.writer->writeAllToDB();
    m_state = State::Ended;
    m_outcome = outcome;
    const bool whole = walkWhole(outcome);
    const int listedNotStored = whole ? 0 : m_expected - int(m_filesStored.size());
    const int notStored = qMax(m_notStored + m_parts.writer->rowsNotStored(), listedNotStored);
    if (notStored > 0) {
        qDebug() << "测量数据未保存的记录数：" << notStored;
        if (m_parts.logger)
            m_parts.logger->LoggerWrite(LevelWarning, QStringLiteral("download ended with %1 records not stored")
                                                          .arg(notStored));
    }
    // The page learns how many records could not be stored (0: all of them were).
    m_host.downloadEnded(notStored);
    // A refused write cuts the download short: the page shows why right after the end.
    const CDataBase::WriteFault fault = m_parts.writer->writeFault();
    if (fault != CDataBase::WriteFault::None) {
        if (m_parts.logger)
            m_parts.logger->LoggerWrite(LevelError, QStringLiteral("download: records not stored (%1)")
                                                        .arg(CDataBase::faultName(fault)));
        m_host.downloadStorageFailed(CDataBase::faultName(fault));
    } else if (!whole) {
        // Told as cut short with the numbers, never as complete.
        const QString counts = QStringLiteral("%1;%2").arg(m_expected).arg(m_filesStored.size());
        qWarning().noquote() << "download: listed and stored records differ" << counts;
        if (m_parts.logger)
            m_parts.logger->LoggerWrite(LevelError, QStringLiteral("download: %1 records listed, %2 stored")
                                                        .arg(m_expected).arg(m_filesStored.size()));
        m_host.downloadRecordsLost(QStringLiteral("incomplete;") + counts);
    } else {
        tellLostRecords(outcome, notStored);
    }
    emit ended(outcome);
}

bool MeasurementDownload::walkWhole(Outcome outcome) const
{
    const bool walksFiles = m_group == DeviceGroup::KVR7740 || m_group == DeviceGroup::KVR3380;
    return outcome != Outcome::Complete || !walksFiles
           || (m_filesAskedAgain == 0 && m_filesAsked.size() == m_expected);
}

void MeasurementDownload::tellLostRecords(Outcome outcome, int notStored)
{
    if (notStored == 0)
        return;
    const QString folder = QDir::toNativeSeparators(FileReceiver::folder());
    QString reason;
    QString logged;
    switch (m_transferFault) {
    case TransferFault::Damaged:
        reason = QStringLiteral("damaged");
        logged = QStringLiteral("download: the instrument's data arrived damaged");
        break;
    case TransferFault::WorkFolderFull:
        reason = QStringLiteral("workFolderFull;") + folder;
        logged = QStringLiteral("download: the work folder %1 is full").arg(folder);
        break;
    case TransferFault::WorkFolderUnwritable:
        reason = QStringLiteral("workFolderUnwritable;") + folder;
        logged = QStringLiteral("download: the work folder %1 can't be written").arg(folder);
        break;
    case TransferFault::None:
        // Told as complete, a download that stored nothing it was sent would hide the loss.
        if (outcome != Outcome::Complete || m_stored > 0)
            return;
        reason = QStringLiteral("noneStored");
        logged = QStringLiteral("download: none of the records sent was stored");
        break;
    }
    if (m_parts.logger)
        m_parts.logger->LoggerWrite(LevelError, logged);
    m_host.downloadRecordsLost(reason);
}

void MeasurementDownload::transferFailed(TransferFault fault, const QString& detail)
{
    if (!running() || fault == TransferFault::None)
        return;
    if (m_parts.logger)
        m_parts.logger->LoggerWrite(LevelWarning, QStringLiteral("download: a file of the instrument was not stored: %1")
                                                      .arg(detail));
    // A work folder that takes no more files explains the losses better than one damaged file.
    if (m_transferFault == TransferFault::None || m_transferFault == TransferFault::Damaged)
        m_transferFault = fault;
}

bool MeasurementDownload::storeRecord(const QMap<QVariant, QVariant>& dataMap, int dataType)
{
    // A failed transfer or an undecodable file arrives as an empty row of no kind.
    if (dataMap.isEmpty() || !m_parts.writer->saveMeasureData(dataMap, dataType)) {
        ++m_notStored;
        return false;
    }
    ++m_stored;
    return true;
}

void MeasurementDownload::instantRow(const QMap<QVariant, QVariant>& dataMap)
{
    if (!running())
        return dropAnswer("instant data");
    m_parts.writer->saveInIData(dataMap);
    m_parts.link->replyArrived();
}

void MeasurementDownload::soundRow(const QMap<QVariant, QVariant>& dataMap)
{
    if (!running())
        return dropAnswer("recording");
    m_parts.writer->saveSoundData(dataMap);
    m_parts.link->replyArrived();
}

// ---------------------------------------------------------------- KVR7730

void MeasurementDownload::readKvr7730()
{
    const int download = m_generation;
    const bool answered = sendRequestAndWait(KVR7730Protocal::sendCurrencyCmdReadInfo());
    // Ended while it waited (a disconnect): nothing more is asked or told.
    if (!isCurrent(download))
        return;
    if (!answered) {
        qDebug() << "winMain::startToReadDeviceData 授权数据回复超时";
        endWithoutRecords(Outcome::NoReply);
        m_host.waitForReplayTimeout();
        return;
    }
    if (!clearTables())
        return;
    m_state = State::Receiving;
    m_host.startToReadMeasureData(16);
    m_cancelAsked = false;
    m_host.emptyKVR7730Records();
    for (int i = 1; i <= 16; ++i) {
        if (!isCurrent(download))
            return;
        if (takeCancel()) {
            // The records already read are stored; the page learns that the download ended.
            finish(Outcome::Cancelled);
            return;
        }
        if (!m_parts.link->alive())
            return;  // the connection's end has told the page and kept what arrived
        sendRequest(KVR7730Protocal::getCmdRead(i));
        myTool::Sleep(200);
        if (!isCurrent(download))
            return;
        m_host.haveReadMeasureData(i);
    }
    finish(Outcome::Complete);
    if (!sendRequestAndWait(KVR7730Protocal::getCmdRead(0))) {
        qDebug() << "winMain::startToReadDeviceData 读取7730模板信息 数据回复超时";
        m_host.waitForReplayTimeout();
    }
}

// ---------------------------------------------------------------- KVR8870

void MeasurementDownload::readKvr8870()
{
    if (!clearTable(QStringLiteral("measureData")))
        return;
    m_cancelAsked = false;
    const int download = m_generation;
    const bool authorised = sendRequestAndWait(KVR8870Protocal::askAuthInfoCmd(number()));
    if (!isCurrent(download))
        return;
    if (!authorised) {
        qDebug() << "8870读取授权信息指令 数据回复超时";
        endWithoutRecords(Outcome::NoReply);
        m_host.waitForReplayTimeout();
        return;
    }
    // The count's answer runs the whole folder loop inside this wait.
    const bool counted = sendRequestAndWait(KVR8870Protocal::askMeasureInfoNumCmd(number()));
    if (!counted && isCurrent(download)) {
        qDebug() << "开始读取仪器测量数据记录(首先获取数据总数) 数据回复超时";
        endWithoutRecords(Outcome::NoReply);
        m_host.waitForReplayTimeout();
    }
}

void MeasurementDownload::folderCount(int folders)
{
    // A count that comes after its download ended (timed out, cancelled, finished), or while
    // another request waits, starts and empties nothing.
    if (!running() || !m_parts.link->takeReply({QStringLiteral("folderCount")}))
        return dropAnswer("folder count");
    const int download = m_generation;
    m_expected = folders;
    if (folders > 0 && !clearTables())
        return;
    m_parts.writer->clearAllLists();
    if (m_state == State::Listing)
        m_state = State::Receiving;
    m_host.startToReadMeasureData(folders);
    bool cancelled = false;
    for (int i = 0; i < folders; ++i) {
        if (takeCancel()) {
            cancelled = true;
            break;
        }
        if (!m_parts.link->alive())
            return;  // the connection's end has told the page and kept what arrived
        m_folder = i;
        m_folderStep = FolderStep::Asked;
        const bool answered = sendRequestAndWait(KVR8870Protocal::askOneMeasureInfoNumCmd(number(), i));
        if (!isCurrent(download))
            return;
        if (!answered) {
            qDebug() << "winMain::slot8870MeasureInfoNum 数据回复超时";
            // Keep the earlier folders' rows and end the download, so later requests are not refused.
            m_parts.writer->writeAllToDB();
            endWithoutRecords(Outcome::NoReply);
            m_host.waitForReplayTimeout();
            return;
        }
        while (m_folderStep != FolderStep::Read && !m_cancelAsked && m_parts.link->alive() && isCurrent(download))
            myTool::Sleep(200);
        if (!isCurrent(download))
            return;
    }
    qDebug() << "KVR8870测量数据读取完成";
    finish(cancelled ? Outcome::Cancelled : Outcome::Complete);
}

void MeasurementDownload::folderFiles(int folder, int files)
{
    if (!running() || m_folderStep != FolderStep::Asked || folder != m_folder)
        return dropAnswer("folder file count");
    const int download = m_generation;
    m_parts.link->replyArrived();
    qDebug() << "KVR8870 第" << folder << "个文件夹下有" << files << "个文件";
    for (int j = 0; j < files; ++j) {
        if (m_cancelAsked)
            return;
        sendRequest(KVR8870Protocal::askMeasureDataCmd(number(), folder, j));
        // The 2 ms pause before the reply wait ends early when the entry is already in.
        m_parts.link->awaitReply(2);
        const bool answered = m_parts.link->waitForReply(0);
        if (!isCurrent(download))
            return;
        if (!answered) {
            qDebug() << "winMain::slot8870OneMeasureInfoNum 数据回复超时";
            // This file and the rest of the folder are not read.
            m_notStored += files - j;
            m_folderStep = FolderStep::Read;
            return;
        }
    }
    m_folderStep = FolderStep::Read;
}

void MeasurementDownload::kvr8870Record(const QMap<QVariant, QVariant>& dataMap, int dataType)
{
    if (!awaitingKvr8870Entry())
        return dropAnswer("record");
    if (!m_parts.db)
        return;
    storeRecord(dataMap, dataType);
    m_host.haveReadMeasureData(QString::number(m_folder) + QLatin1Char(';') + kindName(dataType));
    m_parts.link->replyArrived();
}

void MeasurementDownload::kvr8870Instant(const QMap<QVariant, QVariant>& dataMap)
{
    if (!awaitingKvr8870Entry())
        return dropAnswer("instant data");
    m_host.haveReadMeasureData(QString::number(m_folder) + QStringLiteral(";DRE"));
    instantRow(dataMap);
}

void MeasurementDownload::kvr8870Sound(const QMap<QVariant, QVariant>& dataMap)
{
    if (!awaitingKvr8870Entry())
        return dropAnswer("recording");
    m_host.haveReadMeasureData(QString::number(m_folder) + QStringLiteral(";Audio"));
    soundRow(dataMap);
}

// ---------------------------------------------------------------- KVR7740 and KVR3380

void MeasurementDownload::readFileGroup(DeviceGroup group)
{
    // All three tables: a second download would otherwise list every instant-data file and
    // recording twice.
    if (!clearTables())
        return;
    m_cancelAsked = false;
    const bool is7740 = group == DeviceGroup::KVR7740;
    const QByteArray auth = is7740 ? KVR7740Protocal::askAuthInfoCmd(number())
                                   : KVR3380Protocal::askAuthInfoCmd(number());
    const int download = m_generation;
    const bool authorised = sendRequestAndWait(auth);
    if (!isCurrent(download))
        return;
    if (!authorised) {
        qDebug() << (is7740 ? "7740读取授权信息指令 数据回复超时" : "3380读取授权信息指令 数据回复超时");
        endWithoutRecords(Outcome::NoReply);
        m_host.waitForReplayTimeout();
        return;
    }
    const QByteArray root = is7740 ? KVR7740Protocal::askPathInfomation(number(), QStringLiteral("/"))
                                   : KVR3380Protocal::askPathInfomation(number(), QStringLiteral("/"));
    // Listing until the first folder answers.
    sendRequest(root, /*asData=*/is7740);
    armWatchdog();
}

void MeasurementDownload::folderListed(DeviceGroup group, const QString& path)
{
    // An announcement queued before the download ended (cancel, time-out) asks for nothing more.
    if (!running())
        return;
    m_parts.link->setUseDevice(true);
    if (m_state == State::Listing) {
        m_host.startToReadMeasureData(-1);
        m_state = State::Receiving;
    }
    m_parts.link->replyArrived();
    if (takeCancel()) {
        m_parts.link->setUseDevice(false);
        finish(Outcome::Cancelled);
        return;
    }
    const bool is7740 = group == DeviceGroup::KVR7740;
    const QByteArray command = is7740 ? KVR7740Protocal::askPathInfomation(number(), path)
                                      : KVR3380Protocal::askPathInfomation(number(), path);
    sendRequest(command, /*asData=*/!is7740);
    armWatchdog();
}

void MeasurementDownload::fileListed(DeviceGroup group, const QString& filePath)
{
    // The same for a file, unless a page asked for this one.
    if (!transferWanted())
        return;
    m_parts.link->setUseDevice(true);
    m_parts.link->replyArrived();
    if (takeCancel()) {
        m_parts.link->setUseDevice(false);
        finish(Outcome::Cancelled);
        return;
    }
    const QByteArray command = group == DeviceGroup::KVR7740
        ? KVR7740Protocal::askFileCmd(number(), filePath)
        : KVR3380Protocal::askFileCmd(number(), filePath);
    if (running()) {
        m_fileAsked = filePath;
        if (m_filesAsked.contains(filePath))
            ++m_filesAskedAgain;
        m_filesAsked.insert(filePath);
    }
    sendRequest(command, /*asData=*/true);
    m_parts.fetch->setTransfer(MeterProtocal::transferNumber(command));
    m_parts.transfer->resume();
    armWatchdog();
}

void MeasurementDownload::fileCount(int count)
{
    if (!running())
        return dropAnswer("record count");
    m_parts.link->replyArrived();
    m_expected = count;
    m_received = 0;
    if (count <= 0)
        m_parts.transfer->disarm();
    m_parts.writer->clearMeasureLists();
    m_host.startToReadMeasureData(count);
    m_cancelAsked = false;
}

void MeasurementDownload::fileRecord(const QMap<QVariant, QVariant>& dataMap, int dataType)
{
    if (!running())
        return dropAnswer("record");
    if (!m_parts.db)
        return;
    if (storeRecord(dataMap, dataType))
        m_filesStored.insert(m_fileAsked);
    ++m_received;
    m_host.haveReadMeasureData(m_received);
    if (m_received == m_expected)
        finish(Outcome::Complete);
    m_parts.link->replyArrived();
}

void MeasurementDownload::readyStatus(DeviceGroup group, const QString& status)
{
    // The ready handshake serves a download or a page's fetch; nothing else asked for a file.
    // "END" is the host's own stop of a transfer and always goes out.
    if (!transferWanted() && status != QLatin1String("END"))
        return dropAnswer("ready status");
    m_parts.link->replyArrived();
    QString answer = status;
    const bool cancelled = takeCancel();
    if (cancelled) {
        m_parts.link->setUseDevice(false);
        answer = QStringLiteral("END");
    }
    const QByteArray command = group == DeviceGroup::KVR7740
        ? KVR7740Protocal::respondReadyStatus(answer)
        : KVR3380Protocal::respondReadyStatus(answer);
    sendRequest(command, /*asData=*/false, /*expectReply=*/answer != QLatin1String("END"));
    m_parts.transfer->resume();
    m_parts.transfer->touch();
    // "END" closes the instrument's walk: no further answer would end the download.
    if (cancelled) {
        m_parts.transfer->disarm();
        finish(Outcome::Cancelled);
    }
}
