/*
 * Writes the measurement and calibration workbooks of each model group. A measurement export calls
 * startExport, asks through mayWrite before replacing any existing file, builds one SheetPlan per
 * sheet kind from ExportColumns and prunes its columns by the stored choice through ColumnChoice.
 * It then writes one workbook per channel with writeMeasurementWorkbook, which queries each kind's
 * records, lays them out in batches on worker threads with SheetWriter and places the cells in
 * query order. save records which files were written and which failure to report; m_answer
 * receives the result, and answerDetails turns this state into a map. FFT sheets and the KVR7730
 * and calibration exports write their cells directly.
 */
#include "workbookexporter.h"

#include "exportcolumns.h"
#include "xlsxdocument.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "mytool.h"
#include "packrecvall.h"
#include "sqlstatements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtConcurrent>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kHeaderHeight = 20.0;
constexpr double kColumnWidth = 22.0;
// Columns from 1 given the standard width: 200 on ordinary sheets, 8000 on the FFT sheet, whose
// band count comes from the records.
constexpr int kWidthColumns = 200;
constexpr int kFftWidthColumns = 8000;

// The three rows of a band value, in the order written: row r of a band column reads member r of
// the band object, and the index column shows the same text.
const QStringList& bandLabels()
{
    static const QStringList labels{ QStringLiteral("Lmax"), QStringLiteral("Lmin"), QStringLiteral("Leq,T") };
    return labels;
}

// Translates a header source in the "QObject" context; the source goes in as UTF-8 because
// translate takes a C string. A text without a translation comes back unchanged.
QString headerText(const QString& source)
{
    const QByteArray utf8 = source.toUtf8();
    return QCoreApplication::translate("QObject", utf8.constData());
}

// Sheet names and fixed cell texts are translated in the "winMain" context.
QString sheetText(const char* source)
{
    return QCoreApplication::translate("winMain", source);
}

// A key holding "SPL(" or "Hz" is a band whose stored value is an object of Lmax, Lmin and Leq,T,
// not a text.
bool isBandKey(const QString& key)
{
    return key.contains(QLatin1String("SPL(")) || key.contains(QLatin1String("Hz"));
}

// Only string values are shown; numbers, objects and missing members give an empty text.
QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

// Opens the next sheet of a workbook: the first renames the default sheet, the others are added.
void openSheet(XlsxDocument& document, bool& isFirstPage, const QString& name, int widthColumns = kWidthColumns)
{
    // The first sheet renames the default one, checking the name against the current name; a name
    // with a problem is replaced by usableSheetName's version, and the same holds for added
    // sheets.
    if (isFirstPage) {
        const QString current = document.currentSheetName();
        document.renameSheet(current, document.sheetNameProblem(name, current).isEmpty() ? name : document.usableSheetName(name));
        isFirstPage = false;
    } else {
        const QString usable = document.sheetNameProblem(name).isEmpty() ? name : document.usableSheetName(name);
        document.addSheet(usable);
        document.selectSheet(usable);
    }
    // Row 1 holds the header; widthColumns columns from column 1 get kColumnWidth.
    document.setRowHeight(1, kHeaderHeight);
    document.setColumnWidth(1, widthColumns, kColumnWidth);
}

// Header i goes to column i + 1 of row 1; translation is off when the KVR3380 group writes its
// English headers as they are.
void writeHeaderRow(XlsxDocument& document, const QStringList& headers, bool translate = true)
{
    for (int i = 0; i < headers.size(); ++i)
        document.write(1, i + 1, translate ? headerText(headers.at(i)) : headers.at(i));
}

} // namespace

// ---- Plans and rules ------------------------------------------------------------------------

enum class Layout { Flat, Block, Hours, Fft, StatisticsLog };

// Everything one measurement sheet needs; headers, keysZh and keysEn stay index-aligned through
// pruning, except that the 24-hour headers carry the nine hour headers after the record headers.
struct WorkbookExporter::SheetPlan
{
    int pageType = 0;
    // The dataInfo flag that must be among the model's display flags for the sheet to be written.
    QString flag;
    QString name;
    Layout layout = Layout::Flat;
    // Bound as :dataType when the sheet's records are queried.
    QString kindCode;
    QStringList headers;
    QStringList keysZh;
    QStringList keysEn;
    // Applied in order to every plain value: text -> replacement ("" removes it).
    QVector<QPair<QString, QString>> replacements;
    // When set, a value holding "-HR24" keeps only the text before its first "-".
    bool cutBeforeHr24 = false;
};

// What differs between the model groups in reading a record.
struct WorkbookExporter::ModelRules
{
    // The decoders' keys; the KVR3380 group reads its English records with keys of its own.
    QString timeKeyZh = QStringLiteral("时间计权");
    QString timeKeyEn = QStringLiteral("timeWeight");
    QString freqKeyZh = QStringLiteral("频率计权");
    QString freqKeyEn = QStringLiteral("frequentWeight");
    QString weightingZh = QStringLiteral("计权");
    // Empty by default; each export sets the member its English records hold the weighting in.
    QString weightingEn;
    QString indexHeader = QStringLiteral("指标"); // the header of the band sheets' label column
    bool sdZeroSkipsHour = true;  // an "SD" of "0.0" abandons the hour too
    bool recordsInEnglish = false;  // one language only: read with keysEn
};

// One sheet a model group offers: its kind, the dataInfo flag that shows it, name and layout.
struct WorkbookExporter::SheetKind
{
    int pageType;
    const char* flag;
    QString name;
    Layout layout;
    QString code;
    // Printed to the debug log when the plan starts; null prints nothing.
    const char* pruneDebug;
    QStringList suffixes; // instrument marks removed from the values
};

// Copies the kind into a new plan; the export adds columns, replacements and pruning afterwards.
WorkbookExporter::SheetPlan WorkbookExporter::startPlan(const SheetKind& kind)
{
    SheetPlan plan;
    plan.pageType = kind.pageType;
    plan.flag = QString::fromLatin1(kind.flag);
    plan.name = kind.name;
    plan.layout = kind.layout;
    plan.kindCode = kind.code;
    if (kind.pruneDebug)
        qDebug() << kind.pruneDebug;
    return plan;
}

struct WorkbookExporter::StoredRecord
{
    QJsonObject object;
    bool english = false;
    // The stored list of hour member names, ";"-separated, read only by the hour layout.
    QString jsonKey;
};

namespace {

// Pairs each text with an empty replacement, so plainValue deletes every occurrence.
QVector<QPair<QString, QString>> removals(const QStringList& texts)
{
    QVector<QPair<QString, QString>> list;
    for (const QString& text : texts)
        list.append({ text, QString() });
    return list;
}

const QStringList& exposureRemovals()
{
    // Removed from exposure values after the kind's own removals: percent signs, count marks and
    // exposure units.
    static const QStringList texts{ "%", "次", "times", "Pa^2h", "Pa^2.h" };
    return texts;
}

} // namespace

// One record's cells, rows counted from the record's first row, and the rows it takes.
struct RecordCells
{
    struct Cell
    {
        int row;
        int column;
        std::string text;  // UTF-8: converted on the worker thread
    };
    std::vector<Cell> cells;
    // The rows the sheet advances by for this record; may exceed the rows holding cells, leaving
    // blank rows between records.
    int rows = 0;
    // The text is converted to UTF-8 bytes at once, so the placing thread only moves them into the
    // document.
    void put(int row, int column, const QString& text) { cells.push_back({ row, column, text.toStdString() }); }
};

// Lays out the records of one sheet. A record's cells depend on the record alone, so records
// are laid out on worker threads and placed in order on the calling thread.
class WorkbookExporter::SheetWriter
{
public:
    // Holds references: plan and rules must outlive the writer, as they do within
    // writeMeasurementWorkbook.
    SheetWriter(const SheetPlan& plan, const ModelRules& rules) : m_plan(plan), m_rules(rules) {}

    // The row of the first record: the statistics log has no header row of its own.
    int firstRow() const { return m_plan.layout == Layout::StatisticsLog ? 1 : 2; }

    struct StoredText
    {
        QString json;
        QString language;
        QString jsonKey;
    };

    static StoredRecord parse(const StoredText& stored)
    {
        StoredRecord record;
        QString json = stored.json;
        // The JSON text is cut at its first NUL character; a text that does not parse gives an
        // empty object and so empty cells.
        const int nul = json.indexOf(QChar(0));
        if (nul >= 0)
            json.truncate(nul);
        record.object = QJsonDocument::fromJson(json.toUtf8()).object();
        // Only the exact language "en" marks an English record; anything else, empty included,
        // reads as Chinese.
        record.english = stored.language == QLatin1String("en");
        record.jsonKey = stored.jsonKey;
        return record;
    }

    const QStringList& keysOf(const StoredRecord& record) const
    {
        // The group's recordsInEnglish rule overrides the record's own language.
        return (m_rules.recordsInEnglish || record.english) ? m_plan.keysEn : m_plan.keysZh;
    }

    QString plainValue(const StoredRecord& record, const QString& key) const
    {
        const bool english = m_rules.recordsInEnglish || record.english;
        // Both weighting keys read one shared member: its last character is the time weighting and
        // its first the frequency weighting, e.g. "AF" -> time "F", frequency "A".
        if (key == (english ? m_rules.timeKeyEn : m_rules.timeKeyZh))
            return textOf(record.object.value(english ? m_rules.weightingEn : m_rules.weightingZh)).right(1);
        if (key == (english ? m_rules.freqKeyEn : m_rules.freqKeyZh))
            return textOf(record.object.value(english ? m_rules.weightingEn : m_rules.weightingZh)).left(1);
        QString value = textOf(record.object.value(key));
        // The hour cut runs before the replacements.
        if (m_plan.cutBeforeHr24 && value.contains(QLatin1String("-HR24")))
            value = value.section(QLatin1Char('-'), 0, 0);
        // Replacements run in plan order on the whole value: with "dBA" before "dB", "65.3dBA"
        // becomes "65.3" rather than "65.3A".
        for (const auto& [text, replacement] : m_plan.replacements)
            value.replace(text, replacement);
        return value;
    }

    // Runs on worker threads: it reads only the plan, the rules and the stored text and writes
    // only its own RecordCells. The FFT layout yields no cells, as writeFftSheet writes those
    // sheets itself.
    RecordCells layOut(const StoredText& stored) const
    {
        const StoredRecord record = parse(stored);
        RecordCells out;
        switch (m_plan.layout) {
        case Layout::Flat: layOutFlat(record, out); break;
        case Layout::Block: layOutBlock(record, out); break;
        case Layout::Hours: layOutHours(record, out); break;
        case Layout::StatisticsLog: layOutStatisticsLog(record, out); break;
        case Layout::Fft: break;
        }
        return out;
    }

private:
    // One row: the value of key i in column i + 1.
    void layOutFlat(const StoredRecord& record, RecordCells& out) const
    {
        const QStringList& keys = keysOf(record);
        for (int i = 0; i < keys.size(); ++i)
            out.put(0, i + 1, plainValue(record, keys.at(i)));
        out.rows = 1;
    }

    void layOutBlock(const StoredRecord& record, RecordCells& out) const
    {
        const QStringList& keys = keysOf(record);
        for (int i = 0; i < keys.size(); ++i) {
            const QString& key = keys.at(i);
            // A band's three values go down three rows of its column; every other key fills only
            // the first row.
            if (isBandKey(key)) {
                const QJsonObject band = record.object.value(key).toObject();
                for (int r = 0; r < 3; ++r)
                    out.put(r, i + 1, textOf(band.value(bandLabels().at(r))));
            } else {
                out.put(0, i + 1, plainValue(record, key));
            }
        }
        // indexOf gives -1 when the index header was pruned, so indexColumn is 0 and no labels are
        // written.
        const int indexColumn = m_plan.headers.indexOf(m_rules.indexHeader) + 1;
        if (indexColumn > 0) {
            for (int r = 0; r < 3; ++r)
                out.put(r, indexColumn, bandLabels().at(r));
        }
        // Four rows per record: three value rows and one blank row before the next record.
        out.rows = 4;
    }

    void layOutHours(const StoredRecord& record, RecordCells& out) const
    {
        const QStringList& keys = keysOf(record);
        for (int i = 0; i < keys.size(); ++i)
            out.put(0, i + 1, plainValue(record, keys.at(i)));
        // The hour values stand under their headers, right after the record columns; the labels
        // go to the "Time" column only while it is shown.
        const int timeColumn = m_plan.headers.indexOf(QStringLiteral("Time")) + 1;
        // Hour columns start right after the kept keys, which matches the headers because the hour
        // headers were appended after the record headers, which pruning shortens together with the
        // keys.
        const int firstHourColumn = keys.size() + 1;
        const QStringList& members = ExportColumns::hourMembers();
        int row = 0;
        // The stored key list ends with ";": an empty part names no hour.
        for (const QString& hour : record.jsonKey.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QJsonObject values = record.object.value(hour).toObject();
            bool abandoned = false;
            for (int j = 0; j < members.size(); ++j) {
                const QString text = textOf(values.value(members.at(j)));
                // A "0.0" value abandons the whole hour; the row counter is not advanced, so the
                // next hour writes into the same row. With sdZeroSkipsHour off (KVR8870), a "0.0"
                // in "SD" alone does not abandon it.
                if (text == QLatin1String("0.0") && (m_rules.sdZeroSkipsHour || members.at(j) != QLatin1String("SD"))) {
                    abandoned = true;
                    break;
                }
                out.put(row, firstHourColumn + j, text);
            }
            if (abandoned)
                continue;
            // The hour's member name is its label in the Time column, only while Time is kept.
            if (timeColumn > 0)
                out.put(row, timeColumn, hour);
            ++row;
        }
        // A record keeps its own row even when every hour was abandoned.
        out.rows = qMax(row, 1);
    }

    void layOutStatisticsLog(const StoredRecord& record, RecordCells& out) const
    {
        // Each record brings its header row; its values go below it, its details beside them.
        const QStringList& keys = keysOf(record);
        const int n = keys.size();
        // Row 0 repeats the plan headers for every record, untranslated.
        for (int i = 0; i < m_plan.headers.size(); ++i)
            out.put(0, i + 1, m_plan.headers.at(i));
        // data_detail is an array of rows, each an array of cells; detail row d goes to record row
        // d, starting right after the kept value columns, so detail row 0 shares the header row.
        const QJsonArray detail = record.object.value(QStringLiteral("data_detail")).toArray();
        for (int d = 0; d < detail.size(); ++d) {
            const QJsonArray texts = detail.at(d).toArray();
            for (int c = 0; c < texts.size(); ++c)
                out.put(d, n + 1 + c, texts.at(c).toVariant().toString());
        }
        // The values take row 1, beside detail row 1.
        for (int i = 0; i < n; ++i)
            out.put(1, i + 1, plainValue(record, keys.at(i)));
        // E.g. 5 detail rows fill rows 0..4 and the record takes 6 rows, the last one blank; with
        // 0 or 1 detail rows it takes 2.
        const int detailRows = detail.size() > 1 ? detail.size() - 1 : 0;
        // One empty row after a record with detail rows; none after a lone value row.
        out.rows = detailRows > 0 ? detailRows + 2 : 2;
    }

    const SheetPlan& m_plan;
    const ModelRules& m_rules;
};

namespace {

// Records laid out per batch on the worker threads: enough to keep them busy, few enough to keep
// memory flat however many records a sheet has.
constexpr int kLayoutBatch = 2048;

} // namespace

// ---- Frame ----------------------------------------------------------------------------------

WorkbookExporter::WorkbookExporter(CDataBase* db, Answer answer, ReplaceQuestion mayReplace)
    : m_db(db), m_answer(std::move(answer)), m_mayReplace(std::move(mayReplace)), m_choice(db)
{
}

// Sets the offered names directly and derives each identity from its name, keeping both lists
// aligned.
void WorkbookExporter::setExportKey(const QStringList& names)
{
    m_exportKey = names;
    m_exportIdentities.clear();
    for (const QString& name : names)
        m_exportIdentities << ExportColumns::identityOfName(name);
}

// The offered name is the column's name or its keyZh according to form; the identity is always the
// column's own.
void WorkbookExporter::offerColumns(const QVector<ExportColumn>& columns, OfferedName form)
{
    m_exportKey.clear();
    m_exportIdentities.clear();
    for (const ExportColumn& column : columns) {
        m_exportKey << (form == OfferedName::Name ? column.name : column.keyZh);
        m_exportIdentities << column.identity;
    }
}

void WorkbookExporter::pruneColumns(int pageType, QStringList& headers, QStringList& keys) const
{
    // Only the LX-803 models count an offered name holding "机号" as the instrument number.
    const bool lx803 = m_deviceType == QLatin1String("LX-803") || m_deviceType == QLatin1String("LX803");
    m_choice.prune(pageType, m_exportKey, m_exportIdentities, lx803, { &headers, &keys });
}

void WorkbookExporter::pruneColumns(int pageType, QStringList& headers, QStringList& keys, QStringList& keys1) const
{
    // The three-list form always counts "机号" as the instrument number; all three lists lose the
    // same positions.
    m_choice.prune(pageType, m_exportKey, m_exportIdentities, true, { &headers, &keys, &keys1 });
}

QList<int> WorkbookExporter::channels() const
{
    // The LX-803 models export two channels, each to its own workbook; every other model exports
    // one.
    if (m_deviceType == QLatin1String("LX-803") || m_deviceType == QLatin1String("LX803"))
        return { 1, 2 };
    return { 1 };
}

QString WorkbookExporter::channelFileName(const QString& fileName, int channel)
{
    // E.g. "/d/a.xlsx", 2 -> "/d/a_2.xlsx"; "/d/.xlsx" -> "/d/.xlsx_2"; "/d.x/a" -> "/d.x/a_2",
    // because that dot lies before the last slash.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_%1").arg(channel);
    // Only a "." of the file name itself counts, and not a leading one (".xlsx" names no file).
    if (dot > slash + 1)
        return fileName.left(dot) + suffix + fileName.mid(dot);
    return fileName + suffix;
}

QStringList WorkbookExporter::channelFiles(const QString& fileName, ChannelNames naming) const
{
    // One file per channel in channels() order; the suffix is added always with Always, otherwise
    // only when there are several channels.
    const QList<int> channelList = channels();
    QStringList files;
    for (int channel : channelList)
        files << (naming == ChannelNames::Always || channelList.size() > 1 ? channelFileName(fileName, channel) : fileName);
    return files;
}

void WorkbookExporter::startExport()
{
    // Clears the previous export's outcome, so answerDetails describes only the export now
    // running.
    m_lastFailure = XlsxDocument::SaveFailure::None;
    m_savedFiles.clear();
    m_failedFiles.clear();
    m_keptCopy.clear();
    m_replaceDeclined = false;
}

bool WorkbookExporter::mayWrite(const QStringList& files)
{
    QStringList existing;
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A folder is not replaced: its save fails naming it.
        if (info.exists() && !info.isDir())
            existing << file;
    }
    // One question covers all existing files; when it is declined, m_answer(false) is given here
    // and the caller returns without writing anything.
    if (existing.isEmpty() || m_mayReplace(existing))
        return true;
    m_replaceDeclined = true;
    m_answer(false);
    return false;
}

bool WorkbookExporter::save(const XlsxDocument& document, const QString& fileName)
{
    if (document.saveAs(fileName)) {
        m_savedFiles << fileName;
        return true;
    }
    qDebug() << "workbook not saved:" << fileName << document.lastError();
    m_failedFiles << fileName;
    if (document.lastFailure() == XlsxDocument::SaveFailure::OldWorkbookDamaged) {
        // A damaged workbook outweighs any other failure: the user must hear where its copy is.
        m_lastFailure = document.lastFailure();
        m_keptCopy = document.keptCopy();
    }
    // Otherwise the first failure is the one reported; a later workbook may fail alike.
    if (m_lastFailure == XlsxDocument::SaveFailure::None)
        m_lastFailure = document.lastFailure();
    return false;
}

namespace {

// The reason names the measurement page turns into the user's language.
QString failureName(XlsxDocument::SaveFailure failure)
{
    // None and Other both report "other"; every other failure has a name of its own.
    switch (failure) {
    case XlsxDocument::SaveFailure::FolderMissing: return QStringLiteral("folderMissing");
    case XlsxDocument::SaveFailure::NoPermission: return QStringLiteral("noPermission");
    case XlsxDocument::SaveFailure::DiskFull: return QStringLiteral("diskFull");
    case XlsxDocument::SaveFailure::PathIsFolder: return QStringLiteral("pathIsFolder");
    case XlsxDocument::SaveFailure::NoFileName: return QStringLiteral("noFileName");
    case XlsxDocument::SaveFailure::NameTooLong: return QStringLiteral("nameTooLong");
    case XlsxDocument::SaveFailure::TempFolderFull: return QStringLiteral("tempFolderFull");
    case XlsxDocument::SaveFailure::ReadBackFailed: return QStringLiteral("readBackFailed");
    case XlsxDocument::SaveFailure::OldWorkbookDamaged: return QStringLiteral("oldWorkbookDamaged");
    case XlsxDocument::SaveFailure::None:
    case XlsxDocument::SaveFailure::Other: break;
    }
    return QStringLiteral("other");
}

} // namespace

QVariantMap WorkbookExporter::answerDetails(bool saved) const
{
    // Saved: saved and the written files. Declined: saved false and reason "notReplaced" only, as
    // the decline is checked before any failure.
    if (saved)
        return { { QStringLiteral("saved"), true }, { QStringLiteral("files"), m_savedFiles } };
    QVariantMap details{ { QStringLiteral("saved"), false } };
    if (m_replaceDeclined) {
        details.insert(QStringLiteral("reason"), QStringLiteral("notReplaced"));
        return details;
    }
    // Failed: the reason; files and failed only when some workbook was saved; folder for a full
    // temporary folder; copy for a damaged old workbook.
    details.insert(QStringLiteral("reason"), failureName(m_lastFailure));
    // A two-channel export that saved one workbook names what is on disk and what is not.
    if (!m_savedFiles.isEmpty()) {
        details.insert(QStringLiteral("files"), m_savedFiles);
        details.insert(QStringLiteral("failed"), m_failedFiles);
    }
    // The user is told which folder to clear, and where the old workbook's content is.
    if (m_lastFailure == XlsxDocument::SaveFailure::TempFolderFull)
        details.insert(QStringLiteral("folder"), XlsxDocument::temporaryFolder());
    if (m_lastFailure == XlsxDocument::SaveFailure::OldWorkbookDamaged)
        details.insert(QStringLiteral("copy"), m_keptCopy);
    return details;
}

bool WorkbookExporter::writeMeasurementWorkbook(const QVector<SheetPlan>& plans, const QStringList& display,
                                                int channel, const ModelRules& rules, const QString& fileName)
{
    XlsxDocument document;
    bool isFirstPage = true;
    for (const SheetPlan& plan : plans) {
        // Kinds whose flag the model does not set are skipped; if none is set, the document is
        // saved without any sheet being opened.
        if (!display.contains(plan.flag))
            continue;
        // FFT sheets have their own two-pass writer and go into one "FFT" sheet.
        if (plan.layout == Layout::Fft) {
            writeFftSheet(document, isFirstPage, plan, channel, rules);
            continue;
        }
        openSheet(document, isFirstPage, plan.name);
        // The statistics log writes a header row with each record instead.
        if (plan.layout != Layout::StatisticsLog)
            writeHeaderRow(document, plan.headers, !rules.recordsInEnglish);
        // The records of the sheet's kind and channel; the positions of the three read columns are
        // found by name once, before the loop.
        QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectMeasureDataForExport),
                                           { { QStringLiteral(":dataType"), plan.kindCode },
                                             { QStringLiteral(":channel"), channel } });
        const QSqlRecord columns = query.record();
        const int json = columns.indexOf(QStringLiteral("dataJson"));
        const int language = columns.indexOf(QStringLiteral("language"));
        const int jsonKey = columns.indexOf(QStringLiteral("jsonKey"));
        const SheetWriter writer(plan, rules);
        int row = writer.firstRow();
        bool more = true;
        while (more) {
            QVector<SheetWriter::StoredText> batch;
            batch.reserve(kLayoutBatch);
            // more turns false once the query runs dry, which ends the outer loop after this last,
            // possibly empty, batch.
            while (batch.size() < kLayoutBatch && (more = query.next()))
                batch.append({ query.value(json).toString(), query.value(language).toString(), query.value(jsonKey).toString() });
            const std::function<RecordCells(const SheetWriter::StoredText&)> layOut =
                [&writer](const SheetWriter::StoredText& stored) { return writer.layOut(stored); };
            // blockingMapped returns the results in batch order, so records land in query order
            // though laid out in parallel; the writer is only read from the workers.
            QVector<RecordCells> laidOut = QtConcurrent::blockingMapped<QVector<RecordCells>>(batch, layOut);
            for (RecordCells& record : laidOut) {
                for (RecordCells::Cell& cell : record.cells)
                    document.writeUtf8(row + cell.row, cell.column, std::move(cell.text));
                row += record.rows;
            }
        }
    }
    return save(document, fileName);
}

// ---- KVR8870 --------------------------------------------------------------------------------

void WorkbookExporter::exportKvr8870Records(const QString& fileName)
{
    startExport();
    // WhenSeveral keeps the name as given unless channels() lists more than one channel.
    const QStringList files = channelFiles(fileName, ChannelNames::WhenSeveral);
    // mayWrite is only asked when there is a database.
    if (!m_db || !mayWrite(files))
        return;
    const QStringList display = displayFlags();
    DeviceManager* kinds = DeviceManager::GetInstance();
    // Per kind: page type, display flag, sheet name, layout, record kind code, debug text and the
    // suffixes its values lose.
    const QVector<SheetKind> sheets{
        { 0, "measureAll", sheetText("总值数据"), Layout::Flat, kinds->m_totalType, "总值数据删除项目：", { "-TOTAL" } },
        { 1, "measureSta", sheetText("统计数据"), Layout::Flat, kinds->m_staType, "统计数据删除项目：", { "-STATS" } },
        { 2, "measure1OCT", QStringLiteral("1╱1OCT"), Layout::Block, kinds->m_oct1Type, "1/1 OCT数据删除项目：", { "-1/1OCT" } },
        { 3, "measure3OCT", QStringLiteral("1╱3OCT"), Layout::Block, kinds->m_oct3Type, "1/3 OCT数据删除项目：", { "-1/3OCT" } },
        { 4, "measureFFT", QStringLiteral("FFT"), Layout::Fft, kinds->m_fftType, "FFT数据删除项目：", { "-FFT" } },
        { 5, "measureExport", sheetText("声暴露级数据"), Layout::Flat, kinds->m_exposeType, nullptr, { "-Expose" } },
        { 6, "measure24H", sheetText("24小时测量数据"), Layout::Hours, kinds->m_h24Type, "24小时数据删除项目：", { "-HR24_D", "-HR24_H" } },
        { 7, "measureINDOOR", sheetText("室内测量数据"), Layout::Block, kinds->m_indoorType, "室内测量数据删除项目：", { "-INDOOR" } },
    };
    // Plans are placed by index, so the pruning order below does not change the sheet order.
    QVector<SheetPlan> plans(sheets.size());
    // Pruned in this order, so exportKey() ends with the indoor names.
    for (int index : { 1, 0, 2, 3, 4, 6, 5, 7 }) {
        const SheetKind& kind = sheets.at(index);
        SheetPlan& plan = plans[index];
        plan = startPlan(kind);
        const QVector<ExportColumn> columns = ExportColumns::kvr8870(kind.pageType);
        for (const ExportColumn& column : columns) {
            plan.headers << column.header;
            plan.keysZh << column.keyZh;
            plan.keysEn << column.keyEn;
        }
        // The hour headers follow the record headers; only the record columns are offered to
        // pruning.
        if (kind.layout == Layout::Hours)
            plan.headers << ExportColumns::hourHeaders();
        // The kind's suffixes first, then "dBA" before "dB" so that "dBA" goes whole.
        plan.replacements = removals(kind.suffixes + QStringList{ "dBA", "dB" });
        if (kind.pageType == 5)
            plan.replacements += removals(exposureRemovals());
        // An English interface compares the choice with the column names, a Chinese one with the
        // Chinese keys.
        offerColumns(columns, m_isEnglish ? OfferedName::Name : OfferedName::ChineseKey);
        pruneColumns(kind.pageType, plan.headers, plan.keysZh, plan.keysEn);
    }
    ModelRules rules;
    // KVR8870 English records hold the weighting in "Weight", and a zero SD alone does not abandon
    // an hour.
    rules.weightingEn = QStringLiteral("Weight");
    rules.sdZeroSkipsHour = false;
    const QList<int> channelList = channels();
    bool saved = true;
    for (int i = 0; i < channelList.size(); ++i)
        saved = writeMeasurementWorkbook(plans, display, channelList.at(i), rules, files.at(i)) && saved;
    m_answer(saved);
}

namespace {

// The number a band header starts with ("31.5Hz/dB" -> 31.5); SPL entries and others count 0.
double bandFrequency(const QString& entry)
{
    const int hz = entry.indexOf(QLatin1String("Hz"));
    if (hz < 0)
        return 0.0;
    bool ok = false;
    // "12.5Hz/dB" -> 12.5; a text before "Hz" that is no number counts 0.
    const double value = entry.left(hz).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void appendUnique(QStringList& list, const QString& entry)
{
    // Linear search; the first occurrence keeps its place.
    if (!list.contains(entry))
        list << entry;
}

} // namespace

void WorkbookExporter::writeFftSheet(XlsxDocument& document, bool& isFirstPage, const SheetPlan& pruned, int channel,
                                     const ModelRules& rules) const
{
    // Works on a copy: the label column "指标" is added after pruning, so the choice does not remove
    // it.
    SheetPlan plan = pruned;
    plan.headers << QStringLiteral("指标");
    plan.keysZh << QStringLiteral("指标");
    plan.keysEn << QStringLiteral("Index");
    // Both passes run the same query with the same binds.
    const QMap<QVariant, QVariant> binds{ { QStringLiteral(":dataType"), plan.kindCode },
                                          { QStringLiteral(":channel"), channel } };
    const QString sql = QString::fromLatin1(SqlStatements::selectMeasureDataForExport);

    // First pass: every band that occurs. Frequencies are ordered by their value and keep the
    // text the records use, so each header finds its members again; SPL entries come first.
    QStringList frequencies;
    QStringList spl;
    {
        QSqlQuery query = m_db->searchData(sql, binds);
        const int json = query.record().indexOf(QStringLiteral("dataJson"));
        while (query.next()) {
            const StoredRecord record = SheetWriter::parse({ query.value(json).toString(), QString(), QString() });
            QStringList recordSpl;
            for (auto it = record.object.constBegin(); it != record.object.constEnd(); ++it) {
                // Only top-level members count: names holding "SPL(" are SPL entries, other names
                // holding "Hz" are frequencies.
                if (it.key().contains(QLatin1String("SPL(")))
                    recordSpl << it.key() + QStringLiteral("/dB");
                else if (it.key().contains(QLatin1String("Hz")))
                    appendUnique(frequencies, it.key() + QStringLiteral("/dB"));
            }
            // The last record's SPL entries lead, then those only earlier records had.
            for (const QString& entry : spl)
                appendUnique(recordSpl, entry);
            // E.g. a record with SPL(A) and SPL(C) followed by one with SPL(Z) leaves SPL(Z),
            // SPL(A), SPL(C).
            spl = recordSpl;
        }
    }
    // stable_sort keeps first-seen order among texts of equal value, and every entry keeps the
    // exact text the records use.
    std::stable_sort(frequencies.begin(), frequencies.end(),
                     [](const QString& a, const QString& b) { return bandFrequency(a) < bandFrequency(b); });
    const QStringList bands = spl + frequencies;
    // Without any band no FFT sheet is opened for this workbook.
    if (bands.isEmpty())
        return;

    if (!document.sheetNames().contains(QStringLiteral("FFT"))) {
        openSheet(document, isFirstPage, QStringLiteral("FFT"), kFftWidthColumns);
    } else {
        document.selectSheet(QStringLiteral("FFT"));
    }
    const QStringList header = plan.headers + bands;
    // Every header is translated, bands included.
    writeHeaderRow(document, header);

    // Record fields are placed by their header cell, band values by the column map.
    QHash<QString, int> columnOf;
    // The column map is read back from the written header row, keyed by its text; for a repeated
    // text the first column wins.
    const XlsxDocument::CellRange used = document.dimension();
    for (int column = used.firstColumn; column <= used.lastColumn; ++column) {
        const QString text = document.read(1, column);
        if (!columnOf.contains(text))
            columnOf.insert(text, column);
    }
    // The position of the appended "指标" header; 0 when it is absent.
    const int indexColumn = plan.headers.indexOf(QStringLiteral("指标")) + 1;

    QSqlQuery query = m_db->searchData(sql, binds);
    const QSqlRecord columns = query.record();
    const int json = columns.indexOf(QStringLiteral("dataJson"));
    const int language = columns.indexOf(QStringLiteral("language"));
    int row = 2;
    while (query.next()) {
        const StoredRecord record = SheetWriter::parse({ query.value(json).toString(), query.value(language).toString(), QString() });
        // Keys follow the record's own language; rules.recordsInEnglish is not consulted here.
        const QStringList& keys = record.english ? plan.keysEn : plan.keysZh;
        const QString weighting = textOf(record.object.value(record.english ? rules.weightingEn : rules.weightingZh));
        // Record fields are placed by their translated header text, not by position.
        for (int i = 0; i < plan.headers.size() && i < keys.size(); ++i) {
            const QString& source = plan.headers.at(i);
            QString value = textOf(record.object.value(keys.at(i)));
            if (source == QStringLiteral("时间计权"))
                value = weighting.right(1);
            else if (source == QStringLiteral("频率计权"))
                value = weighting.left(1);
            for (const char* unit : { "-FFT", "dBA", "dB" })
                value.remove(QLatin1String(unit));
            // The value passes through headerText too, so a text that has a translation in the
            // "QObject" context is written translated.
            const int column = columnOf.value(headerText(source));
            if (column > 0)
                document.write(row, column, headerText(value));
        }
        if (indexColumn > 0) {
            for (int r = 0; r < 3; ++r)
                document.write(row + r, indexColumn, bandLabels().at(r));
        }
        QElapsedTimer clock;
        clock.start();
        for (const QString& band : bands) {
            const int column = columnOf.value(headerText(band));
            if (column <= 0)
                continue;
            // A band column reads the member named by its header before "/", e.g. "31.5Hz/dB" ->
            // "31.5Hz", in three rows of Lmax, Lmin and Leq,T.
            const QJsonObject values = record.object.value(band.section(QLatin1Char('/'), 0, 0)).toObject();
            for (int r = 0; r < 3; ++r)
                document.write(row + r, column, textOf(values.value(bandLabels().at(r))));
        }
        qDebug() << "执行耗时:" << clock.elapsed() << "ms";
        // Five rows per FFT record: three value rows and two blank rows.
        row += 5;
    }
}

// ---- LX-803 ---------------------------------------------------------------------------------

void WorkbookExporter::exportLx803Records(const QString& fileName)
{
    startExport();
    // Always: even a single channel gets its suffix, e.g. "a.xlsx" -> "a_1.xlsx", and two channels
    // give "a_1.xlsx" and "a_2.xlsx".
    const QStringList files = channelFiles(fileName, ChannelNames::Always);
    if (!m_db || !mayWrite(files))
        return;
    // This export always compares the column choices with its English column names; unlike the
    // instrument's own program it leaves the interface's English flag alone.
    const QStringList display = displayFlags();
    DeviceManager* kinds = DeviceManager::GetInstance();
    // Only these four kinds: no total, FFT, 24-hour or indoor sheet.
    const QVector<SheetKind> sheets{
        { 1, "measureSta", sheetText("统计数据"), Layout::Flat, kinds->m_staType, nullptr, { "-STATS" } },
        { 2, "measure1OCT", QStringLiteral("1╱1OCT"), Layout::Block, kinds->m_oct1Type, "1/1 OCT数据删除项目：", { "-1/1OCT" } },
        { 3, "measure3OCT", QStringLiteral("1╱3OCT"), Layout::Block, kinds->m_oct3Type, "1/3 OCT数据删除项目：", { "-1/3OCT" } },
        { 5, "measureExport", sheetText("声暴露级数据"), Layout::Flat, kinds->m_exposeType, nullptr, { "-Expose" } },
    };
    QVector<SheetPlan> plans;
    for (const SheetKind& kind : sheets) {
        SheetPlan plan = startPlan(kind);
        const QVector<ExportColumn> columns = ExportColumns::lx803(kind.pageType);
        for (const ExportColumn& column : columns) {
            plan.headers << column.header;
            plan.keysZh << column.keyZh;
            plan.keysEn << column.keyEn;
        }
        // LX-803 values also lose their "-en" and "-zh" marks.
        plan.replacements = removals(kind.suffixes + QStringList{ "-en", "-zh", "dBA", "dB" });
        if (kind.pageType == 5)
            plan.replacements += removals(exposureRemovals());
        offerColumns(columns, OfferedName::Name);
        // The three-list pruning always counts "机号" as the instrument number; both key lists lose
        // the same positions.
        pruneColumns(kind.pageType, plan.headers, plan.keysEn, plan.keysZh);
        plans << plan;
    }
    ModelRules rules;
    // LX-803 English records hold the weighting in "Weighting".
    rules.weightingEn = QStringLiteral("Weighting");
    const QList<int> channelList = channels();
    bool saved = true;
    for (int i = 0; i < channelList.size(); ++i)
        saved = writeMeasurementWorkbook(plans, display, channelList.at(i), rules, files.at(i)) && saved;
    m_answer(saved);
}

// ---- KVR3380 group --------------------------------------------------------------------------

void WorkbookExporter::exportKvr3380Records(const QString& fileName)
{
    startExport();
    const QStringList files = channelFiles(fileName, ChannelNames::WhenSeveral);
    if (!m_db || !mayWrite(files))
        return;
    const QStringList display = displayFlags();
    DeviceManager* kinds = DeviceManager::GetInstance();
    const QVector<SheetKind> sheets{
        { 0, "measureAll", sheetText("总值数据"), Layout::Flat, kinds->m_totalType, "总值数据删除项目：", {} },
        { 1, "measureSta", sheetText("统计数据"), Layout::Flat, kinds->m_staType, "统计数据删除项目：", {} },
        { 2, "measure1OCT", QStringLiteral("1╱1OCT"), Layout::Block, kinds->m_oct1Type, "1/1 OCT数据删除项目：", {} },
        { 3, "measure3OCT", QStringLiteral("1╱3OCT"), Layout::Block, kinds->m_oct3Type, "1/3 OCT数据删除项目：", {} },
        { 5, "measureExport", sheetText("声暴露级数据"), Layout::Flat, kinds->m_exposeType, nullptr, {} },
        { 6, "measure24H", sheetText("24小时测量数据"), Layout::Hours, kinds->m_h24Type, "24小时数据删除项目：", {} },
        { 4, "measureFFT", sheetText("Statistics_log"), Layout::StatisticsLog, kinds->m_fftType, nullptr, {} },
    };
    QVector<SheetPlan> plans;
    for (const SheetKind& kind : sheets) {
        SheetPlan plan = startPlan(kind);
        const QVector<ExportColumn> columns = ExportColumns::kvr3380(kind.pageType);
        for (const ExportColumn& column : columns) {
            plan.headers << column.header;
            // Only keysEn is filled; keysZh is copied from it after pruning, so both lists have
            // the same length.
            plan.keysEn << column.keyEn;
        }
        if (kind.layout == Layout::Hours)
            plan.headers << ExportColumns::hourHeaders();
        offerColumns(columns, OfferedName::Name);
        pruneColumns(kind.pageType, plan.headers, plan.keysEn);
        plan.keysZh = plan.keysEn;
        plans << plan;
    }
    // The interface is English while the Chinese menu action reads "Chinese".
    const bool english = m_interfaceEnglish;
    const QStringList units{ "dBA", "dB" };
    for (SheetPlan& plan : plans) {
        switch (plan.pageType) {
        case 0:
            // A Chinese interface sees the kind mark in Chinese; that replacement runs before the
            // unit removals.
            if (!english)
                plan.replacements.append({ QStringLiteral("TOTAL"), QStringLiteral("总值积分") });
            plan.replacements += removals({ "dBA", "dB", "Pa^2.h" });
            break;
        case 1:
            if (!english)
                plan.replacements.append({ QStringLiteral("STATS"), QStringLiteral("统计积分") });
            plan.replacements += removals(units);
            break;
        case 2:
            plan.replacements = removals({ "-1/1OCT", "-en", "-zh", "dBA", "dB" });
            break;
        case 3:
            plan.replacements = removals({ "-1/3OCT", "-en", "-zh", "dBA", "dB" });
            break;
        case 5:
            if (!english)
                plan.replacements.append({ QStringLiteral("Expose"), QStringLiteral("声暴露级") });
            plan.replacements += removals(units + exposureRemovals());
            break;
        case 6:
            // 24-hour values holding "-HR24" are cut at their first "-" before the unit removals.
            plan.cutBeforeHr24 = true;
            plan.replacements = removals(units);
            break;
        default:
            plan.replacements = removals(units);
            break;
        }
    }
    ModelRules rules;
    // This group's weighting columns are found by their header names, and both languages read the
    // shared member "Weighting".
    rules.timeKeyZh = rules.timeKeyEn = QStringLiteral("Time Weighting");
    rules.freqKeyZh = rules.freqKeyEn = QStringLiteral("Freq. Weighting");
    rules.weightingZh = rules.weightingEn = QStringLiteral("Weighting");
    // The band label column is the "Index" header this group uses.
    rules.indexHeader = QStringLiteral("Index");
    // Records are read with keysEn and headers written untranslated.
    rules.recordsInEnglish = true;
    const QList<int> channelList = channels();
    bool saved = true;
    for (int i = 0; i < channelList.size(); ++i)
        saved = writeMeasurementWorkbook(plans, display, channelList.at(i), rules, files.at(i)) && saved;
    m_answer(saved);
}

// ---- KVR7730 --------------------------------------------------------------------------------

namespace {

QDateTime startTimeOf(const packRecvAll* record)
{
    // Parsed in the database's date-time format; a text that does not parse gives an invalid
    // QDateTime.
    return QDateTime::fromString(PACK_GET(*record, StartTime), QString::fromLatin1(CDataBase::DateTimeFormat));
}

// "01h00min00s" -> "01:00:00".
QString clockText(QString text)
{
    text.replace(QLatin1String("h"), QLatin1String(":"));
    text.replace(QLatin1String("min"), QLatin1String(":"));
    text.remove(QLatin1Char('s'));
    return text;
}

// The count after the first "=", when that "=" follows at least one character ("120dB=3" -> "3").
QString countText(const QString& text)
{
    const int equals = text.indexOf(QLatin1Char('='));
    return equals >= 1 ? text.mid(equals + 1) : QString();
}

} // namespace

void WorkbookExporter::sortKvr7730Records(QList<packRecvAll*>& records)
{
    // Newest first; a record whose start time cannot be read goes after every dated one.
    std::stable_sort(records.begin(), records.end(), [](const packRecvAll* a, const packRecvAll* b) {
        const QDateTime ta = startTimeOf(a);
        const QDateTime tb = startTimeOf(b);
        // Anything valid precedes an invalid b, and an invalid a precedes nothing; two invalid
        // times compare equal, and stable_sort keeps their order.
        if (!tb.isValid())
            return ta.isValid();
        return ta.isValid() && ta > tb;
    });
}

void WorkbookExporter::exportKvr7730Records(const QString& fileName, QList<packRecvAll*>& records)
{
    startExport();
    // The records come from the caller, not the database; the column choice reads it through
    // m_choice, which queries nothing without one.
    if (!mayWrite({ fileName }))
        return;
    QStringList headers;
    QStringList keys;
    const QVector<ExportColumn> columns = ExportColumns::kvr7730();
    for (const ExportColumn& column : columns) {
        headers << column.header;
        keys << column.keyZh;
    }
    offerColumns(columns, m_isEnglish ? OfferedName::Name : OfferedName::ChineseKey);
    // Pruned with the choice stored for page type 5.
    pruneColumns(5, headers, keys);

    XlsxDocument document;
    document.setColumnWidth(1, kWidthColumns, kColumnWidth);
    // One sheet only, always renamed through usableSheetName.
    document.renameSheet(document.currentSheetName(), document.usableSheetName(sheetText("声暴露级")));
    writeHeaderRow(document, headers);

    // Sorting reorders the caller's list in place.
    sortKvr7730Records(records);
    const QString method = sheetText("声暴露级");
    const QString format = QString::fromLatin1(CDataBase::DateTimeFormat);
    int row = 2;
    for (const packRecvAll* record : qAsConst(records)) {
        // Fields are gathered under Chinese keys; the kept keyZh list picks them per column, and a
        // field not gathered gives an empty cell.
        QHash<QString, QString> fields;
        fields.insert(QStringLiteral("仪器型号"), QStringLiteral("KVR7730"));
        fields.insert(QStringLiteral("机号"), PACK_GET(*record, instrumentSerialNumber));
        fields.insert(QStringLiteral("测量方式"), method);
        const QString start = PACK_GET(*record, StartTime);
        fields.insert(QStringLiteral("测量开始时间"), start);
        const QString ts = PACK_GET(*record, TS);
        // A TS holding "TM=" carries both times separated by a space, e.g. "01h00min00s
        // TM=00h30min00s" -> Ts "01:00:00", Tm "00:30:00"; otherwise Tm is the span from start to
        // end, left out when either time does not parse.
        if (ts.contains(QLatin1String("TM="))) {
            const QStringList parts = ts.split(QLatin1Char(' '));
            fields.insert(QStringLiteral("Ts"), clockText(parts.value(0)));
            fields.insert(QStringLiteral("Tm"), clockText(parts.value(1)).remove(QLatin1String("TM=")));
        } else {
            fields.insert(QStringLiteral("Ts"), clockText(ts));
            const QDateTime begin = QDateTime::fromString(start, format);
            const QDateTime end = QDateTime::fromString(PACK_GET(*record, EndTime), format);
            if (begin.isValid() && end.isValid())
                fields.insert(QStringLiteral("Tm"), myTool::timeFormat(begin.secsTo(end)));
        }
        // Lmax is "weighting:value": the part before ":" is the time weighting, and the frequency
        // weighting is fixed to "A".
        const QStringList lmax = PACK_GET(*record, Lmax).split(QLatin1Char(':'));
        fields.insert(QStringLiteral("时间计权"), lmax.value(0));
        fields.insert(QStringLiteral("频率计权"), QStringLiteral("A"));
        fields.insert(QStringLiteral("Lmax"), lmax.value(1));
        fields.insert(QStringLiteral("Lmin"), PACK_GET(*record, Lmin).split(QLatin1Char(':')).value(1));
        fields.insert(QStringLiteral("Leq,T"), PACK_GET(*record, Leq_t));
        fields.insert(QStringLiteral("LCpeak"), PACK_GET(*record, LCpeak));
        fields.insert(QStringLiteral("LEX,8h"), PACK_GET(*record, Lex_8h));
        fields.insert(QStringLiteral("SEL"), PACK_GET(*record, SEL));
        fields.insert(QStringLiteral("DOSE"), PACK_GET(*record, Dose));
        fields.insert(QStringLiteral("E"), PACK_GET(*record, Exposure));
        // Peak counts keep only the text after "=".
        fields.insert(QStringLiteral("NLApeak>120dB"), countText(PACK_GET(*record, NLpeak1)));
        fields.insert(QStringLiteral("NLApeak>130dB"), countText(PACK_GET(*record, NLpeak2)));
        fields.insert(QStringLiteral("NLApeak>140dB"), countText(PACK_GET(*record, NLpeak3)));
        fields.insert(QStringLiteral("校准声压级"), PACK_GET(*record, CALSPL));
        fields.insert(QStringLiteral("校准时间"), PACK_GET(*record, CalibrationDate));
        fields.insert(QStringLiteral("灵敏度级"), PACK_GET(*record, SensitivityLevel));
        for (int j = 0; j < keys.size(); ++j)
            document.write(row, j + 1, fields.value(keys.at(j)));
        ++row;
    }
    const bool saved = save(document, fileName);
    m_answer(saved);
}

// ---- Calibration ----------------------------------------------------------------------------

void WorkbookExporter::exportCalibration(CalibrationFamily family, const QString& fileName)
{
    startExport();
    if (!m_db || !mayWrite({ fileName }))
        return;
    struct Column
    {
        const char* header;
        const char* field;
        bool unit;
    };
    // Used by every family but KVR8870, with headers left untranslated for KVR3380; unit marks a
    // column whose value gets "dB" appended.
    static const Column tenColumns[] = {
        { "Model", "instrumentType", false },
        { "Serial number", "instrumentNum", false },
        { "Calibrate time", "calibrationTime", false },
        { "Mic.Model No", "microphoneModel", false },
        { "Mic. S/N", "microphoneNum", false },
        { "Free field", "freeFieldCorrection", true },
        { "Sensitivity", "microphoneSensitivityLevel", true },
        { "Range", "measureRange", true },
        { "Calibration level", "soundCalibrationSoundLevel", true },
        { "Lp", "calibrationSoundLevel", false },
    };
    // QT_TRANSLATE_NOOP only marks the texts for translation; headerText translates them when they
    // are written. Units stand in these headers, so no value gets "dB".
    static const Column fourteenColumns[] = {
        { QT_TRANSLATE_NOOP("QObject", "仪器型号"), "instrumentType", false },
        { QT_TRANSLATE_NOOP("QObject", "仪器机号"), "instrumentNum", false },
        { QT_TRANSLATE_NOOP("QObject", "校准时间"), "calibrationTime", false },
        { QT_TRANSLATE_NOOP("QObject", "传声器型号"), "microphoneModel", false },
        { QT_TRANSLATE_NOOP("QObject", "传声器串号"), "microphoneNum", false },
        { QT_TRANSLATE_NOOP("QObject", "自由场修正量/dB"), "freeFieldCorrection", false },
        { QT_TRANSLATE_NOOP("QObject", "传声器灵敏度级/dB"), "microphoneSensitivityLevel", false },
        { QT_TRANSLATE_NOOP("QObject", "测量范围/dBA"), "measureRange", false },
        { QT_TRANSLATE_NOOP("QObject", "声校准器声压级/dB"), "soundCalibrationSoundLevel", false },
        { QT_TRANSLATE_NOOP("QObject", "校准声压级/dB"), "calibrationSoundLevel", false },
        { QT_TRANSLATE_NOOP("QObject", "校准器频率/Hz"), "calibrationFrequent", false },
        { QT_TRANSLATE_NOOP("QObject", "湿度/%rh"), "humidity", false },
        { QT_TRANSLATE_NOOP("QObject", "温度/°C"), "temperature", false },
        { QT_TRANSLATE_NOOP("QObject", "大气压/kPa"), "atmosphericPressure", false },
    };
    const bool kvr8870 = family == CalibrationFamily::Kvr8870;
    const Column* columns = kvr8870 ? fourteenColumns : tenColumns;
    // The count matches the chosen table's length.
    const int columnCount = kvr8870 ? 14 : 10;
    const bool translateHeaders = family != CalibrationFamily::Kvr3380;
    // The sheet name is English for KVR3380 or an English interface.
    const bool englishSheet = family == CalibrationFamily::Kvr3380 || m_isEnglish;

    XlsxDocument document;
    document.renameSheet(document.currentSheetName(),
                         englishSheet ? QStringLiteral("Cali. Record") : QStringLiteral("校准记录"));
    document.setRowHeight(1, kHeaderHeight);
    document.setColumnWidth(1, kWidthColumns, kColumnWidth);
    for (int i = 0; i < columnCount; ++i) {
        const QString header = QString::fromUtf8(columns[i].header);
        document.write(1, i + 1, translateHeaders ? headerText(header) : header);
    }
    // All stored calibrations, one row each, in the query's order.
    QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectCorrectInfo), {});
    const QString format = QString::fromLatin1(CDataBase::DateTimeFormat);
    int row = 2;
    while (query.next()) {
        for (int i = 0; i < columnCount; ++i) {
            const QString field = QString::fromLatin1(columns[i].field);
            const QVariant value = query.value(field);
            QString text = value.toString();
            // A "0.0" is shown empty in every column but the free-field correction.
            if (field != QLatin1String("freeFieldCorrection") && text == QLatin1String("0.0"))
                text.clear();
            if (field == QLatin1String("calibrationTime")) {
                // The time is rewritten in the database format: parsed from its text, else taken
                // as a date-time value, else left empty.
                QDateTime time = QDateTime::fromString(text, format);
                if (!time.isValid())
                    time = value.toDateTime();
                text = time.isValid() ? time.toString(format) : QString();
            }
            if (columns[i].unit)
                text += QStringLiteral("dB");
            document.write(row, i + 1, text);
        }
        ++row;
    }
    const bool saved = save(document, fileName);
    m_answer(saved);
}
