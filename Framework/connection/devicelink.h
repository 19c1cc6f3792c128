#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

class RunDevice;

// The runner of one connection task (it owns the channel and the protocol), with the model
// the task was made for and the task's first and keep-alive commands. The host keeps the last
// link after its task ended, because requests still ask it for the model; every request takes
// its own reference, so a newer task can never free a runner that a request is using.
class DeviceLink
{
public:
    DeviceLink(RunDevice* runner, QString deviceType, QByteArray firstCommand, QByteArray keepAlive);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    RunDevice* runner() const { return m_runner.get(); }
    const QString& deviceType() const { return m_deviceType; }
    const QByteArray& firstCommand() const { return m_firstCommand; }
    const QByteArray& keepAlive() const { return m_keepAlive; }

    // One command in a fresh buffer, through RunDevice::sendData (asData) or RunDevice::sendCmd;
    // the runner queues it whole for its own thread, so both threads may send.
    bool send(const QByteArray& command, bool asData) const;

    // The connection task has ended: nothing sent now gets an answer.
    void markEnded() { m_ended = true; }
    bool hasEnded() const { return m_ended; }

private:
    std::unique_ptr<RunDevice> m_runner;
    const QString m_deviceType;
    const QByteArray m_firstCommand;
    const QByteArray m_keepAlive;
    std::atomic<bool> m_ended{false};
};
