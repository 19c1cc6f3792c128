#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The instruments' stored files (measurement files and instant-data files), as described in
// docs/instrument-protocol.md: UTF-8 text, first line "KVRFILE 1", then sections.
//   [Head]    name=value lines: Model, Serial, Kind, Language, Channel, StartTime, ...
//   [Title]   free lines: the head of the record text
//   [Data]    name=value members in display order; a value starting with '{' or '[' is JSON
//   [Extra]   name=value members kept in the record object but not listed or shown
//   [Samples] instant data: a header "Time;name;..." then one line per sample
class KvrFile
{
public:
    using Members = QList<QPair<QString, QJsonValue>>;

    QMap<QString, QString> head;
    QStringList title;
    Members data;
    Members extra;
    QStringList samples;

    static constexpr char kMagic[] = "KVRFILE 1";

    // False (with the reason) when the bytes are no such file.
    static bool parse(const QByteArray& bytes, KvrFile& file, QString* error = nullptr);
    static bool load(const QString& path, KvrFile& file, QString* error = nullptr);
    QByteArray serialize() const;
};

// A measurement file turned into what the views and the database take.
struct DecodedRecord
{
    int kind = -1;          // 0..7, -1 when unknown
    QString language;       // "en" or "zh"
    QString text;           // record text: title, marker, name=value lines
    QJsonObject json;       // every member
    QStringList keys;       // display order: band or hour names when the record has them
};

namespace KvrDecode {

// Kind of a measurement file: its Kind head, else its name (fallback when neither says).
int measurementKind(const KvrFile& file, const QString& fileName, int fallback);
DecodedRecord decodeMeasurement(const KvrFile& file, const QString& fileName, int fallbackKind);
// The row map of the kind's measureData insert (keys = placeholders). ids: id_d, id_i, id_s.
QMap<QVariant, QVariant> measurementRow(const DecodedRecord& record, const KvrFile& file,
                                        const QString& fileName, int id_d, int id_i,
                                        const QString& id_s);
// The instant-data JSON (format "velmora-instant/1"); false when the file has no samples.
bool decodeInstant(const KvrFile& file, bool english, QString& json);

} // namespace KvrDecode
