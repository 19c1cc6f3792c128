/*
 * The link owns the task's runner for its whole lifetime. It sends each command by copying it into
 * a new Buffer and handing that Buffer to the runner.
 */
#include "devicelink.h"

#include "memory/buffer.h"
#include "rundevice.h"

DeviceLink::DeviceLink(RunDevice* runner, QString deviceType, QByteArray firstCommand, QByteArray keepAlive)
    : m_runner(runner)
    , m_deviceType(std::move(deviceType))
    , m_firstCommand(std::move(firstCommand))
    , m_keepAlive(std::move(keepAlive))
{
}

DeviceLink::~DeviceLink() = default;

bool DeviceLink::send(const QByteArray& command, bool asData) const
{
    Buffer buffer(Buffer::kInitialSize, Buffer::kCheapPrependSize);
    buffer.Append(command.constData(), static_cast<size_t>(command.size()));
    // The Buffer lives only for this call, so the runner must take its bytes before it returns.
    return asData ? m_runner->sendData(&buffer) : m_runner->sendCmd(&buffer);
}
