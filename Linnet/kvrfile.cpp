/*
 * Reads and writes a sectioned text file format and turns its contents into database rows and
 * chart data. parse checks the magic line, then sorts lines by section: Head as trimmed name=value
 * pairs, Title as raw lines, Data and Extra as ordered members whose JSON-looking values become
 * objects or arrays, and Samples as trimmed lines. serialize writes the same layout back.
 * KvrDecode picks a measurement kind from the head or the file name and builds the record text,
 * JSON and key list. It maps them onto the insert placeholders for that kind and turns the samples
 * table into a JSON chart.
 */
#include "kvrfile.h"

#include "measuretype.h"
#include "recordtext.h"
#include "wire.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// None is both the state before the first header and what sectionOf returns for a non-header line.
// Member lines before any header are therefore read but stored nowhere.
enum class Section { None, Head, Title, Data, Extra, Samples };

// Matching is exact and case-sensitive on the already trimmed line, so "[data]" is not a header.
Section sectionOf(const QString& line)
{
    if (line == QLatin1String("[Head]"))
        return Section::Head;
    if (line == QLatin1String("[Title]"))
        return Section::Title;
    if (line == QLatin1String("[Data]"))
        return Section::Data;
    if (line == QLatin1String("[Extra]"))
        return Section::Extra;
    if (line == QLatin1String("[Samples]"))
        return Section::Samples;
    return Section::None;
}

// A value that starts like JSON but is not is kept as text; one that names a member twice makes
// the whole file unreadable (refused).
QJsonValue memberValue(const QString& text, bool& refused)
{
    // Only values that start with { or [ are tried as JSON. When the document comes out neither an
    // object nor an array, e.g. for truncated JSON, the original text is kept as a string.
    if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('['))) {
        const QByteArray utf8 = text.toUtf8();
        if (Wire::repeatsMemberName(utf8)) {
            refused = true;
            return QJsonValue();
        }
        QJsonDocument document;
        Wire::parseJson(utf8, document);
        if (document.isObject())
            return document.object();
        if (document.isArray())
            return document.array();
    }
    return text;
}

// Counterpart of memberValue for writing: objects and arrays are written as compact JSON, and
// every other value goes through valueText.
QString memberText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return RecordText::valueText(value);
}

} // namespace

bool KvrFile::parse(const QByteArray& bytes, KvrFile& file, QString* error)
{
    // file is reset first, and again on a refused member, so every failing return leaves the
    // caller with an empty KvrFile.
    file = KvrFile();
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Leading blank lines are skipped. The first non-blank line, trimmed, must equal the magic; an
    // all-blank or empty input fails with the same error.
    int first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first >= lines.size() || lines.at(first).trimmed() != QLatin1String(kMagic)) {
        if (error)
            *error = QStringLiteral("not a KVRFILE");
        return false;
    }
    Section section = Section::None;
    for (int i = first + 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Chopping one trailing '\r' lets CRLF files parse like LF files. Title lines keep all
        // other whitespace.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Headers are recognized after trimming, so " [Data] " switches the section, and a header
        // line never becomes content.
        const Section next = sectionOf(line.trimmed());
        if (next != Section::None) {
            section = next;
            continue;
        }
        // Title lines are taken before the blank-line check, so blank lines inside the title
        // survive; trailing ones are removed after the loop.
        if (section == Section::Title) {
            file.title.append(line);
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (section == Section::Samples) {
            file.samples.append(line.trimmed());
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 skips lines with no '=' and lines that start with '=' (an empty name).
        if (equals <= 0)
            continue; // not a member line: skipped
        // Only the first '=' splits, so "a=b=c" gives the name "a" and the value "b=c". Data and
        // Extra names and values are not trimmed, unlike Head, and repeated names in them are kept
        // in order.
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        bool refused = false;
        if (section == Section::Head)
            file.head.insert(name.trimmed(), value.trimmed());
        else if (section == Section::Data)
            file.data.append({ name, memberValue(value, refused) });
        else if (section == Section::Extra)
            file.extra.append({ name, memberValue(value, refused) });
        if (refused) {
            if (error)
                *error = QStringLiteral("member %1 names a member twice").arg(name);
            file = KvrFile();
            return false;
        }
    }
    while (!file.title.isEmpty() && file.title.last().trimmed().isEmpty())
        file.title.removeLast();
    return true;
}

bool KvrFile::load(const QString& path, KvrFile& file, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // When the file cannot be opened, error gets the device's message and file is left as it was.
    return parse(in.readAll(), file, error);
}

QByteArray KvrFile::serialize() const
{
    // Sections are written in a fixed order. Head is always written, even when empty; Title, Data,
    // Extra and Samples are written only when they have lines.
    QString text = QString::fromLatin1(kMagic) + QLatin1Char('\n');
    text += QLatin1String("[Head]\n");
    for (auto it = head.constBegin(); it != head.constEnd(); ++it)
        text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    if (!title.isEmpty()) {
        text += QLatin1String("[Title]\n");
        for (const QString& line : title)
            text += line + QLatin1Char('\n');
    }
    auto writeMembers = [&text](const char* name, const Members& members) {
        if (members.isEmpty())
            return;
        text += QLatin1Char('[') + QLatin1String(name) + QLatin1String("]\n");
        for (const auto& member : members)
            text += member.first + QLatin1Char('=') + memberText(member.second) + QLatin1Char('\n');
    };
    writeMembers("Data", data);
    writeMembers("Extra", extra);
    if (!samples.isEmpty()) {
        text += QLatin1String("[Samples]\n");
        for (const QString& line : samples)
            text += line + QLatin1Char('\n');
    }
    return text.toUtf8();
}

namespace KvrDecode {

int measurementKind(const KvrFile& file, const QString& fileName, int fallback)
{
    // A Kind in the head wins when kindOf maps it to a kind (>= 0). Only otherwise is the file
    // name searched, and fallback applies when no pattern matches.
    const int byHead = LinnetKind::kindOf(file.head.value(QStringLiteral("Kind")));
    if (byHead >= 0)
        return byHead;
    struct Pattern { const char* text; int kind; };
    // Longer names first: "Statistics_log" is the FFT kind although it holds "Statistics".
    static const Pattern patterns[] = {
        { "Statistics_log", measureType_FFT }, { "Integral", measureType_TolData },
        { "Statistics", measureType_StaData }, { "stat_", measureType_StaData },
        { "Octave11", measureType_OCT1 },      { "oct1_", measureType_OCT1 },
        { "Octave13", measureType_OCT3 },      { "oct3_", measureType_OCT3 },
        { "24hour", measureType_H24 },         { "Exposure", measureType_Expose },
        { "base_", measureType_Expose },       { "Indoor", measureType_INDOOR },
        { "FFT", measureType_FFT },
    };
    for (const Pattern& pattern : patterns) {
        if (fileName.contains(QLatin1String(pattern.text)))
            return pattern.kind;
    }
    return fallback;
}

DecodedRecord decodeMeasurement(const KvrFile& file, const QString& fileName, int fallbackKind)
{
    DecodedRecord record;
    record.kind = measurementKind(file, fileName, fallbackKind);
    // Language defaults to "zh" when the head has none.
    record.language = file.head.value(QStringLiteral("Language"), QStringLiteral("zh"));

    QList<QPair<QString, QString>> pairs;
    QStringList objectLines;
    QStringList plainKeys;
    QStringList objectKeys;
    // Object members give one text line each, "name: key value, key value", and their names become
    // the keys. Array members go only into the JSON. All other members become label/value pairs
    // for the composed text. A repeated name keeps the last value in the JSON.
    for (const auto& member : file.data) {
        record.json.insert(member.first, member.second);
        if (member.second.isObject()) {
            objectKeys.append(member.first);
            QStringList parts;
            const QJsonObject object = member.second.toObject();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                parts.append(it.key() + QLatin1Char(' ') + RecordText::valueText(it.value()));
            objectLines.append(member.first + QLatin1String(": ") + parts.join(QLatin1String(", ")));
        } else if (!member.second.isArray()) {
            plainKeys.append(member.first);
            pairs.append({ member.first, RecordText::valueText(member.second) });
        }
    }
    // Extra members go only into the JSON, inserted after Data, so an Extra member replaces a Data
    // member of the same name.
    for (const auto& member : file.extra)
        record.json.insert(member.first, member.second);
    // Band and hour records list their bands or hours; the others their fields.
    record.keys = objectKeys.isEmpty() ? plainKeys : objectKeys;
    record.text = RecordText::compose(file.title, pairs);
    // The object lines follow the composed text after one newline, in member order.
    if (!objectLines.isEmpty())
        record.text += QLatin1Char('\n') + objectLines.join(QLatin1Char('\n'));
    return record;
}

namespace {

// Returns the first listed name whose value is a scalar. Undefined, null, object and array values
// are passed over, so a later name can still supply the column; the result is an empty string when
// none fits.
QString firstMember(const QJsonObject& json, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QJsonValue value = json.value(QString::fromUtf8(name));
        if (!value.isUndefined() && !value.isNull() && !value.isObject() && !value.isArray())
            return RecordText::valueText(value);
    }
    return QString();
}

} // namespace

QMap<QVariant, QVariant> measurementRow(const DecodedRecord& record, const KvrFile& file,
                                        const QString& fileName, int id_d, int id_i,
                                        const QString& id_s)
{
    const QJsonObject& j = record.json;
    QMap<QVariant, QVariant> row;
    auto put = [&row](const char* placeholder, const QVariant& value) {
        row.insert(QString::fromLatin1(placeholder), value);
    };
    auto member = [&j](std::initializer_list<const char*> names) { return firstMember(j, names); };

    // The head's Channel is used when it is positive; a missing or non-numeric one gives 0.
    // Otherwise a file name containing "_ch2." gives 2 and any other name gives 1.
    int channel = file.head.value(QStringLiteral("Channel")).toInt();
    if (channel <= 0)
        channel = fileName.contains(QLatin1String("_ch2.")) ? 2 : 1;
    const QString weighting = member({ "计权", "Weight", "Weighting" });
    QString timeWeight = member({ "时间计权", "timeWeight" });
    QString frequentWeight = member({ "频率计权", "frequentWeight" });
    // A combined weighting fills whichever of the two is missing: its first character as the
    // frequency weighting and its last as the time weighting, e.g. "AF" gives A and F.
    if (timeWeight.isEmpty() && !weighting.isEmpty())
        timeWeight = weighting.right(1);
    if (frequentWeight.isEmpty() && !weighting.isEmpty())
        frequentWeight = weighting.left(1);
    // Start time, model and serial fall back to the head's StartTime, Model and Serial when no
    // member supplies them.
    QString measureTime = member({ "测量开始时间", "StartTime", "Starttime" });
    if (measureTime.isEmpty())
        measureTime = file.head.value(QStringLiteral("StartTime"));
    QString model = member({ "仪器型号", "DeviceModel", "Model" });
    if (model.isEmpty())
        model = file.head.value(QStringLiteral("Model"));
    QString serial = member({ "机号", "DeviceNumber", "Serialnumber" });
    if (serial.isEmpty())
        serial = file.head.value(QStringLiteral("Serial"));
    const QString latitude = member({ "测点纬度", "Latitude", "Lat" });
    const QString longitude = member({ "测点经度", "Longitude", "Lng" });

    QString keys;
    for (const QString& key : record.keys)
        keys += key + QLatin1Char(';');

    put(":channel", channel);
    put(":language", record.language);
    put(":id_d", id_d);
    put(":id_i", id_i);
    put(":id_s", id_s);
    put(":dataText", record.text);
    put(":dataJson", QString::fromUtf8(QJsonDocument(record.json).toJson(QJsonDocument::Compact)));
    put(":jsonKey", keys);
    put(":instrumentType", model);
    put(":instrumentNum", serial);
    put(":measurePlace", member({ "测点名", "MeasurementPointName", "MeasurePointName", "Location" }));
    put(":measureModel", member({ "测量方式", "MeasurementMethod", "Type" }));
    put(":dataType", LinnetKind::codeOf(record.kind));
    put(":measureTime", RecordText::normalizeDateTime(measureTime));
    put(":Ts", member({ "Ts" }));
    put(":CalibratedSoundPressureLevel", member({ "校准声压级", "Cal.SPL", "Calib.SPL", "Calibrationlevel" }));
    // Longitude comes first: latitude 31.2 and longitude 121.5 give "121.5,31.2". With only one
    // side present the comma stays, e.g. ",31.2"; with neither, the column is empty.
    put(":LatitudeAndLongitude", latitude.isEmpty() && longitude.isEmpty()
                                     ? QString() : longitude + QLatin1Char(',') + latitude);
    put(":Latitude", latitude);
    put(":Longitude", longitude);
    put(":sensitivity", member({ "灵敏度级", "Sensitivity" }));
    put(":calibrationTime", RecordText::normalizeDateTime(
                                member({ "校准时间", "Cal.Time", "Calib.Time", "Calibratetime" })));
    put(":measureRange", member({ "测量范围", "MeasurementRange", "Range" }));
    put(":Tm", member({ "Tm" }));

    // Text columns lose the instruments' marks, value columns also their unit (the headers carry it).
    static const QSet<QString> textColumns {
        ":channel", ":language", ":id_d", ":id_i", ":id_s", ":dataText", ":dataJson", ":jsonKey",
        ":instrumentType", ":instrumentNum", ":measurePlace", ":measureModel", ":dataType", ":measureTime",
        ":Ts", ":Tm", ":calibrationTime", ":LatitudeAndLongitude", ":Latitude", ":Longitude", ":roomType",
        ":frequentWeight", ":timeWeight", ":SampleFreq", ":SampleCount",
    };
    // finish runs after the kind's columns are added, so those are cleaned too. Non-string values
    // such as the int channel and ids are left untouched, and the three stored-blob columns keep
    // their exact text.
    auto finish = [&row]() {
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (it.value().type() != QVariant::String)
                continue;
            const QString key = it.key().toString();
            if (key == QLatin1String(":dataText") || key == QLatin1String(":dataJson") || key == QLatin1String(":jsonKey"))
                continue;
            it.value() = textColumns.contains(key) ? RecordText::withoutMarks(it.value().toString())
                                                   : RecordText::bareValue(it.value().toString());
        }
        return row;
    };

    // Each kind adds its own columns; the band, FFT, hour and indoor kinds share one set. Any
    // other kind gets only the common columns, and the integral kind has no weighting columns.
    switch (record.kind) {
    case measureType_TolData: {
        static const char* const levels[] = {
            "LAFmax", "LCFmax", "LZFmax", "LAFmin", "LCFmin", "LZFmin", "LASmax", "LCSmax", "LZSmax",
            "LASmin", "LCSmin", "LZSmin", "LAImax", "LCImax", "LZImax", "LAImin", "LCImin", "LZImin",
            "LAI10max", "LCI10max", "LZI10max", "LAI10min", "LCI10min", "LZI10min",
        };
        // Each level name serves both as the JSON member and, with a leading ':', as the
        // placeholder; e.g. "LAFmax" fills ":LAFmax".
        for (const char* level : levels)
            row.insert(QLatin1Char(':') + QLatin1String(level), firstMember(j, { level }));
        put(":LAeqT", member({ "LAeq,T" }));
        put(":LCeqT", member({ "LCeq,T" }));
        put(":LZeqT", member({ "LZeq,T" }));
        put(":LApeek", member({ "LApeak" }));
        put(":LCpeek", member({ "LCpeak" }));
        put(":LZpeek", member({ "LZpeak" }));
        put(":SELA", member({ "SELA", "LAE" }));
        put(":SELC", member({ "SELC", "LCE" }));
        put(":SELZ", member({ "SELZ", "LZE" }));
        put(":E", member({ "E" }));
        break;
    }
    case measureType_StaData:
        put(":frequentWeight", frequentWeight);
        put(":timeWeight", timeWeight);
        for (const char* level : { "L5", "L10", "L50", "L90", "L95", "Lmax", "Lmin", "SD" })
            row.insert(QLatin1Char(':') + QLatin1String(level), firstMember(j, { level }));
        put(":SEL", member({ "SEL", "LE" }));
        put(":LeqT", member({ "Leq,T" }));
        break;
    case measureType_Expose:
        put(":frequentWeight", frequentWeight);
        put(":timeWeight", timeWeight);
        for (const char* level : { "Lmax", "Lmin", "TWA", "LAVG", "DOSE", "E", "SEL" })
            row.insert(QLatin1Char(':') + QLatin1String(level), firstMember(j, { level }));
        put(":LEX8h", member({ "LEX,8h" }));
        // The exposure insert takes its peaks under these three names.
        put(":LApeak", member({ "LApeak" }));
        put(":LCpeak", member({ "LCpeak" }));
        put(":LZpeak", member({ "LZpeak" }));
        put(":LeqT", member({ "Leq,T" }));
        put(":NLPeak120", member({ "NLApeak>120dB" }));
        put(":NLPeak130", member({ "NLApeak>130dB" }));
        put(":NLPeak140", member({ "NLApeak>140dB" }));
        break;
    case measureType_OCT1:
    case measureType_OCT3:
    case measureType_FFT:
    case measureType_H24:
    case measureType_INDOOR:
        put(":roomType", member({ "房间类型", "RoomType" }));
        put(":frequentWeight", frequentWeight);
        put(":timeWeight", timeWeight);
        put(":SampleFreq", member({ "SampleFreq" }));
        put(":SampleCount", member({ "SampleCount" }));
        break;
    default:
        break;
    }
    return finish();
}

bool decodeInstant(const KvrFile& file, bool english, QString& json)
{
    // Returns false, leaving json untouched, when there are no samples or the header has fewer
    // than two cells.
    if (file.samples.isEmpty())
        return false;
    // The first sample line is the header. Its first cell labels the x column, and each further
    // cell names one series.
    const QStringList header = file.samples.first().split(QLatin1Char(';'));
    if (header.size() < 2)
        return false;
    QJsonArray xAxis;
    QList<QJsonArray> columns;
    for (int c = 1; c < header.size(); ++c)
        columns.append(QJsonArray());
    for (int i = 1; i < file.samples.size(); ++i) {
        const QStringList cells = file.samples.at(i).split(QLatin1Char(';'));
        // Rows with a different cell count are dropped whole, so every series stays exactly as
        // long as xAxis.
        if (cells.size() != header.size())
            continue; // a damaged line is left out
        xAxis.append(cells.first());
        for (int c = 1; c < cells.size(); ++c) {
            bool ok = false;
            const double value = cells.at(c).toDouble(&ok);
            // A cell that is not a number becomes null, which keeps each series aligned with
            // xAxis.
            columns[c - 1].append(ok ? QJsonValue(value) : QJsonValue());
        }
    }
    QJsonArray series;
    for (int c = 1; c < header.size(); ++c)
        series.append(QJsonObject { { QStringLiteral("name"), header.at(c) }, { QStringLiteral("data"), columns.at(c - 1) } });

    const auto& h = file.head;
    const QString chineseTitle = h.value(QStringLiteral("Title"));
    const QString englishTitle = h.value(QStringLiteral("TitleEn"));
    // When the chosen title is empty, Title is tried again and then Kind. A Title key that is
    // present but empty still gives an empty title, because value() uses its default only for a
    // missing key.
    QString title = english ? englishTitle : chineseTitle;
    if (title.isEmpty())
        title = h.value(QStringLiteral("Title"), h.value(QStringLiteral("Kind")));
    // Both languages' texts go with the data: the stored result is drawn again after the
    // interface language changed, and the chart shows the texts of the language then in use.
    QJsonObject object {
        { QStringLiteral("format"), QStringLiteral("velmora-instant/1") },
        { QStringLiteral("kind"), h.value(QStringLiteral("Kind")) },
        { QStringLiteral("title"), title },
        { QStringLiteral("language"), english ? QStringLiteral("en") : QStringLiteral("zh") },
        { QStringLiteral("model"), h.value(QStringLiteral("Model")) },
        { QStringLiteral("serialNumber"), h.value(QStringLiteral("Serial")) },
        { QStringLiteral("measurePoint"), h.value(QStringLiteral("Point")) },
        { QStringLiteral("channel"), h.value(QStringLiteral("Channel"), QStringLiteral("1")).toInt() },
        { QStringLiteral("startTime"), RecordText::normalizeDateTime(h.value(QStringLiteral("StartTime"))) },
        { QStringLiteral("interval"), h.value(QStringLiteral("Interval"), QStringLiteral("1")).toDouble() },
        { QStringLiteral("unit"), h.value(QStringLiteral("Unit"), QStringLiteral("dB")) },
        { QStringLiteral("xAxis"), xAxis },
        { QStringLiteral("series"), series },
    };
    // The language-specific texts are added only when they are non-empty, so a missing one is
    // absent rather than an empty string.
    const auto addText = [&object](const char* member, const QString& text) {
        if (!text.isEmpty())
            object.insert(QLatin1String(member), text);
    };
    addText("titleZh", chineseTitle);
    addText("titleEn", englishTitle);
    addText("measurePointEn", h.value(QStringLiteral("PointEn")));
    json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return true;
}

} // namespace KvrDecode
