/*
 * Builds the insert texts from the column lists and keeps them. Each list and statement is a
 * function-local static, built once on its first call, and the returned references stay valid.
 * buildInsert pairs each column with its placeholder, by default the column name behind a colon,
 * and joins both lists without blanks. The exposure insert uses a different placeholder function,
 * so its three peak columns read other keys. deleteAllRowsOf builds text only for four fixed table
 * names.
 */
#include "sqlstatements.h"

namespace SqlStatements {

namespace {

// buildInsert("t", {"a","b"}) gives "INSERT INTO t(a,b)VALUES(:a,:b)"; placeholderOf can rename
// the keys without changing the column names.
QString buildInsert(const QString& table, const QStringList& columns,
                    QString (*placeholderOf)(const QString&) = placeholder)
{
    QStringList placeholders;
    placeholders.reserve(columns.size());
    for (const QString& column : columns)
        placeholders << placeholderOf(column);
    return QStringLiteral("INSERT INTO %1(%2)VALUES(%3)")
        .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

} // namespace

const QStringList& measureHeadColumns()
{
    static const QStringList columns{
        "channel", "language", "id_d", "id_i", "id_s", "dataText", "dataJson", "jsonKey",
        "instrumentType", "instrumentNum", "measurePlace", "measureModel", "dataType",
        "measureTime", "Ts", "CalibratedSoundPressureLevel", "LatitudeAndLongitude", "Latitude",
        "Longitude", "sensitivity", "calibrationTime", "measureRange", "Tm"};
    return columns;
}

const QStringList& totalValueColumns()
{
    // 23 head columns plus 34 level columns make 57; its peak columns keep the default ":LApeek"
    // placeholders.
    static const QStringList columns = measureHeadColumns() + QStringList{
        "LAFmax", "LCFmax", "LZFmax", "LAFmin", "LCFmin", "LZFmin", "LASmax", "LCSmax", "LZSmax",
        "LASmin", "LCSmin", "LZSmin", "LAImax", "LCImax", "LZImax", "LAImin", "LCImin", "LZImin",
        "LAI10max", "LCI10max", "LZI10max", "LAI10min", "LCI10min", "LZI10min", "LAeqT", "LCeqT",
        "LZeqT", "LApeek", "LCpeek", "LZpeek", "SELA", "SELC", "SELZ", "E"};
    return columns;
}

const QStringList& statisticsColumns()
{
    // 23 plus 12 make 35.
    static const QStringList columns = measureHeadColumns() + QStringList{
        "frequentWeight", "timeWeight", "L5", "L10", "L50", "L90", "L95", "Lmax", "Lmin", "SEL",
        "SD", "LeqT"};
    return columns;
}

const QStringList& exposureColumns()
{
    // 23 plus 17 make 40; the peak columns here read other keys, see insertExposeData.
    static const QStringList columns = measureHeadColumns() + QStringList{
        "frequentWeight", "timeWeight", "Lmax", "Lmin", "TWA", "LEX8h", "LApeek", "LCpeek",
        "LZpeek", "LeqT", "LAVG", "DOSE", "E", "SEL", "NLPeak120", "NLPeak130", "NLPeak140"};
    return columns;
}

const QStringList& otherKindsColumns()
{
    // 23 plus 5 make 28.
    static const QStringList columns = measureHeadColumns() + QStringList{
        "roomType", "frequentWeight", "timeWeight", "SampleFreq", "SampleCount"};
    return columns;
}

const QStringList& kvr7730Columns()
{
    // Built on its own, not on the head list: it has no language, place or coordinate columns, and
    // its columns come in another order. Its LCpeek reads ":LCpeek".
    static const QStringList columns{
        "channel", "id_d", "id_i", "id_s", "dataType", "measureModel", "instrumentType",
        "frequentWeight", "timeWeight", "instrumentNum", "measureTime", "Tm", "E", "DOSE", "LeqT",
        "LCpeek", "LEX8h", "Lmax", "Lmin", "SEL", "CalibratedSoundPressureLevel", "sensitivity",
        "calibrationTime", "Ts", "dataText", "dataJson", "jsonKey", "NLPeak120", "NLPeak130",
        "NLPeak140"};
    return columns;
}

const QStringList& instantTimeInsertColumns()
{
    // dataJSon and dataText are not among these; updateInstantTimeDetail and updateInstantTimeJson
    // set them later by id_i.
    static const QStringList columns{"channel", "id_i", "id_s", "dataType", "filePath",
                                     "measureType", "measureTime", "measurePoint"};
    return columns;
}

const QStringList& soundRecordInsertColumns()
{
    // soundInfo is not inserted; updateSoundRecordInfo sets it by id_s.
    static const QStringList columns{"channel", "id_s", "soundPath", "measureType", "measureTime",
                                     "measurePoint"};
    return columns;
}

const QStringList& correctInfoColumns()
{
    static const QStringList columns{
        "id_c", "instrumentType", "instrumentNum", "calibrationTime", "humidity", "temperature",
        "atmosphericPressure", "microphoneModel", "microphoneNum", "freeFieldCorrection",
        "microphoneSensitivityLevel", "measureRange", "soundCalibrationSoundLevel",
        "calibrationSoundLevel", "calibrationFrequent"};
    return columns;
}

const QStringList& dataInfoFlagColumns()
{
    // 19 names in the order of updateDataInfo's SET list; DatabaseSchema::ModelSeed::flags pairs
    // with them by index.
    static const QStringList columns{
        "measureSta", "measureAll", "measure1OCT", "measure3OCT", "measureExport", "measureFFT",
        "measure24H", "measureINDOOR", "instantSta", "instantAll", "instant1OCT", "instant3OCT",
        "instantINDOOR", "instantIExport", "realTimeSta", "realTimeAll", "realTime1OCT",
        "realTime3OCT", "sound"};
    return columns;
}

QString placeholder(const QString& column)
{
    return QLatin1Char(':') + column;
}

QString exposurePlaceholder(const QString& column)
{
    // The instrument library names the exposure peaks "peak" while the columns say "peek".
    if (column == QLatin1String("LApeek") || column == QLatin1String("LCpeek")
        || column == QLatin1String("LZpeek"))
        return QLatin1Char(':') + column.left(4) + QStringLiteral("ak");
    return placeholder(column);
}

const QString& insertTotalData()
{
    static const QString sql = buildInsert(QStringLiteral("measureData"), totalValueColumns());
    return sql;
}

const QString& insertStatData()
{
    static const QString sql = buildInsert(QStringLiteral("measureData"), statisticsColumns());
    return sql;
}

const QString& insertExposeData()
{
    static const QString sql =
        buildInsert(QStringLiteral("measureData"), exposureColumns(), exposurePlaceholder);
    return sql;
}

const QString& insertOtherData()
{
    static const QString sql = buildInsert(QStringLiteral("measureData"), otherKindsColumns());
    return sql;
}

const QString& insertKVR7730Data()
{
    static const QString sql = buildInsert(QStringLiteral("measureData"), kvr7730Columns());
    return sql;
}

const QString& insertInstantTime()
{
    static const QString sql = buildInsert(QStringLiteral("instantTime"), instantTimeInsertColumns());
    return sql;
}

const QString& insertSoundRecord()
{
    static const QString sql = buildInsert(QStringLiteral("soundRecord"), soundRecordInsertColumns());
    return sql;
}

const QString& insertCorrectInfo()
{
    static const QString sql = buildInsert(QStringLiteral("correctInfo"), correctInfoColumns());
    return sql;
}

QString deleteAllRowsOf(const QString& tableName)
{
    static const QStringList clearable{"measureData", "instantTime", "soundRecord", "correctInfo"};
    // The match is exact and case-sensitive; any other name, such as dataInfo or transmissionInfo,
    // gives an empty text that the caller must not execute.
    if (!clearable.contains(tableName))
        return QString();
    return QStringLiteral("DELETE FROM %1").arg(tableName);
}

} // namespace SqlStatements
