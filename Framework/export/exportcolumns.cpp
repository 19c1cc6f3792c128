/*
 * Builds the fixed column lists of each model's export sheets as ExportColumn values. The KVR8870,
 * LX-803 and KVR7730 lists are written as key sequences per page type. columnsOf turns them into
 * columns by looking each key up in a model's RecordField table, which supplies the header, both
 * keys and the name. It treats any other key as a measured value whose header a unit function
 * derives. The KVR3380 lists are written as header texts, and the name and key are cut from each
 * one. Every column's identity comes from identityOfName, which maps the exports' own names onto
 * ColumnIdentity's result.
 */
#include "exportcolumns.h"

#include "columnidentity.h"

#include <QHash>

namespace {

// One record field of a model: header is the source text of the header cell, keyZh and keyEn are
// the members the Chinese and English records hold it under, and name is the name offered to the
// column choice.
struct RecordField
{
    const char* header;
    const char* keyZh;
    const char* keyEn;
    const char* name;
};

// KVR8870 fields, searched by keyEn; the instrument number's header is "仪器机号" while its Chinese
// member is "机号", so header and key differ.
const RecordField kKvr8870Fields[] = {
    { "仪器型号", "仪器型号", "DeviceModel", "Model" },
    { "仪器机号", "机号", "DeviceNumber", "Number" },
    { "测点名", "测点名", "MeasurementPointName", "Name" },
    { "测量方式", "测量方式", "MeasurementMethod", "Method" },
    { "测量开始时间", "测量开始时间", "StartTime", "Start Time" },
    { "Ts", "Ts", "Ts", "Ts" },
    { "Tm", "Tm", "Tm", "Tm" },
    { "时间计权", "时间计权", "timeWeight", "Time Weighting" },
    { "频率计权", "频率计权", "frequentWeight", "Freq. Weighting" },
    { "房间类型", "房间类型", "RoomType", "Room Type" },
    { "校准声压级/dB", "校准声压级", "Cal.SPL", "Cal.SPL" },
    { "校准时间", "校准时间", "Cal.Time", "Cal.Time" },
    { "灵敏度级/dB", "灵敏度级", "Sensitivity", "Sensitivity" },
    { "测量范围/dBA", "测量范围", "MeasurementRange", "Range" },
    { "测点经度", "测点经度", "Longitude", "Lng" },
    { "测点纬度", "测点纬度", "Latitude", "Lat" },
    { "指标", "指标", "Index", "Index" },
};

// LX-803 fields, searched by keyZh; its names ("Serial number", "Location", "Date & time", ...)
// differ from the KVR8870 table, and identityOfName maps them back onto the record-table columns.
// There is no room type field.
const RecordField kLx803Fields[] = {
    { "仪器型号", "仪器型号", "DeviceModel", "Model" },
    { "机号", "机号", "DeviceNumber", "Serial number" },
    { "测点名", "测点名", "MeasurePointName", "Location" },
    { "测量方式", "测量方式", "MeasurementMethod", "Type" },
    { "测量开始时间", "测量开始时间", "StartTime", "Date & time" },
    { "Ts", "Ts", "Ts", "Ts" },
    { "Tm", "Tm", "Tm", "Tm" },
    { "时间计权", "时间计权", "timeWeight", "Time Weighting" },
    { "频率计权", "频率计权", "frequentWeight", "Freq. Weighting" },
    { "校准声压级/dB", "校准声压级", "Calib.SPL", "Calibration level" },
    { "校准时间", "校准时间", "Calib.Time", "Calibrate time" },
    { "灵敏度级/dB", "灵敏度级", "Sensitivity", "Sensitivity" },
    { "测量范围/dBA", "测量范围", "MeasurementRange", "Range" },
    { "测点经度", "测点经度", "Longitude", "Lng" },
    { "测点纬度", "测点纬度", "Latitude", "Lat" },
    { "指标", "指标", "Index", "Index" },
};

// A measured value or band: one text for both keys and the name; the header adds the unit.
QString valueHeader(const QString& key)
{
    // Keys whose header is not key + "/dB": E carries its own unit, DOSE a percentage with changed
    // case, Time no unit.
    static const QHash<QString, QString> own{
        { "E", "E/Pa^2.h" },
        { "DOSE", "Dose/%" },
        { "Time", "Time" },
    };
    if (own.contains(key))
        return own.value(key);
    // Peak counts such as "NLApeak>120dB" already end in a unit and are used as their own header.
    if (key.startsWith(QLatin1String("NLApeak>")))
        return key;
    // Every other value or band gets "/dB", e.g. "LAFmax" -> "LAFmax/dB", "31.5Hz" -> "31.5Hz/dB".
    return key + QStringLiteral("/dB");
}

// Columns named by one key form (byEnglishKey: the English key, else the Chinese one).
template <size_t N>
QVector<ExportColumn> columnsOf(const RecordField (&fields)[N], bool byEnglishKey, const QStringList& keys,
                                QString (*headerOfValue)(const QString&))
{
    // The result has exactly keys.size() columns in the order of keys, not of the table.
    QVector<ExportColumn> columns;
    columns.reserve(keys.size());
    for (const QString& key : keys) {
        bool found = false;
        for (const RecordField& field : fields) {
            // Linear search per key; the first field whose chosen key form matches wins.
            if (key == QString::fromUtf8(byEnglishKey ? field.keyEn : field.keyZh)) {
                const QString name = QString::fromUtf8(field.name);
                // A known field keeps both key forms from the table, so a KVR8870 column found by
                // "DeviceNumber" still reads Chinese records under "机号"; its identity is derived
                // from its offered name.
                columns.append({ QString::fromUtf8(field.header), QString::fromUtf8(field.keyZh),
                                 QString::fromUtf8(field.keyEn), name, ExportColumns::identityOfName(name) });
                found = true;
                break;
            }
        }
        // A key outside the table is a measured value: the same text is both keys and the name,
        // and headerOfValue supplies the header with its unit.
        if (!found)
            columns.append({ headerOfValue(key), key, key, key, ExportColumns::identityOfName(key) });
    }
    return columns;
}

// The LX-803 marks its peak counts with "/times" ("NLApeak>120dB" -> "NLApeak>120dB/times"); every
// other key takes valueHeader's header.
QString lx803ValueHeader(const QString& key)
{
    if (key.startsWith(QLatin1String("NLApeak>")))
        return key + QStringLiteral("/times");
    return valueHeader(key);
}

// The lists are written with "|" as separator because keys such as "Leq,T" and "LEX,8h" contain
// commas.
QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

} // namespace

namespace ExportColumns {

QString identityOfName(const QString& name)
{
    // The exports' own names for record-table columns; every other name is the table's own.
    static const QHash<QString, QString> ownNames{
        { "机号", "仪器机号" },           { "Serial number", "仪器机号" },   { "Location", "测点名" },
        { "Type", "测量方式" },           { "Date & time", "测量开始时间" }, { "Calibration level", "校准声压级" },
        { "Calibrate time", "校准时间" }, { "Cal.Time", "校准时间" },        { "SELA", "SEL-A" },
        { "SELC", "SEL-C" },              { "SELZ", "SEL-Z" },
    };
    // The name is first reduced by ColumnIdentity::of; only that result is looked up in ownNames,
    // and a result not in the table is returned unchanged.
    const QString identity = ColumnIdentity::of(name);
    return ownNames.value(identity, identity);
}

// Index-aligned with hourMembers: header i shows member i, e.g. "Leq,T/dB" shows "Leq,T".
const QStringList& hourHeaders()
{
    static const QStringList headers = split("Leq,T/dB|L5/dB|L10/dB|L50/dB|L90/dB|L95/dB|Lmax/dB|Lmin/dB|SD/dB");
    return headers;
}

// The nine members read from each hour object; the hour layout writes member j into the column
// right after the record columns plus j.
const QStringList& hourMembers()
{
    static const QStringList members = split("Leq,T|L5|L10|L50|L90|L95|Lmax|Lmin|SD");
    return members;
}

// Keys in the English form, matched against keyEn; a page type outside 0..7 gives an empty key
// list and so no columns.
QVector<ExportColumn> kvr8870(int pageType)
{
    // head9 is the record head shared by most kinds; head7 drops the two weighting keys, which the
    // total and indoor kinds leave out.
    const QStringList head9 = split("DeviceModel|DeviceNumber|MeasurementPointName|MeasurementMethod|StartTime|Ts|Tm|timeWeight|frequentWeight");
    const QStringList head7 = head9.mid(0, 7);
    const QStringList cal6 = split("Cal.SPL|Cal.Time|Sensitivity|MeasurementRange|Longitude|Latitude");
    QStringList keys;
    switch (pageType) {
    case 0:
        keys = head7
               + split("LAFmax|LCFmax|LZFmax|LAFmin|LCFmin|LZFmin|LASmax|LCSmax|LZSmax|LASmin|LCSmin|LZSmin|"
                       "LAImax|LCImax|LZImax|LAImin|LCImin|LZImin|LAeq,T|LCeq,T|LZeq,T|LApeak|LCpeak|LZpeak|SELA|SELC|SELZ|E")
               + cal6;
        break;
    case 1:
        keys = head9 + split("Leq,T|L5|L10|L50|L90|L95|Lmax|Lmin|SEL|SD") + cal6;
        break;
    case 2:
        // The band kinds put the calibration block and "Index" before the bands; "Index" is the
        // column that later holds the three band row labels.
        keys = head9 + cal6 + QStringList{ "Index" }
               + split("SPL(A)|SPL(C)|SPL(Z)|8Hz|16Hz|31.5Hz|63Hz|125Hz|250Hz|500Hz|1000Hz|2000Hz|4000Hz|8000Hz|16000Hz|31500Hz");
        break;
    case 3:
        keys = head9 + cal6 + QStringList{ "Index" }
               + split("SPL(A)|SPL(C)|SPL(Z)|SPL(T)|SPL(U)|5Hz|6.3Hz|8Hz|10Hz|12.5Hz|16Hz|20Hz|25Hz|31.5Hz|40Hz|50Hz|"
                       "63Hz|80Hz|100Hz|125Hz|160Hz|200Hz|250Hz|315Hz|400Hz|500Hz|630Hz|800Hz|1000Hz|1250Hz|1600Hz|"
                       "2000Hz|2500Hz|3150Hz|4000Hz|5000Hz|6300Hz|8000Hz|10000Hz|12500Hz|16000Hz|20000Hz|25000Hz|"
                       "31500Hz|40000Hz");
        break;
    case 4:
        keys = head9 + cal6;
        break;
    case 5:
        keys = head9
               + split("Lmax|Lmin|Leq,T|LApeak|LCpeak|LZpeak|TWA|LEX,8h|LAVG|SEL|DOSE|E|NLApeak>120dB|NLApeak>130dB|NLApeak>140dB")
               + cal6;
        break;
    case 6:
        // The 24-hour kind has no Tm; "Time" is the column that receives each hour's name, and the
        // hour statistics themselves are appended by the exporter as headers, not as keys here.
        keys = split("DeviceModel|DeviceNumber|MeasurementPointName|MeasurementMethod|StartTime|Ts|timeWeight|frequentWeight")
               + cal6 + split("Ld|Ln|Ldn|Time");
        break;
    case 7:
        keys = head7 + QStringList{ "RoomType" } + cal6 + QStringList{ "Index" }
               + split("SPL(A)|31.5Hz|63Hz|125Hz|250Hz|500Hz");
        break;
    default:
        break;
    }
    // Looked up by keyEn, with valueHeader adding units to measured values.
    return columnsOf(kKvr8870Fields, true, keys, valueHeader);
}

QVector<ExportColumn> lx803(int pageType)
{
    // Keys in the Chinese form, matched against keyZh; only page types 1, 2, 3 and 5 have columns,
    // every other page type gives none.
    const QStringList head9 = split("仪器型号|机号|测点名|测量方式|测量开始时间|Ts|Tm|时间计权|频率计权");
    const QStringList cal6 = split("校准声压级|校准时间|灵敏度级|测量范围|测点经度|测点纬度");
    QStringList keys;
    switch (pageType) {
    case 1:
        keys = head9 + split("Leq,T|L5|L10|L50|L90|L95|Lmax|Lmin|SEL|SD") + cal6;
        break;
    case 2:
        keys = head9 + cal6 + split("指标|SPL(A)|SPL(C)|SPL(Z)|16Hz|31.5Hz|63Hz|125Hz|250Hz|500Hz|1000Hz|2000Hz|4000Hz|8000Hz|16000Hz");
        break;
    case 3:
        keys = head9 + cal6
               + split("指标|SPL(A)|SPL(C)|SPL(Z)|SPL(T)|SPL(U)|12.5Hz|16Hz|20Hz|25Hz|31.5Hz|40Hz|50Hz|63Hz|80Hz|100Hz|"
                       "125Hz|160Hz|200Hz|250Hz|315Hz|400Hz|500Hz|630Hz|800Hz|1000Hz|1250Hz|1600Hz|2000Hz|2500Hz|"
                       "3150Hz|4000Hz|5000Hz|6300Hz|8000Hz|10000Hz|12500Hz|16000Hz|20000Hz");
        break;
    case 5:
        keys = head9
               + split("Lmax|Lmin|Leq,T|LApeak|LCpeak|LZpeak|TWA|LEX,8h|LAVG|SEL|DOSE|E|NLApeak>120dB|NLApeak>130dB|NLApeak>140dB")
               + cal6;
        break;
    default:
        break;
    }
    // Looked up by keyZh, with the LX-803 header rule for peak counts.
    return columnsOf(kLx803Fields, false, keys, lx803ValueHeader);
}

QVector<ExportColumn> kvr3380(int pageType)
{
    // Columns are written here as header texts; the loop at the end cuts each one's name and key
    // from its header.
    const QStringList block7 = split("Model|Serial number|Location|Type|Date & time|Ts|Tm");
    // The first six entries, i.e. without Tm.
    const QStringList block6 = block7.mid(0, 6);
    const QStringList weighting = split("Time Weighting|Freq. Weighting");
    const QStringList calibration = split("Calibration level/dB|Calibrate time|Sensitivity/dB|Range/dBA");
    const QStringList position = split("Lng|Lat");
    // Head shared by both band kinds: record fields, weighting, calibration, position, the "Index"
    // label column and the three SPL columns.
    const QStringList octaveHead = block7 + weighting + calibration + position + QStringList{ "Index" }
                                   + split("SPL(A)/dB|SPL(C)/dB|SPL(Z)/dB");
    QStringList headers;
    switch (pageType) {
    case 0:
        headers = block7
                  + split("LAFmax/dB|LCFmax/dB|LZFmax/dB|LASmax/dB|LCSmax/dB|LZSmax/dB|LAImax/dB|LCImax/dB|LZImax/dB|"
                          "LAFmin/dB|LCFmin/dB|LZFmin/dB|LASmin/dB|LCSmin/dB|LZSmin/dB|LAImin/dB|LCImin/dB|LZImin/dB|"
                          "LAI10max/dB|LCI10max/dB|LZI10max/dB|LAI10min/dB|LCI10min/dB|LZI10min/dB|"
                          "LAeq,T/dB|LCeq,T/dB|LZeq,T/dB|LApeak/dB|LCpeak/dB|LZpeak/dB|SEL-A/dB|SEL-C/dB|SEL-Z/dB|E/Pa^2.h")
                  + calibration + position;
        break;
    case 1:
        headers = block7 + weighting + split("Leq,T/dB|L5/dB|L10/dB|L50/dB|L90/dB|L95/dB|Lmax/dB|Lmin/dB|SEL/dB|SD/dB")
                  + calibration + position;
        break;
    case 2:
        headers = octaveHead
                  + split("16Hz/dB|31.5Hz/dB|63Hz/dB|125Hz/dB|250Hz/dB|500Hz/dB|1000Hz/dB|2000Hz/dB|4000Hz/dB|8000Hz/dB|16000Hz/dB");
        break;
    case 3:
        headers = octaveHead
                  + split("10Hz/dB|12.5Hz/dB|16Hz/dB|20Hz/dB|25Hz/dB|31.5Hz/dB|40Hz/dB|50Hz/dB|63Hz/dB|80Hz/dB|100Hz/dB|"
                          "125Hz/dB|160Hz/dB|200Hz/dB|250Hz/dB|315Hz/dB|400Hz/dB|500Hz/dB|630Hz/dB|800Hz/dB|1000Hz/dB|"
                          "1250Hz/dB|1600Hz/dB|2000Hz/dB|2500Hz/dB|3150Hz/dB|4000Hz/dB|5000Hz/dB|6300Hz/dB|8000Hz/dB|"
                          "10000Hz/dB|12500Hz/dB|16000Hz/dB|20000Hz/dB");
        break;
    case 4:
        // The statistics log kind: a "Total" column takes Tm's place and there is no position
        // block.
        headers = block6 + QStringList{ "Total" } + weighting + calibration;
        break;
    case 5:
        headers = block7 + weighting
                  + split("Lmax/dB|Lmin/dB|Leq,T/dB|LApeak/dB|LCpeak/dB|LZpeak/dB|TWA/dB|LEX,8h/dB|LAVG/dB|SEL/dB|Dose/%|"
                          "E/Pa^2.h|NLApeak>120dB/times|NLApeak>130dB/times|NLApeak>140dB/times")
                  + calibration + position;
        break;
    case 6:
        headers = block6 + weighting + calibration + position + split("Ld/dB|Ln/dB|Ldn/dB|Time");
        break;
    default:
        break;
    }
    // Headers whose key is not their text before "/": spaces dropped, and "Dose/%" read as "DOSE".
    static const QHash<QString, QString> ownKeys{
        { "Serial number", "Serialnumber" }, { "Date & time", "Starttime" },
        { "Calibration level/dB", "Calibrationlevel" }, { "Calibrate time", "Calibratetime" },
        { "Dose/%", "DOSE" },
    };
    QVector<ExportColumn> columns;
    for (const QString& header : headers) {
        // "Calibration level/dB" -> name "Calibration level"; a header without "/", such as
        // "Total", is its own name.
        const QString name = header.section(QLatin1Char('/'), 0, 0);
        QString key = ownKeys.value(header, name);
        // The total kind's "SEL-A/dB", "SEL-C/dB", "SEL-Z/dB" read members "LAE", "LCE", "LZE"
        // (character 4 is the weighting letter); the statistics kind's "SEL/dB" reads "LE". The
        // exposure kind's "SEL/dB" keeps "SEL".
        if (pageType == 0 && header.startsWith(QLatin1String("SEL-")))
            key = QStringLiteral("L") + header.mid(4, 1) + QStringLiteral("E");
        else if (pageType == 1 && header == QLatin1String("SEL/dB"))
            key = QStringLiteral("LE");
        // Both key forms are the same member, as this group's records are read with one key list.
        columns.append({ header, key, key, name, identityOfName(name) });
    }
    return columns;
}

QVector<ExportColumn> kvr7730()
{
    // A table of its own with empty keyEn: it is only searched by keyZh, and the value keys
    // between head and calibration block are not in it, so valueHeader gives their headers.
    static const RecordField fields[] = {
        { "仪器型号", "仪器型号", "", "Model" },       { "仪器机号", "机号", "", "Number" },
        { "测点名", "测点名", "", "Name" },            { "测量方式", "测量方式", "", "Method" },
        { "测量开始时间", "测量开始时间", "", "Start Time" }, { "Ts", "Ts", "", "Ts" },
        { "Tm", "Tm", "", "Tm" },                      { "时间计权", "时间计权", "", "Time Weighting" },
        { "频率计权", "频率计权", "", "Freq. Weighting" },
        { "校准声压级/dB", "校准声压级", "", "Cal.SPL" }, { "校准时间", "校准时间", "", "Cal.Time" },
        { "灵敏度级/dB", "灵敏度级", "", "Sensitivity" }, { "测量范围/dBA", "测量范围", "", "Range" },
        { "测点经度", "测点经度", "", "Lng" },          { "测点纬度", "测点纬度", "", "Lat" },
    };
    const QStringList keys = split("仪器型号|机号|测点名|测量方式|测量开始时间|Ts|Tm|时间计权|频率计权|Lmax|Lmin|Leq,T|"
                                   "LApeak|LCpeak|LZpeak|TWA|LEX,8h|LAVG|SEL|DOSE|E|NLApeak>120dB|NLApeak>130dB|"
                                   "NLApeak>140dB|校准声压级|校准时间|灵敏度级|测量范围|测点经度|测点纬度");
    return columnsOf(fields, false, keys, valueHeader);
}

} // namespace ExportColumns
