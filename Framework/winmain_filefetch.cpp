// File fetch on request, its cancel and the received-file step (amplification and rename).
#include "winmain.h"

#include "connection/devicelink.h"
#include "connection/filetransfer.h"
#include "connection/instrumentlink.h"
#include "connection/receivedfilename.h"

#include "connection/recordingamplifier.h"
#include "kvr8870protocal.h"
#include "rundevice.h"

#include <QDebug>
#include <QTimer>
#include <QFileInfo>
#include <QVariantMap>

void winMain::readFileFromDevice(const QVariant& asked)
{
    // The context is the instrument path, or {"path", "request"} when the page numbers its
    // requests; the answer names the same number.
    const QVariantMap fields = asked.toMap();
    const QString path = fields.isEmpty() ? asked.toString() : fields.value(QStringLiteral("path")).toString();
    const int request = fields.value(QStringLiteral("request")).toInt();
    if (m_fetch.pending()) {
        // One transfer at a time on the line: the running fetch goes on, this one is refused now.
        qDebug() << "文件读取中，拒绝新的文件请求" << path << request;
        sendMsgToPlugin(QStringLiteral("PluginMeasuer"), QStringLiteral("finishAskFileFromDevice"),
                        FileFetch::refusal(request));
        return;
    }
    m_fetch.setRequestNumber(request);
    const DeviceGroup group = deviceGroupOf(runningDeviceType());
    // A cancel flag left from a download that is no longer running must not swallow the fetch.
    m_download->dropStaleCancel();
    const bool canFetch = connectionAlive() && !downloadRunning()
                          && (group == DeviceGroup::KVR8870 || isFileBasedGroup(group));
    if (!canFetch) {
        // Never leave the asking page waiting: no link, a model without file fetch, or a
        // download in progress.
        answerFileRequest(true, QString());
        return;
    }
    const QString marker = group == DeviceGroup::KVR8870 ? QStringLiteral("ms/") : QStringLiteral("data/");
    m_fetch.ask(ReceivedFileName::folderPrefix(path, marker));
    qDebug() << m_fetch.folderPrefix();
    if (group == DeviceGroup::KVR8870)
        startToReadFileFromKVR8870(path);
    else if (group == DeviceGroup::KVR7740)
        slot7740GetOneFileOfMeasureData(path);
    else
        slot3380GetOneFileOfMeasureData(path);
}

void winMain::startToReadFileFromKVR8870(QString fileName)
{
    const QByteArray command = KVR8870Protocal::askFileCmd(m_deviceNum, fileName);
    sendRequest(command, /*asData=*/false, /*expectReply=*/false);
    m_fetch.setTransfer(KVR8870Protocal::transferNumber(command));
    m_transfer->resume();
}

void winMain::stopReadFileFromKVR7740() { stopTransfer(DeviceGroup::KVR7740, /*reportNow=*/true); }
void winMain::stopReadFileFromKVR3380() { stopTransfer(DeviceGroup::KVR3380, /*reportNow=*/false); }
void winMain::stopReadFileFromKVR8870() { stopTransfer(DeviceGroup::KVR8870, /*reportNow=*/true); }

void winMain::slotFinishAskFileFromDevice(bool isFail, QString newFilePath, int transfer)
{
    if (!m_fetch.answeredBy(transfer)) {
        // The end of a transfer given up earlier: the pending fetch waits for its own.
        qDebug() << "忽略已放弃的文件传输结果" << transfer << newFilePath;
        return;
    }
    m_fetch.transferEnded();
    m_link->replyArrived();
    m_transfer->stop();
    if (m_transfer->abandoned()) {
        isFail = true;
        newFilePath.clear();
    }
    if (isFileBasedGroup(deviceGroupOf(runningDeviceType())))
        setUseDevice(false);

    const bool isWav = newFilePath.contains(QLatin1String(".wav")) || newFilePath.contains(QLatin1String(".WAV"));
    if (!newFilePath.isEmpty() && isWav) {
        // A magnification of 1 changes nothing, and one below 1 (a missing setting reads 0) would
        // silence the recording: only above 1 is the recording amplified.
        if (m_magnification > 1) {
            const QString amplified = RecordingAmplifier::amplify(newFilePath, m_magnification);
            // An amplifier that could not write its copy leaves the received file as it is.
            if (!amplified.isEmpty() && QFileInfo(amplified).isFile())
                newFilePath = amplified;
        }
        // The name carries the instrument folder whatever the magnification.
        if (!isFail) {
            const QString renamed = ReceivedFileName::prefixedPath(newFilePath, m_fetch.folderPrefix());
            if (ReceivedFileName::renameWithinFolder(newFilePath, renamed))
                newFilePath = renamed;
        }
    }
    // Only a page that asked for a file gets the answer: the transfers of a download end here
    // too, and must not reach the page as fetches it never made.
    if (m_fetch.pending())
        answerFileRequest(isFail, newFilePath);
}

void winMain::stopFileFetch()
{
    // The instrument is told to end the transfer and the library drops what still comes of it,
    // so the next request starts on a quiet line and its answer is its own.
    endTransferOnInstrument(deviceGroupOf(runningDeviceType()));
    if (const auto link = currentLink())
        link->runner()->abandonReadFile();
    m_transfer->abandon();
    slotFinishAskFileFromDevice(true, QString());
}

void winMain::stopTransfer(DeviceGroup group, bool reportNow)
{
    endTransferOnInstrument(group);
    if (const auto link = currentLink())
        link->runner()->stopReadFile(reportNow);
    m_transfer->abandon();
}

void winMain::endTransferOnInstrument(DeviceGroup group)
{
    // KVR8870: the library drops the transfer whatever the script achieved, nothing of it is awaited.
    if (group == DeviceGroup::KVR8870)
        m_link->stopUsbFileSend();
    else if (group == DeviceGroup::KVR7740)
        slot7740ResponseReadyStatus(QStringLiteral("END"));
    else if (group == DeviceGroup::KVR3380)
        slot3380ResponseReadyStatus(QStringLiteral("END"));
}

void winMain::answerFileRequest(bool isFail, const QString& path)
{
    sendMsgToPlugin(QStringLiteral("PluginMeasuer"), QStringLiteral("finishAskFileFromDevice"),
                    m_fetch.answer(isFail, path));
}

void winMain::setTransferSilenceLimitMs(int ms)
{
    m_transfer->setSilenceLimitMs(ms);
}
