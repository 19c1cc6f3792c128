#pragma once

#include "filegroupprotocal.h"

// The KVR7740 protocol of the LX-803 (two channels).
class KVR7740Protocal : public FileGroupProtocal
{
    Q_OBJECT
public:
    KVR7740Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);

signals:
    // A folder of the download was listed: its index and its number of files.
    void sigOneMeasureInfoNum(int folderNo, int fileNum);

protected:
    void onFolderListed(int index, int fileCount) override;
    QString defaultModel() const override { return QStringLiteral("LX-803"); }
};
