#include "simlink.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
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
    closeLink();
}

bool SimLink::listenTcp(const QString& hostPort, QString* error)
{
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    const QString host = hostPort.left(colon);
    const int port = hostPort.mid(colon + 1).toInt();
    m_server = new QTcpServer(this);
    if (colon < 0 || !m_server->listen(QHostAddress(host), quint16(port))) {
        if (error)
            *error = QStringLiteral("can't listen on %1: %2").arg(hostPort, m_server->errorString());
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            if (m_client)
                m_client->deleteLater(); // the newest client wins
            m_client = socket;
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (socket == m_client)
                    emit received(socket->readAll());
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (socket == m_client)
                    m_client = nullptr;
                socket->deleteLater();
            });
            emit clientConnected();
        }
    });
    std::printf("LISTENING %d\n", int(m_server->serverPort()));
    std::fflush(stdout);
    return true;
}

bool SimLink::openPty(const QString& link, QString* error)
{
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
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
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
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flushPty(); });
    std::printf("PTY %s\n", qPrintable(slave));
    std::fflush(stdout);
    return true;
}

void SimLink::readPty()
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof(buffer));
        if (n > 0) {
            emit received(QByteArray(buffer, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN, or EIO while nobody holds the slave
    }
}

void SimLink::flushPty()
{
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
    if (m_client) {
        m_client->write(bytes);
    } else if (m_master >= 0) {
        m_ptyOut.append(bytes);
        flushPty();
    }
}

void SimLink::closeLink()
{
    if (m_client) {
        m_client->flush();
        m_client->disconnectFromHost();
        m_client = nullptr;
    }
    if (m_server)
        m_server->close();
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
    if (!m_link.isEmpty()) {
        QFile::remove(m_link);
        m_link.clear();
    }
}
