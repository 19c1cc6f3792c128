#pragma once

#include "columnchoice.h"
#include "xlsxdocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class CDataBase;
struct ExportColumn;
struct packRecvAll;

// The .xlsx exports of the main window: the measurement records of each model group and the
// calibration records, written through XlsxDocument. Every export that runs reports once through
// the answer callback whether its workbooks were saved; an export that needs the database and has
// none returns without an answer.
//
// Before an export writes anything it looks at every file it will write; when some are there
// already it asks once, naming them, whether to replace them. Declined, it writes nothing and
// answers not saved (answerDetails: "notReplaced").
//
// The owner keeps the state the exports read up to date: the chosen model (sheets and channels
// follow it, not the model of the request), the English flag of the interface, and whether the
// interface text currently is English (the KVR3380 group reads that instead of the flag).
class WorkbookExporter
{
public:
    using Answer = std::function<void(bool saved)>;
    // Asked with the files an export would replace; true lets it replace them.
    using ReplaceQuestion = std::function<bool(const QStringList& existing)>;

    WorkbookExporter(CDataBase* db, Answer answer, ReplaceQuestion mayReplace);

    void setDeviceType(const QString& deviceType) { m_deviceType = deviceType; }
    void setEnglish(bool english) { m_isEnglish = english; }
    void setInterfaceEnglish(bool english) { m_interfaceEnglish = english; }
    // The names the last pruned sheet offered to the column choice. Names set from outside stand
    // for the record-table columns ExportColumns::identityOfName gives them.
    const QStringList& exportKey() const { return m_exportKey; }
    void setExportKey(const QStringList& names);
    ColumnChoice& columnChoice() { return m_choice; }
    // Why the last export's workbook was not saved (its first failure); None after a save.
    // Valid from the answer on until the next export starts.
    XlsxDocument::SaveFailure lastFailure() const { return m_lastFailure; }
    // The workbooks the last export saved, in the order written (LX-803: "_1" then "_2").
    const QStringList& savedFiles() const { return m_savedFiles; }
    // The answer the page is told for the last export: {"saved": true, "files": [...]}, or
    // {"saved": false, "reason": name of the failure} with, where they apply, "files" and "failed"
    // (when some workbooks were saved and others not), "folder" (the temporary folder that is
    // full) and "copy" (where the damaged old workbook's copy is). Reasons: "notReplaced",
    // "folderMissing", "noPermission", "diskFull", "pathIsFolder", "noFileName", "nameTooLong",
    // "tempFolderFull", "readBackFailed", "oldWorkbookDamaged", "other".
    QVariantMap answerDetails(bool saved) const;

    void exportKvr8870Records(const QString& fileName);
    // Two workbooks, one per channel, named by channelFileName.
    void exportLx803Records(const QString& fileName);
    void exportKvr3380Records(const QString& fileName);
    // Sorts records newest first (they stay so) and writes them; needs no database.
    void exportKvr7730Records(const QString& fileName, QList<packRecvAll*>& records);

    enum class CalibrationFamily { Lx803, Kvr3380, Kvr8870 };
    void exportCalibration(CalibrationFamily family, const QString& fileName);

    // The shared steps, also offered by the main window under their own names.
    QStringList hiddenNames(int pageType) const { return m_choice.hiddenNames(pageType); }
    QStringList displayFlags() const { return m_choice.displayFlags(m_deviceType); }
    // Remove the columns the stored choice hides, by the names in exportKey() and the identities
    // of the columns they offer.
    void pruneColumns(int pageType, QStringList& headers, QStringList& keys) const;
    void pruneColumns(int pageType, QStringList& headers, QStringList& keys, QStringList& keys1) const;
    QList<int> channels() const;

    static void sortKvr7730Records(QList<packRecvAll*>& records);
    // The workbook of one LX-803 channel: "_<channel>" before the last "." of the file name
    // (never of a folder name); appended when the file name has no ".".
    static QString channelFileName(const QString& fileName, int channel);

private:
    struct SheetPlan;
    struct SheetKind;
    static SheetPlan startPlan(const SheetKind& kind);
    struct ModelRules;
    struct StoredRecord;
    class SheetWriter;

    bool writeMeasurementWorkbook(const QVector<SheetPlan>& plans, const QStringList& display, int channel,
                                  const ModelRules& rules, const QString& fileName);
    // Forgets the outcome of the export before.
    void startExport();
    // Asks about the files that exist among those the export will write. False, with the answer
    // given, when the user declined.
    bool mayWrite(const QStringList& files);
    // The files a measurement export writes, one per channel of the chosen model.
    enum class ChannelNames { WhenSeveral, Always };
    QStringList channelFiles(const QString& fileName, ChannelNames naming) const;
    // Saves document and keeps the reason of the export's first failure.
    bool save(const XlsxDocument& document, const QString& fileName);
    void writeFftSheet(class XlsxDocument& document, bool& isFirstPage, const SheetPlan& plan, int channel,
                       const ModelRules& rules) const;
    // Offers a sheet's columns to the column choice: by their names in the interface language's
    // form (English names or Chinese keys) and by the record-table columns they show.
    enum class OfferedName { Name, ChineseKey };
    void offerColumns(const QVector<ExportColumn>& columns, OfferedName form);

    CDataBase* m_db = nullptr;
    Answer m_answer;
    ReplaceQuestion m_mayReplace;
    ColumnChoice m_choice;
    QString m_deviceType;
    bool m_isEnglish = false;
    bool m_interfaceEnglish = false;
    QStringList m_exportKey;
    QStringList m_exportIdentities;
    XlsxDocument::SaveFailure m_lastFailure = XlsxDocument::SaveFailure::None;
    QStringList m_savedFiles;
    QStringList m_failedFiles;
    QString m_keptCopy;
    bool m_replaceDeclined = false;
};
