/*
 * Drives one link from its owning thread. Each runOnce turn carries out stop requests posted by
 * other threads, pumps the channel, tells the protocol about commands queued since the last turn,
 * then feeds it the received bytes and its idle tick before checking the channel for failure.
 * Sends from any thread are handed to the channel and recorded under a mutex for the next turn.
 * Reply and command times feed checkDeviceState, and setStatus emits DeviceStatus only on a
 * change.
 */
#include "rundevice.h"

#include "memory/buffer.h"
#include "ichannel.h"
#include "ilogger.h"
#include "iprotocal.h"
#include "wire.h"

#include <QDateTime>
#include <QThread>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

RunDevice::RunDevice(IChannel* channel, IProtocal* protocal, ILogger* logger, QObject* parent)
    : QObject(parent)
    , m_channel(channel)
    , m_protocal(protocal)
    , m_logger(logger)
{
    if (m_protocal && m_channel) {
        // The lambda holds a copy of the channel pointer, so the protocol's sends reach the
        // channel directly; the destructor deletes the protocol before the channel it points at.
        IChannel* link = m_channel;
        m_protocal->setSender([link](const QByteArray& frame) { link->send(frame); });
    }
}

RunDevice::~RunDevice()
{
    m_running.store(false);
    delete m_protocal;
    delete m_channel;
}

bool RunDevice::startDevice()
{
    if (!m_channel || !m_protocal)
        return false;
    if (!m_channel->open()) {
        trace(QStringLiteral("RunDevice: %1 did not open").arg(m_channel->describe()));
        return false;
    }
    // A restart begins Offline with both times cleared, so the silence check waits for a fresh
    // first reply.
    m_status.store(DeviceOffLine);
    m_lastReplyMs.store(0);
    m_lastCommandMs.store(0);
    m_running.store(true);
    return true;
}

void RunDevice::stopDevice()
{
    m_running.store(false);
    if (m_channel)
        m_channel->close();
}

std::string RunDevice::getDeviceType()
{
    std::lock_guard<std::mutex> lock(m_typeMutex);
    return m_deviceType;
}

void RunDevice::setDeviceType(std::string deviceType)
{
    std::lock_guard<std::mutex> lock(m_typeMutex);
    m_deviceType = std::move(deviceType);
}

void RunDevice::runOnce()
{
    if (!m_running.load() || m_status.load() == DeviceAbnormal) {
        // Nothing to serve: still wait a little so a caller's loop never spins.
        QThread::msleep(kRunOnceWaitMs);
        return;
    }
    // exchange clears each flag as it reads it, so a request posted several times before this turn
    // runs once.
    if (m_pendingStop.exchange(false))
        m_protocal->stopReadFile(m_pendingStopReport.load());
    if (m_pendingAbandon.exchange(false))
        m_protocal->abandonReadFile();

    const QByteArray bytes = m_channel->pump(kRunOnceWaitMs);
    // Every command written by this pump was registered before it was queued, so the protocol
    // knows about it before it sees the answer.
    QList<QJsonObject> sent;
    {
        std::lock_guard<std::mutex> lock(m_sentMutex);
        // Swapping under the lock keeps the hold short; commands queued after this go to the next
        // turn.
        sent.swap(m_sent);
    }
    for (const QJsonObject& command : sent)
        m_protocal->onCommandSent(command);
    // Only a positive count from onReceived refreshes the reply time and turns Offline into
    // Online.
    if (!bytes.isEmpty() && m_protocal->onReceived(bytes) > 0) {
        m_lastReplyMs.store(nowMs());
        if (m_status.load() == DeviceOffLine)
            setStatus(DeviceOnline);
    }
    m_protocal->onIdle(nowMs());
    // Checked after onIdle, so the protocol's tick runs before onLinkLost; Abnormal then makes
    // later turns only sleep.
    if (m_channel->hasFailed()) {
        trace(QStringLiteral("RunDevice: %1 lost: %2").arg(m_channel->describe(), m_channel->errorText()));
        m_protocal->onLinkLost();
        setStatus(DeviceAbnormal);
    }
}

bool RunDevice::sendData(Buffer* buffer)
{
    return queue(buffer, false);
}

bool RunDevice::sendCmd(Buffer* buffer)
{
    return queue(buffer, true);
}

bool RunDevice::queue(Buffer* buffer, bool expectsReply)
{
    if (!buffer || !m_channel || !m_running.load())
        return false;
    if (buffer->length() == 0)
        return true; // nothing to say (a model without commands)
    const QByteArray bytes(buffer->data(), int(buffer->length()));
    const QString text = QString::fromUtf8(bytes);
    if (auto filter = m_targetFilter.load())
        filter(text, *m_channel);
    // The protocol follows its own requests (file requests time out there).
    QJsonObject command;
    if (Wire::parse(Wire::payloadOf(bytes), command)) {
        std::lock_guard<std::mutex> lock(m_sentMutex);
        m_sent.append(command);
    }
    if (!m_channel->send(bytes))
        return false;
    // sendCmd always refreshes the command time; sendData does so only when none is set yet.
    if (expectsReply || m_lastCommandMs.load() == 0)
        m_lastCommandMs.store(nowMs());
    return true;
}

void RunDevice::setTargetCMDFiltering(void (*filter)(QString, IChannel&))
{
    m_targetFilter.store(filter);
}

void RunDevice::checkDeviceState()
{
    if (m_status.load() != DeviceOnline)
        return; // never answered: the host's connect timer decides
    const qint64 lastReply = m_lastReplyMs.load();
    const qint64 lastCommand = m_lastCommandMs.load();
    // With 10000 ms, a reply at 1000, a command at 5000 and a check at 11500 give Abnormal; with
    // no command after the reply, silence alone never does.
    if (lastCommand > lastReply && nowMs() - lastReply > m_silenceMs.load()) {
        trace(QStringLiteral("RunDevice: the instrument stopped answering"));
        setStatus(DeviceAbnormal);
    }
}

void RunDevice::stopReadFile(bool reportNow)
{
    if (!m_protocal)
        return;
    if (m_running.load()) {
        // The protocol belongs to the link's thread: the next turn carries this out.
        m_pendingStopReport.store(reportNow);
        m_pendingStop.store(true);
    } else {
        m_protocal->stopReadFile(reportNow);
    }
}

void RunDevice::abandonReadFile()
{
    if (!m_protocal)
        return;
    if (m_running.load())
        m_pendingAbandon.store(true);
    else
        m_protocal->abandonReadFile();
}

void RunDevice::setStatus(DeviceStatus_E status)
{
    const int previous = m_status.exchange(status);
    // Emits only on a change, and never once Abnormal was reached.
    if (previous == status || previous == DeviceAbnormal)
        return;
    emit DeviceStatus(status);
}

void RunDevice::trace(const QString& text) const
{
    if (m_logger)
        m_logger->LoggerWrite(LevelTrace, text);
}
