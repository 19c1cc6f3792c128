#pragma once

#include "loggerlevel.h"

#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>

class IReceiveFilter;
class ILogger;
class ReplyGate;

// One model group's side of the conversation: turns received frames into signals and builds
// the commands (static builders in the subclasses). The protocol takes ownership of its filter
// (allocate it with new). Its signals are emitted on the thread that runs the runner's
// runOnce(); receivers on other threads get them queued.
class IProtocal : public QObject
{
    Q_OBJECT
public:
    IProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);
    ~IProtocal() override;

    IReceiveFilter* receiveFilter() const { return m_filter; }

    // Feeds bytes from the channel and handles every complete frame; returns how many frames
    // were valid replies (malformed ones are logged and skipped).
    int onReceived(const QByteArray& bytes);

    // Where the protocol's own frames go (file-transfer answers); set by the runner.
    void setSender(std::function<void(const QByteArray&)> sender);
    // The requests waiting for their answers: a reply whose seq none of them carries is dropped
    // before anything acts on it (unsolicited replies, seq 0, always go on). Without a gate every
    // reply goes on. Set before the runner starts.
    void setReplyGate(std::shared_ptr<ReplyGate> gate);

    // Abandons a file transfer in progress; with reportNow the failure is reported at once.
    virtual void stopReadFile(bool reportNow);
    // Abandons a file transfer whose failure the host has already reported: it is never reported.
    virtual void abandonReadFile();
    // The link is gone: a transfer in progress fails.
    virtual void onLinkLost();
    // A command frame is about to go out (the runner shows every one).
    virtual void onCommandSent(const QJsonObject& command);
    // Called by the runner on every turn, so the protocol can notice stalled exchanges.
    virtual void onIdle(qint64 nowMs);

protected:
    virtual void handleReply(const QJsonObject& reply) = 0;
    // Replies that belong to a transfer in progress rather than to a request; the protocol
    // matches them by their transfer itself.
    virtual bool isTransferReply(const QString& rsp) const;
    void send(const QByteArray& frame) const;
    void log(LoggerLevel_E level, const QString& text) const;
    // The raw bytes the reply being handled carries (file chunks); empty for plain replies.
    const QByteArray& frameData() const { return m_frameData; }

    ILogger* m_logger;

private:
    // False (and logged) for a reply that answers no waiting request.
    bool admitted(const QJsonObject& reply) const;

    IReceiveFilter* m_filter;
    std::shared_ptr<ReplyGate> m_gate;
    QByteArray m_frameData;
    std::function<void(const QByteArray&)> m_sender;
};

// Registers the signal argument types for queued connections (done by every protocol).
void registerLinnetMetaTypes();
