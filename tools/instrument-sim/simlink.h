#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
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

signals:
    void received(QByteArray bytes);
    void clientConnected();

private:
    void readPty();
    void flushPty();

    QTcpServer* m_server = nullptr;
    QTcpSocket* m_client = nullptr;
    int m_master = -1;
    int m_slaveKeeper = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_ptyOut;
    QString m_link;
};
