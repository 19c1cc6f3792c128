#pragma once

#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariant>

// Helpers that give every decoded record the same shape: the record text, the date-time
// form of the database and the ids that link records, instant data and recordings.
namespace RecordText {

// The line that separates the title of a record text from its "name=value" lines.
inline constexpr char kDataMarker[] = "数据-Data";

// "yyyy-MM-dd hh:mm:ss" from that form, "yyyy/MM/dd hh:mm:ss" or ISO; other text unchanged.
QString normalizeDateTime(const QString& text);
// Title lines, the marker, then one "name=value" line per pair.
QString compose(const QStringList& titleLines, const QList<QPair<QString, QString>>& pairs);
// A value of a member as text (strings as they are, numbers in shortest form).
QString valueText(const QJsonValue& value);
// A text for a database column: the kind and language marks the instruments append
// ("-TOTAL", "-1/1OCT", "-en", ...) removed.
QString withoutMarks(const QString& text);
// A measured value for a database column, whose header carries the unit: marks and the
// trailing unit ("dBA", "dB", "%", "Pa^2.h", "次", "times") removed.
QString bareValue(const QString& text);

// Ids of measureData, instantTime and soundRecord rows, unique in the process.
int nextId();

} // namespace RecordText
