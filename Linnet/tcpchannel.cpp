/*
 * Implements the channel over one QTcpSocket with blocking waits. open connects synchronously,
 * writeNow writes and waits for the socket to flush, and readNow waits up to the given time for
 * input. Both mark the channel failed once the connection is gone.
 */
#include "tcpchannel.h"

#include <QTcpSocket>

TCPChannel::TCPChannel(const ChannelOption& option, ILogger* logger)
    : IChannel(option, logger)
{
}

TCPChannel::~TCPChannel()
{
    close();
}

QString TCPChannel::describe() const
{
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(m_option.m_netOption.m_IP)).arg(m_option.m_netOption.m_port);
}

bool TCPChannel::open()
{
    // Dropping any previous socket first lets open be called again on the same channel.
    close();
    m_socket = new QTcpSocket();
    m_socket->connectToHost(QString::fromUtf8(m_option.m_netOption.m_IP),
                            quint16(m_option.m_netOption.m_port));
    if (!m_socket->waitForConnected(kConnectTimeoutMs)) {
        trace(QStringLiteral("%1: connect failed: %2").arg(describe(), m_socket->errorString()));
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    // Turns off Nagle's algorithm so small command frames go out at once.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    markOpen(true);
    trace(QStringLiteral("%1: connected").arg(describe()));
    return true;
}

void TCPChannel::close()
{
    markOpen(false);
    if (m_socket) {
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
}

bool TCPChannel::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TCPChannel::writeNow(const QByteArray& bytes)
{
    if (m_socket->write(bytes) != bytes.size()) {
        setFailed(m_socket->errorString());
        return false;
    }
    // Each wait lasts up to 1000 ms; a timeout while still connected stops waiting with bytes
    // possibly still queued and still counts as sent.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(1000)) {
            if (m_socket->state() != QAbstractSocket::ConnectedState) {
                setFailed(m_socket->errorString());
                return false;
            }
            break;
        }
    }
    return true;
}

QByteArray TCPChannel::readNow(int waitMs)
{
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(waitMs)) {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            // Bytes already buffered before the close are handed back with the failure.
            const QByteArray rest = m_socket->readAll();
            setFailed(QStringLiteral("peer closed the connection"));
            return rest;
        }
    }
    QByteArray bytes = m_socket->readAll();
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        setFailed(QStringLiteral("peer closed the connection"));
    return bytes;
}

int TCPChannel::inputDescriptor() const
{
    // -1 when no socket exists.
    return m_socket ? int(m_socket->socketDescriptor()) : -1;
}
