#include "filegroupprotocal.h"

#include "recordids.h"
#include "wire.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <deque>

// The items of a download still to be announced, depth first.
class DownloadWalk
{
public:
    struct Item
    {
        bool isFolder;
        QString path;
    };

    void reset()
    {
        m_items.clear();
        m_current = Item { false, QString() };
        m_transfer = 0;
        m_folders = 0;
        m_active = true;
    }
    void stop()
    {
        m_items.clear();
        m_current = Item { false, QString() };
        m_transfer = 0;
        m_active = false;
    }
    bool active() const { return m_active; }
    int nextFolderIndex() { return m_folders++; }
    // A folder's own files come before its sub-folders and before what was queued earlier.
    void pushFront(const QList<Item>& items)
    {
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            m_items.push_front(*it);
    }
    bool next(Item& item)
    {
        m_transfer = 0;
        if (m_items.empty()) {
            m_current = Item { false, QString() };
            return false;
        }
        item = m_items.front();
        m_items.pop_front();
        m_current = item;
        return true;
    }
    // The host asked for a file: when it is the current one, its transfer is the walk's.
    void requested(const QString& path, int transfer)
    {
        if (isCurrent(path))
            m_transfer = transfer;
    }
    // The transfer of the current file started by the walk's own request, not one of an earlier
    // download that happens to name the same file.
    bool isCurrentFile(const QString& path, int transfer) const
    {
        return isCurrent(path) && m_transfer != 0 && transfer == m_transfer;
    }

private:
    bool isCurrent(const QString& path) const { return m_active && !m_current.isFolder && m_current.path == path; }

    std::deque<Item> m_items;
    Item m_current { false, QString() };
    int m_transfer = 0;  // the number of the request for the current file
    int m_folders = 0;
    bool m_active = false;
};

FileGroupProtocal::FileGroupProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : MeterProtocal(filter, logger, parent)
    , m_walk(std::make_unique<DownloadWalk>())
{
}

FileGroupProtocal::~FileGroupProtocal() = default;

QByteArray FileGroupProtocal::askPathInfomation(const QString& num, const QString& path)
{
    return Wire::command(QStringLiteral("path"), QStringLiteral("140"), num, { { QStringLiteral("path"), path } });
}

QByteArray FileGroupProtocal::respondReadyStatus(const QString& status)
{
    return respondReadyStatus(QString(), status);
}

QByteArray FileGroupProtocal::respondReadyStatus(const QString& num, const QString& status)
{
    return Wire::command(QStringLiteral("ready"), QStringLiteral("141"), num, { { QStringLiteral("status"), status } });
}

bool FileGroupProtocal::handleGroupReply(const QJsonObject& reply)
{
    if (reply.value(QStringLiteral("rsp")).toString() != QLatin1String("path"))
        return false;
    handleListing(reply);
    return true;
}

void FileGroupProtocal::handleListing(const QJsonObject& reply)
{
    const QString path = reply.value(QStringLiteral("path")).toString();
    QList<DownloadWalk::Item> items;
    const QJsonArray measure = reply.value(QStringLiteral("measure")).toArray();
    for (const QJsonValue& file : measure)
        items.append({ false, file.toString() });
    for (const QJsonValue& dir : reply.value(QStringLiteral("dirs")).toArray())
        items.append({ true, dir.toString() });

    if (path == QLatin1String("/")) {
        // The root starts a download: its folders, then the counts, before any record.
        m_walk->reset();
        ids().reset();
        m_walk->pushFront(items);
        announceNext();
        emit sigScannedFilesCount(reply.value(QStringLiteral("scanned")).toInt());
        emit sigMeasureInfoNum(reply.value(QStringLiteral("records")).toInt());
        return;
    }
    // Recordings first, so the instant-data entries and the records can point at them.
    for (const char* kind : { "sound", "instant" }) {
        for (const QJsonValue& entry : reply.value(QLatin1String(kind)).toArray())
            emitEntry(entry.toObject(), path);
    }
    onFolderListed(m_walk->nextFolderIndex(), measure.size());
    if (!m_walk->active())
        return; // a listing asked for outside a download
    m_walk->pushFront(items);
    announceNext();
}

void FileGroupProtocal::announceNext()
{
    DownloadWalk::Item item;
    if (!m_walk->next(item))
        return;
    if (item.isFolder)
        emit sigGetOneFolderOfMeasureData(item.path);
    else
        emit sigGetOneFilePathOfMeasureData(item.path);
}

void FileGroupProtocal::onReadyStatus(const QString& devicePath, const QString& status)
{
    emit sigProcessingFilename(QFileInfo(devicePath).fileName());
    emit sigResponseReadyStatus(status);
}

void FileGroupProtocal::onFileReceived(const QString& devicePath, const QString& localPath, int transfer)
{
    if (m_walk->isCurrentFile(devicePath, transfer)) {
        QFile file(localPath);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        emitMeasureRecord(content, devicePath, QString());
        emit sigHaveReadFileFromDevice(false, localPath, transfer);
        announceNext();
        return;
    }
    emit sigHaveReadFileFromDevice(false, localPath, transfer);
}

void FileGroupProtocal::onFileFailed(const QString& devicePath, bool givenUp, int transfer)
{
    if (m_walk->isCurrentFile(devicePath, transfer)) {
        if (givenUp) {
            // The host gave up (or the instrument stopped answering): the download ends here.
            m_walk->stop();
            emit sigHaveReadFileFromDevice(true, QString(), transfer);
            return;
        }
        // A record that can't be read still counts, so the download reaches its end.
        emit sigGetMeasureData(QMap<QVariant, QVariant>(), -1);
        emit sigHaveReadFileFromDevice(true, QString(), transfer);
        announceNext();
        return;
    }
    emit sigHaveReadFileFromDevice(true, QString(), transfer);
}

void FileGroupProtocal::onCommandSent(const QJsonObject& command)
{
    MeterProtocal::onCommandSent(command);
    if (command.value(QStringLiteral("cmd")).toString() == QLatin1String("file"))
        m_walk->requested(command.value(QStringLiteral("path")).toString(), command.value(QStringLiteral("seq")).toInt());
}

void FileGroupProtocal::stopReadFile(bool reportNow)
{
    m_walk->stop();
    MeterProtocal::stopReadFile(reportNow);
}

void FileGroupProtocal::abandonReadFile()
{
    m_walk->stop();
    MeterProtocal::abandonReadFile();
}

void FileGroupProtocal::onFolderListed(int, int)
{
}
