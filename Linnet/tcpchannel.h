/*
 * Declares a TCP implementation of IChannel that holds a QTcpSocket pointer and overrides opening,
 * closing, state and description along with the raw write, timed read and input-descriptor hooks.
 */
#pragma once

#include "ichannel.h"

class QTcpSocket;

// A TCP link (QTcpSocket) to the option's address and port.
class TCPChannel : public IChannel
{
public:
    static constexpr int kConnectTimeoutMs = 3000;

    TCPChannel(const ChannelOption& option, ILogger* logger);
    ~TCPChannel() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString describe() const override;

protected:
    bool writeNow(const QByteArray& bytes) override;
    QByteArray readNow(int waitMs) override;
    int inputDescriptor() const override;

private:
    QTcpSocket* m_socket = nullptr;
};
