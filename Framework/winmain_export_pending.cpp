// The workbook exports arrive with their own work; until then every export answers at once with
// an honest failure, so the asking page never waits and never reports a workbook that does not exist.
#include "winmain.h"

#include <QDebug>

namespace {

void reportExportUnavailable(const char* exportName, const QString& path)
{
    qDebug() << exportName << "workbook export is not available yet:" << path;
}

} // namespace

#define VELMORA_PENDING_EXPORT(name)                                                     \
    void winMain::name(QString path)                                                     \
    {                                                                                    \
        reportExportUnavailable(#name, path);                                            \
        sendMsgToPlugin(m_sendPlugin, QStringLiteral("finishExportData"), false);        \
    }

VELMORA_PENDING_EXPORT(KVR7730ExportDataToExcel)
VELMORA_PENDING_EXPORT(KVR8870ExportDataToExcel)
VELMORA_PENDING_EXPORT(KVR8870ExportCorrectToExcel)
VELMORA_PENDING_EXPORT(KVR7740ExportDataToExcel)
VELMORA_PENDING_EXPORT(KVR7740ExportCorrectToExcel)
VELMORA_PENDING_EXPORT(KVR3380ExportDataToExcel)
VELMORA_PENDING_EXPORT(KVR3380ExportCorrectToExcel)
