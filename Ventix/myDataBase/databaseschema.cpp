/*
 * Describes the seven tables the program needs and the rows each instrument model must find in the
 * two settings tables. It also checks a connection's database against that shape or brings it
 * there. examine() reads each table's columns and the settings rows to call the file Complete,
 * Incomplete, Foreign or a failure shape. apply() runs examine() first and writes only when
 * something is missing: it makes the tables and seeds them inside one write transaction that is
 * rolled back on any failed step. tables() and modelSeeds() build their lists once and return the
 * same lists afterwards.
 */
#include "databaseschema.h"

#include "cdatabase.h"
#include "sqlstatements.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

using Column = DatabaseSchema::Column;

// Values are stored as delivered: TEXT keeps numbers the instrument sends as text unchanged and
// date-times in their one text form "yyyy-MM-dd hh:mm:ss", which sorts and compares chronologically.
Column text(const char* name)
{
    // The empty constraint leaves a trailing blank in the definition, which createStatement()
    // trims away.
    return {QString::fromLatin1(name), QStringLiteral("TEXT"), QString()};
}

Column integer(const char* name, const char* constraint = "")
{
    return {QString::fromLatin1(name), QStringLiteral("INTEGER"), QString::fromLatin1(constraint)};
}

QList<Column> texts(std::initializer_list<const char*> names)
{
    QList<Column> columns;
    for (const char* name : names)
        columns << text(name);
    return columns;
}

// examine() requires every column listed here in an existing table. A column added here is
// therefore missing from files made before, and examine() calls those files Foreign instead of
// adding the column.
QList<DatabaseSchema::Table> buildTables()
{
    QList<Column> measureData{integer("id_d", "UNIQUE"), integer("channel"), text("dataType"),
                              text("language"), integer("id_i"), text("id_s")};
    measureData << texts({"dataText", "dataJson", "jsonKey", "instrumentType", "instrumentNum",
                          "measurePlace", "measureModel", "measureTime", "Ts", "Tm",
                          "CalibratedSoundPressureLevel", "calibrationTime", "sensitivity",
                          "measureRange", "LatitudeAndLongitude", "Latitude", "Longitude",
                          "timeWeight", "frequentWeight", "roomType", "SampleFreq", "SampleCount",
                          "LAFmax", "LCFmax", "LZFmax", "LASmax", "LCSmax", "LZSmax", "LAImax",
                          "LCImax", "LZImax", "LAFmin", "LCFmin", "LZFmin", "LASmin", "LCSmin",
                          "LZSmin", "LAImin", "LCImin", "LZImin", "LAI10max", "LCI10max",
                          "LZI10max", "LAI10min", "LCI10min", "LZI10min", "LAeqT", "LCeqT", "LZeqT",
                          "LApeek", "LZpeek", "LCpeek", "SELA", "SELC", "SELZ", "E", "LeqT", "Lmax",
                          "Lmin", "SEL", "L5", "L10", "L50", "L90", "L95", "SD", "TWA", "LAVG",
                          "LEX8h", "DOSE", "NLPeak120", "NLPeak130", "NLPeak140"});

    QList<Column> instantTime{integer("id_i", "UNIQUE"), integer("channel")};
    instantTime << texts({"id_s", "dataType", "filePath", "measureType", "measureTime",
                          "measurePoint", "dataJSon", "dataText"});

    QList<Column> soundRecord{integer("id_s", "UNIQUE"), integer("channel")};
    soundRecord << texts({"soundPath", "measureType", "measureTime", "measurePoint", "soundInfo"});

    // id_c carries no UNIQUE constraint, unlike the id columns of the other record tables, so
    // duplicate values are accepted.
    QList<Column> correctInfo{integer("id_c")};
    correctInfo << texts({"instrumentType", "instrumentNum", "calibrationTime", "humidity",
                          "temperature", "atmosphericPressure", "microphoneModel", "microphoneNum",
                          "freeFieldCorrection", "microphoneSensitivityLevel", "measureRange",
                          "soundCalibrationSoundLevel", "calibrationSoundLevel",
                          "calibrationFrequent"});

    QList<Column> functionChoiseData{integer("functionType", "UNIQUE"), text("displayList"),
                                     text("hideList")};

    // UNIQUE on instrumentType is what makes the seed's INSERT OR IGNORE skip a model that already
    // has a row.
    QList<Column> dataInfo{{QStringLiteral("instrumentType"), QStringLiteral("TEXT"),
                            QStringLiteral("UNIQUE")}};
    // NOT NULL DEFAULT 0: a row inserted without a flag reads that flag as off.
    for (const QString& flag : SqlStatements::dataInfoFlagColumns())
        dataInfo << Column{flag, QStringLiteral("INTEGER"), QStringLiteral("NOT NULL DEFAULT 0")};

    QList<Column> transmissionInfo{text("instrumentType"), integer("isSerial"), integer("comNum"),
                                   integer("BaudRate")};

    // apply() creates the tables in this order, and examine() checks them in this order.
    return {{QStringLiteral("measureData"), measureData},
            {QStringLiteral("instantTime"), instantTime},
            {QStringLiteral("soundRecord"), soundRecord},
            {QStringLiteral("correctInfo"), correctInfo},
            {QStringLiteral("functionChoiseData"), functionChoiseData},
            {QStringLiteral("dataInfo"), dataInfo},
            {QStringLiteral("transmissionInfo"), transmissionInfo}};
}

QList<DatabaseSchema::ModelSeed> buildSeeds()
{
    // The flag positions are looked up by column name, so the seeds follow any reordering of
    // dataInfoFlagColumns().
    const int flagCount = SqlStatements::dataInfoFlagColumns().size();
    const int measureFFT = SqlStatements::dataInfoFlagColumns().indexOf(QStringLiteral("measureFFT"));
    const int measureExport =
        SqlStatements::dataInfoFlagColumns().indexOf(QStringLiteral("measureExport"));

    // Sound level meters offer every page but FFT; the KVR8870 adds FFT; the dosimeter only
    // has its exposure records. The function-template panel lets the user change these.
    QList<bool> soundLevelMeter;
    // Every flag is on except the FFT one. With five flags and measureFFT at index 3, the list is
    // [true, true, true, false, true].
    for (int i = 0; i < flagCount; ++i)
        soundLevelMeter << (i != measureFFT);
    const QList<bool> everything = QVector<bool>(flagCount, true).toList();
    QList<bool> dosimeter = QVector<bool>(flagCount, false).toList();
    // The dosimeter list has every flag off except measureExport.
    dosimeter[measureExport] = true;

    constexpr int serialBaud = 115200;
    // Each seed list has exactly flagCount entries, which seed() relies on when binding flags by
    // position. KVR8870 also differs from the serial models in its last three values.
    return {{QStringLiteral("LX-48C"), soundLevelMeter, true, 1, serialBaud},
            {QStringLiteral("LX-803"), soundLevelMeter, true, 1, serialBaud},
            {QStringLiteral("KVR3380"), soundLevelMeter, true, 1, serialBaud},
            {QStringLiteral("RJP470"), soundLevelMeter, true, 1, serialBaud},
            {QStringLiteral("KVR7730"), dosimeter, true, 1, serialBaud},
            {QStringLiteral("KVR8870"), everything, false, 0, 0}};
}

// The error text carries the failing statement in parentheses, for example "… (BEGIN IMMEDIATE)",
// so the log shows which step failed.
bool run(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text() + QStringLiteral(" (") + sql + QLatin1Char(')');
    return false;
}

// Both statements are prepared once and re-bound for each model. placeholders[0] belongs to
// instrumentType, so flag i binds to placeholders[i + 1].
bool seed(QSqlDatabase& db, QString* error)
{
    QStringList dataInfoColumns{QStringLiteral("instrumentType")};
    dataInfoColumns << SqlStatements::dataInfoFlagColumns();
    QStringList placeholders;
    for (const QString& column : dataInfoColumns)
        placeholders << SqlStatements::placeholder(column);

    QSqlQuery dataInfo(db);
    dataInfo.prepare(QStringLiteral("INSERT OR IGNORE INTO dataInfo(%1)VALUES(%2)")
                         .arg(dataInfoColumns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))));
    // A model the user already has a connection row for keeps it; the seed only fills gaps.
    QSqlQuery transmission(db);
    // transmissionInfo has no UNIQUE column for OR IGNORE to act on, so the statement itself
    // checks for an existing row of the model.
    transmission.prepare(QStringLiteral(
        "INSERT INTO transmissionInfo(instrumentType,isSerial,comNum,BaudRate) "
        "SELECT :instrumentType,:isSerial,:comNum,:BaudRate WHERE NOT EXISTS "
        "(SELECT 1 FROM transmissionInfo WHERE instrumentType=:instrumentType)"));

    for (const DatabaseSchema::ModelSeed& model : DatabaseSchema::modelSeeds()) {
        dataInfo.bindValue(QStringLiteral(":instrumentType"), model.instrumentType);
        for (int i = 0; i < model.flags.size(); ++i)
            dataInfo.bindValue(placeholders.at(i + 1), model.flags.at(i) ? 1 : 0);
        transmission.bindValue(QStringLiteral(":instrumentType"), model.instrumentType);
        transmission.bindValue(QStringLiteral(":isSerial"), model.isSerial ? 1 : 0);
        transmission.bindValue(QStringLiteral(":comNum"), model.comNum);
        transmission.bindValue(QStringLiteral(":BaudRate"), model.baudRate);
        // For each model the dataInfo row is written before its connection row. The first failure
        // stops seeding, and apply() then rolls back every row already written.
        for (QSqlQuery* query : {&dataInfo, &transmission}) {
            if (!query->exec()) {
                if (error)
                    *error = query->lastError().text();
                return false;
            }
        }
    }
    return true;
}

// One column of every row the statement gives; false when it fails, midway included.
bool readColumn(QSqlQuery& query, const QString& sql, int column, QStringList& values)
{
    // Values are appended to the given list, not put in place of its contents. next() returns
    // false both at the end and on an error, and lastError() tells which.
    if (!query.exec(sql))
        return false;
    while (query.next())
        values << query.value(column).toString();
    return !query.lastError().isValid();
}

} // namespace

QStringList DatabaseSchema::Table::columnNames() const
{
    QStringList names;
    for (const Column& column : columns)
        names << column.name;
    return names;
}

QString DatabaseSchema::Table::createStatement() const
{
    QStringList definitions;
    for (const Column& column : columns)
        definitions << QStringList{column.name, column.type, column.constraint}.join(QLatin1Char(' ')).trimmed();
    // IF NOT EXISTS leaves an existing table untouched. examine() has already refused tables that
    // lack columns before apply() gets here.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2)").arg(name, definitions.join(QLatin1Char(',')));
}

const QList<DatabaseSchema::Table>& DatabaseSchema::tables()
{
    // The list is built on the first call. References to it, and pointers from table(), stay valid
    // for the program's lifetime.
    static const QList<Table> all = buildTables();
    return all;
}

// The name must match exactly, letter case included. An unknown name yields nullptr.
const DatabaseSchema::Table* DatabaseSchema::table(const QString& name)
{
    for (const Table& t : tables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const QList<DatabaseSchema::ModelSeed>& DatabaseSchema::modelSeeds()
{
    static const QList<ModelSeed> seeds = buildSeeds();
    return seeds;
}

DatabaseSchema::Shape DatabaseSchema::shapeOfFailure(int sqliteResultCode)
{
    // Masking keeps SQLite's primary code: the extended code 517 becomes 5, SQLITE_BUSY, and so
    // reads as InUse. An error with no native code turns into 0 and counts as Unreachable.
    switch (sqliteResultCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return Shape::Unreadable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Shape::InUse;
    default: return Shape::Unreachable;
    }
}

DatabaseSchema::Shape DatabaseSchema::examine(QSqlDatabase& db, QString* error)
{
    QSqlQuery query(db);
    const auto failed = [&query, error]() {
        if (error)
            *error = query.lastError().text();
        return shapeOfFailure(query.lastError().nativeErrorCode().toInt());
    };
    bool complete = true;
    int ours = 0;
    for (const Table& t : tables()) {
        QStringList present;
        if (!readColumn(query, QStringLiteral("PRAGMA table_info(%1)").arg(t.name), 1, present))
            return failed();
        // A missing table makes the file incomplete, not foreign, and it is not counted in ours.
        if (present.isEmpty()) {
            complete = false;
            continue;
        }
        ++ours;
        for (const Column& column : t.columns) {
            // Names are compared without case, as SQLite itself treats column names.
            if (!present.contains(column.name, Qt::CaseInsensitive)) {
                if (error)
                    *error = QStringLiteral("table %1 has no column %2").arg(t.name, column.name);
                return Shape::Foreign;
            }
        }
    }
    // A file with none of the program's tables and no other tables is empty. It falls through as
    // Incomplete, because every table was missing.
    if (ours == 0) {
        // Tables, and none of this program's: another program's database, never to be written.
        QStringList others;
        // The underscore is escaped because it is a one-character wildcard in LIKE. The pattern
        // then excludes only SQLite's own "sqlite_" tables.
        if (!readColumn(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"), 0, others))
            return failed();
        if (!others.isEmpty()) {
            if (error)
                *error = QStringLiteral("it holds only tables of another program: %1")
                             .arg(others.join(QStringLiteral(", ")));
            return Shape::Foreign;
        }
    }
    if (!complete)
        return Shape::Incomplete;
    // The settings rows are read whole: damage there would otherwise show only when they are used.
    for (const char* settings : {"dataInfo", "transmissionInfo"}) {
        if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(settings))))
            return failed();
        QStringList models;
        while (query.next())
            models << query.value(0).toString();
        if (query.lastError().isValid())
            return failed();
        // A seeded model with no row makes the file Incomplete, so apply() seeds again. Models
        // beyond the seeds are ignored.
        for (const ModelSeed& model : modelSeeds()) {
            if (!models.contains(model.instrumentType))
                complete = false;
        }
    }
    return complete ? Shape::Complete : Shape::Incomplete;
}

bool DatabaseSchema::apply(QSqlDatabase& db, QString* error)
{
    // Most starts find everything in place: no write lock, so a lock held elsewhere costs nothing.
    const Shape shape = examine(db, error);
    if (shape == Shape::Complete)
        return true;
    // A failure shape (Unreadable, InUse, Unreachable) does not stop here. It goes on to the write
    // attempt, whose own error is then reported.
    if (shape == Shape::Foreign)
        return false;
    QSqlQuery query(db);
    // IMMEDIATE takes the write lock at once, so two connections starting together queue on the
    // busy timeout instead of failing on a lock upgrade.
    if (!run(query, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    bool ok = true;
    for (const Table& t : tables()) {
        ok = run(query, t.createStatement(), error);
        if (!ok)
            break;
    }
    ok = ok && seed(db, error);
    // A rollback also undoes the CREATE TABLE statements, so a failed apply leaves the file's
    // tables as examine() found them.
    query.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return ok;
}
