// The main window's workbook-export entry points: each hands the window's state to the
// WorkbookExporter, runs it, and keeps the names it offered to the column choice.
#include "winmain.h"

#include "export/workbookexporter.h"

#include <QAction>
#include <QVariantMap>

namespace {

// The reason names the measurement page turns into the user's language.
QString failureName(XlsxDocument::SaveFailure failure)
{
    switch (failure) {
    case XlsxDocument::SaveFailure::FolderMissing: return QStringLiteral("folderMissing");
    case XlsxDocument::SaveFailure::NoPermission: return QStringLiteral("noPermission");
    case XlsxDocument::SaveFailure::DiskFull: return QStringLiteral("diskFull");
    case XlsxDocument::SaveFailure::PathIsFolder: return QStringLiteral("pathIsFolder");
    case XlsxDocument::SaveFailure::NoFileName: return QStringLiteral("noFileName");
    case XlsxDocument::SaveFailure::NameTooLong: return QStringLiteral("nameTooLong");
    case XlsxDocument::SaveFailure::TempFolderFull: return QStringLiteral("tempFolderFull");
    case XlsxDocument::SaveFailure::None:
    case XlsxDocument::SaveFailure::Other: break;
    }
    return QStringLiteral("other");
}

} // namespace

WorkbookExporter& winMain::exporter()
{
    if (!m_exporter)
        m_exporter = std::make_shared<WorkbookExporter>(m_pDB, [this](bool saved) { dataExportSuccess(saved); });
    m_exporter->setDeviceType(m_deviceType);
    m_exporter->setEnglish(m_isEnglish);
    // The Chinese action reads "Chinese" while the interface is English.
    m_exporter->setInterfaceEnglish(m_cnAction && m_cnAction->text() == QLatin1String("Chinese"));
    m_exporter->setExportKey(m_exportKey);
    return *m_exporter;
}

void winMain::KVR7730ExportDataToExcel(QString fileName)
{
    exporter().exportKvr7730Records(fileName, m_listKVR7730PackRecv);
    m_exportKey = m_exporter->exportKey();
}

void winMain::KVR8870ExportDataToExcel(QString fileName)
{
    exporter().exportKvr8870Records(fileName);
    m_exportKey = m_exporter->exportKey();
}

void winMain::KVR7740ExportDataToExcel(QString fileName)
{
    exporter().exportLx803Records(fileName);
    m_exportKey = m_exporter->exportKey();
}

void winMain::KVR3380ExportDataToExcel(QString fileName)
{
    exporter().exportKvr3380Records(fileName);
    m_exportKey = m_exporter->exportKey();
}

void winMain::KVR8870ExportCorrectToExcel(QString fileName)
{
    exporter().exportCalibration(WorkbookExporter::CalibrationFamily::Kvr8870, fileName);
}

void winMain::KVR7740ExportCorrectToExcel(QString fileName)
{
    exporter().exportCalibration(WorkbookExporter::CalibrationFamily::Lx803, fileName);
}

void winMain::KVR3380ExportCorrectToExcel(QString fileName)
{
    exporter().exportCalibration(WorkbookExporter::CalibrationFamily::Kvr3380, fileName);
}

QStringList winMain::GetFunctionList(int type)
{
    return exporter().hiddenNames(type);
}

QStringList winMain::selectDataDisplayList()
{
    return exporter().displayFlags();
}

void winMain::selectDataNameList(int dataType, QStringList& dataNameList, QStringList& dataListKey)
{
    exporter().pruneColumns(dataType, dataNameList, dataListKey);
}

void winMain::selectDataNameList(int dataType, QStringList& dataNameList, QStringList& dataList, QStringList& dataList1)
{
    exporter().pruneColumns(dataType, dataNameList, dataList, dataList1);
}

QList<int> winMain::getDeviceChannels()
{
    return exporter().channels();
}

void winMain::dataExportSuccess(bool isSuccess)
{
    if (!m_exporter) {
        sendMsgToPlugin(m_sendPlugin, QStringLiteral("finishExportData"), isSuccess);
        return;
    }
    if (isSuccess) {
        const QVariantMap saved{ { QStringLiteral("saved"), true },
                                 { QStringLiteral("files"), m_exporter->savedFiles() } };
        sendMsgToPlugin(m_sendPlugin, QStringLiteral("finishExportData"), saved);
        return;
    }
    QVariantMap failure{ { QStringLiteral("saved"), false },
                         { QStringLiteral("reason"), failureName(m_exporter->lastFailure()) } };
    // The user is told which folder to clear.
    if (m_exporter->lastFailure() == XlsxDocument::SaveFailure::TempFolderFull)
        failure.insert(QStringLiteral("folder"), XlsxDocument::temporaryFolder());
    sendMsgToPlugin(m_sendPlugin, QStringLiteral("finishExportData"), failure);
}

void winMain::updateDataListChoiceResult()
{
    exporter().columnChoice().translateStoredChoices(m_isEnglish);
}

void winMain::translateDataListChoiceResult(QString& display, QString& hide)
{
    ColumnChoice::translate(display, hide, m_isEnglish);
}

void winMain::saveFunctionChoiseInDB(QString displayList, QString hideList, int type)
{
    exporter().columnChoice().save(displayList, hideList, type);
}
