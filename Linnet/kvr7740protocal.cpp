/*
 * File-group protocol that re-emits each listed folder's index and file count as a signal.
 */
#include "kvr7740protocal.h"

KVR7740Protocal::KVR7740Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : FileGroupProtocal(filter, logger, parent)
{
}

void KVR7740Protocal::onFolderListed(int index, int fileCount)
{
    emit sigOneMeasureInfoNum(index, fileCount);
}
