#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// What a record-table column is, whatever language its name was written in. The column choices
// (functionChoiseData) store the header texts shown at the moment of saving, Chinese or English,
// with units and sort arrows; the record tables and the workbook exports find a stored name's
// column by its identity: the untranslated (Chinese) name without unit and arrow.
namespace ColumnIdentity {

// The names that differ between the languages, English first, in the order a stored text is
// rewritten term by term on a language switch.
const QVector<QPair<QString, QString>>& terms();

// The identity a column name stands for: the text before its first "/" without the trailing sort
// arrow and surrounding blanks; an English term becomes its Chinese name.
//   "测点名   ▾", "Name   ▴", "测点名" -> "测点名";  "Cal. Time" -> "校准时间";  "LAFmax/dB" -> "LAFmax"
QString of(const QString& name);

// Whether two names stand for the same column; letter case does not count.
bool same(const QString& a, const QString& b);

} // namespace ColumnIdentity
