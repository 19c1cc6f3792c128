#include "devicelink.h"

#include "memory/buffer.h"
#include "rundevice.h"

#include <chrono>

DeviceLink::DeviceLink(RunDevice* runner, QString deviceType, QByteArray firstCommand, QByteArray keepAlive)
    : m_runner(runner)
    , m_deviceType(std::move(deviceType))
    , m_firstCommand(std::move(firstCommand))
    , m_keepAlive(std::move(keepAlive))
{
}

DeviceLink::~DeviceLink() = default;

bool DeviceLink::send(const QByteArray& command, bool asData)
{
    Buffer buffer(Buffer::kInitialSize, Buffer::kCheapPrependSize);
    buffer.Append(command.constData(), static_cast<size_t>(command.size()));
    const bool queued = asData ? m_runner->sendData(&buffer) : m_runner->sendCmd(&buffer);
    wake();
    return queued;
}

void DeviceLink::waitIdle(int ms)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wakeCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_wakeRequested; });
    m_wakeRequested = false;
}

void DeviceLink::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeRequested = true;
    }
    m_wakeCondition.notify_all();
}
