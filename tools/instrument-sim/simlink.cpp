/*
 * Carries bytes between the simulated instrument and one peer, either a TCP client or the master
 * side of a pseudo-terminal. Bytes from the peer enter through deliver and leave as the received
 * signal. Bytes for the peer go through write to writeNow, which hands them to the socket or to a
 * pty buffer drained by flushPty. Once setBaud is given a positive rate, both directions wait in
 * their own queue and pace, driven by a 1 ms timer, lets them through at that rate. closeLink
 * tears everything down and removes the symlink, and the destructor calls it.
 */
#include "simlink.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

SimLink::SimLink(QObject* parent)
    : QObject(parent)
{
}

SimLink::~SimLink()
{
    // Removes the --pty symlink and closes descriptors even when nobody called closeLink first.
    closeLink();
}

bool SimLink::listenTcp(const QString& hostPort, QString* error)
{
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    const QString host = hostPort.left(colon);
    const int port = hostPort.mid(colon + 1).toInt();
    m_server = new QTcpServer(this);
    // Without a colon the listen is never tried and the error names the whole argument.
    if (colon < 0 || !m_server->listen(QHostAddress(host), quint16(port))) {
        if (error)
            *error = QStringLiteral("can't listen on %1: %2").arg(hostPort, m_server->errorString());
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, not just one, since a single signal can cover several.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // Only one client is served: a newer connection replaces the current one, and the old
            // socket is scheduled for deletion.
            if (m_client)
                m_client->deleteLater(); // the newest client wins
            m_client = socket;
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Bytes from a socket that has since been replaced are dropped.
                if (socket == m_client)
                    deliver(socket->readAll());
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // Clears m_client only if this socket is still current, so a late disconnect of a
                // replaced client does not cut off the newer one.
                if (socket == m_client)
                    m_client = nullptr;
                socket->deleteLater();
            });
            emit clientConnected();
        }
    });
    // serverPort gives the port actually bound, which is how a request for port 0 learns its free
    // port.
    std::printf("LISTENING %d\n", int(m_server->serverPort()));
    std::fflush(stdout);
    return true;
}

bool SimLink::openPty(const QString& link, QString* error)
{
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        if (error)
            *error = QStringLiteral("no pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString slave = QString::fromLocal8Bit(ptsname(m_master));
    // Holding the slave open keeps the master readable while the program reconnects; raw mode
    // so nothing is echoed back before the program sets up its end.
    m_slaveKeeper = ::open(slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_slaveKeeper >= 0) {
        termios raw {};
        if (tcgetattr(m_slaveKeeper, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_slaveKeeper, TCSANOW, &raw);
        }
    }
    // Non-blocking, so the read and write loops end on EAGAIN instead of stalling the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // A leftover file at the link path would make QFile::link fail, so it is removed first.
    QFile::remove(link);
    if (!QFile::link(slave, link)) {
        if (error)
            *error = QStringLiteral("can't create the link %1").arg(link);
        return false;
    }
    m_link = link;
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readPty(); });
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // Enabled only while output is pending; a writable pty would otherwise fire it on every loop
    // pass.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flushPty(); });
    std::printf("PTY %s\n", qPrintable(slave));
    std::fflush(stdout);
    return true;
}

void SimLink::readPty()
{
    // Reads until the master has nothing left, so one notifier event drains everything queued.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof(buffer));
        if (n > 0) {
            deliver(QByteArray(buffer, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN, or EIO while nobody holds the slave
    }
}

void SimLink::flushPty()
{
    // Writes as much as the pty takes; the rest stays in m_ptyOut until the write notifier reports
    // room.
    while (!m_ptyOut.isEmpty()) {
        const ssize_t n = ::write(m_master, m_ptyOut.constData(), size_t(m_ptyOut.size()));
        if (n > 0) {
            m_ptyOut.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_ptyOut.isEmpty());
}

void SimLink::write(const QByteArray& bytes)
{
    // A rate of zero means no --baud, so bytes go straight out.
    if (m_bytesPerNs <= 0) {
        writeNow(bytes);
        return;
    }
    m_pacedOut.append(bytes);
    pace();
}

void SimLink::writeNow(const QByteArray& bytes)
{
    // Counted when bytes actually leave the pacing queue; with neither a client nor a pty they are
    // counted and dropped.
    m_bytesSent += bytes.size();
    if (m_client) {
        m_client->write(bytes);
    } else if (m_master >= 0) {
        m_ptyOut.append(bytes);
        flushPty();
    }
}

void SimLink::deliver(const QByteArray& bytes)
{
    // Counted on arrival, before any pacing delay.
    m_bytesReceived += bytes.size();
    if (m_bytesPerNs <= 0) {
        emit received(bytes);
        return;
    }
    m_pacedIn.append(bytes);
    pace();
}

void SimLink::setBaud(int baud)
{
    // Ten bits on the line per byte: 115200 baud gives 11520 bytes a second, or 1.152e-5 bytes per
    // nanosecond.
    m_bytesPerNs = baud > 0 ? baud / 10.0 / 1e9 : 0;
    // The timer is made once, so calling setBaud again only changes the rate.
    if (!m_paceTimer) {
        m_paceTimer = new QTimer(this);
        m_paceTimer->setTimerType(Qt::PreciseTimer);
        m_paceTimer->setInterval(1);
        connect(m_paceTimer, &QTimer::timeout, this, &SimLink::pace);
    }
    m_clock.start();
    m_lastPaceNs = 0;
}

void SimLink::pace()
{
    // A token bucket per direction; an idle line saves up no more than a UART's FIFO holds.
    constexpr double kFifo = 64;
    const qint64 now = m_clock.nsecsElapsed();
    // Credit earned since the last call; 1 ms at 115200 baud earns about 11.5 bytes.
    const double earned = double(now - m_lastPaceNs) * m_bytesPerNs;
    m_lastPaceNs = now;
    // With nothing queued, credit is capped at the FIFO size; with bytes waiting it grows without
    // cap and is spent below.
    m_outCredit = m_pacedOut.isEmpty() ? qMin(kFifo, m_outCredit + earned) : m_outCredit + earned;
    m_inCredit = m_pacedIn.isEmpty() ? qMin(kFifo, m_inCredit + earned) : m_inCredit + earned;
    // int() truncates, so the fraction stays as credit: 11.5 credit with 100 bytes queued sends 11
    // and keeps 0.5.
    if (const int n = qMin(int(m_outCredit), m_pacedOut.size()); n > 0) {
        m_outCredit -= n;
        writeNow(m_pacedOut.left(n));
        m_pacedOut.remove(0, n);
    }
    if (const int n = qMin(int(m_inCredit), m_pacedIn.size()); n > 0) {
        m_inCredit -= n;
        const QByteArray bytes = m_pacedIn.left(n);
        // Removed from the queue before the signal, since a slot that writes back re-enters pace
        // and must not see these bytes again.
        m_pacedIn.remove(0, n);
        emit received(bytes);
    }
    // With both queues empty the timer stops, and leftover credit is capped so a quiet spell can
    // never allow more than a FIFO-full burst.
    if (m_pacedOut.isEmpty() && m_pacedIn.isEmpty()) {
        m_paceTimer->stop();
        m_outCredit = qMin(kFifo, m_outCredit);
        m_inCredit = qMin(kFifo, m_inCredit);
    } else if (!m_paceTimer->isActive()) {
        // The first queued byte starts the timer; later calls from the timer keep it going until
        // both queues empty.
        m_paceTimer->start();
    }
}

void SimLink::closeLink()
{
    if (m_client) {
        // Pushes buffered reply bytes out before the disconnect; the socket itself is deleted by
        // its disconnected handler.
        m_client->flush();
        m_client->disconnectFromHost();
        m_client = nullptr;
    }
    if (m_server)
        m_server->close();
    // The notifiers go before their descriptor is closed, so none is left watching a closed
    // descriptor.
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_slaveKeeper >= 0) {
        ::close(m_slaveKeeper);
        m_slaveKeeper = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    // Removes the symlink so no later program opens a path that leads to a dead pty.
    if (!m_link.isEmpty()) {
        QFile::remove(m_link);
        m_link.clear();
    }
}
