#pragma once

// Which record field each column of a record table shows and which measureData column fills it.
// One table per record type holds both, so a table's header and its rows cannot disagree: a row is
// written by looking up, for each header label, the field that label shows.

#include "recordtypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// A named text field of a record type: a header label or a database column name.
template <class Record>
struct FieldColumn
{
    const char* name;
    QString Record::*field;
};

// Header labels (untranslated, translation context "QObject") and their fields, in column order.
template <class Record> const QVector<FieldColumn<Record>>& tableColumns();
// measureData columns and their fields; measureTime and calibrationTime are date-times.
template <class Record> const QVector<FieldColumn<Record>>& databaseColumns();

template <> const QVector<FieldColumn<TotalData>>& tableColumns<TotalData>();
template <> const QVector<FieldColumn<StatData>>& tableColumns<StatData>();
template <> const QVector<FieldColumn<OCT1Data>>& tableColumns<OCT1Data>();
template <> const QVector<FieldColumn<OCT3Data>>& tableColumns<OCT3Data>();
template <> const QVector<FieldColumn<FFTData>>& tableColumns<FFTData>();
template <> const QVector<FieldColumn<ExportData>>& tableColumns<ExportData>();
template <> const QVector<FieldColumn<H24Data>>& tableColumns<H24Data>();
template <> const QVector<FieldColumn<INDOORData>>& tableColumns<INDOORData>();
template <> const QVector<FieldColumn<TotalData>>& databaseColumns<TotalData>();
template <> const QVector<FieldColumn<StatData>>& databaseColumns<StatData>();
template <> const QVector<FieldColumn<OCT1Data>>& databaseColumns<OCT1Data>();
template <> const QVector<FieldColumn<OCT3Data>>& databaseColumns<OCT3Data>();
template <> const QVector<FieldColumn<FFTData>>& databaseColumns<FFTData>();
template <> const QVector<FieldColumn<ExportData>>& databaseColumns<ExportData>();
template <> const QVector<FieldColumn<H24Data>>& databaseColumns<H24Data>();
template <> const QVector<FieldColumn<INDOORData>>& databaseColumns<INDOORData>();

namespace RecordColumns {

// The six I10 labels of the total-value table, in their order; the same in every language.
const QStringList& i10Labels();
// Index of the first I10 column in the total-value header (directly after "LZImin/dB").
constexpr int kI10Position = 25;

// Models whose total values carry I10 columns (the KVR3380 group).
bool isI10Model(const QString& model);
// Models with two measurement channels.
bool isTwoChannelModel(const QString& model);

// Untranslated header labels of kind 0..7 (empty for any other kind); the total-value list holds
// the I10 labels only when withI10 is set.
QStringList labels(int kind, bool withI10);
// The labels as shown in the current language.
QStringList translated(const QStringList& labels);

// The record's texts under the given labels (a label the type has no column for gives "").
template <class Record>
QStringList rowTexts(const Record& record, const QStringList& labels)
{
    static const QHash<QString, QString Record::*> fieldOf = [] {
        QHash<QString, QString Record::*> byLabel;
        for (const FieldColumn<Record>& column : tableColumns<Record>())
            byLabel.insert(QString::fromUtf8(column.name), column.field);
        return byLabel;
    }();
    QStringList texts;
    texts.reserve(labels.size());
    for (const QString& label : labels) {
        QString Record::*field = fieldOf.value(label, nullptr);
        texts.append(field ? record.*field : QString());
    }
    return texts;
}

} // namespace RecordColumns
