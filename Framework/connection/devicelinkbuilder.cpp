/*
 * Assembles one connection task: a serial or TCP channel, a frame filter, the protocol chosen by
 * the model's group, and the first and keep-alive commands. All of it is wrapped in a DeviceLink
 * that owns the RunDevice. Each protocol signal is routed to a winMain slot through wire, which
 * tags the connection with the task's generation. A signal passes only while InstrumentLink still
 * reports that generation current, so a replaced task's late signals are dropped.
 */
#include "devicelinkbuilder.h"

#include "devicegroup.h"
#include "devicelink.h"
#include "instrumentlink.h"
#include "winmain.h"

#include "baseprotocal.h"
#include "comchannel.h"
#include "fixedheadandendreceivefliter.h"
#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "rundevice.h"
#include "tcpchannel.h"

// The lambda's parameters mirror the slot's, so a signal's arguments pass straight through. It
// captures the window and link pointers, the slot and the generation. Because the window is its
// context object, Qt runs it in the window's thread and disconnects it when the window is
// destroyed.
template <typename Sender, typename Signal, typename... Args>
void DeviceLinkBuilder::wire(Sender* sender, Signal signal, void (winMain::*slot)(Args...), int generation) const
{
    winMain* window = &m_window;
    const InstrumentLink* link = &m_link;
    QObject::connect(sender, signal, window, [window, link, slot, generation](Args... args) {
        // Signals from a task the link no longer reports as current are ignored, so a replaced
        // task cannot drive the window.
        if (link->isCurrent(generation))
            (window->*slot)(args...);
    });
}

// Only references are kept: the window and the link must outlive every link built here, because
// the wired lambdas hold their addresses.
DeviceLinkBuilder::DeviceLinkBuilder(winMain& window, const InstrumentLink& link, ILogger* logger)
    : m_window(window), m_link(link), m_logger(logger)
{
}

std::unique_ptr<DeviceLink> DeviceLinkBuilder::build(bool isSerial, const ChannelOption& option,
                                                     const QString& deviceType, int generation) const
{
    // Serial links use the model's group, but over TCP only KVR8870 keeps its group. For example,
    // a "KVR7730" on TCP is built with BaseProtocal, an empty first command and no keep-alive.
    const DeviceGroup group = isSerial || deviceGroupOf(deviceType) == DeviceGroup::KVR8870
                                  ? deviceGroupOf(deviceType) : DeviceGroup::Other;
    // The channel, filter and protocol are allocated here and handed to RunDevice below; they are
    // not freed here.
    IChannel* channel = isSerial ? static_cast<IChannel*>(new ComChannel(option, m_logger))
                                 : static_cast<IChannel*>(new TCPChannel(option, m_logger));
    // "<N>" is the head marker and "</N>" the end marker; whichever protocol is chosen receives
    // this filter.
    auto* filter = new FixedHeadAndEndReceiveFliter(QByteArrayLiteral("<N>"), QByteArrayLiteral("</N>"));
    IProtocal* protocol = nullptr;
    // Left empty for the Other group; every other group sets it below.
    QByteArray firstCommand;
    // Models outside the groups get the dosimeter's read as keep-alive on serial links.
    QByteArray keepAlive = isSerial ? KVR7730Protocal::getCmdRead(0) : QByteArray();
    // Each case picks its protocol, first command and keep-alive, and wires that protocol's
    // signals. The groups wire 7, 15, 21 and 20 signals, in case order.
    switch (group) {
    case DeviceGroup::KVR7730: {
        auto* p = new KVR7730Protocal(filter, nullptr);
        // The serial default read 0 remains the keep-alive here; over TCP this case is never
        // reached.
        firstCommand = KVR7730Protocal::getCmdRead(2);
        wire(p, &KVR7730Protocal::connectDeviceInfo, &winMain::slotConnectDeviceInfo, generation);
        wire(p, &KVR7730Protocal::sigGetAuthInfo, &winMain::slotGetAuthInfo, generation);
        wire(p, &KVR7730Protocal::sigGetData, &winMain::slot7730GetData, generation);
        wire(p, &KVR7730Protocal::sigGetTemplateInfo, &winMain::slotGetTemplateInfo, generation);
        wire(p, &KVR7730Protocal::sigSetResult, &winMain::slotSetResult, generation);
        wire(p, &KVR7730Protocal::sigGetTimeListResult, &winMain::slotGetTimeListResult, generation);
        wire(p, &KVR7730Protocal::sigSetTimeListResult, &winMain::slotSetTimeListResult, generation);
        protocol = p;
        break;
    }
    case DeviceGroup::KVR8870: {
        auto* p = new KVR8870Protocal(filter, nullptr);
        firstCommand = KVR8870Protocal::deviceConnectCmd();
        // KVR8870 sends no keep-alive on either channel kind; clearing removes the serial default.
        keepAlive.clear();
        wire(p, &KVR8870Protocal::connectDeviceInfo, &winMain::slotConnectDeviceInfo, generation);
        wire(p, &KVR8870Protocal::sigGetAuthInfo, &winMain::slotGetAuthInfo, generation);
        wire(p, &KVR8870Protocal::sigGetCalibrationInfoNum, &winMain::slot8870GetCalibrationInfoNum, generation);
        wire(p, &KVR8870Protocal::sigGetCalibrationData, &winMain::slot8870GetCalibrationData, generation);
        wire(p, &KVR8870Protocal::sigMeasureInfoNum, &winMain::slot8870MeasureInfoNum, generation);
        wire(p, &KVR8870Protocal::sigOneMeasureInfoNum, &winMain::slot8870OneMeasureInfoNum, generation);
        wire(p, &KVR8870Protocal::sigGetMeasureData, &winMain::slot8870GetMeasureData, generation);
        wire(p, &KVR8870Protocal::sigGetInstantData, &winMain::slot8870GetInstantData, generation);
        wire(p, &KVR8870Protocal::sigGetSoundRecode, &winMain::slot8870GetSoundRecode, generation);
        wire(p, &KVR8870Protocal::sigGetRealTimeData, &winMain::slot8870GetRealTimeData, generation);
        // The file-read-finished signal of every file-capable group ends in the same
        // slotFinishAskFileFromDevice.
        wire(p, &KVR8870Protocal::sigHaveReadFileFromDevice, &winMain::slotFinishAskFileFromDevice, generation);
        // The error, transfer-info, progress and stale-byte signals share one slot each across
        // groups; only the data signals have model-specific slots.
        wire(p, &KVR8870Protocal::getErrorInfo, &winMain::slotGetErrorInfo, generation);
        wire(p, &KVR8870Protocal::transmissionInfo, &winMain::slotTransmissionInfo, generation);
        wire(p, &KVR8870Protocal::transferProgress, &winMain::slotFileTransferProgress, generation);
        wire(p, &KVR8870Protocal::staleTransferBytes, &winMain::slotStaleTransferBytes, generation);
        protocol = p;
        break;
    }
    case DeviceGroup::KVR7740: {
        auto* p = new KVR7740Protocal(filter, nullptr);
        firstCommand = KVR7740Protocal::deviceConnectCmd();
        // The connect command is repeated as this group's keep-alive.
        keepAlive = firstCommand;
        wire(p, &KVR7740Protocal::connectDeviceInfo, &winMain::slotConnectDeviceInfo, generation);
        wire(p, &KVR7740Protocal::sigGetAuthInfo, &winMain::slotGetAuthInfo, generation);
        wire(p, &KVR7740Protocal::sigGetCalibrationInfoNum, &winMain::slot7740GetCalibrationInfoNum, generation);
        wire(p, &KVR7740Protocal::sigGetCalibrationData, &winMain::slot7740GetCalibrationData, generation);
        wire(p, &KVR7740Protocal::sigMeasureInfoNum, &winMain::slot7740MeasureInfoNum, generation);
        wire(p, &KVR7740Protocal::sigOneMeasureInfoNum, &winMain::slot7740OneMeasureInfoNum, generation);
        wire(p, &KVR7740Protocal::sigGetMeasureData, &winMain::slot7740GetMeasureData, generation);
        wire(p, &KVR7740Protocal::sigGetInstantData, &winMain::slot7740GetInstantData, generation);
        wire(p, &KVR7740Protocal::sigGetSoundRecode, &winMain::slot7740GetSoundRecode, generation);
        wire(p, &KVR7740Protocal::sigGetRealTimeData, &winMain::slot7740GetRealTimeData, generation);
        // The folder and file-path signals are wired only for the file-based groups, whose records
        // arrive as files.
        wire(p, &KVR7740Protocal::sigGetOneFolderOfMeasureData, &winMain::slot7740GetOneFolderOfMeasureData, generation);
        wire(p, &KVR7740Protocal::sigGetOneFilePathOfMeasureData, &winMain::slot7740GetOneFileOfMeasureData, generation);
        wire(p, &KVR7740Protocal::sigResponseReadyStatus, &winMain::slot7740ResponseReadyStatus, generation);
        wire(p, &KVR7740Protocal::sigHaveReadFileFromDevice, &winMain::slotFinishAskFileFromDevice, generation);
        wire(p, &KVR7740Protocal::getErrorInfo, &winMain::slotGetErrorInfo, generation);
        wire(p, &KVR7740Protocal::transmissionInfo, &winMain::slotTransmissionInfo, generation);
        wire(p, &KVR7740Protocal::transferProgress, &winMain::slotFileTransferProgress, generation);
        wire(p, &KVR7740Protocal::staleTransferBytes, &winMain::slotStaleTransferBytes, generation);
        // transferFailed, the scanned-file count and the processing name are wired for KVR7740 and
        // KVR3380, but not for KVR8870.
        wire(p, &KVR7740Protocal::transferFailed, &winMain::slotTransferFailed, generation);
        wire(p, &KVR7740Protocal::sigScannedFilesCount, &winMain::slotScannedFilesCount, generation);
        wire(p, &KVR7740Protocal::sigProcessingFilename, &winMain::slotProcessingFilename, generation);
        protocol = p;
        break;
    }
    case DeviceGroup::KVR3380: {
        // Only this protocol takes the model text, because the group covers "KVR3380", "LX-48C"
        // and "RJP470".
        auto* p = new KVR3380Protocal(deviceType, filter, nullptr);
        firstCommand = KVR3380Protocal::deviceConnectCmd();
        keepAlive = firstCommand;
        wire(p, &KVR3380Protocal::connectDeviceInfo, &winMain::slotConnectDeviceInfo, generation);
        wire(p, &KVR3380Protocal::sigGetAuthInfo, &winMain::slotGetAuthInfo, generation);
        wire(p, &KVR3380Protocal::sigGetCalibrationInfoNum, &winMain::slot3380GetCalibrationInfoNum, generation);
        wire(p, &KVR3380Protocal::sigGetCalibrationData, &winMain::slot3380GetCalibrationData, generation);
        // Unlike KVR8870 and KVR7740, this group wires no single-record count signal.
        wire(p, &KVR3380Protocal::sigMeasureInfoNum, &winMain::slot3380MeasureInfoNum, generation);
        wire(p, &KVR3380Protocal::sigGetMeasureData, &winMain::slot3380GetMeasureData, generation);
        wire(p, &KVR3380Protocal::sigGetInstantData, &winMain::slot3380GetInstantData, generation);
        wire(p, &KVR3380Protocal::sigGetSoundRecode, &winMain::slot3380GetSoundRecode, generation);
        wire(p, &KVR3380Protocal::sigGetRealTimeData, &winMain::slot3380GetRealTimeData, generation);
        wire(p, &KVR3380Protocal::sigGetOneFolderOfMeasureData, &winMain::slot3380GetOneFolderOfMeasureData, generation);
        wire(p, &KVR3380Protocal::sigGetOneFilePathOfMeasureData, &winMain::slot3380GetOneFileOfMeasureData, generation);
        wire(p, &KVR3380Protocal::sigResponseReadyStatus, &winMain::slot3380ResponseReadyStatus, generation);
        wire(p, &KVR3380Protocal::sigHaveReadFileFromDevice, &winMain::slotFinishAskFileFromDevice, generation);
        wire(p, &KVR3380Protocal::getErrorInfo, &winMain::slotGetErrorInfo, generation);
        wire(p, &KVR3380Protocal::transmissionInfo, &winMain::slotTransmissionInfo, generation);
        wire(p, &KVR3380Protocal::transferProgress, &winMain::slotFileTransferProgress, generation);
        wire(p, &KVR3380Protocal::staleTransferBytes, &winMain::slotStaleTransferBytes, generation);
        wire(p, &KVR3380Protocal::transferFailed, &winMain::slotTransferFailed, generation);
        wire(p, &KVR3380Protocal::sigScannedFilesCount, &winMain::slotScannedFilesCount, generation);
        wire(p, &KVR3380Protocal::sigProcessingFilename, &winMain::slotProcessingFilename, generation);
        protocol = p;
        break;
    }
    case DeviceGroup::Other:
        // No signals are wired for Other, so nothing it parses reaches the window.
        protocol = new BaseProtocal(filter, nullptr);
        break;
    }
    // The DeviceLink takes ownership of the RunDevice through its unique_ptr, and the caller owns
    // the returned link.
    return std::make_unique<DeviceLink>(new RunDevice(channel, protocol, m_logger), deviceType, firstCommand,
                                        keepAlive);
}
