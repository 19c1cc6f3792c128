#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;
class QTcpServer;
class QTcpSocket;

// The simulator's end of the link: a TCP server (one client at a time) or a pseudo-terminal
// whose slave is reachable through a symlink.
class SimLink : public QObject
{
    Q_OBJECT
public:
    explicit SimLink(QObject* parent = nullptr);
    ~SimLink() override;

    // "HOST:PORT"; port 0 picks a free one. Prints "LISTENING <port>" on stdout.
    bool listenTcp(const QString& hostPort, QString* error);
    // Creates the pseudo-terminal and the symlink link -> its slave. Prints "PTY <slave>".
    bool openPty(const QString& link, QString* error);

    void write(const QByteArray& bytes);
    // Ends the link: the client (or the pty's reader) sees the peer close.
    void closeLink();
    // Paces both directions as a serial line of this many baud (10 bits a byte); 0: unpaced.
    void setBaud(int baud);
    qint64 bytesSent() const { return m_bytesSent; }
    // Bytes written but still waiting for the paced line.
    qint64 backlog() const { return m_pacedOut.size(); }
    qint64 bytesReceived() const { return m_bytesReceived; }

signals:
    void received(QByteArray bytes);
    void clientConnected();

private:
    void readPty();
    void flushPty();
    void writeNow(const QByteArray& bytes);
    void deliver(const QByteArray& bytes);
    void pace();

    QTcpServer* m_server = nullptr;
    QTcpSocket* m_client = nullptr;
    int m_master = -1;
    int m_slaveKeeper = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_ptyOut;
    QString m_link;

    // Pacing: bytes wait here until the line's rate lets them through.
    double m_bytesPerNs = 0;
    QElapsedTimer m_clock;
    qint64 m_lastPaceNs = 0;
    double m_outCredit = 0;
    double m_inCredit = 0;
    QByteArray m_pacedOut;
    QByteArray m_pacedIn;
    QTimer* m_paceTimer = nullptr;
    qint64 m_bytesSent = 0;
    qint64 m_bytesReceived = 0;
};
