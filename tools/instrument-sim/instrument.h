#pragma once

#include "fixturetree.h"
#include "livereadings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <memory>

class IReceiveFilter;
class QTimer;
class SimLink;

struct SimOptions
{
    QString model = QStringLiteral("LX-48C");
    QString serial = QStringLiteral("SN000001");
    QString root;              // the instrument's files
    QSet<QString> silent;      // commands left unanswered
    int delayMs = 0;           // every reply waits this long
    // Replies to these commands wait this much longer: ms, and the command's number (1 = the
    // first of its name) or 0 for every one.
    struct Late { int nth = 0; int ms = 0; };
    QMap<QString, Late> late;
    int chunkSize = 32 * 1024;
    bool abortTransfers = false; // abort every transfer after its first chunk
    bool badCrc = false;       // end every transfer with a wrong CRC
    bool malformed = false;    // garbage and broken frames before every reply
    QMap<QString, QString> aliases; // device path -> file under root
    QString logPath;
    qint64 stallAfter = -1;    // a transfer goes silent after this many bytes; -1: never
};

// Plays one instrument: answers the commands of docs/instrument-protocol.md from a file tree.
class Instrument : public QObject
{
    Q_OBJECT
public:
    Instrument(const SimOptions& options, SimLink* link, QObject* parent = nullptr);
    ~Instrument() override;

    // Time spent answering: reading commands and building and writing the replies.
    qint64 busyNs() const { return m_busyNs; }

private:
    void onBytes(const QByteArray& bytes);
    void handle(const QJsonObject& command);
    void reply(const QString& name, int seq, const QJsonObject& fields = QJsonObject());
    void emitFrame(const QByteArray& frame);
    void logCommand(const QJsonObject& command);

    QString localPath(const QString& devicePath) const;
    QStringList folders() const;
    QJsonObject listing(const QString& devicePath) const;
    QJsonObject entryOf(const QString& localFile, const QString& devicePath) const;
    // KVR8870: reads folder `folder`'s entries into m_listedEntries (m_listedFolderFound false:
    // no such folder).
    void listFolderEntries(int folder);
    void startFile(const QString& devicePath, int seq);
    void streamFile();
    void streamNextChunk();
    // Ends the transfer being streamed (the host's "END" or a new request) with "abort".
    void abortStream(const QString& reason, int seq);

    SimOptions m_options;
    SimGroup m_group;
    SimLink* m_link;
    std::unique_ptr<IReceiveFilter> m_filter;
    QFile m_log;
    QJsonObject m_7730;
    LiveReadings m_live;
    int m_listedFolder = -1;
    bool m_listedFolderFound = false;
    QJsonArray m_listedEntries;
    qint64 m_busyNs = 0;
    // Commands received so far by name, and the extra delay of the replies being built.
    QMap<QString, int> m_received;
    int m_lateMs = 0;

    struct Transfer
    {
        QString devicePath;
        QByteArray bytes;
        int seq = 0;
        bool waiting = false; // for the host's echo
    } m_transfer;
    // The transfer being sent, a chunk at a time as the line takes it, so the host can end it.
    struct Stream
    {
        Transfer transfer;
        qint64 offset = 0;
        bool active = false;
    } m_stream;
    QTimer* m_streamTimer = nullptr;
};
