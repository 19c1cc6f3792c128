#pragma once

#include <QByteArray>
#include <QString>

// Serial port settings. m_com is the port name as the user knows it ("COM3"); ComChannel
// turns it into a device path (ComChannel::devicePathForPort).
struct ComChannelOption
{
    QByteArray m_com;
    int m_baud = 115200;
    int m_dataBit = 8;
    int m_flowControl = 0; // 0 none, 1 hardware, 2 software
    int m_parity = 0;      // 0 none, 2 even, 3 odd, 4 space, 5 mark (QSerialPort::Parity)
    int m_stopBits = 1;    // 1 one, 2 two, 3 one and a half (QSerialPort::StopBits)
};

struct NetChannelOption
{
    QByteArray m_IP;
    int m_port = 0;
};

// Kept for the USB identification of an instrument; no channel reads it.
struct UsbChannelOption
{
    int m_pid = 0;
    int m_vid = 0;
};

// Everything a channel needs to open its link; a plain value copied into the channel.
class ChannelOption
{
public:
    ComChannelOption m_comOption;
    NetChannelOption m_netOption;
    UsbChannelOption m_usbOption;

    void SetCom(const QByteArray& com) { m_comOption.m_com = com; }
    void SetCom(const QString& com) { m_comOption.m_com = com.toUtf8(); }
    void SetBaud(int baud) { m_comOption.m_baud = baud; }
    void SetIP(const QByteArray& ip) { m_netOption.m_IP = ip; }
    void SetIP(const QString& ip) { m_netOption.m_IP = ip.toUtf8(); }
    void SetNetPort(int port) { m_netOption.m_port = port; }
    void SetComOption(const ComChannelOption& option) { m_comOption = option; }
    void SetNetOption(const NetChannelOption& option) { m_netOption = option; }
};
