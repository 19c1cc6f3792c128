/*
 * Base of the device protocols. Bytes from a channel go into the owned receive filter, which cuts
 * them into payloads. Each payload is parsed as a reply, checked against the reply gate and handed
 * to the subclass's handleReply. Wire::parse fills m_frameData for each frame, and it is cleared
 * once the batch is done, so frameData() means something only while a reply is being handled.
 * Outgoing frames go through the sender the runner sets. Log lines go to the logger, or to the
 * debug output when there is none. The transfer and link hooks do nothing here, so subclasses can
 * override only the ones they need.
 */
#include "iprotocal.h"

#include "ilogger.h"
#include "ireceivefilter.h"
#include "packrecvall.h"
#include "replygate.h"
#include "transferfault.h"
#include "wire.h"

#include <QDebug>
#include <QMap>
#include <QMetaType>
#include <QVariant>
#include <mutex>

// call_once makes the registration happen once per process, from whichever thread builds the first
// protocol.
void registerLinnetMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QMap<QVariant, QVariant>>("QMap<QVariant,QVariant>");
        qRegisterMetaType<packRecvAll*>("packRecvAll*");
        qRegisterMetaType<QJsonObject>("QJsonObject");
        qRegisterMetaType<TransferFault>("TransferFault");
    });
}

IProtocal::IProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : QObject(parent)
    , m_logger(logger)
    , m_filter(filter)
{
    registerLinnetMetaTypes();
}

IProtocal::~IProtocal()
{
    delete m_filter;
}

// An empty input still drains the filter, so frames it already buffered get handled. A frame
// counts as handled once it parses and carries a string rsp, even if the gate then drops it.
int IProtocal::onReceived(const QByteArray& bytes)
{
    if (!m_filter)
        return 0;
    if (!bytes.isEmpty())
        m_filter->input(bytes);
    int handled = 0;
    QByteArray payload;
    while (m_filter->nextFrame(payload)) {
        QJsonObject reply;
        QString error;
        if (!Wire::parse(payload, reply, &error, &m_frameData) || !reply.value(QStringLiteral("rsp")).isString()) {
            log(LevelWarning, QStringLiteral("malformed frame skipped (%1): %2")
                                  .arg(error.isEmpty() ? QStringLiteral("no rsp") : error,
                                       QString::fromUtf8(payload.left(120))));
            continue;
        }
        ++handled;
        if (admitted(reply))
            handleReply(reply);
    }
    m_frameData.clear();
    return handled;
}

void IProtocal::setSender(std::function<void(const QByteArray&)> sender)
{
    m_sender = std::move(sender);
}

void IProtocal::setReplyGate(std::shared_ptr<ReplyGate> gate)
{
    m_gate = std::move(gate);
}

bool IProtocal::isTransferReply(const QString&) const
{
    return false;
}

bool IProtocal::admitted(const QJsonObject& reply) const
{
    const int seq = reply.value(QStringLiteral("seq")).toInt();
    const QString rsp = reply.value(QStringLiteral("rsp")).toString();
    // A reply passes when there is no gate, when seq is 0 or missing (toInt gives 0), or when the
    // subclass claims it as a transfer reply. Because of short-circuiting, take is reached only
    // when none of those holds.
    if (!m_gate || seq == 0 || isTransferReply(rsp) || m_gate->take(seq))
        return true;
    log(LevelWarning, QStringLiteral("reply %1 (seq %2) answers no waiting request: dropped").arg(rsp).arg(seq));
    return false;
}

void IProtocal::stopReadFile(bool)
{
}

void IProtocal::abandonReadFile()
{
    stopReadFile(false);
}

void IProtocal::onLinkLost()
{
}

void IProtocal::onCommandSent(const QJsonObject&)
{
}

void IProtocal::onIdle(qint64)
{
}

void IProtocal::send(const QByteArray& frame) const
{
    if (m_sender)
        m_sender(frame);
}

void IProtocal::log(LoggerLevel_E level, const QString& text) const
{
    // Without a log of its own the line goes to the debug output, so it is never lost.
    if (m_logger)
        m_logger->LoggerWrite(level, text);
    else
        qDebug().noquote() << text;
}
