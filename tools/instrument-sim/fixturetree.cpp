/*
 * Generates a simulated instrument's storage tree on disk from a TreePlan and reads back the
 * KVR7730 data. groupOfModel maps the model name to a group; generateTree then writes either one
 * JSON file of records or numbered folders holding measurement .KVR files, one instant-data file
 * per folder and a WAV in every fifth folder. All values come from one ValueMaker seeded by the
 * plan, shared by every file in the call, so the tree depends on both the seed and the order in
 * which files are generated. load7730 fills any absent part of the KVR7730 data with built-in
 * defaults.
 */
#include "fixturetree.h"

#include "kvrfile.h"
#include "measuretype.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>

namespace {

using Members = KvrFile::Members;

// Band names serve both as member names of band results and as column names of instant-data files.
const QStringList kOct1Bands = { "8Hz", "16Hz", "31.5Hz", "63Hz", "125Hz", "250Hz", "500Hz",
                                 "1000Hz", "2000Hz", "4000Hz", "8000Hz", "16000Hz" };
const QStringList kOct3Bands = { "10Hz", "12.5Hz", "16Hz", "20Hz", "25Hz", "31.5Hz", "40Hz", "50Hz",
                                 "63Hz", "80Hz", "100Hz", "125Hz", "160Hz", "200Hz", "250Hz", "315Hz",
                                 "400Hz", "500Hz", "630Hz", "800Hz", "1000Hz", "1250Hz", "1600Hz",
                                 "2000Hz", "2500Hz", "3150Hz", "4000Hz", "5000Hz", "6300Hz", "8000Hz",
                                 "10000Hz", "12500Hz", "16000Hz", "20000Hz" };
const QStringList kIndoorBands = { "31.5Hz", "63Hz", "125Hz", "250Hz", "500Hz" };
const QStringList kFftBands = { "12.5Hz", "25.0Hz", "50.0Hz", "100.0Hz", "200.0Hz", "400.0Hz",
                                "800.0Hz", "1000.0Hz", "2000.0Hz", "4000.0Hz" };

// Each entry's position in kKinds is the kind number that measurementFile compares with the
// measureType_ constants and passes to LinnetKind::codeOf, so the order of the table ties the two
// together.
struct KindInfo
{
    const char* fileStem;   // measurement file name stem
    // When this is empty, generateTree writes the folder's instant file with the
    // measureType_TolData entry instead.
    const char* instantStem; // instant-data file stem, empty when the kind has none
    const char* instantKind;
    const char* method;     // measuring method (Chinese)
    const char* methodEn;
    const char* suffix;     // value suffix of the kind
};

// Entries 4 and 6 are the only kinds without an instant-data stem.
const KindInfo kKinds[8] = {
    { "Integral", "Integral_dre", "TOTAL_DRE", "总值积分", "TOTAL", "-TOTAL" },
    { "Statistics", "Statistics_dre", "STATS_DRE", "统计积分", "STATS", "-STATS" },
    { "Octave11", "Octave11_dre", "1/1OCT_DRE", "1/1倍频程", "1/1OCT", "-1/1OCT" },
    { "Octave13", "Octave13_dre", "1/3OCT_DRE", "1/3倍频程", "1/3OCT", "-1/3OCT" },
    { "Statistics_log", "", "", "FFT分析", "FFT", "-FFT" },
    { "Exposure", "Exposure_dre", "Expose_DRE", "声暴露级", "Expose", "-Expose" },
    { "24hour", "", "", "24小时测量", "HR24", "-HR24_D" },
    { "Indoor", "Indoor_dre", "INDOOR_DRE", "室内测量", "INDOOR", "-INDOOR" },
};

// Record kinds cycle through this list by record index. Each group is handled here except KVR7730,
// which generateTree returns for before it calls this, so the modulo over the list size there
// never sees an empty list.
QList<int> kindsOf(SimGroup group)
{
    switch (group) {
    case SimGroup::KVR8870: return { 0, 1, 2, 3, 4, 5, 6, 7 };
    case SimGroup::KVR7740: return { 1, 2, 3, 5 };
    case SimGroup::KVR3380: return { 0, 1, 2, 3, 5, 6, 4 };
    default: return {};
    }
}

// Every value is drawn from one seeded generator, so the same seed and the same sequence of draws
// reproduce the same tree; adding or moving a draw changes every value after it.
class ValueMaker
{
public:
    explicit ValueMaker(quint32 seed) : m_random(seed) {}
    // generateDouble lies in [0, 1), so the result lies in [low, high): with low 40, high 95 and a
    // draw of 0.5 it is 67.5.
    double level(double low, double high) { return low + m_random.generateDouble() * (high - low); }
    // One decimal plus the unit, e.g. "67.5dB".
    QString dB(double low = 40, double high = 95) { return QString::number(level(low, high), 'f', 1) + QStringLiteral("dB"); }
    QString plain(double low = 40, double high = 95) { return QString::number(level(low, high), 'f', 1); }
    // Semicolon-joined plain values, used for the distribution curves of statistics files.
    QString list(int count, double low, double high)
    {
        QStringList values;
        for (int i = 0; i < count; ++i)
            values.append(plain(low, high));
        return values.join(QLatin1Char(';'));
    }
    // Lmax and Lmin lie 3 to 12 dB above and below the same Leq, so Lmin < Leq < Lmax always
    // holds.
    QJsonObject band()
    {
        const double leq = level(35, 80);
        return { { "Lmax", QString::number(leq + level(3, 12), 'f', 1) },
                 { "Lmin", QString::number(leq - level(3, 12), 'f', 1) },
                 { "Leq,T", QString::number(leq, 'f', 1) } };
    }
    // Fixed offsets keep the percentile levels ordered: Leq 50.0 gives L5 56.0, L10 54.0, L50
    // 49.0, L90 45.0, L95 44.0, Lmax 65.0, Lmin 41.0.
    QJsonObject hour()
    {
        const double leq = level(40, 70);
        return { { "Leq,T", QString::number(leq, 'f', 1) }, { "L5", QString::number(leq + 6, 'f', 1) },
                 { "L10", QString::number(leq + 4, 'f', 1) }, { "L50", QString::number(leq - 1, 'f', 1) },
                 { "L90", QString::number(leq - 5, 'f', 1) }, { "L95", QString::number(leq - 6, 'f', 1) },
                 { "Lmax", QString::number(leq + 15, 'f', 1) }, { "Lmin", QString::number(leq - 9, 'f', 1) },
                 { "SD", QString::number(level(1, 4), 'f', 1) } };
    }
    // bounded returns 0 to high - 1.
    int count(int high) { return int(m_random.bounded(high)); }

private:
    QRandomGenerator m_random;
};

// Built once per record by generateTree; index drives the place number, the start time, the kind
// and, in mixed language, the choice of English.
struct RecordContext
{
    SimGroup group;
    QString model;
    QString serial;
    int kind;
    bool english;
    int index;
    int channel;
    QDateTime start;
};

// Field names of each member naming scheme, in the order the members are written.
struct FieldNames
{
    const char* model; const char* number; const char* place; const char* method; const char* start;
    const char* weighting; const char* calSpl; const char* calTime; const char* sensitivity;
    const char* range; const char* lng; const char* lat; const char* index; const char* room;
};
const FieldNames kChinese = { "仪器型号", "机号", "测点名", "测量方式", "测量开始时间", "计权", "校准声压级", "校准时间",
                              "灵敏度级", "测量范围", "测点经度", "测点纬度", "指标", "房间类型" };
const FieldNames k8870English = { "DeviceModel", "DeviceNumber", "MeasurementPointName", "MeasurementMethod",
                                  "StartTime", "Weight", "Cal.SPL", "Cal.Time", "Sensitivity",
                                  "MeasurementRange", "Longitude", "Latitude", "Index", "RoomType" };
const FieldNames k7740English = { "DeviceModel", "DeviceNumber", "MeasurePointName", "MeasurementMethod",
                                  "StartTime", "Weighting", "Calib.SPL", "Calib.Time", "Sensitivity",
                                  "MeasurementRange", "Longitude", "Latitude", "Index", "RoomType" };
const FieldNames k3380 = { "Model", "Serialnumber", "Location", "Type", "Starttime", "Weighting",
                           "Calibrationlevel", "Calibratetime", "Sensitivity", "Range", "Lng", "Lat",
                           "Index", "RoomType" };

// Appends rather than replaces, so members keep the order of the calls and the same name may occur
// twice.
void add(Members& members, const char* name, const QJsonValue& value)
{
    members.append({ QString::fromUtf8(name), value });
}

// Builds one measurement file: head keys for the reader, title lines in the group's language, then
// data members in a fixed order: identity, timing, kind-specific results, calibration and
// location. Values are drawn from v in that order.
KvrFile measurementFile(const RecordContext& c, ValueMaker& v)
{
    const KindInfo& info = kKinds[c.kind];
    const bool is3380 = c.group == SimGroup::KVR3380;
    // KVR3380 files are always English, whatever the record's language.
    const bool english = is3380 || c.english;
    // KVR3380 uses its own names in every case; other groups use Chinese names or, in English, the
    // KVR7740 or KVR8870 spellings.
    const FieldNames& f = is3380 ? k3380 : !english ? kChinese
                                                    : (c.group == SimGroup::KVR7740 ? k7740English : k8870English);
    const QString modelText = c.group == SimGroup::KVR7740 && english ? c.model + QStringLiteral(" (KVR7740)") : c.model;
    // The KVR3380 group marks no values with its kind.
    const QString suffix = is3380 ? QString() : QString::fromLatin1(info.suffix);
    // Dashed dates are used for KVR3380 and Chinese files, slashed dates for English files of the
    // other groups; the head's StartTime is always dashed.
    const QString timeForm = english && !is3380 ? QStringLiteral("yyyy/MM/dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd hh:mm:ss");

    KvrFile file;
    file.head.insert(QStringLiteral("Model"), c.model);
    file.head.insert(QStringLiteral("Serial"), c.serial);
    file.head.insert(QStringLiteral("Kind"), LinnetKind::codeOf(c.kind));
    file.head.insert(QStringLiteral("Language"), english ? QStringLiteral("en") : QStringLiteral("zh"));
    file.head.insert(QStringLiteral("Channel"), QString::number(c.channel));
    file.head.insert(QStringLiteral("StartTime"), c.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

    if (is3380) {
        file.title = QStringList { c.model + QStringLiteral(" ") + QString::fromLatin1(info.methodEn),
                                   QStringLiteral("Start Time:") + c.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) };
    } else if (english) {
        file.title = QStringList { c.model + QStringLiteral(" Sound Level Meter"), QStringLiteral("Device Model: ") + modelText,
                                   QStringLiteral("Start time:") + c.start.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) };
    } else {
        file.title = QStringList { c.model + QStringLiteral(" 声级计 ") + QString::fromUtf8(info.method),
                                   QStringLiteral("仪器型号: ") + c.model,
                                   QStringLiteral("测量开始时间:") + c.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) };
    }

    Members& d = file.data;
    add(d, f.model, modelText);
    add(d, f.number, c.serial);
    // Place numbers run 1 to 50 and wrap: index 0 gives 1, 49 gives 50, 50 gives 1.
    add(d, f.place, (english ? QStringLiteral("Point ") : QStringLiteral("测点")) + QString::number(c.index % 50 + 1));
    const QString method = english ? QString::fromLatin1(info.methodEn) : QString::fromUtf8(info.method);
    add(d, f.method, is3380 ? method : method + suffix);
    add(d, f.start, c.start.toString(timeForm));
    add(d, "Ts", QStringLiteral("00:01:00"));
    // A 24-hour file has no Tm member and a total-value file no weighting member.
    if (c.kind != measureType_H24)
        add(d, "Tm", QStringLiteral("00:01:00"));
    if (c.kind != measureType_TolData)
        add(d, f.weighting, QStringLiteral("AF"));
    if (c.kind == measureType_INDOOR)
        add(d, f.room, english ? QStringLiteral("Office") : QStringLiteral("办公室"));

    switch (c.kind) {
    case measureType_TolData:
        for (const char* level : { "LAFmax", "LCFmax", "LZFmax", "LAFmin", "LCFmin", "LZFmin", "LASmax", "LCSmax",
                                   "LZSmax", "LASmin", "LCSmin", "LZSmin", "LAImax", "LCImax", "LZImax", "LAImin",
                                   "LCImin", "LZImin", "LAI10max", "LCI10max", "LZI10max", "LAI10min", "LCI10min",
                                   "LZI10min", "LAeq,T", "LCeq,T", "LZeq,T", "LApeak", "LCpeak", "LZpeak" })
            add(d, level, v.dB() + suffix);
        {
            // KVR3380 names the exposure levels LAE/LCE/LZE, the others SELA/SELC/SELZ; these
            // carry no kind suffix.
            static const char* const selNames[2][3] = { { "SELA", "SELC", "SELZ" }, { "LAE", "LCE", "LZE" } };
            for (const char* sel : selNames[is3380 ? 1 : 0])
                add(d, sel, v.dB(60, 120));
        }
        add(d, "E", QString::number(v.level(0.01, 2), 'f', 2) + QStringLiteral("Pa^2.h"));
        break;
    case measureType_StaData:
        for (const char* level : { "Leq,T", "L5", "L10", "L50", "L90", "L95", "Lmax", "Lmin" })
            add(d, level, v.dB() + suffix);
        add(d, is3380 ? "LE" : "SEL", v.dB(60, 110));
        add(d, "SD", v.plain(1, 5));
        // English KVR8870 files get distribution lists of 201 and 202 values under English names;
        // every other case gets two lists of 200 under Chinese names.
        if (c.group == SimGroup::KVR8870 && english) {
            file.extra.append({ QStringLiteral("Cum. "), v.list(201, 30, 90) });
            file.extra.append({ QStringLiteral("Stats"), v.list(202, 0, 10) });
        } else {
            file.extra.append({ QStringLiteral("累积分布图"), v.list(200, 30, 90) });
            file.extra.append({ QStringLiteral("统计分布图"), v.list(200, 0, 10) });
        }
        break;
    case measureType_OCT1:
    case measureType_OCT3:
    case measureType_INDOOR: {
        add(d, f.index, QStringLiteral("Lmax"));
        // The band set follows the kind: 12 octave bands, 34 third-octave bands or 5 indoor bands.
        const QStringList& bands = c.kind == measureType_OCT1 ? kOct1Bands : c.kind == measureType_OCT3 ? kOct3Bands : kIndoorBands;
        add(d, "SPL(A)", v.band());
        // Indoor files carry only the A-weighted total.
        if (c.kind != measureType_INDOOR) {
            add(d, "SPL(C)", v.band());
            add(d, "SPL(Z)", v.band());
        }
        // Band names are already QStrings, so they are appended directly rather than through add.
        for (const QString& band : bands)
            d.append({ band, v.band() });
        break;
    }
    case measureType_FFT:
        if (is3380) {
            add(d, "Total", v.dB());
            // The first row is the header; five rows follow, one minute apart from the start.
            QJsonArray detail { QJsonArray { "Time", "LAeq", "LAFmax" } };
            for (int i = 0; i < 5; ++i)
                detail.append(QJsonArray { c.start.addSecs(i * 60).toString(QStringLiteral("hh:mm:ss")), v.plain(), v.plain() });
            file.extra.append({ QStringLiteral("data_detail"), detail });
        } else {
            add(d, "SPL(A)", v.band());
            for (const QString& band : kFftBands)
                d.append({ band, v.band() });
        }
        break;
    case measureType_Expose:
        for (const char* level : { "Lmax", "Lmin", "Leq,T", "LApeak", "LCpeak", "LZpeak", "TWA", "LEX,8h", "LAVG", "SEL" })
            add(d, level, v.dB() + suffix);
        add(d, "DOSE", QString::number(v.level(1, 150), 'f', 1) + QStringLiteral("%"));
        add(d, "E", QString::number(v.level(0.01, 2), 'f', 2) + QStringLiteral("Pa^2.h"));
        for (const char* count : { "NLApeak>120dB", "NLApeak>130dB", "NLApeak>140dB" })
            add(d, count, QString::number(v.count(10)));
        break;
    case measureType_H24:
        add(d, "Ld", v.dB());
        add(d, "Ln", v.dB());
        add(d, "Ldn", v.dB());
        add(d, "Time", c.start.toString(QStringLiteral("hh:mm")));
        // Hour member names run "00:00" to "23:00", each with a full set of hourly statistics.
        for (int hour = 0; hour < 24; ++hour)
            d.append({ QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), v.hour() });
        break;
    default:
        break;
    }
    add(d, f.calSpl, QStringLiteral("94.0dB"));
    // Calibration is dated three days before the start, in the file's own date form.
    add(d, f.calTime, c.start.addDays(-3).toString(timeForm));
    add(d, f.sensitivity, QStringLiteral("-26.0dB"));
    add(d, f.range, QStringLiteral("20-130dBA"));
    add(d, f.lng, QStringLiteral("116.39"));
    add(d, f.lat, QStringLiteral("39.91"));
    if (is3380 || (english && c.group == SimGroup::KVR7740)) {
        // What the detail view reads for the model and the place.
        file.extra.append({ QStringLiteral("DeviceModel"), modelText });
        if (is3380)
            file.extra.append({ QStringLiteral("MeasurementPointName"), d.at(2).second });
    }
    return file;
}

// Builds the instant-data file of a record: head keys in both languages and 60 semicolon-separated
// rows, one second apart, after a "Time;" header. Band kinds use their band names as columns; all
// other kinds use three level columns.
KvrFile instantFile(const RecordContext& c, ValueMaker& v)
{
    const KindInfo& info = kKinds[c.kind];
    KvrFile file;
    file.head.insert(QStringLiteral("Model"), c.model);
    file.head.insert(QStringLiteral("Serial"), c.serial);
    file.head.insert(QStringLiteral("Kind"), QString::fromLatin1(info.instantKind));
    file.head.insert(QStringLiteral("MeasureType"), QString::fromLatin1(info.methodEn));
    file.head.insert(QStringLiteral("StartTime"), c.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    file.head.insert(QStringLiteral("Interval"), QStringLiteral("1"));
    file.head.insert(QStringLiteral("Point"), QStringLiteral("测点") + QString::number(c.index % 50 + 1));
    file.head.insert(QStringLiteral("PointEn"), QStringLiteral("Point ") + QString::number(c.index % 50 + 1));
    file.head.insert(QStringLiteral("Channel"), QString::number(c.channel));
    file.head.insert(QStringLiteral("Unit"), QStringLiteral("dB"));
    file.head.insert(QStringLiteral("Title"), QString::fromUtf8(info.method) + QStringLiteral("瞬时数据"));
    file.head.insert(QStringLiteral("TitleEn"), QString::fromLatin1(info.methodEn) + QStringLiteral(" logging"));
    const bool bands = c.kind == measureType_OCT1 || c.kind == measureType_OCT3 || c.kind == measureType_INDOOR;
    const QStringList names = bands ? (c.kind == measureType_OCT1 ? kOct1Bands : c.kind == measureType_OCT3 ? kOct3Bands : kIndoorBands)
                                    : QStringList { "LAFp", "LASp", "LAeq" };
    file.samples.append(QStringLiteral("Time;") + names.join(QLatin1Char(';')));
    for (int s = 0; s < 60; ++s) {
        QStringList line { c.start.addSecs(s).toString(QStringLiteral("hh:mm:ss")) };
        for (int n = 0; n < names.size(); ++n)
            line.append(v.plain(35, 85));
        file.samples.append(line.join(QLatin1Char(';')));
    }
    return file;
}

// Builds a mono 16-bit 8000 Hz sine WAV of random pitch with amplitude 8000. With totalBytes above
// 44 the file is as close to that size as whole samples allow: 1044 or 1045 both give 500 samples
// and 1044 bytes; otherwise it holds 4000 samples, half a second.
QByteArray wavFile(ValueMaker& v, int totalBytes)
{
    const int rate = 8000;
    constexpr int kHeader = 44;
    const int samples = totalBytes > kHeader ? (totalBytes - kHeader) / 2 : rate / 2;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    const double pitch = v.level(200, 800);
    for (int i = 0; i < samples; ++i) {
        const qint16 value = qint16(8000 * std::sin(2 * M_PI * pitch * i / rate));
        pcm.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    }
    auto u32 = [](quint32 x) { QByteArray b(4, 0); for (int i = 0; i < 4; ++i) b[i] = char((x >> (8 * i)) & 0xFF); return b; };
    auto u16 = [](quint16 x) { QByteArray b(2, 0); b[0] = char(x & 0xFF); b[1] = char(x >> 8); return b; };
    QByteArray wav("RIFF");
    // Byte rate is 8000 × 2 = 16000 and block align 2; the RIFF size counts the 36 header bytes
    // after it plus the samples.
    wav += u32(quint32(36 + pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    wav += "data" + u32(quint32(pcm.size())) + pcm;
    return wav;
}

// error may be null; when given, it receives the path and QFile's error text.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Record starts lie 5400 s apart from a fixed start time, so index 2 starts three hours after
// index 0; each record lasts one hour plus index minutes. Even and odd indexes get different TS
// texts.
QJsonObject record7730(const QString& serial, int index, ValueMaker& v)
{
    const QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(8, 0)).addSecs(index * 5400);
    const QDateTime end = start.addSecs(3600 + index * 60);
    const QString form = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return {
        { "instrumentType", "KVR7730" }, { "instrumentSerialNumber", serial },
        { "StartTime", start.toString(form) }, { "EndTime", end.toString(form) },
        { "Exposure", QString::number(v.level(0.01, 2), 'f', 2) }, { "Dose", QString::number(v.level(1, 120), 'f', 1) },
        { "Leq_t", v.plain(60, 95) }, { "Lex_8h", v.plain(60, 95) },
        { "Lmax", QStringLiteral("F:") + v.plain(90, 120) }, { "Lmin", QStringLiteral("F:") + v.plain(40, 60) },
        { "NLpeak1", QStringLiteral("120dB=") + QString::number(v.count(5)) },
        { "NLpeak2", QStringLiteral("130dB=") + QString::number(v.count(3)) },
        { "NLpeak3", QStringLiteral("140dB=") + QString::number(v.count(2)) },
        { "LCpeak", v.plain(100, 135) }, { "SEL", v.plain(90, 120) }, { "SensitivityLevel", "-26.0" },
        { "CALSPL", "94.0" }, { "CalibrationDate", start.addDays(-5).toString(form) },
        { "TS", index % 2 ? QStringLiteral("01h00min00s TM=00h30min15s") : QStringLiteral("00h10min00s") },
        { "OverLoad", "0" }, { "No2SoftwareName", "KVR7730 V1.2" },
    };
}

} // namespace

// Two spellings map to KVR7740, and any model not named here is played as KVR3380.
SimGroup groupOfModel(const QString& model)
{
    if (model == QLatin1String("KVR7730"))
        return SimGroup::KVR7730;
    if (model == QLatin1String("KVR8870"))
        return SimGroup::KVR8870;
    if (model == QLatin1String("LX-803") || model == QLatin1String("LX803"))
        return SimGroup::KVR7740;
    return SimGroup::KVR3380;
}

// Returns false at the first folder it can't create or file it can't write, leaving what was
// already written in place.
bool generateTree(const QString& dir, const TreePlan& plan, QString* error)
{
    const SimGroup group = groupOfModel(plan.model);
    ValueMaker values(plan.seed);
    if (group == SimGroup::KVR7730) {
        QJsonArray records;
        // At most 16 records are written, whatever the plan asks.
        for (int i = 0; i < qMin(plan.records, 16); ++i)
            records.append(record7730(plan.serial, i, values));
        // If the directory can't be made, the failure shows up as the write error below.
        QDir().mkpath(dir);
        return writeFile(dir + QStringLiteral("/kvr7730.json"),
                         QJsonDocument(QJsonObject { { "records", records } }).toJson(), error);
    }
    const QList<int> kinds = kindsOf(group);
    const QString base = dir + (group == SimGroup::KVR8870 ? QStringLiteral("/ms") : QStringLiteral("/data"));
    // perFolder is at least 1 and the folder count rounds up: 10 records at 3 per folder give 4
    // folders holding 3, 3, 3 and 1. Zero records give no folders and true.
    const int perFolder = qMax(1, plan.perFolder);
    const int folders = (plan.records + perFolder - 1) / perFolder;
    int index = 0;
    for (int f = 0; f < folders; ++f) {
        const QString folder = base + QStringLiteral("/%1").arg(f + 1, 4, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("can't create %1").arg(folder);
            return false;
        }
        // The first record of each folder decides the folder's instant-data file.
        RecordContext first {};
        for (int r = 0; r < perFolder && index < plan.records; ++r, ++index) {
            RecordContext c;
            c.group = group;
            c.model = plan.model;
            c.serial = plan.serial;
            // Kinds cycle by global index: for KVR7740, whose list is {1, 2, 3, 5}, index 5 gets
            // kind 2.
            c.kind = kinds.at(index % kinds.size());
            // In mixed mode odd indexes are English and even ones Chinese.
            c.english = plan.language == QLatin1String("en") || (plan.language == QLatin1String("mixed") && index % 2);
            c.index = index;
            // KVR7740 alternates channels per full cycle of its four kinds: indexes 0–3 get
            // channel 1, 4–7 channel 2, 8–11 channel 1 again.
            c.channel = group == SimGroup::KVR7740 ? 1 + (index / kinds.size()) % 2 : 1;
            c.start = QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(qint64(index) * 3600);
            if (r == 0)
                first = c;
            const KindInfo& info = kKinds[c.kind];
            // Names carry the 1-based index in five digits, e.g. "Integral_00001"; 24-hour files
            // are named like "00007_24hour".
            QString name = QStringLiteral("%1_%2").arg(QString::fromLatin1(info.fileStem)).arg(index + 1, 5, 10, QLatin1Char('0'));
            if (c.kind == measureType_H24)
                name = QStringLiteral("%1_24hour").arg(index + 1, 5, 10, QLatin1Char('0'));
            if (group == SimGroup::KVR7740)
                name += QStringLiteral("_ch%1").arg(c.channel);
            if (!writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".KVR"), measurementFile(c, values).serialize(), error))
                return false;
        }
        RecordContext instant = first;
        // Kinds without an instant stem fall back to the total-value stem so that every folder
        // gets an instant file.
        if (!*kKinds[instant.kind].instantStem)
            instant.kind = measureType_TolData;
        if (!writeFile(folder + QLatin1Char('/') + QString::fromLatin1(kKinds[instant.kind].instantStem) + QStringLiteral(".KVR"),
                       instantFile(instant, values).serialize(), error))
            return false;
        // Folders 1, 6, 11 and so on get a recording, named after the folder number, e.g.
        // REC_0006.wav.
        if (f % 5 == 0 && !writeFile(folder + QStringLiteral("/REC_%1.wav").arg(f + 1, 4, 10, QLatin1Char('0')), wavFile(values, plan.soundBytes), error))
            return false;
    }
    return true;
}

// Each of the three keys is filled in on its own, so a file that has records but no template keeps
// its records. Default records use seed 7 and the given serial; an empty dir or an unreadable file
// gives defaults only.
QJsonObject load7730(const QString& dir, const QString& serial)
{
    QJsonObject data;
    QFile file(dir + QStringLiteral("/kvr7730.json"));
    if (!dir.isEmpty() && file.open(QIODevice::ReadOnly))
        data = QJsonDocument::fromJson(file.readAll()).object();
    if (!data.contains(QStringLiteral("records"))) {
        ValueMaker values(7);
        QJsonArray records;
        for (int i = 0; i < 3; ++i)
            records.append(record7730(serial, i, values));
        data.insert(QStringLiteral("records"), records);
    }
    if (!data.contains(QStringLiteral("template")))
        data.insert(QStringLiteral("template"), QJsonObject { { "name", "默认模板" }, { "Ts", "00h10min00s" }, { "threshold", 80 } });
    if (!data.contains(QStringLiteral("timeList")))
        data.insert(QStringLiteral("timeList"), QJsonObject { { "times", QJsonArray { "08:00", "12:00", "18:00" } } });
    return data;
}
