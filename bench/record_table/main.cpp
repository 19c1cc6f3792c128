// Reads N total-value records through the record table (query, parse, sort by start time, first
// page shown) and the same rows through SQLite's C interface (every column as text), and prints
// both times and their ratio. The other figures show where the time goes: Qt's own query of the
// same rows (the path CDataBase offers), the table's parsing into records and its sort.
//
// Usage: bench_record_table [rows ...]   (default 10000 100000)

#include "cdatabase.h"
#include "devicemanager.h"
#include "recordtable/measuredatatable.h"
#include "recordtable/recordreader.h"
#include "recordtable/recordsort.h"
#include "recordtable/sqliterows.h"
#include "sqlstatements.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using Row = QMap<QVariant, QVariant>;

namespace {

// Each measurement is run this many times and the fastest time is kept.
constexpr int kRepeats = 3;

void fill(CDataBase& db, int count)
{
    // The table is emptied first so that each size is read on its own.
    db.ExecuteSql(QStringLiteral("delete from measureData"));
    QStringList keys;
    for (const QString& column : SqlStatements::totalValueColumns())
        keys << SqlStatements::placeholder(column);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0, 0));
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Row row;
        for (int c = 0; c < keys.size(); ++c)
            row[keys.at(c)] = QString::number(40.0 + (i + c) % 800 / 10.0, 'f', 1);
        row[":id_d"] = i + 1;
        row[":id_i"] = -1;
        row[":id_s"] = QStringLiteral("-1");
        row[":channel"] = 1;
        row[":language"] = QStringLiteral("en");
        // The data type and channel 1 match the filters that every reader below uses.
        row[":dataType"] = DeviceManager::GetInstance()->m_totalType;
        row[":instrumentType"] = QStringLiteral("LX-48C");
        row[":instrumentNum"] = QStringLiteral("SN%1").arg(i % 5);
        row[":measurePlace"] = QStringLiteral("Workshop %1").arg(i % 17);
        // Shuffled start times, so the sort has work to do.
        row[":measureTime"] = start.addSecs(qint64(i) * 7919 % (count * 60)).toString(CDataBase::DateTimeFormat);
        row[":calibrationTime"] = QStringLiteral("2023-12-24 09:30:00");
        row[":dataText"] = QStringLiteral("LAFmax: 81.2 dB\nLCFmax: 84.0 dB\nLZFmax: 86.1 dB");
        row[":dataJson"] = QStringLiteral("{\"LAFmax\":\"81.2\",\"LCFmax\":\"84.0\",\"LZFmax\":\"86.1\"}");
        row[":jsonKey"] = QStringLiteral("LAFmax;LCFmax;LZFmax;");
        rows << row;
    }
    db.ExecuteSqls(SqlStatements::insertTotalData(), &rows);
}

// The baseline: one prepared statement, every column of every row read as text.
qint64 readRaw(const QString& path, int* rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "select * from measureData where dataType=?1 AND channel=?2", -1, &select, nullptr);
    const QByteArray kind = DeviceManager::GetInstance()->m_totalType.toUtf8();
    // SQLITE_STATIC relies on kind outliving the statement, which holds because it stays in scope
    // past finalize.
    sqlite3_bind_text(select, 1, kind.constData(), kind.size(), SQLITE_STATIC);
    sqlite3_bind_int(select, 2, 1);
    size_t bytes = 0;
    int count = 0;
    const int columns = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_text(select, c))
                bytes += size_t(sqlite3_column_bytes(select, c));
        }
        ++count;
    }
    sqlite3_finalize(select);
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    *rows = bytes > 0 ? count : -count;
    return elapsed;
}

// Qt's query alone: the same statement through CDataBase, every value fetched once.
qint64 readQtQuery(CDataBase& db, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    // The timing includes preparing and running the query inside searchData, and every value is
    // converted to a string once.
    QSqlQuery query = db.searchData(
        QStringLiteral("select * from measureData where dataType=:dataType AND channel=:channel"),
        {{QStringLiteral(":dataType"), DeviceManager::GetInstance()->m_totalType}, {QStringLiteral(":channel"), 1}});
    const int columns = query.record().count();
    int count = 0;
    int length = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            length += query.value(c).toString().size();
        ++count;
    }
    *rows = length > 0 ? count : -count;
    return timer.nsecsElapsed();
}

// The table's own parts without the widgets: rows parsed into records, then sorted by start time.
struct PartTimes
{
    qint64 parse = 0;
    qint64 sort = 0;
};

// The parse time runs until the result object is destroyed at the closing brace. The list owns the
// parsed records, which are deleted after sorting.
PartTimes readParts(CDataBase& db, int* rows)
{
    PartTimes times;
    QElapsedTimer timer;
    timer.start();
    QList<TotalData*> list;
    {
        SqliteRows result(db.connectionName(),
                          QStringLiteral("select * from measureData where dataType=:dataType AND channel=:channel"),
                          {{QStringLiteral(":dataType"), DeviceManager::GetInstance()->m_totalType},
                           {QStringLiteral(":channel"), 1}});
        // The parser resolves column names to indices through the result, so it works however the
        // columns are ordered.
        const RecordRowParser<TotalData> parser([&result](const QString& name) { return result.indexOf(name); });
        while (result.next())
            list.append(parser.parse(result));
    }
    times.parse = timer.nsecsElapsed();
    timer.restart();
    RecordSort::sortRecords(list, RecordSort::Key::StartTime, false);
    times.sort = timer.nsecsElapsed();
    *rows = list.size();
    qDeleteAll(list);
    return times;
}

qint64 readTable(measureDataTable& table, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    *rows = table.readTotalDataFromDB();
    return timer.nsecsElapsed();
}

// The fastest non-negative time wins, but a -1 from the first run is replaced by any later result;
// rows holds whatever the last run wrote.
template <class F> qint64 best(F&& run, int* rows)
{
    qint64 fastest = -1;
    for (int i = 0; i < kRepeats; ++i) {
        const qint64 elapsed = run(rows);
        if (fastest < 0 || (elapsed >= 0 && elapsed < fastest))
            fastest = elapsed;
    }
    return fastest;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // With neither a platform nor a display set, the offscreen platform lets the table widget be
    // built without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Debug and info messages are dropped so that they do not break up the printed table, while
    // warnings and errors still reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.db"));
    qputenv("VELMORA_DB", path.toUtf8());
    CDataBase db(QStringLiteral("sqlConn_benchRecordTable"));
    // Set to 1, the channel that every filled row carries.
    DeviceManager::GetInstance()->m_currentChannel = 1;

    std::printf("%-8s %9s %12s %9s %9s %9s %10s %10s\n", "records", "raw ms", "Qt query ms", "parse ms",
                "sort ms", "table ms", "raw/table", "raw/Qt");
    for (int size : sizes) {
        fill(db, size);
        measureDataTable table(TolData);
        int rawRows = 0, qtRows = 0, tableRows = 0;
        const qint64 raw = best([&](int* rows) { return readRaw(path, rows); }, &rawRows);
        const qint64 qt = best([&](int* rows) { return readQtQuery(db, rows); }, &qtRows);
        const qint64 whole = best([&](int* rows) { return readTable(table, rows); }, &tableRows);
        int partRows = 0;
        PartTimes parts = readParts(db, &partRows);
        // The minimum parse time and sort time are taken separately, so they may come from
        // different runs.
        for (int i = 1; i < kRepeats; ++i) {
            const PartTimes again = readParts(db, &partRows);
            parts.parse = qMin(parts.parse, again.parse);
            parts.sort = qMin(parts.sort, again.sort);
        }
        // Only the raw, Qt and table counts are compared here; the parts count is not checked.
        if (rawRows != size || qtRows != size || tableRows != size)
            std::fprintf(stderr, "row counts differ: raw %d, Qt %d, table %d, expected %d\n", rawRows, qtRows,
                         tableRows, size);
        // The ratios are raw time over the other time; for example, raw 20 ms against table 80 ms
        // prints 0.25.
        std::printf("%-8d %9.1f %12.1f %9.1f %9.1f %9.1f %10.2f %10.2f\n", size, ms(raw), ms(qt),
                    ms(parts.parse), ms(parts.sort), ms(whole), double(raw) / double(whole), double(raw) / double(qt));
    }
    return 0;
}
