// End to end: an LX-48C download from the simulated instrument, exported as the measurement page
// asks for it, gives a workbook whose rows are the stored records, newest first.
#include "../Framework/connectionfixture.h"
#include "workbookreader.h"

#include "export/replacequestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace connection_test;

namespace {
// The model used both for the simulated download and for its export.
const QString kModel = QStringLiteral("LX-48C");
}

class TestExportDownload : public QObject
{
    Q_OBJECT
private slots:
    // One program instance serves every test; cleanupTestCase ends the connection first, then
    // drops the simulator, then stops the program.
    void initTestCase() { QVERIFY(m_program.start()); }
    void cleanupTestCase()
    {
        m_program.endConnection();
        m_sim.reset();
        m_program.stop();
    }
    void exportedRowsAreTheStoredRecords();
    void lx803ExportLeavesTheLanguageAlone();
    void languageSwitchRewritesStoredChoices();
    void workbooksThereAreReplacedOnlyAfterOneQuestion_data();
    void workbooksThereAreReplacedOnlyAfterOneQuestion();

private:
    ProgramUnderTest m_program;
    // Created in the first test and kept until cleanupTestCase.
    std::unique_ptr<InstrumentSim> m_sim;
};

void TestExportDownload::exportedRowsAreTheStoredRecords()
{
    const QString tree = m_program.workPath(QStringLiteral("tree"));
    // Asks for 24 generated records, 4 per folder, for the model and serial number SN1.
    QVERIFY(generateTree(tree, { "--model", kModel, "--serial", "SN1", "--generate", "24", "--per-folder", "4" }));
    m_sim = std::make_unique<InstrumentSim>();
    const QString link = m_program.workPath(QStringLiteral("serial/COM1"));
    // The simulator serves the tree on a pseudo terminal linked at the serial path, and its error
    // output becomes the failure message.
    QVERIFY2(m_sim->start({ "--model", kModel, "--serial", "SN1", "--root", tree, "--pty", link }), m_sim->errors().constData());
    // A mark is taken just before each send, so waitFor counts only the replies that come after
    // it.
    qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    // Waits up to 20 s for connectInfo replies, one for each broadcast id.
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QVERIFY(ProgramUnderTest::rowCount(QStringLiteral("measureData")) > 0);

    const QString path = m_program.workPath(QStringLiteral("export.xlsx"));
    mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("exportData"), kModel + QStringLiteral(";") + path);
    // Exactly one finishExportData reply must come back, naming the file with saved true.
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishExportData"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, QStringLiteral("{\"files\":[\"%1\"],\"saved\":true}").arg(path));

    const QList<ReadSheet> sheets = readWorkbook(path);
    // The sheet names and their order must match exactly.
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "总值数据", "统计数据", "1╱1OCT", "1╱3OCT", "声暴露级数据", "24小时测量数据" }));
    // Flat sheets: one row per stored record; band sheets: one block of four rows per record.
    const struct
    {
        int sheet;
        const char* kind;
        int rowsPerRecord;
    } kinds[] = { { 0, "TolData", 1 }, { 1, "StaData", 1 }, { 2, "OCT1", 4 }, { 3, "OCT3", 4 }, { 4, "Expose", 1 } };
    // A separate connection reads back what the program stored.
    CDataBase db(QStringLiteral("sqlConn_exportDownloadTest"));
    int compared = 0;
    for (const auto& kind : kinds) {
        // Newest first, as the export orders its rows, and only channel 1.
        QSqlQuery query = db.searchData(QStringLiteral("select dataJson from measureData where dataType=:k AND channel=1 "
                                                       "order by measureTime desc"),
                                        { { ":k", QString::fromLatin1(kind.kind) } });
        const ReadSheet& sheet = sheets.at(kind.sheet);
        // Row 1 holds the header, so records start at row 2.
        int row = 2;
        while (query.next()) {
            const QJsonObject record = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
            // Columns 1, 2 and 5 must carry the model, serial number and start time from the
            // stored JSON.
            QCOMPARE(sheet.text(row, 1), record.value("Model").toString());
            QCOMPARE(sheet.text(row, 2), record.value("Serialnumber").toString());
            QCOMPARE(sheet.text(row, 5), record.value("Starttime").toString());
            row += kind.rowsPerRecord;
            ++compared;
        }
        // Nothing after the last record: its row, or the last of its block's three rows.
        const int lastRecordRow = row - kind.rowsPerRecord;
        // An empty kind leaves row at 2, so lastRow must be 1, the header alone. On a band sheet,
        // records at rows 2 and 6 leave row at 10 and lastRecordRow at 6, so the last row is 6 + 2
        // = 8.
        QCOMPARE(sheet.lastRow(), row == 2 ? 1 : lastRecordRow + (kind.rowsPerRecord > 1 ? 2 : 0));
    }
    QVERIFY(compared > 0);
}

void TestExportDownload::lx803ExportLeavesTheLanguageAlone()
{
    // Under the Chinese interface an LX-803 export must not make later exports match the column
    // choices by their English names.
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("exportData"),
                           QStringLiteral("LX-803;") + m_program.workPath(QStringLiteral("lx.xlsx")));
    // The test expects the workbook under the suffixed name, not the one it sent.
    QVERIFY(QFileInfo(m_program.workPath(QStringLiteral("lx_1.xlsx"))).isFile());
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("exportData"),
                           QStringLiteral("KVR7730;") + m_program.workPath(QStringLiteral("dose.xlsx")));
    // The offered column names must still be the Chinese ones.
    const QStringList offered = m_program.window()->exportKey();
    QVERIFY(offered.contains(QStringLiteral("仪器型号")));
    QVERIFY(!offered.contains(QStringLiteral("Model")));
}

void TestExportDownload::languageSwitchRewritesStoredChoices()
{
    CDataBase db(QStringLiteral("sqlConn_exportLanguageTest"));
    // Reads the hideList of functionType 3, or an empty string when there is no such row.
    auto hideList = [&db] {
        QSqlQuery query = db.searchData(QStringLiteral("select hideList from functionChoiseData where functionType=3"), {});
        return query.next() ? query.value(0).toString() : QString();
    };
    // Starting from one known row lets the count at the end prove that no rows were added.
    db.ExecuteSql(QStringLiteral("delete from functionChoiseData"));
    db.ExecuteSql(QStringLiteral("insert into functionChoiseData(functionType,displayList,hideList) values(3,'Ts','仪器型号;Model')"));
    // Chinese is already on: the click changes nothing (a translation would have made it 仪器型号 twice).
    m_program.window()->onChineseActionClickedSlot();
    QCOMPARE(hideList(), QStringLiteral("仪器型号;Model"));
    m_program.window()->onEnglishActionClickedSlot();
    // The English click rewrites the Chinese name to Model and leaves the existing Model as it is.
    QCOMPARE(hideList(), QStringLiteral("Model;Model"));
    QSqlQuery rows = db.searchData(QStringLiteral("select count(*) from functionChoiseData"), {});
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 1);
}

void TestExportDownload::workbooksThereAreReplacedOnlyAfterOneQuestion_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("No writes nothing") << false;
    QTest::newRow("Yes replaces it") << true;
}

void TestExportDownload::workbooksThereAreReplacedOnlyAfterOneQuestion()
{
    // The page asks to export to a workbook that is there already: the program asks once, in its
    // interface language and Qt's words, before it writes anything; No is the default.
    QFETCH(bool, replace);
    // Each data row uses its own file, so the two cases never meet each other's workbook.
    const QString path = m_program.workPath(replace ? QStringLiteral("yes.xlsx") : QStringLiteral("no.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
    old.close();
    QString asked;
    QTimer answerer;
    // The timer polls every 20 ms while the send waits on the modal box, answers the first box it
    // finds, and then stops.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        // asked holds the question text only when No is the default button; otherwise it holds a
        // marker that cannot match the expected text.
        asked = box->defaultButton() == box->button(QMessageBox::No) ? box->text() : QStringLiteral("Yes by default");
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    answerer.start(20);
    const qint64 mark = m_program.mark();
    // The dosimeter's export: the same workbook whichever model is chosen.
    ProgramUnderTest::send(QStringLiteral("PluginMeasuer"), QStringLiteral("exportData"), QStringLiteral("KVR7730;") + path);
    // Stopping the timer here keeps it from answering any later box.
    answerer.stop();
    // The question must be exactly the text ReplaceQuestion builds for this one file.
    QCOMPARE(asked, ReplaceQuestion::text({ path }));
    const QList<Message> answers = m_program.messagesSince(mark, QStringLiteral("finishExportData"));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().context, replace ? QStringLiteral("{\"files\":[\"%1\"],\"saved\":true}").arg(path)
                                              : QStringLiteral("{\"reason\":\"notReplaced\",\"saved\":false}"));
    // The old bytes survive only when the answer was No.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll() == "old workbook", !replace);
}

QTEST_MAIN(TestExportDownload)
#include "tst_export_download.moc"
