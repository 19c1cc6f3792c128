// The workbook adapter alone: sheets, read-back, sizes, text cells, refused names, failed saves.
#include "export/xlsxdocument.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestXlsxDocument : public QObject
{
    Q_OBJECT
private slots:
    void sheetsAreRenamedAddedAndSelected();
    void cellsReadBackWithTheirUsedRange();
    void sizesReachTheFile();
    void everyCellIsText_data();
    void everyCellIsText();
    void refusedSheetNames_data();
    void refusedSheetNames();
    void usableNamesAlwaysSave();
    void overlongTextIsCutNotLost();
    void failedSaveIsReportedAndKeepsTheOldFile();

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

void TestXlsxDocument::sheetsAreRenamedAddedAndSelected()
{
    XlsxDocument document;
    QCOMPARE(document.sheetNames(), QStringList{ "Sheet1" });
    QVERIFY(document.renameSheet(QStringLiteral("Sheet1"), QStringLiteral("统计数据")));
    QVERIFY(document.addSheet(QStringLiteral("1╱1OCT")));
    QCOMPARE(document.currentSheetName(), QStringLiteral("统计数据"));  // adding does not select
    QVERIFY(document.selectSheet(QStringLiteral("1╱1OCT")));
    QVERIFY(document.write(1, 1, QStringLiteral("on the second sheet")));
    QVERIFY(!document.selectSheet(QStringLiteral("missing")));
    QVERIFY(!document.renameSheet(QStringLiteral("missing"), QStringLiteral("x")));
    QVERIFY(document.saveAs(path("sheets.xlsx")));

    const QList<ReadSheet> sheets = readWorkbook(path("sheets.xlsx"));
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "统计数据", "1╱1OCT" }));
    QVERIFY(sheets.at(0).cells.isEmpty());
    QCOMPARE(sheets.at(1).text(1, 1), QStringLiteral("on the second sheet"));
}

void TestXlsxDocument::cellsReadBackWithTheirUsedRange()
{
    XlsxDocument document;
    QVERIFY(!document.dimension().isValid());
    document.write(3, 4, QStringLiteral("a"));
    document.write(2, 6, QStringLiteral("b"));
    QCOMPARE(document.read(3, 4), QStringLiteral("a"));
    QCOMPARE(document.read(2, 6), QStringLiteral("b"));
    QCOMPARE(document.read(9, 9), QString());
    const XlsxDocument::CellRange used = document.dimension();
    QCOMPARE(used.firstRow, 2);
    QCOMPARE(used.lastRow, 3);
    QCOMPARE(used.firstColumn, 4);
    QCOMPARE(used.lastColumn, 6);
    QVERIFY(!document.write(0, 1, QStringLiteral("x")));
    QVERIFY(!document.write(1, XlsxDocument::MaxColumns + 1, QStringLiteral("x")));
}

void TestXlsxDocument::sizesReachTheFile()
{
    XlsxDocument document;
    QVERIFY(document.setRowHeight(1, 20.0));
    QVERIFY(document.setColumnWidth(1, 8000, 22.0));
    document.write(1, 1, QStringLiteral("head"));
    document.write(5, 7999, QStringLiteral("far"));
    QVERIFY(document.saveAs(path("sizes.xlsx")));

    const ReadSheet sheet = readWorkbook(path("sizes.xlsx")).value(0);
    QCOMPARE(sheet.heights.value("1").toDouble(), 20.0);
    bool covered = false;
    for (const QJsonValue& range : sheet.widths) {
        const QJsonArray r = range.toArray();
        if (r.at(0).toInt() == 1 && r.at(1).toInt() == 8000) {
            covered = true;
            QVERIFY(qAbs(r.at(2).toDouble() - 22.0) < 1.0);  // Excel stores the width with padding
        }
    }
    QVERIFY2(covered, "columns 1 to 8000 carry one width");
    QCOMPARE(sheet.text(5, 7999), QStringLiteral("far"));
}

void TestXlsxDocument::everyCellIsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("formula") << "=SUM(A1:A2)";
    QTest::newRow("hyperlink formula") << "=HYPERLINK(\"http://example.invalid\")";
    QTest::newRow("link") << "http://example.invalid/x";
    QTest::newRow("number") << "65.3";
    QTest::newRow("chinese") << "总值积分";
}

void TestXlsxDocument::everyCellIsText()
{
    QFETCH(QString, text);
    XlsxDocument document;
    document.write(1, 1, text);
    QVERIFY(document.saveAs(path("text.xlsx")));
    const ReadSheet sheet = readWorkbook(path("text.xlsx")).value(0);
    QCOMPARE(sheet.text(1, 1), text);
    QCOMPARE(sheet.type(1, 1), QStringLiteral("s"));
}

void TestXlsxDocument::refusedSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "1/1 OCT";
    QTest::newRow("bracket") << "[data]";
    QTest::newRow("too long") << QString(32, QLatin1Char('x'));
    QTest::newRow("empty") << "";
    QTest::newRow("apostrophe") << "'quoted'";
    QTest::newRow("taken in another case") << "sheet1";
}

void TestXlsxDocument::refusedSheetNames()
{
    QFETCH(QString, name);
    XlsxDocument document;
    QVERIFY(!document.sheetNameProblem(name).isEmpty());
    QVERIFY(!document.addSheet(name));
    QVERIFY(!document.renameSheet(QStringLiteral("Sheet1"), name) || name.compare("sheet1", Qt::CaseInsensitive) == 0);
    const QString usable = document.usableSheetName(name);
    QVERIFY2(document.sheetNameProblem(usable).isEmpty(), qPrintable(usable));
    QVERIFY(document.addSheet(usable));
}

void TestXlsxDocument::usableNamesAlwaysSave()
{
    XlsxDocument document;
    for (const QString& name : { QStringLiteral("a/b"), QStringLiteral("a/b"), QString(40, QLatin1Char('y')) })
        QVERIFY(document.addSheet(document.usableSheetName(name)));
    QVERIFY(document.saveAs(path("names.xlsx")));
    QCOMPARE(readWorkbook(path("names.xlsx")).size(), 4);
}

void TestXlsxDocument::overlongTextIsCutNotLost()
{
    XlsxDocument document;
    document.write(1, 1, QString(40000, QLatin1Char('z')));
    QVERIFY(document.saveAs(path("long.xlsx")));
    QCOMPARE(readWorkbook(path("long.xlsx")).value(0).text(1, 1).size(), XlsxDocument::MaxCellTextLength);
}

void TestXlsxDocument::failedSaveIsReportedAndKeepsTheOldFile()
{
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("x"));
    QVERIFY(!document.saveAs(path("no-such-folder/out.xlsx")));
    QVERIFY(!document.lastError().isEmpty());
    QVERIFY(!document.saveAs(QString()));
    QDir(m_dir.path()).mkdir(QStringLiteral("a-folder.xlsx"));
    QVERIFY(!document.saveAs(path("a-folder.xlsx")));

    // A read-only folder: the existing workbook stays as it was, and no part file is left.
    const QString folder = path("locked");
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/out.xlsx"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = document.saveAs(folder + QStringLiteral("/out.xlsx"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (saved)
        QSKIP("running as root: the folder is writable anyway");
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{ "out.xlsx" });
}

QTEST_GUILESS_MAIN(TestXlsxDocument)
#include "tst_xlsx_document.moc"
