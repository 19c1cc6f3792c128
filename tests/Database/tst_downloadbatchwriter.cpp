/*
 * Tests a writer that keeps downloaded rows in per-kind lists and writes them in batches to a
 * fresh SQLite file for each test. init points the database environment variable at a new numbered
 * file in one temporary directory, then builds a CDataBase and a DownloadBatchWriter on it.
 * cleanup destroys them in the reverse order. A message handler installed once collects debug and
 * warning text, so tests can compare the exact success lines the writer logs. The cases cover the
 * batch threshold, routing by kind code, the order of a finish, a null database, table clearing,
 * and the count of refused writes.
 */
#include "cdatabase.h"
#include "downloadbatchwriter.h"
#include "sqlstatements.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Row = QMap<QVariant, QVariant>;

namespace {

// Debug text is kept here instead of being printed; init clears it so each test sees only its own
// lines.
QStringList g_debugLines;
// Warnings are collected here and also passed on to the previous handler, where
// QTest::ignoreMessage is checked.
QStringList g_warningLines;
// The handler that was active before initTestCase; null if there was none, in which case nothing
// is forwarded.
QtMessageHandler g_previousHandler = nullptr;

// Debug messages return early and never reach the test log; warnings are both collected and
// forwarded, and every other type is only forwarded.
void collectDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg) {
        g_debugLines << text;
        return;
    }
    if (type == QtWarningMsg)
        g_warningLines << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// One measureData row keyed by its bind placeholders; only the id and the kind code string vary,
// and the channel is always 1.
Row measureRow(int id, const QString& kindCode)
{
    return Row{{":id_d", id}, {":channel", 1}, {":dataType", kindCode},
               {":measureTime", QStringLiteral("2024-06-01 12:00:00")}};
}

// Gives -1 when the count query yields no row, so a missing table never reads as zero rows.
int rowCount(CDataBase& db, const QString& table)
{
    QSqlQuery count = db.searchData(QStringLiteral("select count(*) from %1").arg(table), {});
    return count.next() ? count.value(0).toInt() : -1;
}

} // namespace

// init runs before and cleanup after every test function, and again for each data row, so every
// case starts with empty lists and an empty file.
class TestDownloadBatchWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hundredRowsWaitTheHundredAndFirstWrites();
    void longDownloadWritesInBatches();
    void routesByKindCode_data();
    void routesByKindCode();
    void finishWritesInFixedOrder();
    void emptyFinishRunsNoStatement();
    void withoutDatabaseRowsAreKept();
    void clearsOnlyTheNamedKnownTable_data();
    void clearsOnlyTheNamedKnownTable();
    void startOfDownloadEmptiesLists();
    void refusedWritesCountAsNotStored_data();
    void refusedWritesCountAsNotStored();

private:
    // One directory serves the whole run; m_fileNumber only grows, so no file is opened twice.
    QTemporaryDir m_dir;
    int m_fileNumber = 0;
    std::unique_ptr<CDataBase> m_db;
    std::unique_ptr<DownloadBatchWriter> m_writer;
};

void TestDownloadBatchWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    g_previousHandler = qInstallMessageHandler(collectDebugLines);
}

void TestDownloadBatchWriter::init()
{
    // The file number grows with every init, so the third test opens db3.sqlite and sees no rows
    // left by an earlier test.
    qputenv("VELMORA_DB", m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_fileNumber)).toUtf8());
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_winMain"));
    m_writer = std::make_unique<DownloadBatchWriter>(m_db.get());
    g_debugLines.clear();
    g_warningLines.clear();
}

void TestDownloadBatchWriter::cleanup()
{
    // The writer was given a raw pointer to the database, so it is destroyed first.
    m_writer.reset();
    m_db.reset();
}

// The 100 rows stay in the list with nothing written; the 101st row triggers one insert of all 101
// rows, empties the list and logs exactly one success line.
void TestDownloadBatchWriter::hundredRowsWaitTheHundredAndFirstWrites()
{
    for (int id = 1; id <= 100; ++id)
        m_writer->saveTotalData(measureRow(id, "TolData"));
    QCOMPARE(m_writer->totalDataMapList().size(), 100);
    QCOMPARE(rowCount(*m_db, "measureData"), 0);

    m_writer->saveTotalData(measureRow(101, "TolData"));
    QCOMPARE(m_writer->totalDataMapList().size(), 0);
    QCOMPARE(rowCount(*m_db, "measureData"), 101);
    QCOMPARE(g_debugLines, QStringList{"success to INSERT totalDataMapList INTO table measureData!"});
}

// The table count is recorded each time the stat list shrinks. Flushes at rows 101 and 202 give
// counts of 101 and 202, which leaves 250 - 202 = 48 rows in the list until writeAllToDB writes
// them.
void TestDownloadBatchWriter::longDownloadWritesInBatches()
{
    QList<int> storedAfterEachWrite;
    for (int id = 1; id <= 250; ++id) {
        // From outside, a drop in the list's size is the only sign of a flush.
        const int before = m_writer->statDataMapList().size();
        m_writer->saveStatData(measureRow(id, "StaData"));
        if (m_writer->statDataMapList().size() < before)
            storedAfterEachWrite << rowCount(*m_db, "measureData");
    }
    QCOMPARE(storedAfterEachWrite, (QList<int>{101, 202}));
    QCOMPARE(m_writer->statDataMapList().size(), 48);
    m_writer->writeAllToDB();
    QCOMPARE(rowCount(*m_db, "measureData"), 250);
}

void TestDownloadBatchWriter::routesByKindCode_data()
{
    QTest::addColumn<int>("kind");
    // Kinds 0, 1 and 5 each have their own list, kinds 2 to 4 and 6 and 7 share the other list,
    // and -1 and 8 are rejected.
    QTest::addColumn<QString>("list"); // which list takes the row; empty: none

    QTest::newRow("0 total values") << 0 << "total";
    QTest::newRow("1 statistics") << 1 << "stat";
    QTest::newRow("2 1/1 octave") << 2 << "other";
    QTest::newRow("3 1/3 octave") << 3 << "other";
    QTest::newRow("4 FFT") << 4 << "other";
    QTest::newRow("5 exposure") << 5 << "expose";
    QTest::newRow("6 24-hour") << 6 << "other";
    QTest::newRow("7 indoor") << 7 << "other";
    QTest::newRow("-1 unknown") << -1 << "";
    QTest::newRow("8 unknown") << 8 << "";
}

void TestDownloadBatchWriter::routesByKindCode()
{
    QFETCH(int, kind);
    QFETCH(QString, list);

    // Routing follows the int argument alone, because every row carries the same dummy kind
    // string; the return value is true only when some list took the row.
    QCOMPARE(m_writer->saveMeasureData(measureRow(1, "x"), kind), !list.isEmpty());
    const QMap<QString, int> sizes{{"total", m_writer->totalDataMapList().size()},
                                   {"stat", m_writer->statDataMapList().size()},
                                   {"expose", m_writer->exposeDataMapList().size()},
                                   {"other", m_writer->otherDataMapList().size()}};
    // Exactly the named list holds one row; for the rejected kinds the name is empty, so every
    // size must be 0.
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        QCOMPARE(it.value(), it.key() == list ? 1 : 0);
    // Measure kinds never go into the instant or sound lists.
    QVERIFY(m_writer->iniDataMapList().isEmpty());
    QVERIFY(m_writer->soundDataMapList().isEmpty());
}

void TestDownloadBatchWriter::finishWritesInFixedOrder()
{
    // While rows are only buffered, waitReplyCleared must not fire; during the finish it fires
    // twice.
    QSignalSpy replyCleared(m_writer.get(), &DownloadBatchWriter::waitReplyCleared);
    m_writer->saveMeasureData(measureRow(1, "TolData"), 0);
    m_writer->saveMeasureData(measureRow(2, "INDOOR"), 7);
    m_writer->saveMeasureData(measureRow(3, "Expose"), 5);
    m_writer->saveMeasureData(measureRow(4, "StaData"), 1);
    m_writer->saveInIData(Row{{":id_i", 1}, {":dataType", "TOTAL_DRE"}});
    m_writer->saveSoundData(Row{{":id_s", 1}, {":soundPath", "/a.wav"}});
    QCOMPARE(replyCleared.count(), 0);

    // The rows were saved as total, indoor, expose, stat. The finish writes stat, total, expose,
    // then the other list, then instantTime and soundRecord, as both the stored rowid order and
    // the log lines show.
    m_writer->writeAllToDB();

    QStringList kinds;
    QSqlQuery stored = m_db->searchData(QStringLiteral("select dataType from measureData order by rowid"), {});
    while (stored.next())
        kinds << stored.value("dataType").toString();
    QCOMPARE(kinds, (QStringList{"StaData", "TolData", "Expose", "INDOOR"}));
    QCOMPARE(rowCount(*m_db, "instantTime"), 1);
    QCOMPARE(rowCount(*m_db, "soundRecord"), 1);
    QCOMPARE(replyCleared.count(), 2);
    QCOMPARE(g_debugLines, (QStringList{"success to INSERT statDataMapList INTO table measureData!",
                                        "success to INSERT totalDataMapList INTO table measureData!",
                                        "success to INSERT exposeDataMapList INTO table measureData!",
                                        "success to INSERT table measureData!",
                                        "success to INSERT table instantTime!",
                                        "success to INSERT table soundRecord!"}));
}

void TestDownloadBatchWriter::emptyFinishRunsNoStatement()
{
    // A statement on a table that is gone would fail: an empty finish must not touch it.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("DROP TABLE measureData")));
    // The six debug lines match the count of a full finish even with nothing buffered. Any warning
    // would mean a statement ran against the dropped table.
    m_writer->writeAllToDB();
    QCOMPARE(g_debugLines.size(), 6);
    QVERIFY2(g_warningLines.isEmpty(), qPrintable(g_warningLines.join('\n')));
}

void TestDownloadBatchWriter::withoutDatabaseRowsAreKept()
{
    // With a null database nothing is written, cleared, signalled or logged, and all 103 expose
    // rows stay past the 101-row threshold.
    DownloadBatchWriter writer(nullptr);
    QSignalSpy replyCleared(&writer, &DownloadBatchWriter::waitReplyCleared);
    for (int id = 1; id <= 103; ++id)
        writer.saveExposeData(measureRow(id, "Expose"));
    writer.saveInIData(Row{{":id_i", 1}});
    writer.writeAllToDB();
    writer.clearDataBaseTable("measureData");
    QCOMPARE(writer.exposeDataMapList().size(), 103);
    QCOMPARE(writer.iniDataMapList().size(), 1);
    QCOMPARE(replyCleared.count(), 0);
    QVERIFY(g_debugLines.isEmpty());

    // Given a database later, the kept rows are written.
    writer.setDataBase(m_db.get());
    // Only the expose list is written here, and all 103 kept rows arrive.
    writer.writeExposeDataToDB();
    QCOMPARE(rowCount(*m_db, "measureData"), 103);
}

void TestDownloadBatchWriter::clearsOnlyTheNamedKnownTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("emptied");

    // An empty list marks the cases where the clear must be refused, so all four tables keep their
    // one row.
    const QStringList none;
    QTest::newRow("measureData") << "measureData" << QStringList{"measureData"};
    QTest::newRow("instantTime") << "instantTime" << QStringList{"instantTime"};
    QTest::newRow("soundRecord") << "soundRecord" << QStringList{"soundRecord"};
    QTest::newRow("correctInfo") << "correctInfo" << QStringList{"correctInfo"};
    // dataInfo is not a clearable table, so its seeded rows must survive.
    QTest::newRow("seeded table") << "dataInfo" << none;
    // A name with extra SQL after it is refused as a whole and is not run in part.
    QTest::newRow("injected text") << "measureData; DELETE FROM dataInfo" << none;
}

void TestDownloadBatchWriter::clearsOnlyTheNamedKnownTable()
{
    QFETCH(QString, table);
    QFETCH(QStringList, emptied);

    // This puts one row into each clearable table; correctInfo gets its row through a direct
    // insert.
    m_writer->saveTotalData(measureRow(1, "TolData"));
    m_writer->saveInIData(Row{{":id_i", 1}});
    m_writer->saveSoundData(Row{{":id_s", 1}});
    m_writer->writeAllToDB();
    QVERIFY(m_db->ExecuteSql(SqlStatements::insertCorrectInfo(), Row{{":id_c", 1}}));

    // A refusal must log a warning that matches this pattern, and ignoreMessage fails the test if
    // the warning never comes.
    if (emptied.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused to clear"));
    m_writer->clearDataBaseTable(table);
    for (const char* name : {"measureData", "instantTime", "soundRecord", "correctInfo"})
        QCOMPARE(rowCount(*m_db, name), emptied.contains(name) ? 0 : 1);
    // No case may touch the six rows dataInfo already holds.
    QCOMPARE(rowCount(*m_db, "dataInfo"), 6);
}

void TestDownloadBatchWriter::startOfDownloadEmptiesLists()
{
    // Kinds 0 to 7 put at least one row into each of the four measure lists.
    for (int kind = 0; kind < 8; ++kind)
        m_writer->saveMeasureData(measureRow(kind, "x"), kind);
    m_writer->saveInIData(Row{{":id_i", 1}});
    m_writer->saveSoundData(Row{{":id_s", 1}});

    // clearMeasureLists empties only the four measure lists; clearAllLists also empties the
    // instant and sound lists.
    m_writer->clearMeasureLists();
    QVERIFY(m_writer->totalDataMapList().isEmpty() && m_writer->statDataMapList().isEmpty()
            && m_writer->exposeDataMapList().isEmpty() && m_writer->otherDataMapList().isEmpty());
    QCOMPARE(m_writer->iniDataMapList().size(), 1);
    QCOMPARE(m_writer->soundDataMapList().size(), 1);

    m_writer->clearAllLists();
    QVERIFY(m_writer->iniDataMapList().isEmpty() && m_writer->soundDataMapList().isEmpty());
}

void TestDownloadBatchWriter::refusedWritesCountAsNotStored_data()
{
    QTest::addColumn<QString>("refusal"); // run on the connection after the first batch
    QTest::addColumn<int>("fault");
    // Both refusals are set on the connection itself, so they hold whoever runs the test.
    QTest::newRow("database refuses") << QStringLiteral("PRAGMA query_only=1")
                                      << int(CDataBase::WriteFault::Refused);
    // The %1 is filled with the page count read after the first batch, which caps the file at its
    // current size.
    QTest::newRow("disk full") << QStringLiteral("PRAGMA max_page_count=%1")
                               << int(CDataBase::WriteFault::DiskFull);
}

void TestDownloadBatchWriter::refusedWritesCountAsNotStored()
{
    QFETCH(QString, refusal);
    QFETCH(int, fault);
    // 101 rows trigger one complete batch before any refusal is set.
    for (int id = 1; id <= 101; ++id)
        m_writer->saveTotalData(measureRow(id, "TolData"));
    QCOMPARE(rowCount(*m_db, "measureData"), 101);

    QSqlQuery pages = m_db->searchData(QStringLiteral("PRAGMA page_count"), {});
    QVERIFY(pages.next());
    // The refusal is set after the first batch, so only later writes meet it.
    QVERIFY(m_db->ExecuteSql(refusal.arg(pages.value(0).toInt())));
    g_debugLines.clear();

    // 101 stat rows trigger a second batch, which is refused, so all 101 count as not stored.
    for (int id = 102; id <= 202; ++id)
        m_writer->saveStatData(measureRow(id, "StaData"));
    // The refused batch does not claim success.
    QVERIFY2(!g_debugLines.join('\n').contains("success"), qPrintable(g_debugLines.join('\n')));
    QCOMPARE(m_writer->rowsNotStored(), 101);
    m_writer->saveInIData(Row{{":id_i", 1}, {":fileName", QStringLiteral("DRE_0001.txt")}});
    m_writer->saveSoundData(Row{{":id_s", 1}, {":fileName", QStringLiteral("REC_0001.wav")}});
    m_writer->writeAllToDB();

    // Small rows may still fit on a full file's last pages: the count says exactly what is missing.
    const int fileRowsStored = rowCount(*m_db, "instantTime") + rowCount(*m_db, "soundRecord");
    // Each instant or sound row that did not fit adds one to the count; if neither fit, the count
    // is 103.
    QCOMPARE(m_writer->rowsNotStored(), 101 + 2 - fileRowsStored);
    QCOMPARE(int(m_writer->writeFault()), fault);
    QCOMPARE(rowCount(*m_db, "measureData"), 101); // what was written stays

    // A record written on its own is counted the same way; the next download starts from zero.
    const int before = m_writer->rowsNotStored();
    // writeRow reports whether the single row was stored, and both the table count and the
    // not-stored count must agree with that result.
    const bool stored = m_writer->writeRow(SqlStatements::insertStatData(), measureRow(203, "StaData"));
    QCOMPARE(rowCount(*m_db, "measureData"), 101 + int(stored));
    QCOMPARE(m_writer->rowsNotStored(), before + int(!stored));
    // clearAllLists, as run at the start of a download, also resets the not-stored count and the
    // fault to None.
    m_writer->clearAllLists();
    QCOMPARE(m_writer->rowsNotStored(), 0);
    QCOMPARE(m_writer->writeFault(), CDataBase::WriteFault::None);
}

QTEST_GUILESS_MAIN(TestDownloadBatchWriter)
#include "tst_downloadbatchwriter.moc"
