/*
 * Checks how StatContTable turns a JSON object into a two-column table of key text and value text.
 * Nested objects become dotted keys and arrays of objects get indexed keys such as bands[1].Lmax.
 * Arrays of scalars are joined with semicolons, and null shows as an empty cell. Each setTableData
 * call replaces every earlier row, and an empty object leaves no rows.
 */
#include "statconttable.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

class TestStatContTable : public QObject
{
    Q_OBJECT
private slots:
    void flattensMembersIntoRows();
    void newDataReplacesTheRows();
};

namespace {

// Maps the column 0 text to the column 1 text for each row, so the comparison ignores row order. A
// key that appeared twice would keep only its last row.
QMap<QString, QString> rows(const StatContTable& table)
{
    QMap<QString, QString> out;
    for (int r = 0; r < table.table()->rowCount(); ++r)
        out.insert(table.table()->item(r, 0)->text(), table.table()->item(r, 1)->text());
    return out;
}

} // namespace

void TestStatContTable::flattensMembersIntoRows()
{
    StatContTable table;
    table.setTitle("Statistics_log");
    table.setTableData(QJsonDocument::fromJson(R"({
        "LAeq": "52.3dB", "Kurt": 3.25, "Valid": true, "Empty": null,
        "Leq": {"A": 50.1, "C": {"peak": 90}},
        "FFT": [1, "2.5", 3],
        "bands": [{"Lmax": 60}, {"Lmax": 61}]
    })").object());

    QCOMPARE(table.title(), QString("Statistics_log"));
    const QMap<QString, QString> expected{
        {"LAeq", "52.3dB"}, {"Kurt", "3.25"}, {"Valid", "true"}, {"Empty", ""},
        {"Leq.A", "50.1"}, {"Leq.C.peak", "90"}, {"FFT", "1;2.5;3"},
        {"bands[0].Lmax", "60"}, {"bands[1].Lmax", "61"}};
    QCOMPARE(rows(table), expected);
}

void TestStatContTable::newDataReplacesTheRows()
{
    StatContTable table;
    table.setTableData(QJsonDocument::fromJson(R"({"a": 1, "b": 2})").object());
    table.setTableData(QJsonDocument::fromJson(R"({"c": 3})").object());
    QCOMPARE(rows(table), (QMap<QString, QString>{{"c", "3"}}));
    table.setTableData(QJsonObject());
    QCOMPARE(table.table()->rowCount(), 0);
}

QTEST_MAIN(TestStatContTable)
#include "tst_ventix_table.moc"
