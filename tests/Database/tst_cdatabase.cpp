/*
 * Qt Test suite for CDataBase and the helpers around it: init hands every test (and every data
 * row) a new database file path, each test builds one or more CDataBase objects on named
 * connections, writes through ExecuteSql or ExecuteSqls and reads back with searchData or raw SQL.
 * Free helpers in the unnamed namespace count rows, list columns, fill every placeholder of a
 * statement, write or read raw file bytes, and for one scope lower the process's privileges or
 * file handle limit. The later tests damage, lock or refuse the file through DatabaseFileCheck,
 * OtherProgramLock and DatabaseRefusal, then check the verdict, the reported WriteFault and how
 * long a failing statement waited compared with CDataBase::BusyWaitMs. m_fileNumber is the only
 * state carried from one test to the next.
 */
#include "appsettings.h"
#include "cdatabase.h"
#include "databasefilecheck.h"
#include "databaserefusal.h"
#include "databaseschema.h"
#include "lockwait.h"
#include "namedstatement.h"
#include "otherprogramlock.h"
#include "sqlstatements.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Row = QMap<QVariant, QVariant>;
// Lets WriteFault be a QTest data column and be read back with QFETCH in refusalsNameTheirReason,
// since test data travels inside QVariant.
Q_DECLARE_METATYPE(CDataBase::WriteFault)

namespace {

QStringList tableColumns(CDataBase& db, const QString& table)
{
    QStringList names;
    QSqlQuery info = db.searchData(QStringLiteral("PRAGMA table_info(%1)").arg(table), {});
    while (info.next())
        names << info.value("name").toString();
    return names;
}

// Returns -1 rather than 0 when the count query yields no row, as when the table does not exist;
// damagedFileIsSetAside uses this to tell a kept but empty table (0) from one that is not there
// (-1).
int rowCount(CDataBase& db, const QString& table)
{
    QSqlQuery count = db.searchData(QStringLiteral("select count(*) from %1").arg(table), {});
    return count.next() ? count.value(0).toInt() : -1;
}

// A row map carrying every placeholder of the statement, each with a value of its own.
Row fullRow(const QString& sql, int id)
{
    // Each placeholder gets its own name without the colon plus the id, e.g. :timeWeight with id 2
    // becomes "timeWeight-2", which batchBindsEveryPlaceholderOnEveryRow reads back.
    Row row;
    const NamedStatement statement(sql);
    for (const QString& name : statement.placeholders())
        row[name] = name.mid(1) + QLatin1Char('-') + QString::number(id);
    // Key columns and the channel are then overwritten with the bare id so that rows of one table
    // differ by key; these keys are added even when the statement has no such placeholder, which
    // works because unused keys are ignored, as failuresAreReportedNotThrown checks.
    for (const char* key : {":id_d", ":id_i", ":id_s", ":id_c", ":channel"})
        row[QString::fromLatin1(key)] = id;
    // The time columns get fixed timestamp text instead of the generated "name-id" text.
    row[QStringLiteral(":measureTime")] = QStringLiteral("2024-03-01 08:00:00");
    row[QStringLiteral(":calibrationTime")] = QStringLiteral("2024-02-01 08:00:00");
    return row;
}

// Fills only whole 32-bit words, size / 4 of them, so for a size not divisible by 4 the last one
// to three bytes stay zero; both callers pass multiples of 4 (20 KiB and 8 KiB).
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Returns an empty array both for an empty file and for one that cannot be opened, so a caller
// that must tell them apart checks existence separately, as the set-aside loop does with
// QFileInfo::exists.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file; true only when every byte was written, so an empty array leaves
// an empty file, as the "empty" case needs.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs statements on the file through a plain connection of another name, as another program would.
bool runStatements(const QString& path, const QStringList& statements)
{
    // ok starts true; a failed open makes every exec skipped by the short-circuit, and the first
    // failing statement stops the ones after it.
    bool ok = true;
    {
        // The connection and the query live in an inner scope because removeDatabase must come
        // after every QSqlDatabase and QSqlQuery using that name is gone, or Qt reports the
        // connection as still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("statements"));
        other.setDatabaseName(path);
        ok = other.open();
        QSqlQuery query(other);
        for (const QString& statement : statements)
            ok = ok && query.exec(statement);
        other.close();
    }
    // Removing the name lets a later call register "statements" again for another file.
    QSqlDatabase::removeDatabase(QStringLiteral("statements"));
    return ok;
}

// Root passes every permission check: for the scope it acts as nobody, so that a file only root
// may read refuses it as it refuses a user. Nothing changes for anyone else.
class AsUnprivileged
{
public:
    static constexpr uid_t kNobody = 65534;
    // Switches only when the effective user is root, and the group first, because once the
    // effective user is no longer root setegid would be refused; if either call fails m_switched
    // is false and the destructor leaves the ids alone.
    AsUnprivileged() : m_switched(::geteuid() == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0) {}
    // Restores in the reverse order: the user back to root first, since only root may set the
    // group back.
    ~AsUnprivileged()
    {
        if (m_switched) {
            ::seteuid(0);
            ::setegid(0);
        }
    }

private:
    bool m_switched;
};

// The process may open no further file while it lives.
class NoFileHandleLeft
{
public:
    // dup(0) returns the lowest free descriptor number; closing it and setting the soft limit to
    // that number means every descriptor below the limit is in use and any new open fails with
    // EMFILE. Example: with descriptors 0 to 9 open, dup returns 10, the soft limit becomes 10 and
    // the next open is refused. If dup fails it returns -1 and m_applied stays false.
    NoFileHandleLeft()
    {
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        m_applied = lowestFree >= 0 && getrlimit(RLIMIT_NOFILE, &m_limit) == 0;
        // Only the soft limit is lowered; the hard limit is kept, so the destructor can raise the
        // soft limit back without privileges.
        rlimit none = m_limit;
        none.rlim_cur = rlim_t(lowestFree);
        m_applied = m_applied && setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~NoFileHandleLeft()
    {
        if (m_applied)
            setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    bool applied() const { return m_applied; }

private:
    rlimit m_limit{};
    bool m_applied = false;
};

// How long one statement took to fail, and why.
struct TimedFailure
{
    bool failed = false;
    CDataBase::WriteFault fault = CDataBase::WriteFault::None;
    // Wall time of the whole ExecuteSql call in milliseconds, compared with CDataBase::BusyWaitMs
    // to tell a full busy wait from an immediate give-up.
    qint64 ms = 0;
};

// Times one attempt to delete every soundRecord row; the fault is read straight after the call so
// that no later statement on the same object replaces lastFault first.
TimedFailure clearing(CDataBase& db)
{
    QElapsedTimer clock;
    clock.start();
    TimedFailure result;
    result.failed = !db.ExecuteSql(SqlStatements::deleteAllRowsOf(QStringLiteral("soundRecord")));
    result.fault = db.lastFault();
    result.ms = clock.elapsed();
    return result;
}

} // namespace

// Each private slot is one test; QTest runs init before each of them and before each data row of a
// data-driven test, so every row starts on a new file.
class TestCDataBase : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void createsTheSevenTables_data();
    void createsTheSevenTables();
    void seedsEveryModelOnce();
    void insertStatementsMatchTheSchema_data();
    void insertStatementsMatchTheSchema();
    void exposurePeaksComeFromPeakKeys();
    void batchBindsEveryPlaceholderOnEveryRow();
    void batchKeepsOrderAndSurvivesFailingRows();
    void batchStoresValuesAsSingleStatementsDo_data();
    void batchStoresValuesAsSingleStatementsDo();
    void timeWindowIncludesBothEnds_data();
    void timeWindowIncludesBothEnds();
    void columnLookupIgnoresCase();
    void columnChoiceUpsertLeavesOneRow();
    void failuresAreReportedNotThrown();
    void placeholdersInQuotesAreText();
    void holdersOfOneNameShareAndCloseLast();
    void otherThreadGetsItsOwnConnection();
    void settingsDefaultsAndWrites();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unreadableFileIsLeftAsItIs_data();
    void unreadableFileIsLeftAsItIs();
    void emptyFileLockedElsewhereIsRefused();
    void refusalsNameTheirReason_data();
    void refusalsNameTheirReason();
    void giveUpWindowBelongsToOneConnection_data();
    void giveUpWindowBelongsToOneConnection();
    void ownProcessLockOpensNoWindow();

private:
    // One temporary folder for the whole run; the database files of all tests are made in it and
    // removed with it.
    QTemporaryDir m_dir;
    // Counts the files handed out, so no two test runs share a database file.
    int m_fileNumber = 0;
};

// Points the database path variable at a numbered file not used before: the first run gets
// db1.sqlite, the second db2.sqlite, and so on; the set-aside name pattern in
// damagedFileIsSetAside expects this dbN form.
void TestCDataBase::init()
{
    QVERIFY(m_dir.isValid());
    qputenv("VELMORA_DB", m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_fileNumber)).toUtf8());
}

// One row per table with every column name the schema must contain; the names are compared
// exactly, spelling and case included, so entries such as functionChoiseData, LApeek and dataJSon
// are the stored names.
void TestCDataBase::createsTheSevenTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("measureData") << "measureData" << QStringList{
        "id_d", "channel", "dataType", "language", "id_i", "id_s", "dataText", "dataJson",
        "jsonKey", "instrumentType", "instrumentNum", "measurePlace", "measureModel",
        "measureTime", "Ts", "Tm", "CalibratedSoundPressureLevel", "calibrationTime",
        "sensitivity", "measureRange", "LatitudeAndLongitude", "Latitude", "Longitude",
        "timeWeight", "frequentWeight", "roomType", "SampleFreq", "SampleCount", "LAFmax",
        "LCFmax", "LZFmax", "LASmax", "LCSmax", "LZSmax", "LAImax", "LCImax", "LZImax", "LAFmin",
        "LCFmin", "LZFmin", "LASmin", "LCSmin", "LZSmin", "LAImin", "LCImin", "LZImin",
        "LAI10max", "LCI10max", "LZI10max", "LAI10min", "LCI10min", "LZI10min", "LAeqT", "LCeqT",
        "LZeqT", "LApeek", "LZpeek", "LCpeek", "SELA", "SELC", "SELZ", "E", "LeqT", "Lmax",
        "Lmin", "SEL", "L5", "L10", "L50", "L90", "L95", "SD", "TWA", "LAVG", "LEX8h", "DOSE",
        "NLPeak120", "NLPeak130", "NLPeak140"};
    QTest::newRow("instantTime") << "instantTime" << QStringList{
        "id_i", "channel", "id_s", "dataType", "filePath", "measureType", "measureTime",
        "measurePoint", "dataJSon", "dataText"};
    QTest::newRow("soundRecord") << "soundRecord" << QStringList{
        "id_s", "channel", "soundPath", "measureType", "measureTime", "measurePoint", "soundInfo"};
    QTest::newRow("correctInfo") << "correctInfo" << QStringList{
        "id_c", "instrumentType", "instrumentNum", "calibrationTime", "humidity", "temperature",
        "atmosphericPressure", "microphoneModel", "microphoneNum", "freeFieldCorrection",
        "microphoneSensitivityLevel", "measureRange", "soundCalibrationSoundLevel",
        "calibrationSoundLevel", "calibrationFrequent"};
    QTest::newRow("functionChoiseData") << "functionChoiseData"
                                        << QStringList{"functionType", "displayList", "hideList"};
    QTest::newRow("dataInfo") << "dataInfo" << QStringList{
        "instrumentType", "measureSta", "measureAll", "measure1OCT", "measure3OCT",
        "measureExport", "measureFFT", "measure24H", "measureINDOOR", "instantSta", "instantAll",
        "instant1OCT", "instant3OCT", "instantINDOOR", "instantIExport", "realTimeSta",
        "realTimeAll", "realTime1OCT", "realTime3OCT", "sound"};
    QTest::newRow("transmissionInfo") << "transmissionInfo"
                                      << QStringList{"instrumentType", "isSerial", "comNum", "BaudRate"};
}

// Order is not checked; the size comparison makes a name repeated in either list fail even when
// the two sets would match.
void TestCDataBase::createsTheSevenTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    CDataBase db(QStringLiteral("sqlConn_schema"));
    QVERIFY(db.isOpen());
    const QStringList actual = tableColumns(db, table);
    QCOMPARE(actual.size(), columns.size());
    QCOMPARE(QSet<QString>(actual.begin(), actual.end()), QSet<QString>(columns.begin(), columns.end()));
}

// Seeding must be idempotent: opening the same file twice leaves one row per model in dataInfo and
// in transmissionInfo, and a row edited between the two openings keeps the edit.
void TestCDataBase::seedsEveryModelOnce()
{
    const QStringList models{"LX-48C", "LX-803", "KVR3380", "RJP470", "KVR7730", "KVR8870"};
    {
        // This object is destroyed at the closing brace, so its connection is closed before the
        // second name opens the same file.
        CDataBase first(QStringLiteral("sqlConn_seedA"));
        // A user's change to a seeded row must survive the next start.
        QVERIFY(first.ExecuteSql(SqlStatements::updateDataInfo,
                                 Row{{":instrumentType", "LX-48C"}, {":sound", 0}}));
    }
    CDataBase db(QStringLiteral("sqlConn_seedB")); // opens the same file again: seeding runs again
    QCOMPARE(rowCount(db, "dataInfo"), models.size());
    QCOMPARE(rowCount(db, "transmissionInfo"), models.size());

    for (const QString& model : models) {
        QSqlQuery link = db.searchData(SqlStatements::selectTransmissionInfo, Row{{":instrumentType", model}});
        QVERIFY2(link.next(), qPrintable(model));
        // Exactly one model is expected to be non-serial, and its port and baud rate are not
        // checked; every serial model needs a positive port number and 115200 baud.
        const bool usb = model == QLatin1String("KVR8870");
        QCOMPARE(link.value("isSerial").toBool(), !usb);
        if (!usb) {
            QVERIFY(link.value("comNum").toInt() > 0);
            QCOMPARE(link.value("BaudRate").toInt(), 115200);
        }
        // A second row for the model would mean seeding had inserted it twice.
        QVERIFY(!link.next());

        QSqlQuery info = db.searchData(SqlStatements::selectDataInfo, Row{{":instrumentType", model}});
        QVERIFY2(info.next(), qPrintable(model));
    }
    QSqlQuery edited = db.searchData(SqlStatements::selectDataInfo, Row{{":instrumentType", "LX-48C"}});
    QVERIFY(edited.next());
    // The edit made through the first object, sound set to 0, survived the second seeding.
    QCOMPARE(edited.value("sound").toBool(), false);
}

// Expected placeholder counts per insert statement; a statement may fill only part of its table,
// such as 35 of the measureData columns for the statistics insert.
void TestCDataBase::insertStatementsMatchTheSchema_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columnCount");

    QTest::newRow("total values") << SqlStatements::insertTotalData() << "measureData" << 57;
    QTest::newRow("statistics") << SqlStatements::insertStatData() << "measureData" << 35;
    QTest::newRow("exposure") << SqlStatements::insertExposeData() << "measureData" << 40;
    QTest::newRow("other kinds") << SqlStatements::insertOtherData() << "measureData" << 28;
    QTest::newRow("KVR7730") << SqlStatements::insertKVR7730Data() << "measureData" << 30;
    QTest::newRow("instant data") << SqlStatements::insertInstantTime() << "instantTime" << 8;
    QTest::newRow("recordings") << SqlStatements::insertSoundRecord() << "soundRecord" << 6;
    QTest::newRow("calibration") << SqlStatements::insertCorrectInfo() << "correctInfo" << 15;
}

void TestCDataBase::insertStatementsMatchTheSchema()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(int, columnCount);

    // Comparing the list's size and its set's size shows each placeholder appears once, e.g. 57
    // entries and 57 distinct names; a repeated name would make the set smaller.
    const QStringList placeholders = NamedStatement(sql).placeholders();
    QCOMPARE(placeholders.size(), columnCount);
    QCOMPARE(QSet<QString>(placeholders.begin(), placeholders.end()).size(), columnCount);
    // The statement must start with exactly "INSERT INTO table(", with no space before the
    // parenthesis.
    QVERIFY(sql.startsWith(QStringLiteral("INSERT INTO %1(").arg(table)));

    CDataBase db(QStringLiteral("sqlConn_inserts"));
    // A row that fills every placeholder must insert exactly one row, which shows every
    // placeholder names a real column.
    QVERIFY(db.ExecuteSql(sql, fullRow(sql, 7)));
    QCOMPARE(rowCount(db, table), 1);
}

// The exposure statement takes its peak values from keys spelled :LApeak, :LCpeak and :LZpeak and
// stores them in the columns spelled LApeek, LCpeek and LZpeek; this test pins that mapping so
// neither spelling changes alone.
void TestCDataBase::exposurePeaksComeFromPeakKeys()
{
    CDataBase db(QStringLiteral("sqlConn_peaks"));
    Row row = fullRow(SqlStatements::insertExposeData(), 1);
    QVERIFY(row.contains(":LApeak") && row.contains(":LCpeak") && row.contains(":LZpeak"));
    // No key with the column's spelling is present, so the stored values can only have come from
    // the peak keys.
    QVERIFY(!row.contains(":LApeek"));
    row[":LApeak"] = "131.2";
    row[":LCpeak"] = "132.4";
    row[":LZpeak"] = "133.6";
    QVERIFY(db.ExecuteSql(SqlStatements::insertExposeData(), row));

    QSqlQuery stored = db.searchData(SqlStatements::selectMeasureDataById, Row{{":id_d", 1}});
    QVERIFY(stored.next());
    QCOMPARE(stored.value("LApeek").toString(), QStringLiteral("131.2"));
    QCOMPARE(stored.value("LCpeek").toString(), QStringLiteral("132.4"));
    QCOMPARE(stored.value("LZpeek").toString(), QStringLiteral("133.6"));
}

// In a batch every placeholder is bound on every row: a key missing from the second row must store
// NULL, read back as an empty string, and not the value the first row bound.
void TestCDataBase::batchBindsEveryPlaceholderOnEveryRow()
{
    CDataBase db(QStringLiteral("sqlConn_carry"));
    Row indoor = fullRow(SqlStatements::insertOtherData(), 1);
    indoor[":roomType"] = "bedroom";
    indoor[":SampleFreq"] = "48000";
    Row octave = fullRow(SqlStatements::insertOtherData(), 2);
    octave.remove(":roomType");
    octave.remove(":SampleFreq");
    octave.remove(":measurePlace");
    const QList<Row> rows{indoor, octave};
    QVERIFY(db.ExecuteSqls(SqlStatements::insertOtherData(), &rows));
    QCOMPARE(rows.size(), 2); // the caller's list is left alone

    QSqlQuery second = db.searchData(SqlStatements::selectMeasureDataById, Row{{":id_d", 2}});
    QVERIFY(second.next());
    QCOMPARE(second.value("roomType").toString(), QString());
    QCOMPARE(second.value("SampleFreq").toString(), QString());
    QCOMPARE(second.value("measurePlace").toString(), QString());
    // A column the second row did supply still gets that row's own generated value.
    QCOMPARE(second.value("timeWeight").toString(), QStringLiteral("timeWeight-2"));
    QSqlQuery first = db.searchData(SqlStatements::selectMeasureDataById, Row{{":id_d", 1}});
    QVERIFY(first.next());
    QCOMPARE(first.value("roomType").toString(), QStringLiteral("bedroom"));
}

void TestCDataBase::batchKeepsOrderAndSurvivesFailingRows()
{
    CDataBase db(QStringLiteral("sqlConn_batch"));
    // An empty list and a null pointer are both taken as nothing to do and reported as success,
    // with no rows written.
    const QList<Row> none;
    QVERIFY(db.ExecuteSqls(SqlStatements::insertSoundRecord(), &none));
    QVERIFY(db.ExecuteSqls(SqlStatements::insertSoundRecord(), nullptr));
    QCOMPARE(rowCount(db, "soundRecord"), 0);

    // The middle row repeats an identifier: it fails, the others are committed all the same.
    const QList<Row> rows{{{":id_s", 3}, {":soundPath", "/c.wav"}},
                          {{":id_s", 1}, {":soundPath", "/a.wav"}},
                          {{":id_s", 3}, {":soundPath", "/dup.wav"}},
                          {{":id_s", 2}, {":soundPath", "/b.wav"}}};
    // The batch returns false because one row failed, yet the rows before and after it stay
    // stored; a failing row does not roll the batch back.
    QVERIFY(!db.ExecuteSqls(SqlStatements::insertSoundRecord(), &rows));
    QStringList paths;
    // Ordering by rowid gives insertion order, which shows the rows went in in list order and not
    // by id: 3, 1, then 2.
    QSqlQuery all = db.searchData(QStringLiteral("select soundPath from soundRecord order by rowid"), {});
    while (all.next())
        paths << all.value("soundPath").toString();
    QCOMPARE(paths, (QStringList{"/c.wav", "/a.wav", "/b.wav"}));
}

// Each value, the type SQLite's typeof() must report and the text read back; a null QVariant must
// store SQL NULL, and every other value is stored as text, e.g. true becomes "1" and 93.25 becomes
// "93.25".
void TestCDataBase::batchStoresValuesAsSingleStatementsDo_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("storedType"); // SQLite's typeof() in the TEXT column
    QTest::addColumn<QString>("storedText");

    QTest::newRow("ascii text") << QVariant("81.5") << "text" << "81.5";
    QTest::newRow("chinese text") << QVariant(QStringLiteral("车间一号测点")) << "text" << "车间一号测点";
    QTest::newRow("text outside the BMP") << QVariant(QStringLiteral("a\U0001F50Ab")) << "text"
                                          << QStringLiteral("a\U0001F50Ab");
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "text" << "";
    QTest::newRow("null") << QVariant() << "null" << "";
    QTest::newRow("int") << QVariant(42) << "text" << "42";
    QTest::newRow("double") << QVariant(93.25) << "text" << "93.25";
    QTest::newRow("bool") << QVariant(true) << "text" << "1";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))) << "text"
                               << "2024-02-29 23:59:58";
}

void TestCDataBase::batchStoresValuesAsSingleStatementsDo()
{
    QFETCH(QVariant, value);
    QFETCH(QString, storedType);
    QFETCH(QString, storedText);

    // The batch writes through its own fast path; one row through ExecuteSql, one through ExecuteSqls.
    CDataBase db(QStringLiteral("sqlConn_values"));
    // Both paths must store the same value: id 1 goes through ExecuteSql and id 2 through
    // ExecuteSqls, and the loop below checks both rows against one expectation.
    QVERIFY(db.ExecuteSql(SqlStatements::insertOtherData(), Row{{":id_d", 1}, {":roomType", value}}));
    const QList<Row> batch{Row{{":id_d", 2}, {":roomType", value}}};
    QVERIFY(db.ExecuteSqls(SqlStatements::insertOtherData(), &batch));

    // Ordered by id_d, so the first row read is the single statement's and the second the batch's.
    QSqlQuery stored = db.searchData(
        QStringLiteral("select typeof(roomType) as kind, roomType from measureData order by id_d"), {});
    for (int id = 1; id <= 2; ++id) {
        QVERIFY(stored.next());
        QCOMPARE(stored.value("kind").toString(), storedType);
        QCOMPARE(stored.value("roomType").toString(), storedText);
    }
}

// The window test runs with the times bound once as QDateTime and once as preformatted text; both
// must be stored in a form the window query compares alike.
void TestCDataBase::timeWindowIncludesBothEnds_data()
{
    QTest::addColumn<bool>("bindAsDateTime");
    QTest::newRow("stored from QDateTime") << true;
    QTest::newRow("stored from text") << false;
}

void TestCDataBase::timeWindowIncludesBothEnds()
{
    QFETCH(bool, bindAsDateTime);
    CDataBase db(QStringLiteral("sqlConn_window"));
    const QDateTime begin(QDate(2024, 5, 1), QTime(9, 0, 0));
    const QDateTime end(QDate(2024, 5, 1), QTime(17, 30, 0));
    // Five times: one second before the start, the start, an hour in, the end and one second
    // after; only the middle three lie in the window.
    const QList<QDateTime> times{begin.addSecs(-1), begin, begin.addSecs(3600), end, end.addSecs(1)};
    QList<Row> rows;
    for (int i = 0; i < times.size(); ++i) {
        // Each row's id is its index plus one, so id N has time times[N-1], which the reading loop
        // uses to match each row to its time.
        Row row{{":id_d", i + 1}, {":channel", 1}, {":dataType", "TolData"}};
        row[":measureTime"] = bindAsDateTime ? QVariant(times.at(i))
                                             : QVariant(times.at(i).toString("yyyy-MM-dd hh:mm:ss"));
        rows << row;
    }
    QVERIFY(db.ExecuteSqls(SqlStatements::insertTotalData(), &rows));

    // Bounds are bound as QDateTime; ids 1 and 5, one second outside either end, must not come
    // back.
    QSqlQuery window = db.searchData(SqlStatements::selectMeasureDataInWindow,
                                     Row{{":dataType", "TolData"}, {":beginTime", begin},
                                         {":endTime", end}, {":channel", 1}});
    QList<int> ids;
    while (window.next()) {
        ids << window.value("id_d").toInt();
        // Readers turn the stored text back into a date-time.
        QCOMPARE(window.value("measureTime").toDateTime(), times.at(ids.last() - 1));
    }
    QCOMPARE(ids, (QList<int>{4, 3, 2})); // newest first, both ends included
}

// Values are read by a name whose case differs from the column's: measureData's dataJson is read
// as "datajson", and instantTime's dataJSon, written through :dataJSon, is read as "dataJson"; the
// lookup must find both.
void TestCDataBase::columnLookupIgnoresCase()
{
    CDataBase db(QStringLiteral("sqlConn_case"));
    Row record = fullRow(SqlStatements::insertTotalData(), 5);
    record[":dataJson"] = "{\"a\":1}";
    QVERIFY(db.ExecuteSql(SqlStatements::insertTotalData(), record));
    QVERIFY(db.ExecuteSql(SqlStatements::insertInstantTime(), Row{{":id_i", 9}}));
    QVERIFY(db.ExecuteSql(SqlStatements::updateInstantTimeJson, Row{{":id_i", 9}, {":dataJSon", "[1,2]"}}));

    QSqlQuery measure = db.searchData(SqlStatements::selectMeasureDataById, Row{{":id_d", 5}});
    QVERIFY(measure.next());
    QCOMPARE(measure.value("datajson").toString(), QStringLiteral("{\"a\":1}"));
    QSqlQuery instant = db.searchData(SqlStatements::selectInstantTimeById, Row{{":id_i", 9}});
    QVERIFY(instant.next());
    QCOMPARE(instant.value("dataJson").toString(), QStringLiteral("[1,2]"));
}

void TestCDataBase::columnChoiceUpsertLeavesOneRow()
{
    CDataBase db(QStringLiteral("sqlConn_choice"));
    // Looks for a row of function type 3 first, then updates it or inserts one; two saves must
    // leave one row holding the second save's lists.
    auto save = [&db](const QString& display, const QString& hide) {
        const Row binds{{":functionType", 3}, {":displayList", display}, {":hideList", hide}};
        QSqlQuery existing = db.searchData(SqlStatements::selectFunctionChoise, binds);
        // QVERIFY inside a lambda returns only from the lambda, so a failure here is logged while
        // the test body goes on.
        QVERIFY(db.ExecuteSql(existing.next() ? SqlStatements::updateFunctionChoise
                                              : SqlStatements::insertFunctionChoise, binds));
    };
    save("a;b", "c");
    save("a", "b;c");
    QCOMPARE(rowCount(db, "functionChoiseData"), 1);
    QSqlQuery row = db.searchData(SqlStatements::selectFunctionChoise, Row{{":functionType", 3}});
    QVERIFY(row.next());
    QCOMPARE(row.value("displayList").toString(), QStringLiteral("a"));
    QCOMPARE(row.value("hideList").toString(), QStringLiteral("b;c"));
}

void TestCDataBase::failuresAreReportedNotThrown()
{
    CDataBase db(QStringLiteral("sqlConn_fail"));
    QVERIFY(!db.ExecuteSql(QStringLiteral("insert into noSuchTable(a)VALUES(:a)"), Row{{":a", 1}}));
    // A select on a missing table gives a query with no rows instead of an exception.
    QSqlQuery broken = db.searchData(QStringLiteral("select * from noSuchTable"), {});
    QVERIFY(!broken.next());
    // A key the statement does not use is ignored; the rest is bound.
    QVERIFY(db.ExecuteSql(SqlStatements::insertSoundRecord(),
                          Row{{":id_s", 4}, {":soundPath", "/x.wav"}, {":dataType", "unused"}}));
    // The id is bound as the text "4" and must still find the row inserted with the number 4.
    QSqlQuery stored = db.searchData(SqlStatements::selectSoundRecordById, Row{{":id_s", "4"}});
    QVERIFY(stored.next());
    QCOMPARE(stored.value("soundPath").toString(), QStringLiteral("/x.wav"));

    // A database that cannot be opened: every call returns, reports failure, and finds nothing.
    qputenv("VELMORA_DB", m_dir.filePath(QStringLiteral("no/such/folder/x.db")).toUtf8());
    CDataBase unopened(QStringLiteral("sqlConn_unopened"));
    QVERIFY(!unopened.isOpen());
    QVERIFY(!unopened.ExecuteSql(SqlStatements::deleteMeasureData));
    const QList<Row> rows{Row{{":id_s", 1}}};
    QVERIFY(!unopened.ExecuteSqls(SqlStatements::insertSoundRecord(), &rows));
    QVERIFY(!unopened.searchData(SqlStatements::selectCorrectInfo, {}).next());

    // deleteAllRowsOf returns an empty statement for dataInfo and for a table name with more SQL
    // appended, so neither the seeded settings nor extra statements can be reached through it.
    QVERIFY(SqlStatements::deleteAllRowsOf(QStringLiteral("dataInfo")).isEmpty());
    QVERIFY(SqlStatements::deleteAllRowsOf(QStringLiteral("measureData; DROP TABLE dataInfo")).isEmpty());
}

// A colon name inside single or double quotes is literal text: only the two bare :a names become ?
// marks, and the repeated name is listed twice, once for each position.
void TestCDataBase::placeholdersInQuotesAreText()
{
    const NamedStatement statement(
        QStringLiteral("select * from t where a=:a AND b=':notA' AND c=\":nor\" AND d=:a"));
    QCOMPARE(statement.placeholders(), (QStringList{":a", ":a"}));
    QCOMPARE(statement.positionalSql(),
             QStringLiteral("select * from t where a=? AND b=':notA' AND c=\":nor\" AND d=?"));
}

// Objects with one connection name share one Qt connection: deleting the first leaves the name
// registered and the second open, deleting the last removes the name, and a new object then
// reopens the same file.
void TestCDataBase::holdersOfOneNameShareAndCloseLast()
{
    const QString name = QStringLiteral("sqlConn_shared");
    auto* first = new CDataBase(name);
    auto* second = new CDataBase(name);
    QVERIFY(first->ExecuteSql(SqlStatements::insertSoundRecord(), Row{{":id_s", 1}}));
    QVERIFY(second->ExecuteSql(SqlStatements::insertSoundRecord(), Row{{":id_s", 2}}));
    delete first;
    QVERIFY(QSqlDatabase::contains(name));
    QVERIFY(second->isOpen());
    QVERIFY(second->ExecuteSql(SqlStatements::insertSoundRecord(), Row{{":id_s", 3}}));
    // Rows written through both objects went to the same file, 3 in all.
    QCOMPARE(rowCount(*second, "soundRecord"), 3);
    delete second;
    QVERIFY(!QSqlDatabase::contains(name));

    CDataBase again(name); // a name can be opened again after its last holder went
    QCOMPARE(rowCount(again, "soundRecord"), 3);
}

void TestCDataBase::otherThreadGetsItsOwnConnection()
{
    // Both threads write batches at the same time on one name; no write may be lost to a lock.
    const QString name = QStringLiteral("sqlConn_threads");
    CDataBase gui(name);
    // Gives 20 batches of 50 rows with consecutive ids from firstId; the main thread starts at 1
    // and the worker at 100000, so the ranges 1 to 1000 and 100000 to 100999 never clash.
    auto batchesFrom = [](int firstId) {
        QList<QList<Row>> batches;
        for (int b = 0; b < 20; ++b) {
            QList<Row> batch;
            for (int i = 0; i < 50; ++i)
                batch << Row{{":id_s", firstId + b * 50 + i}, {":soundPath", "/r.wav"}};
            batches << batch;
        }
        return batches;
    };

    bool workerWroteAll = true;
    // The worker builds its own CDataBase under the same name on its own thread; a Qt SQL
    // connection may only be used on the thread that created it, so the main thread's one cannot
    // be shared.
    QThread* worker = QThread::create([&] {
        CDataBase own(name);
        // Every batch runs even after one fails, and the flag stays false once any batch has
        // failed.
        for (const QList<Row>& batch : batchesFrom(100000))
            workerWroteAll = own.ExecuteSqls(SqlStatements::insertSoundRecord(), &batch) && workerWroteAll;
    });
    worker->start();
    for (const QList<Row>& batch : batchesFrom(1))
        QVERIFY(gui.ExecuteSqls(SqlStatements::insertSoundRecord(), &batch));
    QVERIFY(worker->wait(60000));
    delete worker;

    QVERIFY(workerWroteAll);
    // 2000 rows, 1000 from each thread, so no batch was lost while the other thread held the write
    // lock.
    QCOMPARE(rowCount(gui, "soundRecord"), 2000);
    QVERIFY(gui.isOpen());
}

// Runs in a new current directory because AppSettings uses a path relative to it,
// translations/serverAddress.ini; the previous directory is set back at the end.
void TestCDataBase::settingsDefaultsAndWrites()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));

    // Before any write the file is absent and every getter gives its default, 0 or an empty
    // string.
    QCOMPARE(AppSettings::filePath(), QStringLiteral("translations/serverAddress.ini"));
    QCOMPARE(AppSettings::language(), 0);
    QCOMPARE(AppSettings::serverAddress(), QString());
    QCOMPARE(AppSettings::serverPort(), 0);
    QCOMPARE(AppSettings::magnification(), 0);

    // A setter creates the file together with its translations folder.
    AppSettings::setLanguage(1);
    AppSettings::setMagnification(4);
    QVERIFY(QFile::exists(work.filePath("translations/serverAddress.ini")));
    QCOMPARE(AppSettings::language(), 1);
    QCOMPARE(AppSettings::magnification(), 4);

    {
        // Writes keys straight into the INI file as another tool would; the QSettings object is
        // destroyed at the scope's end, which writes its values to disk before AppSettings reads
        // them.
        QSettings file(work.filePath("translations/serverAddress.ini"), QSettings::IniFormat);
        QCOMPARE(file.value("Language/language").toInt(), 1);
        file.setValue("ip/first", "192.168.1.20");
        file.setValue("port/open", 8080);
    }
    QCOMPARE(AppSettings::serverAddress(), QStringLiteral("192.168.1.20"));
    QCOMPARE(AppSettings::serverPort(), 8080);

    QVERIFY(QDir::setCurrent(previous));
}

// Each row names what is put at the database path, which side files are added with random bytes,
// and whether the check must move the file aside. A file holding none of this program's tables, or
// a table of its name in another shape, is set aside; a file with some of its tables, a missing
// file or an empty one is used as it is.
void TestCDataBase::damagedFileIsSetAside_data()
{
    QTest::addColumn<QString>("file");  // what lies at the database's place
    QTest::addColumn<QStringList>("logs");  // the files beside it
    QTest::addColumn<bool>("setAside");
    const QStringList none;
    const QStringList allLogs{"-wal", "-shm", "-journal"};
    QTest::newRow("random bytes") << "random" << none << true;
    QTest::newRow("random bytes with its logs") << "random" << allLogs << true;
    QTest::newRow("damaged pages with a log") << "damagedPages" << QStringList{"-wal"} << true;
    QTest::newRow("tables of another shape") << "otherShape" << none << true;
    QTest::newRow("only another program's tables") << "otherProgram" << none << true;
    QTest::newRow("some of this program's tables") << "older" << none << false;
    QTest::newRow("this program's database") << "sound" << none << false;
    QTest::newRow("no file yet") << "none" << none << false;
    QTest::newRow("an empty file") << "empty" << none << false;
}

void TestCDataBase::damagedFileIsSetAside()
{
    QFETCH(QString, file);
    QFETCH(QStringList, logs);
    QFETCH(bool, setAside);
    const QString path = CDataBase::databaseFilePath();
    if (file == QLatin1String("random")) {
        QVERIFY(writeFile(path, randomBytes(20 * 1024)));
    } else if (file == QLatin1String("damagedPages")) {
        // A sound header over a schema page of garbage: SQLite reads it as a malformed database.
        { CDataBase db(QStringLiteral("sqlConn_toDamage")); }
        // The database made just above is closed; the first 100 bytes, the SQLite file header, are
        // kept and the rest of the first 4096 bytes is overwritten with 0xff.
        QByteArray bytes = contentOf(path);
        QVERIFY(bytes.size() > 4096);
        bytes.replace(100, 3996, QByteArray(3996, '\xff'));
        QVERIFY(writeFile(path, bytes));
    } else if (file == QLatin1String("otherShape")) {
        // A table with one of this program's names but other columns.
        QVERIFY(runStatements(path, {"CREATE TABLE transmissionInfo(port TEXT, speed INTEGER)"}));
    } else if (file == QLatin1String("otherProgram")) {
        // Only a table this program does not know, holding one row.
        QVERIFY(runStatements(path, {"CREATE TABLE recipes(name TEXT, minutes INTEGER)",
                                     "INSERT INTO recipes VALUES('bread', 90)"}));
    } else if (file == QLatin1String("older")) {
        // An older version of this program: one of its tables, a table of the user's own.
        QVERIFY(runStatements(path, {DatabaseSchema::table(QStringLiteral("soundRecord"))->createStatement(),
                                     "INSERT INTO soundRecord(id_s, soundPath) VALUES(4, '/kept.wav')",
                                     "CREATE TABLE notes(text TEXT)"}));
    } else if (file == QLatin1String("sound")) {
        CDataBase db(QStringLiteral("sqlConn_sound"));
        // A user edit the check must keep: port 7 instead of the seeded value, compared after the
        // check.
        QVERIFY(db.ExecuteSql(QStringLiteral("UPDATE transmissionInfo SET comNum=7 WHERE instrumentType='LX-48C'")));
    } else if (file == QLatin1String("empty")) {
        QVERIFY(writeFile(path, QByteArray()));
    }
    // Side files get random bytes so they can be compared byte for byte after they are moved.
    for (const QString& log : logs)
        QVERIFY(writeFile(path + log, randomBytes(8 * 1024)));
    // Records every file's bytes before the check, keyed by suffix; the null QString key stands
    // for the database file itself, so path plus key names each file.
    QMap<QString, QByteArray> before;
    for (const QString& suffix : QStringList{QString()} + logs)
        before[suffix] = contentOf(path + suffix);

    // prepare runs before any CDataBase opens the file and reports the absolute path it checked.
    const DatabaseFileCheck::Result check = DatabaseFileCheck::prepare(path);
    QCOMPARE(check.file, QFileInfo(path).absoluteFilePath());
    if (!setAside) {
        QCOMPARE(check.verdict, DatabaseFileCheck::Verdict::Usable);
        QVERIFY(check.setAsideAs.isEmpty());
    } else {
        // The file and its logs lie beside the fresh one, byte for byte, under a dated name that
        // says what it is; none of the logs is left to be replayed into the fresh database.
        QCOMPARE(check.verdict, DatabaseFileCheck::Verdict::SetAside);
        QVERIFY2(!check.detail.isEmpty(), "the log says what was wrong");
        QCOMPARE(QFileInfo(check.setAsideAs).absolutePath(), QFileInfo(path).absolutePath());
        // The new name is the old base name, "-damaged-", eight digits, a dash, six digits and
        // ".sqlite".
        QVERIFY2(QRegularExpression(QStringLiteral("^db\\d+-damaged-\\d{8}-\\d{6}\\.sqlite$"))
                     .match(QFileInfo(check.setAsideAs).fileName()).hasMatch(),
                 qPrintable(check.setAsideAs));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Each side file is moved under setAsideAs plus the same suffix, so the -wal file ends
            // up beside the set-aside copy with "-wal" appended.
            QCOMPARE(contentOf(check.setAsideAs + it.key()), it.value());
            QVERIFY2(!QFileInfo::exists(path + it.key()), qPrintable(path + it.key()));
        }
    }

    // After the check a normal open must find the full seeded schema, with comNum 1 for the edited
    // model unless the kept database carried the change to 7.
    CDataBase db(QStringLiteral("sqlConn_afterCheck"));
    QSqlQuery lx48c = db.searchData(QStringLiteral("select comNum from transmissionInfo where instrumentType='LX-48C'"), {});
    QVERIFY(lx48c.next());
    // Every table and the settings of every model are there; the user's edits and rows are kept.
    QCOMPARE(lx48c.value(0).toInt(), file == QLatin1String("sound") ? 7 : 1);
    QCOMPARE(rowCount(db, "transmissionInfo"), DatabaseSchema::modelSeeds().size());
    QCOMPARE(rowCount(db, "dataInfo"), DatabaseSchema::modelSeeds().size());
    QCOMPARE(rowCount(db, "measureData"), 0);
    QCOMPARE(rowCount(db, "soundRecord"), file == QLatin1String("older") ? 1 : 0);
    // For the older file the soundRecord row and the user's own notes table survive, the latter
    // with 0 rows; in every other case notes never existed and rowCount gives -1.
    QCOMPARE(rowCount(db, "notes"), file == QLatin1String("older") ? 0 : -1);
}

// Each cause with the errno the check must report: EACCES for a file the process may not read,
// EMFILE when no file descriptor can be opened.
void TestCDataBase::unreadableFileIsLeftAsItIs_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("systemError");
    QTest::newRow("permission denied") << "permission" << int(EACCES);
    QTest::newRow("no file handle left") << "handles" << int(EMFILE);
}

// A file the program cannot read is not damaged: it stays where it is, as it is, and the check
// says why, so that the program can name the reason instead of starting without the settings.
void TestCDataBase::unreadableFileIsLeftAsItIs()
{
    QFETCH(QString, cause);
    QFETCH(int, systemError);
    // A folder the unprivileged side may enter, holding a database only its owner may read.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder lets others enter and list but not write, so after the switch to the unprivileged
    // user the file's own permissions are the only refusal.
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther));
    const QString path = folder.filePath(QStringLiteral("velmora.db"));
    // Points the database path into this folder instead of the shared one, so the final listing
    // sees only this file.
    qputenv("VELMORA_DB", path.toUtf8());
    { CDataBase db(QStringLiteral("sqlConn_unreadable")); }
    // The database was created and closed just above, so the bytes start with the SQLite header
    // and serve as the reference that the check changed nothing.
    const QByteArray before = contentOf(path);
    QVERIFY(before.startsWith("SQLite format 3"));

    DatabaseFileCheck::Result check;
    if (cause == QLatin1String("permission")) {
        // Only root may read it; a user's own file is made unreadable to its owner.
        const QFile::Permissions only = ::geteuid() == 0 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         : QFile::Permissions();
        QVERIFY(QFile::setPermissions(path, only));
        // Only the prepare call runs with the lowered ids; the destructor puts them back at the
        // end of the branch, before the permissions are reset.
        AsUnprivileged user;
        check = DatabaseFileCheck::prepare(path);
    } else {
        NoFileHandleLeft exhausted;
        // Without this check a limit that could not be set would let prepare read the file
        // normally.
        QVERIFY(exhausted.applied());
        check = DatabaseFileCheck::prepare(path);
    }
    // Permissions are given back before the checks, so the content comparison below can read the
    // file.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QCOMPARE(check.verdict, DatabaseFileCheck::Verdict::Unreadable);
    QCOMPARE(check.systemError, systemError);
    QCOMPARE(check.file, path);
    QVERIFY(check.setAsideAs.isEmpty());
    QCOMPARE(contentOf(path), before);
    // No copy, side file or set-aside name appeared in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"velmora.db"});
}

// A new, empty database file another program holds: the tables cannot be made, and the check
// says so instead of letting the program run without them. Once the lock is gone it is usable.
void TestCDataBase::emptyFileLockedElsewhereIsRefused()
{
    const QString path = CDataBase::databaseFilePath();
    // An empty file counts as usable, so the lock is the only reason the tables cannot be made.
    QVERIFY(writeFile(path, QByteArray()));
    {
        // The shell takes its write lock on the empty file; the check must report Locked, leave
        // the file empty and not move it.
        OtherProgramLock lock(path);
        QVERIFY(lock.held());
        const DatabaseFileCheck::Result check = DatabaseFileCheck::prepare(path);
        QCOMPARE(check.verdict, DatabaseFileCheck::Verdict::Locked);
        QCOMPARE(check.file, QFileInfo(path).absoluteFilePath());
        // Size 0 shows the check wrote no schema while the lock was held.
        QCOMPARE(QFileInfo(path).size(), 0);
    }
    // With the shell gone at the scope's end, the same empty file passes and a CDataBase seeds it
    // normally.
    QCOMPARE(DatabaseFileCheck::prepare(path).verdict, DatabaseFileCheck::Verdict::Usable);
    CDataBase db(QStringLiteral("sqlConn_afterLock"));
    QCOMPARE(rowCount(db, "dataInfo"), DatabaseSchema::modelSeeds().size());
}

// Each refusal, the WriteFault it must cause, and the text faultName gives for that fault.
void TestCDataBase::refusalsNameTheirReason_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<CDataBase::WriteFault>("fault");
    QTest::addColumn<QString>("name");
    QTest::newRow("write lock held by another program") << "locked" << CDataBase::WriteFault::Locked << "locked";
    QTest::newRow("file opened for reading only") << "readOnly" << CDataBase::WriteFault::ReadOnly << "readOnly";
    QTest::newRow("no room for the file to grow") << "full" << CDataBase::WriteFault::DiskFull << "diskFull";
    QTest::newRow("writes switched off") << "queryOnly" << CDataBase::WriteFault::Refused << "refused";
}

// The clearing and a batch say why they stored nothing, and a held lock is waited for briefly:
// the batch after a wait that ran out gives up at once and never retries row by row.
void TestCDataBase::refusalsNameTheirReason()
{
    QFETCH(QString, condition);
    QFETCH(CDataBase::WriteFault, fault);
    QFETCH(QString, name);
    const QString connection = QStringLiteral("sqlConn_refusal");
    CDataBase db(connection);
    const QList<Row> stored{Row{{":id_s", 1}}, Row{{":id_s", 2}}};
    // Two rows go in before the refusal, so the final count of 2 shows that neither the clearing
    // nor the batch changed anything.
    QVERIFY(db.ExecuteSqls(SqlStatements::insertSoundRecord(), &stored));
    const QList<Row> more{Row{{":id_s", 3}}, Row{{":id_s", 4}}, Row{{":id_s", 5}}};
    const QString clear = SqlStatements::deleteAllRowsOf(QStringLiteral("soundRecord"));

    DatabaseRefusal refusal(condition, connection);
    QVERIFY(refusal.applied());

    // One clock spans both the clearing and the batch, so a second full busy wait would push the
    // time past BusyWaitMs plus the 1500 ms slack.
    QElapsedTimer clock;
    clock.start();
    const bool cleared = db.ExecuteSql(clear);
    // Read right after the clearing, before the batch can set a new fault.
    const CDataBase::WriteFault clearFault = db.lastFault();
    CDataBase::BatchOutcome outcome;
    const bool written = db.ExecuteSqls(SqlStatements::insertSoundRecord(), &more, &outcome);
    const qint64 waited = clock.elapsed();

    // Restored before the checks, so the row count below reads the database in its normal state.
    refusal.restore();

    QVERIFY(!cleared);
    QCOMPARE(clearFault, fault);
    QVERIFY(!written);
    QCOMPARE(outcome.written, 0);
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(CDataBase::faultName(fault), name);
    // One wait in all, not one per statement or per row.
    QVERIFY2(waited < CDataBase::BusyWaitMs + 1500, qPrintable(QString::number(waited)));
    // Nothing was deleted, and no row went in one by one after the batch failed.
    QCOMPARE(rowCount(db, "soundRecord"), 2);
}

// The second connection is either another name on this thread or the same name on a worker thread,
// which gets a connection of its own.
void TestCDataBase::giveUpWindowBelongsToOneConnection_data()
{
    QTest::addColumn<bool>("otherThread");
    QTest::newRow("a connection of another name") << false;
    QTest::newRow("the same name on another thread") << true;
}

// A wait that ran out on another program's lock makes only its own connection give up at once in
// the next moment; every other connection still waits its full time, and none fails once the
// lock is gone.
void TestCDataBase::giveUpWindowBelongsToOneConnection()
{
    QFETCH(bool, otherThread);
    const QString name = QStringLiteral("sqlConn_window");
    CDataBase first(name);
    // The lock is taken after first has opened and seeded the file, so only the clearing
    // statements meet it.
    OtherProgramLock lock(CDataBase::databaseFilePath());
    QVERIFY(lock.held());

    // The first clearing waits the full busy time and fails; the second on the same object fails
    // at once, inside the give-up window the first wait opened.
    const TimedFailure waited = clearing(first);
    const TimedFailure atOnce = clearing(first);
    TimedFailure other;
    // Runs a third clearing through a second CDataBase, on this thread or another; it must wait
    // the full time because the window belongs to first's connection only.
    const auto fromOther = [&other, &name, otherThread] {
        CDataBase second(otherThread ? name : QStringLiteral("sqlConn_windowOther"));
        other = clearing(second);
    };
    if (otherThread) {
        std::unique_ptr<QThread> worker(QThread::create(fromOther));
        worker->start();
        QVERIFY(worker->wait(60000));
    } else {
        fromOther();
    }
    // Released before the checks, so the final insert meets no lock and shows that no connection
    // keeps failing.
    lock.release();

    for (const TimedFailure& failure : {waited, atOnce, other}) {
        QVERIFY(failure.failed);
        QCOMPARE(failure.fault, CDataBase::WriteFault::Locked);
    }
    QVERIFY2(waited.ms >= CDataBase::BusyWaitMs, qPrintable(QString::number(waited.ms)));
    QVERIFY2(atOnce.ms < CDataBase::BusyWaitMs, qPrintable(QString::number(atOnce.ms)));
    QVERIFY2(other.ms >= CDataBase::BusyWaitMs, qPrintable(QString::number(other.ms)));
    QVERIFY(first.ExecuteSql(SqlStatements::insertSoundRecord(), Row{{":id_s", 1}}));
}

// A lock this process's own connection holds is not another program's: a wait that runs out on
// it opens no window, so the next statement waits its full time again.
void TestCDataBase::ownProcessLockOpensNoWindow()
{
    // db opens and seeds the file before the second connection takes its lock.
    CDataBase db(QStringLiteral("sqlConn_ownLock"));
    const QString path = CDataBase::databaseFilePath();
    {
        // A second connection inside this process takes the write lock, so heldByOtherProcess must
        // report no other process as holder.
        QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ownWriter"));
        own.setDatabaseName(path);
        QVERIFY(own.open());
        QVERIFY(QSqlQuery(own).exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(!LockWait::heldByOtherProcess(path));

        // Both clearings must wait the full time: the lock is this process's own, so the first
        // timeout opens no give-up window for the second.
        const TimedFailure first = clearing(db);
        const TimedFailure second = clearing(db);
        // Rollback and close end the transaction so db can write; removeDatabase comes after own
        // leaves its scope, as Qt needs no handle left on the name.
        QSqlQuery(own).exec(QStringLiteral("ROLLBACK"));
        own.close();

        for (const TimedFailure& failure : {first, second}) {
            QVERIFY(failure.failed);
            QCOMPARE(failure.fault, CDataBase::WriteFault::Locked);
            QVERIFY2(failure.ms >= CDataBase::BusyWaitMs, qPrintable(QString::number(failure.ms)));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ownWriter"));
    QVERIFY(db.ExecuteSql(SqlStatements::insertSoundRecord(), Row{{":id_s", 1}}));

    // The sqlite3 shell is another process, so the same lookup must now report a holder, which
    // shows heldByOtherProcess tells the two cases apart.
    OtherProgramLock other(path);
    QVERIFY(other.held());
    QVERIFY(LockWait::heldByOtherProcess(path));
}

// Creates a QCoreApplication rather than a GUI one and runs the private slots in declaration
// order.
QTEST_GUILESS_MAIN(TestCDataBase)
#include "tst_cdatabase.moc"
