/*
 * Builds two fixed lists for each record type, each pairing a name with a QString member of the
 * record: the table's header labels in column order, and the measureData column names that the row
 * parsers read. Both lists are put together from shared blocks (head, weightings, calibration,
 * position) plus the type's own measurements. Each list is made once in a function-local static
 * and handed out by reference. Header labels stay untranslated here: labels() lists them per kind,
 * translated() turns them into the current language, and rowTexts finds fields by the same
 * untranslated strings, so changing a label here changes the header and the rows together.
 */
#include "recordcolumns.h"

#include <QCoreApplication>

namespace {

// The sortable labels end in three blanks and an arrow; the sort swaps the arrow.
constexpr const char kModel[] = QT_TRANSLATE_NOOP("QObject", "仪器型号");
constexpr const char kNumber[] = QT_TRANSLATE_NOOP("QObject", "仪器机号   ▾");
constexpr const char kPlace[] = QT_TRANSLATE_NOOP("QObject", "测点名   ▾");
constexpr const char kMethod[] = QT_TRANSLATE_NOOP("QObject", "测量方式");
constexpr const char kStart[] = QT_TRANSLATE_NOOP("QObject", "测量开始时间   ▾");
constexpr const char kTimeWeight[] = QT_TRANSLATE_NOOP("QObject", "时间计权");
constexpr const char kFreqWeight[] = QT_TRANSLATE_NOOP("QObject", "频率计权");
constexpr const char kCalSpl[] = QT_TRANSLATE_NOOP("QObject", "校准声压级/dB");
constexpr const char kCalTime[] = QT_TRANSLATE_NOOP("QObject", "校准时间");
constexpr const char kSensitivity[] = QT_TRANSLATE_NOOP("QObject", "灵敏度级/dB");
constexpr const char kRange[] = QT_TRANSLATE_NOOP("QObject", "测量范围/dBA");
constexpr const char kLongitude[] = QT_TRANSLATE_NOOP("QObject", "测点经度");
constexpr const char kLatitude[] = QT_TRANSLATE_NOOP("QObject", "测点纬度");
constexpr const char kRoomType[] = QT_TRANSLATE_NOOP("QObject", "房间类型");

// The leading columns of every kind's header: six, or seven with Tm last. The FFT and 24-hour
// tables pass false, and FFT then adds Tm back under "Total".
template <class R> QVector<FieldColumn<R>> head(bool withTm = true)
{
    QVector<FieldColumn<R>> columns{{kModel, &R::instrumentType},  {kNumber, &R::instrumentNum},
                                    {kPlace, &R::measurePlace},    {kMethod, &R::measureModel},
                                    {kStart, &R::measureTime},     {"Ts", &R::Ts}};
    if (withTm)
        columns.append({"Tm", &R::Tm});
    return columns;
}

// Calibration level, calibration time, sensitivity and range, in that order; the FFT table ends
// with this block alone.
template <class R> QVector<FieldColumn<R>> calibration()
{
    return {{kCalSpl, &R::CalibratedSoundPressureLevel},
            {kCalTime, &R::calibrationTime},
            {kSensitivity, &R::sensitivity},
            {kRange, &R::measureRange}};
}

// The calibration block followed by longitude, then latitude: six columns that close every header
// except FFT's.
template <class R> QVector<FieldColumn<R>> tail()
{
    return calibration<R>() + QVector<FieldColumn<R>>{{kLongitude, &R::Longitude}, {kLatitude, &R::Latitude}};
}

// Time weighting, then frequency weighting; ExportData names these fields differently, so it lists
// the same two labels itself.
template <class R> QVector<FieldColumn<R>> weightings()
{
    return {{kTimeWeight, &R::timeWeight}, {kFreqWeight, &R::frequentWeight}};
}

// measureData columns every kind reads: the head, the calibration and position block.
template <class R> QVector<FieldColumn<R>> commonDatabaseColumns()
{
    // Fourteen names shared by every kind's query. LatitudeAndLongitude is read although no header
    // shows it, and Tm is read even for 24-hour records, whose header has no Tm.
    return {{"instrumentType", &R::instrumentType},
            {"instrumentNum", &R::instrumentNum},
            {"measurePlace", &R::measurePlace},
            {"measureModel", &R::measureModel},
            {"measureTime", &R::measureTime},
            {"Ts", &R::Ts},
            {"Tm", &R::Tm},
            {"CalibratedSoundPressureLevel", &R::CalibratedSoundPressureLevel},
            {"calibrationTime", &R::calibrationTime},
            {"sensitivity", &R::sensitivity},
            {"measureRange", &R::measureRange},
            {"LatitudeAndLongitude", &R::LatitudeAndLongitude},
            {"Latitude", &R::Latitude},
            {"Longitude", &R::Longitude}};
}

// The fourteen shared names plus the two weightings, sixteen in all; this is the whole list for
// the octave, FFT and 24-hour kinds.
template <class R> QVector<FieldColumn<R>> weightingDatabaseColumns()
{
    return commonDatabaseColumns<R>()
        + QVector<FieldColumn<R>>{{"timeWeight", &R::timeWeight}, {"frequentWeight", &R::frequentWeight}};
}

} // namespace

// Total-value header: 7 head columns, 34 level columns and 6 tail columns, 47 in all. The I10
// block starts at 7 + 18 = 25, after nine max and nine min columns, which is the value
// kI10Position holds; inserting or moving a column before it means that constant must change too.
template <> const QVector<FieldColumn<TotalData>>& tableColumns<TotalData>()
{
    using R = TotalData;
    // Built on the first call only; later calls return the same vector, so the returned reference
    // stays valid for the program's life.
    static const QVector<FieldColumn<R>> columns = head<R>() + QVector<FieldColumn<R>>{
        {"LAFmax/dB", &R::LAFmax},     {"LCFmax/dB", &R::LCFmax},     {"LZFmax/dB", &R::LZFmax},
        {"LASmax/dB", &R::LASmax},     {"LCSmax/dB", &R::LCSmax},     {"LZSmax/dB", &R::LZSmax},
        {"LAImax/dB", &R::LAImax},     {"LCImax/dB", &R::LCImax},     {"LZImax/dB", &R::LZImax},
        {"LAFmin/dB", &R::LAFmin},     {"LCFmin/dB", &R::LCFmin},     {"LZFmin/dB", &R::LZFmin},
        {"LASmin/dB", &R::LASmin},     {"LCSmin/dB", &R::LCSmin},     {"LZSmin/dB", &R::LZSmin},
        {"LAImin/dB", &R::LAImin},     {"LCImin/dB", &R::LCImin},     {"LZImin/dB", &R::LZImin},
        {"LAI10max/dB", &R::LAI10max}, {"LCI10max/dB", &R::LCI10max}, {"LZI10max/dB", &R::LZI10max},
        {"LAI10min/dB", &R::LAI10min}, {"LCI10min/dB", &R::LCI10min}, {"LZI10min/dB", &R::LZI10min},
        {"LAeq,T/dB", &R::LAeqT},      {"LCeq,T/dB", &R::LCeqT},      {"LZeq,T/dB", &R::LZeqT},
        {"LApeak/dB", &R::LApeek},     {"LCpeak/dB", &R::LCpeek},     {"LZpeak/dB", &R::LZpeek},
        {"SEL-A/dB", &R::SEL_A},       {"SEL-C/dB", &R::SEL_C},       {"SEL-Z/dB", &R::SEL_Z},
        {"E/Pa^2.h", &R::E}} + tail<R>();
    return columns;
}

// Statistics header: head, weightings, ten statistical levels and tail, 7 + 2 + 10 + 6 = 25
// columns.
template <> const QVector<FieldColumn<StatData>>& tableColumns<StatData>()
{
    using R = StatData;
    static const QVector<FieldColumn<R>> columns = head<R>() + weightings<R>() + QVector<FieldColumn<R>>{
        {"Leq,T/dB", &R::LeqT}, {"L5/dB", &R::L5},     {"L10/dB", &R::L10},   {"L50/dB", &R::L50},
        {"L90/dB", &R::L90},    {"L95/dB", &R::L95},   {"Lmax/dB", &R::Lmax}, {"Lmin/dB", &R::Lmin},
        {"SEL/dB", &R::SEL},    {"SD/dB", &R::SD}} + tail<R>();
    return columns;
}

// Fifteen columns for both octave kinds: head, weightings and tail, with no measurement columns of
// their own.
template <> const QVector<FieldColumn<OCT1Data>>& tableColumns<OCT1Data>()
{
    static const QVector<FieldColumn<OCT1Data>> columns =
        head<OCT1Data>() + weightings<OCT1Data>() + tail<OCT1Data>();
    return columns;
}

template <> const QVector<FieldColumn<OCT3Data>>& tableColumns<OCT3Data>()
{
    static const QVector<FieldColumn<OCT3Data>> columns =
        head<OCT3Data>() + weightings<OCT3Data>() + tail<OCT3Data>();
    return columns;
}

// FFT records show their total under "Total" and carry no position columns.
template <> const QVector<FieldColumn<FFTData>>& tableColumns<FFTData>()
{
    using R = FFTData;
    // Six head columns, then Tm under the label "Total" at index 6, where other kinds show "Tm".
    // Then come the weightings and the calibration block, with no position columns: 13 columns.
    static const QVector<FieldColumn<R>> columns = head<R>(false)
        + QVector<FieldColumn<R>>{{"Total", &R::Tm}} + weightings<R>() + calibration<R>();
    return columns;
}

template <> const QVector<FieldColumn<ExportData>>& tableColumns<ExportData>()
{
    using R = ExportData;
    // ExportData header, 7 + 17 + 6 = 30 columns. Its weightings come from the record's TimeWeight
    // and FreWeight fields but use the same translated labels as the other kinds.
    static const QVector<FieldColumn<R>> columns = head<R>() + QVector<FieldColumn<R>>{
        {kTimeWeight, &R::TimeWeight},         {kFreqWeight, &R::FreWeight},
        {"Lmax/dB", &R::Lmax},                 {"Lmin/dB", &R::Lmin},
        {"Leq,T/dB", &R::LeqT},                {"LApeak/dB", &R::LApeek},
        {"LCpeak/dB", &R::LCpeek},             {"LZpeak/dB", &R::LZpeek},
        {"TWA/dB", &R::TWA},                   {"LEX,8h/dB", &R::LEX8h},
        {"LAVG/dB", &R::LAVG},                 {"SEL/dB", &R::SEL},
        {"Dose/%", &R::DOSE},                  {"E/Pa^2.h", &R::E},
        {"NLApeak>120dB/times", &R::NLPeak120}, {"NLApeak>130dB/times", &R::NLPeak130},
        {"NLApeak>140dB/times", &R::NLPeak140}} + tail<R>();
    return columns;
}

// 24-hour records have no Tm column.
template <> const QVector<FieldColumn<H24Data>>& tableColumns<H24Data>()
{
    // Fourteen columns: six head, two weightings, six tail.
    static const QVector<FieldColumn<H24Data>> columns =
        head<H24Data>(false) + weightings<H24Data>() + tail<H24Data>();
    return columns;
}

template <> const QVector<FieldColumn<INDOORData>>& tableColumns<INDOORData>()
{
    using R = INDOORData;
    // Room type is the only extra column: 7 + 1 + 6 = 14.
    static const QVector<FieldColumn<R>> columns =
        head<R>() + QVector<FieldColumn<R>>{{kRoomType, &R::roomType}} + tail<R>();
    return columns;
}

// Database names are not the header labels: units are dropped and some spellings differ ("SELA"
// for "SEL-A/dB", "LAeqT" for "LAeq,T/dB", "LApeek" for "LApeak/dB"), so each type keeps its own
// list. Here that is 14 shared names plus 34, so 48.
template <> const QVector<FieldColumn<TotalData>>& databaseColumns<TotalData>()
{
    using R = TotalData;
    static const QVector<FieldColumn<R>> columns = commonDatabaseColumns<R>() + QVector<FieldColumn<R>>{
        {"LAFmax", &R::LAFmax},     {"LCFmax", &R::LCFmax},     {"LZFmax", &R::LZFmax},
        {"LASmax", &R::LASmax},     {"LCSmax", &R::LCSmax},     {"LZSmax", &R::LZSmax},
        {"LAImax", &R::LAImax},     {"LCImax", &R::LCImax},     {"LZImax", &R::LZImax},
        {"LAFmin", &R::LAFmin},     {"LCFmin", &R::LCFmin},     {"LZFmin", &R::LZFmin},
        {"LASmin", &R::LASmin},     {"LCSmin", &R::LCSmin},     {"LZSmin", &R::LZSmin},
        {"LAImin", &R::LAImin},     {"LCImin", &R::LCImin},     {"LZImin", &R::LZImin},
        {"LAI10max", &R::LAI10max}, {"LCI10max", &R::LCI10max}, {"LZI10max", &R::LZI10max},
        {"LAI10min", &R::LAI10min}, {"LCI10min", &R::LCI10min}, {"LZI10min", &R::LZI10min},
        {"LAeqT", &R::LAeqT},       {"LCeqT", &R::LCeqT},       {"LZeqT", &R::LZeqT},
        {"LApeek", &R::LApeek},     {"LCpeek", &R::LCpeek},     {"LZpeek", &R::LZpeek},
        {"SELA", &R::SEL_A},        {"SELC", &R::SEL_C},        {"SELZ", &R::SEL_Z},
        {"E", &R::E}};
    return columns;
}

// The sixteen shared and weighting names plus ten levels.
template <> const QVector<FieldColumn<StatData>>& databaseColumns<StatData>()
{
    using R = StatData;
    static const QVector<FieldColumn<R>> columns = weightingDatabaseColumns<R>() + QVector<FieldColumn<R>>{
        {"LeqT", &R::LeqT}, {"L5", &R::L5},     {"L10", &R::L10},   {"L50", &R::L50}, {"L90", &R::L90},
        {"L95", &R::L95},   {"Lmax", &R::Lmax}, {"Lmin", &R::Lmin}, {"SEL", &R::SEL}, {"SD", &R::SD}};
    return columns;
}

template <> const QVector<FieldColumn<OCT1Data>>& databaseColumns<OCT1Data>()
{
    static const QVector<FieldColumn<OCT1Data>> columns = weightingDatabaseColumns<OCT1Data>();
    return columns;
}

template <> const QVector<FieldColumn<OCT3Data>>& databaseColumns<OCT3Data>()
{
    static const QVector<FieldColumn<OCT3Data>> columns = weightingDatabaseColumns<OCT3Data>();
    return columns;
}

template <> const QVector<FieldColumn<FFTData>>& databaseColumns<FFTData>()
{
    static const QVector<FieldColumn<FFTData>> columns = weightingDatabaseColumns<FFTData>();
    return columns;
}

template <> const QVector<FieldColumn<ExportData>>& databaseColumns<ExportData>()
{
    using R = ExportData;
    // ExportData has no fields under the shared weighting names, so it lists timeWeight and
    // frequentWeight itself, mapped to TimeWeight and FreWeight.
    static const QVector<FieldColumn<R>> columns = commonDatabaseColumns<R>() + QVector<FieldColumn<R>>{
        {"timeWeight", &R::TimeWeight}, {"frequentWeight", &R::FreWeight},
        {"LeqT", &R::LeqT},             {"Lmax", &R::Lmax},
        {"Lmin", &R::Lmin},             {"LApeek", &R::LApeek},
        {"LCpeek", &R::LCpeek},         {"LZpeek", &R::LZpeek},
        {"TWA", &R::TWA},               {"SEL", &R::SEL},
        {"LEX8h", &R::LEX8h},           {"LAVG", &R::LAVG},
        {"DOSE", &R::DOSE},             {"E", &R::E},
        {"NLPeak120", &R::NLPeak120},   {"NLPeak130", &R::NLPeak130},
        {"NLPeak140", &R::NLPeak140}};
    return columns;
}

template <> const QVector<FieldColumn<H24Data>>& databaseColumns<H24Data>()
{
    static const QVector<FieldColumn<H24Data>> columns = weightingDatabaseColumns<H24Data>();
    return columns;
}

template <> const QVector<FieldColumn<INDOORData>>& databaseColumns<INDOORData>()
{
    using R = INDOORData;
    // No weightings for indoor records: the fourteen shared names plus roomType.
    static const QVector<FieldColumn<R>> columns =
        commonDatabaseColumns<R>() + QVector<FieldColumn<R>>{{"roomType", &R::roomType}};
    return columns;
}

namespace RecordColumns {

// Built once. It must match the six I10 entries of the total-value header character for character,
// because labels() removes them by exact match.
const QStringList& i10Labels()
{
    static const QStringList labels{QStringLiteral("LAI10max/dB"), QStringLiteral("LCI10max/dB"),
                                    QStringLiteral("LZI10max/dB"), QStringLiteral("LAI10min/dB"),
                                    QStringLiteral("LCI10min/dB"), QStringLiteral("LZI10min/dB")};
    return labels;
}

// Exact, case-sensitive comparison; any other spelling of a model counts as having no I10 columns.
bool isI10Model(const QString& model)
{
    return model == QLatin1String("KVR3380") || model == QLatin1String("LX-48C")
        || model == QLatin1String("RJP470");
}

// Accepts the model name with or without the hyphen.
bool isTwoChannelModel(const QString& model)
{
    return model == QLatin1String("LX-803") || model == QLatin1String("LX803");
}

// Header labels of R as QStrings in column order, decoding the UTF-8 names, the Chinese source
// texts included.
template <class R> static QStringList namesOf()
{
    QStringList names;
    for (const FieldColumn<R>& column : tableColumns<R>())
        names.append(QString::fromUtf8(column.name));
    return names;
}

QStringList labels(int kind, bool withI10)
{
    switch (kind) {
    case TolData: {
        QStringList names = namesOf<TotalData>();
        // Without I10 the total-value list loses its six I10 labels, so 47 becomes 41 and every
        // later column moves six places left.
        if (!withI10) {
            // removeOne drops only the first match; each label appears once, so all six are
            // removed.
            for (const QString& label : i10Labels())
                names.removeOne(label);
        }
        return names;
    }
    case StaData:
        return namesOf<StatData>();
    case OCT1:
        return namesOf<OCT1Data>();
    case OCT3:
        return namesOf<OCT3Data>();
    case FFT:
        return namesOf<FFTData>();
    case Expose:
        return namesOf<ExportData>();
    case H24:
        return namesOf<H24Data>();
    case INDOOR:
        return namesOf<INDOORData>();
    // An unknown kind gives an empty list, so a header built from it has no columns.
    default:
        return {};
    }
}

QStringList translated(const QStringList& labels)
{
    QStringList texts;
    texts.reserve(labels.size());
    for (const QString& label : labels)
        texts.append(QCoreApplication::translate("QObject", label.toUtf8().constData()));
    return texts;
}

} // namespace RecordColumns
