#include "instrumentlink.h"

#include "bridgescript.h"
#include "devicelink.h"

#include "ilogger.h"
#include "iprotocal.h"
#include "replygate.h"

#include "mytool.h"
#include "rundevice.h"
#include "wire.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

template <typename Text>
void InstrumentLink::trace(const Text& text) const
{
    if (m_logger)
        m_logger->LoggerWrite(LevelTrace, text);
}

InstrumentLink::InstrumentLink(QObject* parent)
    : QObject(parent)
    , m_gate(std::make_shared<ReplyGate>())
    , m_connectTimer(new QTimer(this))
{
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, &InstrumentLink::connectTimedOut);
}

InstrumentLink::~InstrumentLink()
{
    endTasks();
}

void InstrumentLink::close()
{
    m_state = taskRunning() ? State::Closing : State::Unconnected;
}

void InstrumentLink::prepareAttempt()
{
    m_state = State::Connecting;
    stopTasks();
    m_shared.givenUp = false;
}

void InstrumentLink::askAttempt(int ms)
{
    m_shared.attemptAsked = true;
    startConnectTimer(ms);
}

void InstrumentLink::giveUp()
{
    m_shared.givenUp = true;
    close();
    stopTasks();
    m_shared.attemptAsked = false;
}

void InstrumentLink::switchAway()
{
    m_shared.switchedAway = true;
    close();
    stopTasks();
    // The attempt is over: neither its time limit nor the end of a later task tells its failure.
    m_shared.attemptAsked = false;
    stopConnectTimer();
}

void InstrumentLink::dropAttempt()
{
    stopTasks();
    m_shared.attemptAsked = false;
}

void InstrumentLink::markConnected()
{
    m_shared.attemptAsked = false;
    m_state = State::Connected;
}

void InstrumentLink::endProgram()
{
    m_shared.ending = true;
    close();
    stopTasks();
}

void InstrumentLink::stopTasks()
{
    m_shared.running = false;
    // A task that has not reached its loop yet sees the new generation and ends too.
    ++m_shared.generation;
    // Nothing asked of the stopped link is answered on a later one.
    m_awaitedCommand.clear();
    m_gate->closeAll();
}

void InstrumentLink::endTasks()
{
    // A bridge script still running is killed rather than waited for.
    m_shared.ending = true;
    stopTasks();
    while (m_shared.tasks > 0)
        QThread::msleep(10);
}

std::shared_ptr<DeviceLink> InstrumentLink::current() const
{
    QMutexLocker locker(&m_currentMutex);
    return m_current;
}

void InstrumentLink::setCurrent(std::shared_ptr<DeviceLink> link)
{
    QMutexLocker locker(&m_currentMutex);
    m_current = std::move(link);
}

bool InstrumentLink::adopt(std::shared_ptr<DeviceLink> link, int generation)
{
    // Under the lock: a newer task's setCurrent comes after its attempt began, so a stale task
    // can never be made current after it.
    QMutexLocker locker(&m_currentMutex);
    if (!isCurrent(generation))
        return false;
    m_current = std::move(link);
    return true;
}

bool InstrumentLink::taskStarted(int generation)
{
    if (!isCurrent(generation))
        return false;
    m_shared.switchedAway = false;
    return true;
}

QString InstrumentLink::deviceType() const
{
    const auto link = current();
    return link ? link->deviceType() : QString();
}

bool InstrumentLink::alive() const
{
    const auto link = current();
    return link && !link->hasEnded();
}

bool InstrumentLink::send(const QByteArray& command, bool asData, bool expectReply)
{
    const auto link = current();
    QJsonObject sent;
    m_awaitedCommand = expectReply && Wire::parse(Wire::payloadOf(command), sent)
                           ? sent.value(QStringLiteral("cmd")).toString() : QString();
    m_shared.awaitingReply = expectReply;
    if (!link)
        return false;
    // Opened before it goes out, so its answer can never come first; also when the host does not
    // block on it (a page's file fetch is answered by its transfer).
    m_gate->expect(command);
    link->send(command, asData);
    return true;
}

bool InstrumentLink::takeReply(const QStringList& commands)
{
    if (!m_shared.awaitingReply || !commands.contains(m_awaitedCommand))
        return false;
    replyArrived();
    return true;
}

void InstrumentLink::giveUpReply()
{
    replyArrived();
    m_gate->closeAll();
}

void InstrumentLink::setUseDevice(bool use)
{
    if (!use)
        m_shared.lastActivity = nowMs();
    m_shared.useDevice = use;
    if (const auto link = current())
        link->wake();
}

bool InstrumentLink::waitForReply(int count)
{
    // m_replyPolls polls of 2 ms: the same time limit, but the wait ends as soon as the
    // reply slot has run instead of at the next poll.
    if (count < m_replyPolls && awaitReply(2 * (m_replyPolls - count)))
        return true;
    giveUpReply();
    return false;
}

bool InstrumentLink::awaitReply(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait at least as often as the polls did, for the time limit and the link's end.
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(2);
    for (;;) {
        if (!m_shared.awaitingReply)
            return true;
        // A connection that has ended will not answer: give up at once.
        if (!alive() || clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void InstrumentLink::startConnectTimer(int ms) { m_connectTimer->start(ms); }

void InstrumentLink::stopConnectTimer()
{
    if (m_connectTimer->isActive())
        m_connectTimer->stop();
}

bool InstrumentLink::connectTimerActive() const { return m_connectTimer->isActive(); }

void InstrumentLink::runLoop(DeviceLink& link, bool isSerial, int generation)
{
    RunDevice* runner = link.runner();
    if (IProtocal* protocol = runner->protocal())
        protocol->setReplyGate(m_gate);
    // No socket or port is opened for a task that a newer attempt or a stop has replaced.
    const bool started = isCurrent(generation) && runner->startDevice();
    m_shared.running = started;
    m_gate->expect(link.firstCommand());
    link.send(link.firstCommand(), /*asData=*/true);
    m_shared.awaitingReply = true;
    qDebug() << "winMain::runDeviceConnect() 通信驱动线程开启" << started;
    m_shared.lastActivity = nowMs();

    const auto stillCurrent = [&] { return m_shared.running && isCurrent(generation); };
    while (started && stillCurrent()) {
        runner->runOnce();
        if (!isSerial || m_shared.useDevice)
            continue;
        // The idle pause ends early when a request queues a command: only this thread writes
        // to the port, so a request must not wait for the pause.
        link.waitIdle(200);
        if (m_shared.useDevice)
            continue;
        const qint64 now = nowMs();
        if (now - m_shared.lastActivity > 3000 && !link.keepAlive().isEmpty() && stillCurrent()) {
            m_gate->expect(link.keepAlive());
            link.send(link.keepAlive(), /*asData=*/false);
            runner->runOnce();  // writes it
            myTool::Sleep(100);
            runner->checkDeviceState();
            m_shared.lastActivity = now;
        }
    }
    qDebug() << "winMain::runDeviceConnect() 通信驱动线程关闭";
}

bool InstrumentLink::closeTask(DeviceLink& link, int generation)
{
    link.runner()->stopDevice();
    link.markEnded();
    // The end of an older attempt's task is no answer to the newer attempt.
    const bool unanswered = m_shared.attemptGeneration == generation && m_shared.attemptAsked.exchange(false);
    m_shared.givenUp = false;
    return unanswered;
}

// ---------------------------------------------------------------- USB bridge

bool InstrumentLink::openUsbBridge(int generation)
{
    {
        QMutexLocker locker(&m_bridgeMutex);
        m_bridgeGeneration = generation;
    }
    const QString folder = BridgeScript::toolDirectory();
    qDebug() << "toolPath:" << folder;
    qDebug() << folder << "start to run openTcpConnect";
    trace(std::string("start to run openTcpConnect.sh"));
    const BridgeScript::Result result = BridgeScript::run(
        QStringLiteral("openTcpConnect.sh"), {QString::number(BridgeScript::usbPort())}, 30000, 30000,
        {QStringLiteral("Broadcast completed: result=0"), QStringLiteral("usbStart")}, &m_shared.ending);
    if (!result.started) {
        qDebug() << "脚本文件执行失败或执行结果不成功 Failed to start openTcpConnect.sh";
        trace(std::string("Failed to start openTcpConnect.sh"));
        return false;
    }
    qDebug() << result.output;
    trace(result.output);
    qDebug() << "openTcpConnect.sh run finish------";
    if (result.succeeded) {
        qDebug() << "KVR8870TCP模拟连接建立成功";
        trace(std::string("build 8870 TCP connect"));
        return true;
    }
    qDebug() << "KVR8870TCP模拟连接建立失败";
    trace(std::string("fail to build 8870 TCP connect"));
    return false;
}

bool InstrumentLink::closeUsbBridge(int generation)
{
    QMutexLocker locker(&m_bridgeMutex);
    if (m_bridgeGeneration != generation) {
        qDebug() << "USB桥已由新的连接打开，不关闭" << generation << m_bridgeGeneration;
        return false;
    }
    return runClosingScript(QStringLiteral("closeTcpConnect.sh"), {QString::number(BridgeScript::usbPort())}, 200,
                            QStringLiteral("usbStop"), nullptr, "KVR8870TCP断开建立成功", "KVR8870TCP断开建立失败");
}

bool InstrumentLink::stopUsbFileSend()
{
    return runClosingScript(QStringLiteral("stopSendFile.sh"), {}, 30000, QStringLiteral("usbStopSend"), &m_shared.ending,
                            "KVR8870停止读取文件脚本执行成功", "KVR8870停止读取文件脚本执行失败");
}

bool InstrumentLink::runClosingScript(const QString& script, const QStringList& arguments, int finishMs,
                                      const QString& doneMarker, const std::atomic<bool>* killWhen,
                                      const char* succeeded, const char* failed)
{
    qDebug() << "toolPath:" << BridgeScript::toolDirectory();
    qDebug() << "start to run" << script;
    const BridgeScript::Result result = BridgeScript::run(
        script, arguments, 30000, finishMs, {QStringLiteral("Broadcast completed: result=0"), doneMarker}, killWhen);
    if (!result.started) {
        qDebug() << "Failed to start" << script;
        return false;
    }
    qDebug() << result.output << script << "run finish------";
    qDebug() << (result.succeeded ? succeeded : failed);
    return result.succeeded;
}
