// The main window's workbook-export entry points: each hands the window's state to the
// WorkbookExporter, runs it, and keeps the names it offered to the column choice.
#include "winmain.h"

#include "export/replacequestion.h"
#include "export/workbookexporter.h"

#include <QAction>
#include <QVariantMap>

// The exporter is built once, on first use, but each call copies the window's device type,
// language and export key into it again. Every export therefore sees current settings. Its two
// callbacks send the finished answer to dataExportSuccess and ask the replace question with this
// window as parent.
WorkbookExporter& winMain::exporter()
{
    if (!m_exporter)
        m_exporter = std::make_shared<WorkbookExporter>(m_pDB, [this](bool saved) { dataExportSuccess(saved); },
                                                        [this](const QStringList& files) { return ReplaceQuestion::ask(this, files); });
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
    // The export may change the key, so it is copied back. Without this, the next exporter() call
    // would overwrite it with the old key.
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
    // Calibration exports leave m_exportKey untouched; only the measurement exports copy it back.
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
    // If no exporter was ever built, the page gets the bare success flag instead of the exporter's
    // details.
    sendMsgToPlugin(m_sendPlugin, QStringLiteral("finishExportData"),
                    m_exporter ? QVariant(m_exporter->answerDetails(isSuccess)) : QVariant(isSuccess));
}

void winMain::updateDataListChoiceResult()
{
    exporter().columnChoice().translateStoredChoices(m_isEnglish);
}

void winMain::translateDataListChoiceResult(QString& display, QString& hide)
{
    // This is a static call, so it needs no exporter and creates none.
    ColumnChoice::translate(display, hide, m_isEnglish);
}

void winMain::saveFunctionChoiseInDB(QString displayList, QString hideList, int type)
{
    exporter().columnChoice().save(displayList, hideList, type);
}
