#pragma once

#include "ichannel.h"

class QSerialPort;

// A serial link (QSerialPort). The port name of the option ("COM3") is resolved to a device
// path by devicePathForPort.
class ComChannel : public IChannel
{
public:
    ComChannel(const ChannelOption& option, ILogger* logger);
    ~ComChannel() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString describe() const override;

    // Where a port name lives: $VELMORA_SERIAL_DIR/<name> when the variable is set, else
    // /dev/<name>; "/dev/<name>" is that system device either way. Only plain names (letters,
    // digits, '_', '-', '.') are accepted, so a name can't point elsewhere; an empty result
    // means the name was refused.
    static QString devicePathForPort(const QString& portName);

protected:
    bool writeNow(const QByteArray& bytes) override;
    QByteArray readNow(int waitMs) override;
    int inputDescriptor() const override;

private:
    QSerialPort* m_port = nullptr;
};
