#pragma once

#include <QString>
#include <QStringList>

// Every statement the program issues against its database, in one place, so that the writers,
// the record readers, the panels and the workbook export agree on the exact text. The insert
// statements are built from the column lists below, so their column counts cannot drift.
namespace SqlStatements {

// ---- Column lists of the inserts ------------------------------------------------------------

// The 23 columns every batched measureData insert starts with.
const QStringList& measureHeadColumns();
// Batched measureData inserts by data kind.
const QStringList& totalValueColumns();  // 57
const QStringList& statisticsColumns();  // 35
const QStringList& exposureColumns();    // 40
const QStringList& otherKindsColumns();  // 28: 1/1 octave, 1/3 octave, FFT, 24-hour, indoor
// The dosimeter's one-row-per-record insert.
const QStringList& kvr7730Columns();     // 30
const QStringList& instantTimeInsertColumns(); // 8
const QStringList& soundRecordInsertColumns(); // 6
const QStringList& correctInfoColumns();       // 15
// The 19 function flags of dataInfo, in the order of its update statement.
const QStringList& dataInfoFlagColumns();

// The placeholder of a column: the column name with a leading colon.
QString placeholder(const QString& column);
// The exposure insert reads its three peak columns from ":LApeak", ":LCpeak", ":LZpeak".
QString exposurePlaceholder(const QString& column);

// ---- measureData ----------------------------------------------------------------------------

const QString& insertTotalData();
const QString& insertStatData();
const QString& insertExposeData();
const QString& insertOtherData();
const QString& insertKVR7730Data();

inline constexpr char selectMeasureDataByKind[] =
    "select * from measureData where dataType=:dataType AND channel=:channel";
inline constexpr char selectMeasureDataInWindow[] =
    "select * from measureData WHERE dataType=:dataType AND ( measureTime BETWEEN :beginTime AND "
    ":endTime) AND channel=:channel order by measureTime desc";
// The workbook export: the same records as selectMeasureDataNewestFirst, only the columns it reads.
inline constexpr char selectMeasureDataForExport[] =
    "select dataJson,language,jsonKey from measureData where dataType=:dataType AND channel=:channel "
    "order by measureTime desc";
inline constexpr char selectMeasureDataById[] = "select * from measureData where id_d=:id_d";
inline constexpr char selectMeasureDataNewestFirst[] =
    "select * from measureData where dataType=:dataType AND channel=:channel order by measureTime desc";
inline constexpr char deleteMeasureData[] = "DELETE FROM measureData";

// ---- instantTime ----------------------------------------------------------------------------

const QString& insertInstantTime();

inline constexpr char updateInstantTimeDetail[] =
    "update instantTime set dataJSon=:dataJSon,dataText=:dataText,measureTime=:measureTime,"
    "measurePoint=:measurePoint where id_i=:id_i";
inline constexpr char updateInstantTimeJson[] = "update instantTime set dataJSon=:dataJSon where id_i=:id_i";
inline constexpr char selectInstantTimeById[] = "select * from instantTime where id_i=:id_i";
inline constexpr char selectInstantTimeByKind[] =
    "select * from instantTime where dataType=:dataType AND channel=:channel order by measureTime desc";
// Total, statistics and 1/1-octave pages.
inline constexpr char selectInstantTimeInWindow[] =
    "select * from instantTime where dataType=:dataType AND ( measureTime BETWEEN :beginTime AND "
    ":endTime) AND channel=:channel order by measureTime desc";
// 1/3-octave, indoor and exposure pages: the same query written with two blanks before the first AND.
inline constexpr char selectInstantTimeInWindowWide[] =
    "select * from instantTime where dataType=:dataType  AND ( measureTime BETWEEN :beginTime AND "
    ":endTime) AND channel=:channel order by measureTime desc";
inline constexpr char deleteInstantTime[] = "DELETE FROM instantTime";

// ---- soundRecord ----------------------------------------------------------------------------

const QString& insertSoundRecord();

inline constexpr char updateSoundRecordInfo[] = "update soundRecord set soundInfo=:soundInfo where id_s=:id_s";
inline constexpr char selectSoundRecordById[] = "select * from soundRecord where id_s=:id_s";
inline constexpr char selectSoundRecordByIdNewestFirst[] =
    "select * from soundRecord where id_s=:id_s order by measureTime desc";
inline constexpr char selectSoundRecordByChannel[] =
    "select * from soundRecord where channel=:channel order by measureTime desc";
inline constexpr char selectSoundRecordInWindow[] =
    "select * from soundRecord where channel=:channel AND ( measureTime BETWEEN :beginTime AND "
    ":endTime) order by measureTime desc";
inline constexpr char deleteSoundRecord[] = "DELETE FROM soundRecord";

// ---- correctInfo ----------------------------------------------------------------------------

const QString& insertCorrectInfo();

inline constexpr char selectCorrectInfo[] = "select * from correctInfo order by calibrationTime desc";
inline constexpr char deleteCorrectInfo[] = "DELETE FROM correctInfo";

// ---- functionChoiseData ---------------------------------------------------------------------

inline constexpr char selectFunctionChoise[] =
    "select * from functionChoiseData where functionType=:functionType";
inline constexpr char updateFunctionChoise[] =
    "update functionChoiseData set hideList=:hideList,displayList=:displayList where functionType=:functionType";
inline constexpr char insertFunctionChoise[] =
    "INSERT INTO functionChoiseData(functionType,displayList,hideList)VALUES(:functionType,:displayList,:hideList)";

// ---- dataInfo -------------------------------------------------------------------------------

inline constexpr char selectDataInfo[] = "select * from dataInfo where instrumentType=:instrumentType";
inline constexpr char updateDataInfo[] =
    "update dataInfo set measureSta=:measureSta,measureAll=:measureAll,measure1OCT=:measure1OCT,"
    "measure3OCT=:measure3OCT,measureExport=:measureExport,measureFFT=:measureFFT,"
    "measure24H=:measure24H,measureINDOOR=:measureINDOOR,instantSta=:instantSta,"
    "instantAll=:instantAll,instant1OCT=:instant1OCT,instant3OCT=:instant3OCT,"
    "instantINDOOR=:instantINDOOR,instantIExport=:instantIExport,realTimeSta=:realTimeSta,"
    "realTimeAll=:realTimeAll,realTime1OCT=:realTime1OCT,realTime3OCT=:realTime3OCT,"
    "sound=:sound where instrumentType=:instrumentType";

// ---- transmissionInfo -----------------------------------------------------------------------

inline constexpr char selectTransmissionInfo[] =
    "select * from transmissionInfo WHERE instrumentType=:instrumentType";

// ---- Whole-table delete ---------------------------------------------------------------------

// "DELETE FROM <table>" for the four tables a download empties; an empty text for any other name,
// so no outside text ever becomes part of a statement.
QString deleteAllRowsOf(const QString& tableName);

} // namespace SqlStatements
