#pragma once

#include "meterprotocal.h"

#include <QStringList>

class DownloadWalk;

// The file-based groups (KVR7740 for LX-803; KVR3380 for KVR3380, LX-48C, RJP470). A download
// walks the instrument's folders one item at a time: the library announces one folder or one
// measurement file, the host asks for it, and the answer brings the next announcement.
// Order: the first folder, the scanned count and the record count before any record; a
// folder's instant-data and recording entries before its measurement files; every transfer
// ends with sigHaveReadFileFromDevice.
class FileGroupProtocal : public MeterProtocal
{
    Q_OBJECT
public:
    FileGroupProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);
    ~FileGroupProtocal() override;

    // The listing of one folder; "/" starts a download.
    static QByteArray askPathInfomation(const QString& num, const QString& path);
    // The host's answer to a ready status: the status echoed to go on, "END" to abort.
    static QByteArray respondReadyStatus(const QString& status);
    static QByteArray respondReadyStatus(const QString& num, const QString& status);

    void stopReadFile(bool reportNow) override;
    void abandonReadFile() override;
    void onCommandSent(const QJsonObject& command) override;

signals:
    void sigScannedFilesCount(int count);
    void sigGetOneFolderOfMeasureData(QString path);
    void sigGetOneFilePathOfMeasureData(QString filePath);
    void sigResponseReadyStatus(QString status);
    void sigProcessingFilename(QString fileName);

protected:
    bool handleGroupReply(const QJsonObject& reply) override;
    void onFileReceived(const QString& devicePath, const QString& localPath, int transfer) override;
    void onFileFailed(const QString& devicePath, bool givenUp, int transfer) override;
    void onReadyStatus(const QString& devicePath, const QString& status) override;
    // A folder listing arrived (index counts the folders of this download from 0).
    virtual void onFolderListed(int index, int fileCount);

private:
    void handleListing(const QJsonObject& reply);
    void announceNext();

    std::unique_ptr<DownloadWalk> m_walk;
};
