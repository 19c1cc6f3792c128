/*
 * Drives one serial port through QSerialPort for IChannel. open() turns the option's port name
 * into a device path with devicePathForPort, opens it read-write and applies the option's line
 * settings. writeNow and readNow are the blocking steps the base class's pump() calls, and
 * inputDescriptor gives pump() the port's native handle to poll on. writeNow and readNow use
 * m_port without a check, so they need a successful open() first; close() deletes the port again.
 */
#include "comchannel.h"

#include <QRegularExpression>
#include <QSerialPort>

ComChannel::ComChannel(const ChannelOption& option, ILogger* logger)
    : IChannel(option, logger)
{
}

ComChannel::~ComChannel()
{
    // Releases the port if the channel is destroyed while still open.
    close();
}

QString ComChannel::devicePathForPort(const QString& portName)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    static const QLatin1String systemDevices("/dev/");
    // A system device named in full stays one, whatever folder the links live in.
    const bool isSystemDevice = portName.startsWith(systemDevices);
    const QString name = isSystemDevice ? portName.mid(systemDevices.size()) : portName;
    // Refuses any name with a separator or "..", and an empty remainder. Examples: "COM3" passes,
    // "/dev/pts/1" is refused because "pts/1" holds a slash, "a..b" is refused by the second test,
    // and "/dev/" leaves an empty name that the pattern rejects.
    if (!plainName.match(name).hasMatch() || name.contains(QLatin1String("..")))
        return QString();
    if (isSystemDevice)
        return portName;
    // An empty or unset directory variable falls back to /dev, so "COM3" becomes "/dev/COM3".
    QString dir = qEnvironmentVariable("VELMORA_SERIAL_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/dev");
    return dir + QLatin1Char('/') + portName;
}

QString ComChannel::describe() const
{
    const QString name = QString::fromUtf8(m_option.m_comOption.m_com);
    return QStringLiteral("%1 (%2)").arg(name, devicePathForPort(name));
}

bool ComChannel::open()
{
    // Drops any earlier port first, so calling open() twice never leaks a QSerialPort.
    close();
    const QString path = devicePathForPort(QString::fromUtf8(m_option.m_comOption.m_com));
    if (path.isEmpty()) {
        // Clears the open state before recording the refusal, so send() rejects bytes at once.
        markOpen(false);
        setFailed(QStringLiteral("port name refused"));
        return false;
    }
    m_port = new QSerialPort();
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite)) {
        // The error text is read before the port is deleted, because it lives in that object.
        const QString why = m_port->errorString();
        delete m_port;
        m_port = nullptr;
        trace(QStringLiteral("%1: open failed: %2").arg(describe(), why));
        return false;
    }
    const ComChannelOption& com = m_option.m_comOption;
    m_port->setBaudRate(com.m_baud);
    // Out-of-range option values are clamped, so 9 becomes 8 and 4 becomes 5; the other settings
    // are cast from the option as they are.
    m_port->setDataBits(QSerialPort::DataBits(qBound(5, com.m_dataBit, 8)));
    m_port->setParity(QSerialPort::Parity(com.m_parity));
    m_port->setStopBits(QSerialPort::StopBits(com.m_stopBits));
    m_port->setFlowControl(QSerialPort::FlowControl(com.m_flowControl));
    // Marked open only after configuration, which also resets the base class's failed state, queue
    // and bulk mode.
    markOpen(true);
    trace(QStringLiteral("%1: open at %2 baud").arg(describe()).arg(com.m_baud));
    return true;
}

void ComChannel::close()
{
    markOpen(false);
    if (m_port) {
        m_port->close();
        delete m_port;
        m_port = nullptr;
    }
}

bool ComChannel::isOpen() const
{
    // A port can exist yet be closed, so both the pointer and the port's own state must agree.
    return m_port && m_port->isOpen();
}

bool ComChannel::writeNow(const QByteArray& bytes)
{
    qint64 written = 0;
    // write may accept fewer bytes than asked, so the loop resumes at the first unwritten byte
    // until the whole frame is queued.
    while (written < bytes.size()) {
        const qint64 n = m_port->write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) {
            setFailed(m_port->errorString());
            return false;
        }
        written += n;
    }
    // Waits up to 1 s per round for the queue to drain; a plain timeout with no port error ends
    // the wait and still counts as success.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(1000)) {
            if (m_port->error() != QSerialPort::NoError && m_port->error() != QSerialPort::TimeoutError) {
                setFailed(m_port->errorString());
                return false;
            }
            break;
        }
    }
    return true;
}

QByteArray ComChannel::readNow(int waitMs)
{
    // Only waits when nothing is buffered; a waitMs of 0 makes this a non-blocking poll.
    if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(waitMs)) {
        const QSerialPort::SerialPortError error = m_port->error();
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
            setFailed(m_port->errorString());
            return QByteArray();
        }
        // A timeout is not a link failure; clearing it keeps the stale TimeoutError out of later
        // error() checks.
        m_port->clearError();
    }
    return m_port->readAll();
}

int ComChannel::inputDescriptor() const
{
    // Returns -1 when there is no port, which makes pump() wait in 1 ms slices instead of polling.
    return m_port ? int(m_port->handle()) : -1;
}
