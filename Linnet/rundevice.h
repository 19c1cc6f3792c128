#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <mutex>
#include <string>

class Buffer;
class IChannel;
class IProtocal;
class ILogger;

enum DeviceStatus_E {
    DeviceOffLine = 0,
    DeviceOnline = 1,
    DeviceAbnormal = 2,
};

// Runs one instrument connection: owns the channel and the protocol it is given (both
// allocated with new). The thread that calls startDevice() owns the link and must be the one
// that calls runOnce() and stopDevice(); sendData/sendCmd, stopReadFile and the getters may
// be called from any thread.
// State: Online on the first valid reply; Abnormal once, when the channel fails or the peer
// closes, or when an instrument that has answered stays silent after commands
// (checkDeviceState). An instrument that never answers stays Offline.
class RunDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRunOnceWaitMs = 15;
    static constexpr int kDefaultSilenceMs = 10000;

    RunDevice(IChannel* channel, IProtocal* protocal, ILogger* logger, QObject* parent = nullptr);
    ~RunDevice() override;

    virtual bool startDevice();
    virtual void stopDevice();
    virtual std::string getDeviceType();
    virtual void setDeviceType(std::string deviceType);
    // Waits up to about 15 ms for input, then hands it to the protocol (its signals are
    // emitted here) and writes queued sends.
    virtual void runOnce();
    // Both queue the buffer's bytes; sendCmd also counts as a command awaiting an answer for
    // the silence check. The buffer is left as it was. False when the link is not running.
    virtual bool sendData(Buffer* buffer);
    virtual bool sendCmd(Buffer* buffer);

    // Called with the text of each command before it is queued (see IChannel::onTargetCmd).
    void setTargetCMDFiltering(void (*filter)(QString, IChannel&));
    // Reports Abnormal when an instrument that has answered has been silent for the silence
    // time although commands went out since its last reply.
    void checkDeviceState();
    // Abandons the file transfer in progress; reportNow reports it failed at once, otherwise
    // the instrument's own end of the transfer (or the host's watchdog) closes it.
    void stopReadFile(bool reportNow);
    // Abandons the file transfer in progress without any report (the host answered already).
    void abandonReadFile();

    void setSilenceTimeout(int ms) { m_silenceMs.store(ms); }
    int status() const { return m_status.load(); }
    IChannel* channel() const { return m_channel; }
    IProtocal* protocal() const { return m_protocal; }

signals:
    void DeviceStatus(int status);

private:
    bool queue(Buffer* buffer, bool expectsReply);
    void setStatus(DeviceStatus_E status);
    void trace(const QString& text) const;

    IChannel* m_channel;
    IProtocal* m_protocal;
    ILogger* m_logger;
    std::atomic<bool> m_running { false };
    std::atomic<int> m_status { DeviceOffLine };
    std::atomic<qint64> m_lastReplyMs { 0 };
    std::atomic<qint64> m_lastCommandMs { 0 };
    std::atomic<int> m_silenceMs { kDefaultSilenceMs };
    std::atomic<void (*)(QString, IChannel&)> m_targetFilter { nullptr };
    std::atomic<bool> m_pendingStop { false };
    std::atomic<bool> m_pendingStopReport { false };
    std::atomic<bool> m_pendingAbandon { false };
    std::mutex m_sentMutex;
    QList<QJsonObject> m_sent; // commands queued since the last turn, for the protocol
    mutable std::mutex m_typeMutex;
    std::string m_deviceType;
};
