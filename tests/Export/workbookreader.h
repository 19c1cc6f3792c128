/*
 * Runs a Python dump script on a saved workbook and parses its JSON output into one ReadSheet per
 * sheet, so tests can check what was written. Each sheet keeps its cells keyed by "row,column"
 * text, and each cell is an array holding the displayed text and then the openpyxl data type.
 * Width and height maps are stored as given. readWorkbook builds the list, and the ReadSheet
 * accessors and sheetNamesOf only read it.
 */
#pragma once

// Reads a saved workbook back through openpyxl, the way a user's spreadsheet tooling sees it.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ReadSheet
{
    QString name;
    QJsonObject cells;
    QJsonObject widths;
    QJsonObject heights;

    QString text(int row, int column) const
    {
        // A missing cell reads as an empty string, because an absent key gives an empty array and
        // an out-of-range at() yields an undefined value.
        return cells.value(QStringLiteral("%1,%2").arg(row).arg(column)).toArray().at(0).toString();
    }
    // openpyxl's data type of a cell: "s" text, "n" number, "f" formula ...
    QString type(int row, int column) const
    {
        return cells.value(QStringLiteral("%1,%2").arg(row).arg(column)).toArray().at(1).toString();
    }
    QStringList row(int r, int lastColumn) const
    {
        QStringList texts;
        for (int c = 1; c <= lastColumn; ++c)
            texts << text(r, c);
        return texts;
    }
    // Number of the last column of a row that holds a cell.
    int lastColumn(int r) const
    {
        int last = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            // Keys are split at the comma, so for cells "1,1", "1,3" and "2,2", lastColumn(1) is 3
            // and lastColumn(5) is 0.
            const QStringList rc = it.key().split(QLatin1Char(','));
            if (rc.at(0).toInt() == r)
                last = qMax(last, rc.at(1).toInt());
        }
        return last;
    }
    int lastRow() const
    {
        int last = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            last = qMax(last, it.key().section(QLatin1Char(','), 0, 0).toInt());
        return last;
    }
};

inline QList<ReadSheet> readWorkbook(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral(VELMORA_PYTHON3), { QStringLiteral(VELMORA_WORKBOOK_DUMP), path });
    QList<ReadSheet> sheets;
    // After a 60 s timeout or a nonzero exit, stderr is logged and an empty list is returned.
    // Output that is not a JSON array also gives an empty list.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return sheets;
    }
    for (const QJsonValue& value : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        const QJsonObject sheet = value.toObject();
        sheets.append({ sheet.value("name").toString(), sheet.value("cells").toObject(),
                        sheet.value("widths").toObject(), sheet.value("heights").toObject() });
    }
    return sheets;
}

inline QStringList sheetNamesOf(const QList<ReadSheet>& sheets)
{
    QStringList names;
    for (const ReadSheet& sheet : sheets)
        names << sheet.name;
    return names;
}
