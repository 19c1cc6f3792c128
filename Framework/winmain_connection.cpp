// The instrument connection: connection rows, the connection task on the global thread pool,
// the keep-alive, the reply wait, device states, failure reports and the USB bridge.
#include "winmain.h"

#include "connection/bridgescript.h"
#include "connection/devicelink.h"
#include "connection/devicelinkbuilder.h"
#include "connection/filetransfer.h"
#include "connection/instrumentlink.h"
#include "connection/serialportname.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "downloadbatchwriter.h"
#include "ilogger.h"
#include "ichannel.h"
#include "iprotocal.h"
#include "rundevice.h"
#include "sqlstatements.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlQuery>
#include <QtConcurrent>

// ---------------------------------------------------------------- connection rows

void winMain::readDeviceConnectInfo()
{
    if (!m_pDB)
        return;

    QMap<QVariant, QVariant> binds;
    binds.insert(QStringLiteral(":instrumentType"), m_deviceType);
    QSqlQuery rows = m_pDB->searchData(QString::fromLatin1(SqlStatements::selectTransmissionInfo), binds);
    // Tasks of an earlier connection see the new generation and end.
    const int generation = m_link->beginAttempt();
    const QString model = m_deviceType;
    QStringList tried;
    while (rows.next()) {
        if (rows.value(QStringLiteral("isSerial")).toBool()) {
            const int comNum = rows.value(QStringLiteral("comNum")).toInt();
            const int baudRate = rows.value(QStringLiteral("BaudRate")).toInt();
            qDebug() << "目标连接仪器：" << model << "连接串口号：" << comNum << "通信波特率：" << baudRate;
            m_logger->LoggerWrite(LevelTrace, QStringLiteral("目标连接仪器：") + model
                                  + QStringLiteral("连接串口号：") + QString::number(comNum)
                                  + QStringLiteral("通信波特率：") + QString::number(baudRate));
            tried << SerialPortName::describe(QStringLiteral("COM") + QString::number(comNum));
            m_link->taskQueued();
            QtConcurrent::run(QThreadPool::globalInstance(), [=] {
                buildAndRunDeviceConnect(true, QStringLiteral("COM") + QString::number(comNum), baudRate,
                                         model, generation);
            });
        } else {
            m_logger->LoggerWrite(LevelTrace, QStringLiteral("目标连接仪器：") + model + QStringLiteral("进行USB通信"));
            tried << QStringLiteral("USB (127.0.0.1:%1)").arg(BridgeScript::usbPort());
            m_link->taskQueued();
            QtConcurrent::run(QThreadPool::globalInstance(), [=] {
                buildAndRunDeviceConnect(false, QStringLiteral("127.0.0.1"), BridgeScript::usbPort(), model,
                                         generation);
            });
        }
    }
    m_triedPorts = tried.join(QStringLiteral(", "));
    // The earlier link's end is no longer news for the user: a new choice or attempt replaced it.
    m_link->setState(tried.isEmpty() ? InstrumentLink::State::Unconnected : InstrumentLink::State::Connecting);
}

ChannelOption winMain::setSerialChannelOption(QString comNum, int baudRate)
{
    ChannelOption option;
    option.SetCom(SerialPortName::resolve(comNum));
    option.SetBaud(baudRate);
    return option;
}

ChannelOption winMain::setTCPChannelOption(QString IP, int netPort)
{
    ChannelOption option;
    option.SetIP(IP);
    option.SetNetPort(netPort);
    return option;
}

// ---------------------------------------------------------------- the connection task

void winMain::buildAndRunDeviceConnect(bool isSerial, QString address, int number, QString deviceType,
                                       int generation)
{
    // A task that a newer attempt or a stop replaced before it got going, or while its bridge
    // script ran, builds nothing, opens nothing, closes nothing of the newer one and tells no page.
    if (!m_link->taskStarted(generation)) {
        qDebug() << "连接已被取代，任务未开始" << generation;
        finishConnectionTask(nullptr);
        return;
    }
    const bool viaBridge = !isSerial && deviceGroupOf(deviceType) == DeviceGroup::KVR8870;
    if (viaBridge) {
        const bool opened = creatKVR8870TCPConnect(generation);
        if (!m_link->isCurrent(generation)) {
            qDebug() << "USB桥打开时连接已被取代，任务结束" << generation;
            if (opened)
                deleteKVR8870TCPConnect(generation);
            finishConnectionTask(nullptr);
            return;
        }
        if (!opened) {
            qDebug() << "USB模拟TCP开启失败";
            QMetaObject::invokeMethod(this, &winMain::slotSendDeviceDisconnect, Qt::QueuedConnection);
            finishConnectionTask(nullptr);
            return;
        }
    }
    if (deviceGroupOf(deviceType) == DeviceGroup::KVR7730)
        QMetaObject::invokeMethod(this, [this] { emptyKVR7730Records(); }, Qt::QueuedConnection);

    const ChannelOption option = isSerial ? setSerialChannelOption(address, number)
                                          : setTCPChannelOption(address, number);
    std::shared_ptr<DeviceLink> link = DeviceLinkBuilder(*this, *m_link, m_logger).build(isSerial, option, deviceType,
                                                                                    generation);
    RunDevice* runner = link->runner();
    if (deviceGroupOf(deviceType) == DeviceGroup::KVR8870)
        runner->setTargetCMDFiltering(&winMain::isTargetCmd);
    runner->setDeviceType(deviceType.toUtf8().toStdString());
    if (!m_link->adopt(link, generation)) {
        qDebug() << "连接已被取代，任务结束" << generation;
        if (viaBridge)
            deleteKVR8870TCPConnect(generation);
        finishConnectionTask(nullptr);
        return;
    }
    // The report is queued to the GUI thread: one that arrives after a switch or a newer
    // connection task began tells of a connection that is gone, and must not end the newer one.
    const QMetaObject::Connection statusConnection =
        connect(runner, &RunDevice::DeviceStatus, this, [this, generation](int status) {
            if (m_link->isCurrent(generation))
                slotDeviceStatus(status);
        });

    m_link->runLoop(*link, isSerial, generation);

    if (viaBridge)
        deleteKVR8870TCPConnect(generation);
    const bool attemptUnanswered = m_link->closeTask(*link, generation);
    disconnect(statusConnection);
    // A requested connection that ends is reported, unless the user gave it up or switched.
    if (attemptUnanswered)
        emit failToConnect();
    // The link keeps its own reference to the runner; this task lets go of its one first.
    const DeviceLink* ended = link.get();
    link.reset();
    finishConnectionTask(ended);
}

void winMain::finishConnectionTask(const DeviceLink* link)
{
    QMetaObject::invokeMethod(this, [this, link] { onConnectionTaskEnded(link); }, Qt::QueuedConnection);
    // The last touch of the window: once the count is down, the window may be gone.
    m_link->taskFinished();
}

void winMain::onConnectionTaskEnded(const DeviceLink* link)
{
    // A stopped link is closed once no task of it is left.
    if (m_link->state() == InstrumentLink::State::Closing && !m_link->taskRunning())
        m_link->setState(InstrumentLink::State::Unconnected);
    if (!link || currentLink().get() != link)
        return;  // a newer connection owns the shared state now
    DeviceManager::GetInstance()->m_isConnected = false;
    // A made link that ends without the channel's own report (and without the user) was lost too.
    if (m_link->exchangeState(InstrumentLink::State::Unconnected) == InstrumentLink::State::Connected)
        reportLinkLost(/*pagesTold=*/false);
    // Nothing already received is lost: what arrived goes to the database and the page is told.
    if (downloadRunning()) {
        m_transfer->stop();
        m_download->finish(MeasurementDownload::Outcome::LinkLost);
    }
    if (m_fetch.pending())
        slotFinishAskFileFromDevice(true, QString());
}

void winMain::stopConnectionLoop()
{
    m_link->stopTasks();
}

void winMain::endConnectionTasks()
{
    m_link->endTasks();
}

std::shared_ptr<DeviceLink> winMain::currentLink() const
{
    return m_link->current();
}

QString winMain::runningDeviceType() const
{
    return m_link->deviceType();
}

bool winMain::connectionAlive() const
{
    return m_link->alive();
}

// ---------------------------------------------------------------- requests and the reply wait

bool winMain::sendRequest(const QByteArray& command, bool asData, bool expectReply)
{
    return m_link->send(command, asData, expectReply);
}

bool winMain::sendRequestAndWait(const QByteArray& command, bool asData)
{
    sendRequest(command, asData);
    return m_link->waitForReply(0);
}

void winMain::setUseDevice(bool isUseDevice)
{
    m_link->setUseDevice(isUseDevice);
}

void winMain::waitForReplayTimeout()
{
    m_link->giveUpReply();
    sendMsgToPlugin(m_currentPlugin, QStringLiteral("waitForReplayTimeout"), QVariant());
}

void winMain::slotGetErrorInfo()
{
    m_link->replyArrived();
}

// ---------------------------------------------------------------- connection reports

void winMain::slotConnectDeviceInfo(QString deviceType, QString deviceNum)
{
    m_link->instrumentAnswered();
    const QString chosen = runningDeviceType();
    if (!deviceType.isEmpty() && !isSameModel(deviceType, chosen)) {
        refuseOtherModel(deviceType, chosen);
        return;
    }
    m_link->stopConnectTimer();
    sendDeviceConnectionInformation(deviceType, deviceNum);
}

void winMain::refuseOtherModel(const QString& found, const QString& chosen)
{
    // Its records would be decoded with the chosen model's format: the connection is not made.
    qDebug() << "仪器型号不匹配" << found << chosen;
    m_logger->LoggerWrite(LevelWarning, QStringLiteral("instrument answered as %1 while %2 was chosen: not connected")
                                            .arg(found, chosen));
    // Told here, at once and once: neither the time limit nor the task's end tells this attempt.
    m_link->dropAttempt();
    m_link->setState(InstrumentLink::State::Unconnected);
    m_link->stopConnectTimer();
    if (isHidden() || m_link->switchedAway())
        return;
    // The page that asked, or the page in view when the link came with the model's choice.
    const QVariantMap context{ { QStringLiteral("found"), found },
                               { QStringLiteral("chosen"), chosen },
                               { QStringLiteral("ports"), m_triedPorts } };
    sendMsgToPlugin(m_sendPlugin.isEmpty() ? m_currentPlugin : m_sendPlugin, QStringLiteral("deviceOtherModel"),
                    context);
}

void winMain::sendDeviceConnectionInformation(QString deviceType, QString deviceNum)
{
    m_deviceNum = deviceNum;
    // The attempt is answered: the end of this link is a lost link, not a failed attempt.
    m_link->markConnected();
    sendMsgToAllPlugins(QStringLiteral("connectInfo"), deviceType + QLatin1Char(';') + deviceNum);
}

void winMain::slotDeviceStatus(int status)
{
    if (status == DeviceAbnormal) {
        qDebug() << "通信通道异常";
        if (DeviceManager::GetInstance()->m_isReadingFile) {
            emit failToConnect();
            stopReadFileFromKVR8870();
        }
        stopConnectionLoop();
        sendMsgToAllPlugins(QStringLiteral("disConnect"), QStringLiteral("disConnect"));
        m_deviceNum.clear();
        if (m_link->exchangeState(InstrumentLink::State::Unconnected) == InstrumentLink::State::Connected)
            reportLinkLost(/*pagesTold=*/true);
    } else if (status == DeviceOnline) {
        qDebug() << "winMain::slotDeviceStatus 连接设备成功信号";
    }
}

void winMain::slotSendDeviceDisconnect()
{
    qDebug() << "仪器连接失败" << m_sendPlugin << m_link->switchedAway();
    m_link->setState(InstrumentLink::State::Unconnected);
    m_link->stopConnectTimer();
    if (isHidden() || m_sendPlugin.isEmpty() || m_link->switchedAway())
        return;
    // The context names the ports tried, so the user can check the right one.
    sendMsgToPlugin(m_sendPlugin, QStringLiteral("deviceFailToConnect"),
                    m_triedPorts.isEmpty() ? QStringLiteral("deviceFailToConnect") : m_triedPorts);
}

void winMain::reportLinkLost(bool pagesTold)
{
    qDebug() << "与仪器的连接已断开";
    m_logger->LoggerWrite(LevelWarning, std::string("the link to the instrument was lost"));
    if (!pagesTold)
        sendMsgToAllPlugins(QStringLiteral("disConnect"), QStringLiteral("disConnect"));
    // A download or a fetch tells of the loss in its own end.
    if (downloadRunning() || m_fetch.pending() || m_link->switchedAway() || isHidden())
        return;
    // The page that asked for the link, or the page in view when the link came with the model's choice.
    sendMsgToPlugin(m_sendPlugin.isEmpty() ? m_currentPlugin : m_sendPlugin, QStringLiteral("connectionLost"),
                    QStringLiteral("connectionLost"));
}

void winMain::slotConnectTimerTimeout()
{
    // Reported here once; the ending task must not report the same failure again.
    m_link->dropAttempt();
    m_logger->LoggerWrite(LevelTrace, std::string("connect device timeout"));
    slotSendDeviceDisconnect();
}

// ---------------------------------------------------------------- USB bridge

bool winMain::creatKVR8870TCPConnect(int generation)
{
    return m_link->openUsbBridge(generation);
}

bool winMain::deleteKVR8870TCPConnect(int generation)
{
    return m_link->closeUsbBridge(generation);
}

void winMain::isTargetCmd(QString sendCMD, IChannel& channel)
{
    if (sendCMD.contains(QLatin1String("\"Class\":\"134\"")))
        channel.onTargetCmd();
}

// ---------------------------------------------------------------- set-up and exit

void winMain::initInstrumentConnection()
{
    m_link = new InstrumentLink(this);
    m_link->setLogger(m_logger);
    connect(m_link, &InstrumentLink::connectTimedOut, this, &winMain::slotConnectTimerTimeout);
    m_transfer = new FileTransfer(this);
    connect(m_transfer, &FileTransfer::check, this, &winMain::slotCheckFileTransmitTimeOut);
    m_batchWriter = new DownloadBatchWriter(m_pDB, this);
    connect(m_batchWriter, &DownloadBatchWriter::waitReplyCleared, this, [this] { m_link->replyArrived(); });
    MeasurementDownload::Parts parts;
    parts.link = m_link;
    parts.writer = m_batchWriter;
    parts.transfer = m_transfer;
    parts.fetch = &m_fetch;
    parts.db = m_pDB;
    parts.logger = m_logger;
    m_download = new MeasurementDownload(*this, parts, this);
    m_calibration = std::make_unique<CalibrationRead>(
        static_cast<CalibrationHost&>(*this), CalibrationRead::Parts{m_link, m_batchWriter, m_download, m_pDB});
    // Queued from a connection task, at once when slotDeviceStatus emits it.
    connect(this, &winMain::failToConnect, this, &winMain::slotSendDeviceDisconnect);
    registerLinnetMetaTypes();
}

winMain::ConnectionTaskStopper::~ConnectionTaskStopper()
{
    owner->endConnectionTasks();
    owner->emptyKVR7730Records();
}

void winMain::clearDataBaseTable(QString tableName)
{
    m_batchWriter->clearDataBaseTable(tableName);
}

bool winMain::connectionTaskRunning() const
{
    return m_link->taskRunning();
}
