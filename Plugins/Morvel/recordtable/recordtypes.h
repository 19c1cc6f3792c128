#pragma once

// The data kinds of stored measurement records and the plain record types the record table holds,
// one record per measureData row. Values are display text; only id_d is a number.

#include <QString>
#include <QStringList>

#include <cstdint>

// Kind of a record; also the page type of a record table and the functionType of its column choice.
// The text codes stored in measureData.dataType are LinnetKind's (DeviceManager::m_totalType ...).
enum dataType {
    TolData = 0,
    StaData = 1,
    OCT1 = 2,
    OCT3 = 3,
    FFT = 4,
    Expose = 5,
    H24 = 6,
    INDOOR = 7,
};

// Pages of the instant-data and recording browser; differs from dataType from 4 on.
enum soundRecodeDialogType {
    TolInInstantData = 0,
    StaInstantData = 1,
    OCT1InstantData = 2,
    OCT3InstantData = 3,
    INDOORInstantData = 4,
    ExposeInstantData = 5,
    soundRecodData = 6,
};

struct TotalData
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString LAFmax, LCFmax, LZFmax, LASmax, LCSmax, LZSmax, LAImax, LCImax, LZImax;
    QString LAFmin, LCFmin, LZFmin, LASmin, LCSmin, LZSmin, LAImin, LCImin, LZImin;
    QString LAI10max, LCI10max, LZI10max, LAI10min, LCI10min, LZI10min;
    QString LAeqT, LCeqT, LZeqT;
    QString LApeek, LCpeek, LZpeek;
    QString SEL_A, SEL_C, SEL_Z;
    QString E;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    uint32_t id_d;
};

struct StatData
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString timeWeight, frequentWeight;
    QString LatitudeAndLongitude, Latitude, Longitude;
    QString LeqT, L5, L10, L50, L90, L95, Lmax, Lmin, SEL, SD;
    uint32_t id_d;
};

// Exposure (dosimeter) values.
struct ExportData
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString TimeWeight, FreWeight;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    QString SEL, LeqT, Lmax, Lmin, LApeek, LCpeek, LZpeek, TWA, LEX8h, LAVG, DOSE, E;
    QString NLPeak120, NLPeak130, NLPeak140;
    uint32_t id_d;
};

// Band lists of the spectrum records stay empty: spectra are drawn from the record's JSON.
struct OCT1Data
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString timeWeight, frequentWeight;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    QStringList SPLA, SPLC, SPLZ, F10HZ, F16HZ, F31HZ, F63HZ, F125HZ, F250HZ, F500HZ, F1000HZ,
        F2000HZ, F4000HZ, F8000HZ, F16000HZ, F20000HZ;
    uint32_t id_d;
};

struct OCT3Data
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString timeWeight, frequentWeight;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    QStringList SPLA, SPLC, SPLZ, F12HZ, F16HZ, F20HZ, F25HZ, F31HZ, F40HZ, F50HZ, F63HZ, F80HZ,
        F100HZ, F125HZ, F160HZ, F200HZ, F250HZ, F315HZ, F400HZ, F500HZ, F630HZ, F800HZ, F1000HZ,
        F1250HZ, F1600HZ, F2000HZ, F2500HZ, F3150HZ, F4000HZ, F5000HZ, F6300HZ, F8000HZ,
        F10000HZ, F12500HZ, F16000HZ, F20000HZ;
    uint32_t id_d;
};

struct FFTData
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString timeWeight, frequentWeight;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    uint32_t id_d;
};

// Same fields as FFTData.
struct H24Data
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString timeWeight, frequentWeight;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    uint32_t id_d;
};

struct INDOORData
{
    QString instrumentType, instrumentNum, measurePlace, measureModel, measureTime, Ts, Tm;
    QString roomType;
    QString CalibratedSoundPressureLevel, calibrationTime, sensitivity, measureRange;
    QString LatitudeAndLongitude, Latitude, Longitude;
    QStringList SPLA, F31HZ, F63HZ, F125HZ, F250HZ, F500HZ;
    uint32_t id_d;
};
