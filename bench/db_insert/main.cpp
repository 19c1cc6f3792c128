// Writes the same total-value rows through CDataBase::ExecuteSqls and through SQLite's C interface
// (one prepared statement, one transaction) and prints rows per second for both, their ratio, and
// how the CDataBase time divides between turning row maps into values and Qt's bind-and-execute.
//
// Usage: bench_db_insert [rows]   (default 100000)

#include "cdatabase.h"
#include "databaseschema.h"
#include "namedstatement.h"
#include "sqlstatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using Row = QMap<QVariant, QVariant>;

namespace {

// Builds count rows keyed by the insert's placeholders: one text value per total-value column plus
// fixed descriptive fields.
QList<Row> makeRows(int count)
{
    // Keys made once and shared by every row, as a decoder that names its keys with constants does.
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
        // Besides the column values only :id_d, :measurePlace and :measureTime vary; :id_d runs
        // from 1 to count.
        row[":id_d"] = i + 1;
        row[":id_i"] = -1;
        row[":id_s"] = QStringLiteral("-1");
        row[":channel"] = 1;
        row[":language"] = QStringLiteral("en");
        row[":dataType"] = QStringLiteral("TolData");
        row[":instrumentType"] = QStringLiteral("LX-48C");
        row[":instrumentNum"] = QStringLiteral("SN00012345");
        row[":measurePlace"] = QStringLiteral("Workshop %1").arg(i % 17);
        // Row i is stamped i minutes after start, in CDataBase's own date-time format.
        row[":measureTime"] = start.addSecs(i * 60).toString(CDataBase::DateTimeFormat);
        row[":calibrationTime"] = QStringLiteral("2023-12-24 09:30:00");
        row[":dataText"] = QStringLiteral("LAFmax: 81.2 dB\nLCFmax: 84.0 dB\nLZFmax: 86.1 dB");
        row[":dataJson"] = QStringLiteral("{\"LAFmax\":\"81.2\",\"LCFmax\":\"84.0\",\"LZFmax\":\"86.1\"}");
        row[":jsonKey"] = QStringLiteral("LAFmax;LCFmax;LZFmax;");
        rows << row;
    }
    return rows;
}

double perSecond(int rows, qint64 nanoseconds)
{
    // Example: 100000 rows in 2e9 ns give 50000 rows/s; a failed run's -1 gives 0.
    return nanoseconds > 0 ? rows * 1e9 / double(nanoseconds) : 0.0;
}

bool exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    // sqlite3_free on a null message does nothing, so error needs no check before it.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "sqlite: %s (%s)\n", error ? error : "?", sql);
    sqlite3_free(error);
    return false;
}

// The raw baseline: values already in column order as UTF-8, one prepared statement, one transaction.
qint64 writeRaw(const QString& path, const QList<Row>& rows)
{
    // Every value is converted to a std::string before the timer starts, so only SQLite's work is
    // timed.
    const NamedStatement statement(SqlStatements::insertTotalData());
    std::vector<std::vector<std::string>> values;
    values.reserve(rows.size());
    for (const Row& row : rows) {
        std::vector<std::string> line;
        for (const QVariant& value : statement.values(row))
            line.push_back(value.toString().toStdString());
        values.push_back(std::move(line));
    }

    sqlite3* db = nullptr;
    // A failed open returns -1 before any timing.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");
    exec(db, DatabaseSchema::table("measureData")->createStatement().toUtf8().constData());

    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql = statement.positionalSql().toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    exec(db, "BEGIN IMMEDIATE");
    for (const std::vector<std::string>& line : values) {
        for (size_t i = 0; i < line.size(); ++i)
            sqlite3_bind_text(insert, int(i + 1), line[i].data(), int(line[i].size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        // Reset lets the same statement run for the next line, whose binds replace every value.
        sqlite3_reset(insert);
    }
    exec(db, "COMMIT");
    sqlite3_finalize(insert);
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    return elapsed;
}

qint64 writeThroughCDataBase(const QString& path, const QList<Row>& rows, int batchSize)
{
    // The file is named only through VELMORA_DB, so the variable is set before the CDataBase is
    // constructed.
    qputenv("VELMORA_DB", path.toUtf8());
    CDataBase db(QStringLiteral("sqlConn_bench"));
    QElapsedTimer timer;
    timer.start();
    for (int first = 0; first < rows.size(); first += batchSize) {
        // When batchSize is at least rows.size() the list is used whole. With 100000 rows and
        // batches of 101 the loop makes 991 calls, the last with 10 rows.
        const QList<Row> batch = batchSize >= rows.size() ? rows : rows.mid(first, batchSize);
        db.ExecuteSqls(SqlStatements::insertTotalData(), &batch);
    }
    return timer.nsecsElapsed();
}

// The part of the CDataBase time spent matching each row map's keys to the statement's placeholders.
qint64 timeKeyMatching(const QList<Row>& rows)
{
    const NamedStatement statement(SqlStatements::insertTotalData());
    QVector<const QVariant*> found;
    QElapsedTimer timer;
    timer.start();
    qintptr sink = 0;
    for (const Row& row : rows) {
        statement.collect(row, found);
        // Summing the first pointer found gives the loop a result; a zero sum returns -1 instead
        // of a time.
        sink += reinterpret_cast<qintptr>(found.constFirst());
    }
    const qint64 elapsed = timer.nsecsElapsed();
    return sink != 0 ? elapsed : -1;
}

// For comparison: the same rows through QSqlQuery's own binding (prepare once, bindValue, exec).
qint64 writeThroughQSqlQuery(const QString& path, const QList<Row>& rows)
{
    qputenv("VELMORA_DB", path.toUtf8());
    // owner is declared first and outlives db, query and the COMMIT below.
    CDataBase owner(QStringLiteral("sqlConn_benchQuery")); // creates the tables
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("sqlConn_benchQuery"));
    const NamedStatement statement(SqlStatements::insertTotalData());
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    // The whole run is one transaction, opened before prepare and committed at the end.
    query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    query.prepare(statement.positionalSql());
    for (const Row& row : rows) {
        const QVector<QVariant> values = statement.values(row);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        query.exec();
    }
    // finish() ends the prepared query before COMMIT runs on a second query of the same
    // connection.
    query.finish();
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A count that is not a number or is below 1 becomes 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("Preparing %d total-value rows (57 columns)...\n", count);
    const QList<Row> rows = makeRows(count);

    // Each figure is the best of three runs on fresh files, so other load on the machine weighs less.
    constexpr int runs = 3;
    qint64 raw = -1, oneBatch = -1, batches = -1, viaQuery = -1, matching = -1;
    // A negative slot means no result yet; after that each run keeps the smaller time.
    auto best = [](qint64& slot, qint64 value) { slot = slot < 0 ? value : std::min(slot, value); };
    for (int run = 0; run < runs; ++run) {
        const QString suffix = QString::number(run) + QStringLiteral(".db");
        best(raw, writeRaw(dir.filePath("raw" + suffix), rows));
        // Passing count as the batch size makes one ExecuteSqls call with every row.
        best(oneBatch, writeThroughCDataBase(dir.filePath("qt_one" + suffix), rows, count));
        best(batches, writeThroughCDataBase(dir.filePath("qt_101" + suffix), rows, 101));
        best(viaQuery, writeThroughQSqlQuery(dir.filePath("qt_query" + suffix), rows));
        best(matching, timeKeyMatching(rows));
    }

    const double rawRate = perSecond(count, raw);
    const double qtRate = perSecond(count, oneBatch);
    std::printf("Best of %d runs.\n", runs);
    std::printf("SQLite C interface (prepared, one transaction): %10.0f rows/s  (%.3f s)\n", rawRate, raw / 1e9);
    std::printf("CDataBase::ExecuteSqls (one batch):             %10.0f rows/s  (%.3f s)\n", qtRate, oneBatch / 1e9);
    std::printf("CDataBase::ExecuteSqls (batches of 101 rows):   %10.0f rows/s  (%.3f s)\n",
                perSecond(count, batches), batches / 1e9);
    std::printf("QSqlQuery bindValue/exec (for comparison):      %10.0f rows/s  (%.3f s)\n",
                perSecond(count, viaQuery), viaQuery / 1e9);
    std::printf("Ratio ExecuteSqls / C interface:                %10.2f\n", rawRate > 0 ? qtRate / rawRate : 0.0);
    // Multiplying nanoseconds by 1e-3 / count gives microseconds per row: 2e9 ns over 100000 rows
    // is 20 us.
    const double perRow = 1e-3 / count; // ns to microseconds per row
    std::printf("Per row: ExecuteSqls %.1f us = SQLite's own work about %.1f us (the C interface time) "
                "+ reading the row map and matching its keys %.1f us + the rest (text encoding, binding) %.1f us\n",
                oneBatch * perRow, raw * perRow, matching * perRow,
                std::max<double>(0.0, oneBatch - raw - matching) * perRow);
    return 0;
}
