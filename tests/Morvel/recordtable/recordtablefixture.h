#pragma once

// What the record-table tests share: a database of their own with rows of the download's shape,
// and read access to a table's widgets by their object names.

#include "cdatabase.h"
#include "devicemanager.h"
#include "recordtable/measuredatatable.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

namespace RecordTableFixture {

// Points every connection opened from now on at a fresh database file in dir.
inline void useDatabaseIn(const QTemporaryDir& dir)
{
    qputenv("VELMORA_DB", QFile::encodeName(dir.filePath(QStringLiteral("velmora.db"))));
}

inline CDataBase& db()
{
    static CDataBase connection(QStringLiteral("sqlConn_recordtable_tests"));
    return connection;
}

inline void clearTables()
{
    for (const char* table : {"measureData", "instantTime", "soundRecord", "functionChoiseData"})
        QVERIFY(db().ExecuteSql(QStringLiteral("delete from %1").arg(QLatin1String(table))));
}

// One measureData row: kind code, channel and the named columns.
inline void addRecord(int id_d, const QString& kindCode, int channel, const QVariantMap& columns = {})
{
    QStringList names{QStringLiteral("id_d"), QStringLiteral("channel"), QStringLiteral("dataType")};
    QMap<QVariant, QVariant> binds{{QStringLiteral(":id_d"), id_d},
                                   {QStringLiteral(":channel"), channel},
                                   {QStringLiteral(":dataType"), kindCode}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names.append(it.key());
        binds.insert(QLatin1Char(':') + it.key(), it.value());
    }
    QStringList placeholders;
    for (const QString& name : names)
        placeholders.append(QLatin1Char(':') + name);
    QVERIFY(db().ExecuteSql(QStringLiteral("INSERT INTO measureData(%1) VALUES(%2)")
                                .arg(names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                            binds));
}

inline QTableWidget* dataTable(const measureDataTable& table)
{
    return table.findChild<QTableWidget*>(QStringLiteral("tableWidget_left"));
}

inline QString headerText(const measureDataTable& table, int column)
{
    QTableWidgetItem* item = dataTable(table)->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

inline QStringList headerTexts(const measureDataTable& table)
{
    QStringList texts;
    for (int column = 0; column < dataTable(table)->columnCount(); ++column)
        texts.append(headerText(table, column));
    return texts;
}

inline QString cell(const measureDataTable& table, int row, int column)
{
    QTableWidgetItem* item = dataTable(table)->item(row, column);
    return item ? item->text() : QString();
}

// The texts of one column over the filled rows of the shown page.
inline QStringList columnTexts(const measureDataTable& table, int column)
{
    QStringList texts;
    for (int row = 0; row < dataTable(table)->rowCount(); ++row) {
        if (dataTable(table)->item(row, column))
            texts.append(cell(table, row, column));
    }
    return texts;
}

inline QPushButton* viewButton(const measureDataTable& table, int row)
{
    auto* buttons = table.findChild<QTableWidget*>(QStringLiteral("tableWidget_right"));
    QWidget* holder = buttons->cellWidget(row, 0);
    return holder ? holder->findChild<QPushButton*>() : nullptr;
}

// A shown View button has the coloured text; a hidden one a transparent text.
inline int shownButtons(const measureDataTable& table)
{
    int shown = 0;
    for (int row = 0; row < 12; ++row) {
        QPushButton* button = viewButton(table, row);
        if (button && !button->styleSheet().contains(QLatin1String("color:transparent")))
            ++shown;
    }
    return shown;
}

inline void setModel(const QString& model, int channel = 1)
{
    DeviceManager* device = DeviceManager::GetInstance();
    device->setInstrumentName(model);
    device->m_currentChannel = channel;
}

} // namespace RecordTableFixture
