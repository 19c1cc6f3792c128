// File fetch on request, its cancel and the received-file step (amplification and rename).
#include "winmain.h"

#include "connection/bridgescript.h"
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

void winMain::startToReadFileFromKVR8870(QString fileName)
{
    sendRequest(KVR8870Protocal::askFileCmd(m_deviceNum, fileName),
                /*asData=*/false, /*expectReply=*/false);
    m_transfer->resume();
}

void winMain::stopReadFileFromKVR7740()
{
    slot7740ResponseReadyStatus(QStringLiteral("END"));
    if (const auto link = currentLink())
        link->runner()->stopReadFile(true);
    m_transfer->abandon();
}

void winMain::stopReadFileFromKVR3380()
{
    slot3380ResponseReadyStatus(QStringLiteral("END"));
    if (const auto link = currentLink())
        link->runner()->stopReadFile(false);
    m_transfer->abandon();
}

void winMain::stopReadFileFromKVR8870()
{
    qDebug() << "toolPath:" << BridgeScript::toolDirectory();
    qDebug() << BridgeScript::toolDirectory() << "start to run stopSendFile.sh";
    const BridgeScript::Result result = BridgeScript::run(
        QStringLiteral("stopSendFile.sh"), {}, 30000, 30000,
        {QStringLiteral("Broadcast completed: result=0"), QStringLiteral("usbStopSend")});
    if (result.started) {
        qDebug() << result.output << "stopSendFile.sh run finish------";
        if (result.succeeded)
            qDebug() << "KVR8870停止读取文件脚本执行成功";
        else
            qDebug() << "KVR8870停止读取文件脚本执行失败";
    } else {
        qDebug() << "Failed to start stopSendFile.sh";
    }
    if (!result.succeeded) {
        if (const auto link = currentLink())
            link->runner()->stopReadFile(true);
    }
    m_transfer->abandon();
}

void winMain::slotFinishAskFileFromDevice(bool isFail, QString newFilePath)
{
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
    const DeviceGroup group = deviceGroupOf(runningDeviceType());
    if (group == DeviceGroup::KVR7740)
        slot7740ResponseReadyStatus(QStringLiteral("END"));
    else if (group == DeviceGroup::KVR3380)
        slot3380ResponseReadyStatus(QStringLiteral("END"));
    if (const auto link = currentLink())
        link->runner()->abandonReadFile();
    m_transfer->abandon();
    slotFinishAskFileFromDevice(true, QString());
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
