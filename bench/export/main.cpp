// Exports statistics and 1/3-octave records through the WorkbookExporter and writes the same cells
// with libxlsxwriter directly and with openpyxl; prints rows per second and the ratios.
#include "export/exportcolumns.h"
#include "export/workbookexporter.h"
#include "export/xlsxdocument.h"

#include "cdatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;
// One worksheet as plain text cells: the first row is the header and an empty string is a blank
// cell that the writers below skip.
struct Sheet
{
    std::string name;
    std::vector<Row> rows;
};

// Columns are 1-based and the row grows to at least that many cells, leaving gaps empty; for
// example, put(row, 16, …) on an empty row resizes it to 16 cells and fills index 15.
void put(Row& row, int column, const QString& text)
{
    if (row.size() < size_t(column))
        row.resize(size_t(column));
    row[size_t(column - 1)] = text.toStdString();
}

// A plain field as stored (with the instrument's units and marks) and as the sheet shows it.
struct Value
{
    QString stored;
    QString shown;
};

Value plainValue(const QString& key, int i, const QString& start)
{
    // Values that every record shares: stored keeps the instrument's units or suffix and shown
    // drops them, so "94.0dB" is stored but "94.0" is shown.
    static const QHash<QString, Value> fixed{
        { "仪器型号", { "KVR8870", "KVR8870" } },    { "测量方式", { "统计积分-STATS", "统计积分" } },
        { "Ts", { "00:01:00", "00:01:00" } },       { "Tm", { "00:01:00", "00:01:00" } },
        { "校准声压级", { "94.0dB", "94.0" } },      { "校准时间", { "2023-01-01 08:00:00", "2023-01-01 08:00:00" } },
        { "灵敏度级", { "-26.0dB", "-26.0" } },      { "测量范围", { "20-130dBA", "20-130" } },
        { "测点经度", { "116.39", "116.39" } },      { "测点纬度", { "39.91", "39.91" } },
        { "指标", { "Lmax", "Lmax" } },
    };
    if (fixed.contains(key))
        return fixed.value(key);
    // The remaining keys vary by record: one takes A<i>, one cycles through 97 point names and one
    // repeats the record's start time.
    if (key == QStringLiteral("机号"))
        return { QStringLiteral("A%1").arg(i), QStringLiteral("A%1").arg(i) };
    if (key == QStringLiteral("测点名"))
        return { QStringLiteral("Point %1").arg(i % 97), QStringLiteral("Point %1").arg(i % 97) };
    if (key == QStringLiteral("测量开始时间"))
        return { start, start };
    // Any other key gets a number from 40.0 to 89.9 that is stored with "dBA" appended; for i=3
    // and a 4-character key, (21+4)%500 = 25, so 40+2.5 gives "42.5dBA" stored and "42.5" shown.
    const QString number = QString::number(40.0 + (i * 7 + key.size()) % 500 / 10.0, 'f', 1);
    return { number + QStringLiteral("dBA"), number };
}

QString startOf(int i)
{
    // Record i starts i seconds after midnight on the first day, formatted as the database formats
    // times, so a higher i is a newer record.
    return QDateTime(QDate(2023, 1, 1), QTime(0, 0)).addSecs(i).toString(QString::fromLatin1(CDataBase::DateTimeFormat));
}

// Stores the records and builds the sheet as the export must show it, newest record first.
Sheet storeRecords(CDataBase& db, const QString& kind, int pageType, int count, int& id)
{
    // Page type 3 selects the 1/3-octave layout, where each record takes a block of four sheet
    // rows instead of one.
    const QVector<ExportColumn> columns = ExportColumns::kvr8870(pageType);
    const bool blocks = pageType == 3;
    Sheet sheet;
    sheet.name = blocks ? "1╱3OCT" : "统计数据";
    Row header;
    for (int c = 0; c < columns.size(); ++c)
        put(header, c + 1, columns.at(c).header);
    sheet.rows.push_back(header);

    QList<QMap<QVariant, QVariant>> rows;
    std::vector<std::vector<Row>> shown(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QString start = startOf(i);
        QJsonObject record{ { "计权", "AF" } };
        // The first row of a block carries the plain fields, and rows 0–2 carry the three band
        // values; the fourth row of an octave block is never written and stays empty.
        std::vector<Row> block(blocks ? 4 : 1);
        for (int c = 0; c < columns.size(); ++c) {
            const QString& key = columns.at(c).keyZh;
            // The two weighting columns appear only on the sheet; they are not added to the stored
            // JSON.
            if (key == QStringLiteral("时间计权") || key == QStringLiteral("频率计权")) {
                put(block[0], c + 1, key == QStringLiteral("时间计权") ? QStringLiteral("F") : QStringLiteral("A"));
            } else if (key.contains(QLatin1String("Hz")) || key.contains(QLatin1String("SPL("))) {
                const QString values[3] = { QString::number(60 + i % 30), QString::number(30 + i % 20),
                                            QString::number(45 + i % 25) };
                record.insert(key, QJsonObject{ { "Lmax", values[0] }, { "Lmin", values[1] }, { "Leq,T", values[2] } });
                for (int r = 0; r < 3; ++r)
                    put(block[size_t(r)], c + 1, values[r]);
            } else {
                const Value value = plainValue(key, i, start);
                record.insert(key, value.stored);
                put(block[0], c + 1, value.shown);
            }
        }
        // Column 16 of the second and third block rows names the value those rows hold.
        if (blocks) {
            put(block[1], 16, QStringLiteral("Lmin"));
            put(block[2], 16, QStringLiteral("Leq,T"));
        }
        // With count=3, record 0 goes to shown[2] and record 2 goes to shown[0].
        shown[size_t(count - 1 - i)] = block;  // the export lists the newest first
        // The id is shared by reference across both calls, so the two kinds get distinct ids
        // starting at 1.
        rows.append({ { ":id_d", ++id }, { ":channel", 1 }, { ":dataType", kind }, { ":language", "zh" },
                      { ":dataJson", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)) },
                      { ":measureTime", start } });
    }
    // All records of a kind go in through one ExecuteSqls call with named-parameter maps.
    db.ExecuteSqls(QStringLiteral("insert into measureData(id_d,channel,dataType,language,dataJson,measureTime)"
                                  " values(:id_d,:channel,:dataType,:language,:dataJson,:measureTime)"), &rows);
    for (std::vector<Row>& block : shown)
        for (Row& row : block)
            sheet.rows.push_back(std::move(row));
    return sheet;
}

// Constant-memory mode lets libxlsxwriter write rows in order, which the loops below do. The time
// covers the close that writes the file; the function returns -1 if the close fails.
double writeDirectly(const std::vector<Sheet>& sheets, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new_opt(name.constData(), &options);
    lxw_format* centred = workbook_add_format(workbook);
    format_set_align(centred, LXW_ALIGN_CENTER);
    for (const Sheet& sheet : sheets) {
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
        // The width for columns 0–199 and the height for row 0 match the adapter's 1-based calls,
        // so both files get the same layout.
        worksheet_set_column(worksheet, 0, 199, 22.0, nullptr);
        worksheet_set_row(worksheet, 0, 20.0, nullptr);
        for (size_t r = 0; r < sheet.rows.size(); ++r)
            for (size_t c = 0; c < sheet.rows[r].size(); ++c)
                if (!sheet.rows[r][c].empty())
                    worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), sheet.rows[r][c].c_str(), centred);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        return -1.0;
    return clock.nsecsElapsed() / 1e9;
}

// The adapter alone: the same cells into its in-memory model, then saved.
double writeThroughAdapter(const std::vector<Sheet>& sheets, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    XlsxDocument document;
    bool first = true;
    for (const Sheet& sheet : sheets) {
        const QString name = QString::fromStdString(sheet.name);
        // The first sheet renames the document's current sheet instead of adding one, so the file
        // holds only the given sheets.
        if (first)
            document.renameSheet(document.currentSheetName(), name);
        else
            document.addSheet(name), document.selectSheet(name);
        first = false;
        document.setRowHeight(1, 20.0);
        document.setColumnWidth(1, 200, 22.0);
        for (size_t r = 0; r < sheet.rows.size(); ++r)
            for (size_t c = 0; c < sheet.rows[r].size(); ++c)
                if (!sheet.rows[r][c].empty())
                    document.write(int(r + 1), int(c + 1), QString::fromStdString(sheet.rows[r][c]));
    }
    return document.saveAs(path) ? clock.nsecsElapsed() / 1e9 : -1.0;
}

// The cells are handed over as a text grid: each sheet begins with a form feed and its name on one
// line, then its rows as tab-separated lines.
double writeWithOpenpyxl(const std::vector<Sheet>& sheets, const QString& gridPath, const QString& path)
{
    QFile grid(gridPath);
    if (!grid.open(QIODevice::WriteOnly))
        return -1.0;
    for (const Sheet& sheet : sheets) {
        grid.write("\f");
        grid.write(sheet.name.c_str());
        grid.write("\n");
        for (const Row& row : sheet.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                if (c)
                    grid.write("\t");
                grid.write(row[c].c_str());
            }
            grid.write("\n");
        }
    }
    grid.close();
    QProcess python;
    // The interpreter and the script come from build-time macros; the script gets the grid path
    // and the output path.
    python.start(QStringLiteral(BENCH_PYTHON3), { QStringLiteral(BENCH_OPENPYXL_SCRIPT), gridPath, path });
    // The wait has no time limit. A failed start or a nonzero exit prints the script's error
    // output and returns -1.
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        std::fprintf(stderr, "openpyxl: %s\n", python.readAllStandardError().constData());
        return -1.0;
    }
    // The time reported is the one the script prints, so writing the grid file is not included;
    // output that is not a number gives 0.
    return python.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Record counts come from the first two arguments, with defaults of 50000 and 10000; text that
    // is not a number gives 0.
    const int statistics = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int octaves = argc > 2 ? std::atoi(argv[2]) : 10000;
    QTemporaryDir dir;
    qputenv("VELMORA_DB", QDir(dir.path()).filePath(QStringLiteral("bench.db")).toUtf8());
    CDataBase db(QStringLiteral("sqlConn_benchExport"));
    // Only the statistics and 1/3-octave flags are set, matching the two kinds stored below.
    db.ExecuteSql(QStringLiteral("update dataInfo set measureAll=0,measureSta=1,measure1OCT=0,measure3OCT=1,"
                                 "measureFFT=0,measureExport=0,measure24H=0,measureINDOOR=0 where instrumentType='KVR8870'"));
    int id = 0;
    std::vector<Sheet> sheets;
    sheets.push_back(storeRecords(db, QStringLiteral("StaData"), 1, statistics, id));
    sheets.push_back(storeRecords(db, QStringLiteral("OCT3"), 3, octaves, id));
    // Only rows with at least one filled cell are counted, so the header is counted but the empty
    // fourth row of each octave block is not.
    long long rows = 0;
    long long cells = 0;
    for (const Sheet& sheet : sheets) {
        for (const Row& row : sheet.rows) {
            int filled = 0;
            for (const std::string& text : row)
                filled += text.empty() ? 0 : 1;
            rows += filled ? 1 : 0;
            cells += filled;
        }
    }

    bool answered = false;
    // A fresh folder: nothing there to replace.
    WorkbookExporter exporter(&db, [&answered](bool saved) { answered = saved; }, [](const QStringList&) { return true; });
    exporter.setDeviceType(QStringLiteral("KVR8870"));
    QElapsedTimer clock;
    clock.start();
    exporter.exportKvr8870Records(QDir(dir.path()).filePath(QStringLiteral("exporter.xlsx")));
    const double exporterSeconds = clock.nsecsElapsed() / 1e9;
    if (!answered) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    const double directSeconds = writeDirectly(sheets, QDir(dir.path()).filePath(QStringLiteral("direct.xlsx")));
    const double adapterSeconds = writeThroughAdapter(sheets, QDir(dir.path()).filePath(QStringLiteral("adapter.xlsx")));
    const double openpyxlSeconds = writeWithOpenpyxl(sheets, QDir(dir.path()).filePath(QStringLiteral("grid.txt")),
                                                     QDir(dir.path()).filePath(QStringLiteral("openpyxl.xlsx")));

    std::printf("workbook export: %d statistics records, %d 1/3-octave records: %lld rows, %lld cells\n",
                statistics, octaves, rows, cells);
    // Every figure divides the same row count by its seconds; a failed writer's -1 prints 0
    // rows/s.
    auto line = [rows](const char* what, double seconds) {
        std::printf("  %-42s %8.3f s  %10.0f rows/s\n", what, seconds, seconds > 0 ? rows / seconds : 0.0);
    };
    line("exporter (database, JSON, workbook, save)", exporterSeconds);
    line("libxlsxwriter directly (same cells)", directSeconds);
    line("adapter alone (same cells, model and save)", adapterSeconds);
    line("openpyxl (same cells)", openpyxlSeconds);
    // A ratio above 1 means the exporter was faster; for example, direct 2 s against exporter 4 s
    // gives 0.50x, just meeting the goal.
    std::printf("  exporter / libxlsxwriter: %.2fx (goal >= 0.5x)\n", directSeconds / exporterSeconds);
    std::printf("  exporter / openpyxl:      %.2fx (goal >= 10x)\n", openpyxlSeconds / exporterSeconds);
    return 0;
}
