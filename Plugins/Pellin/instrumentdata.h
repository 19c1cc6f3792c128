#pragma once

#include <QString>

// What the instrument reports about itself and which of its functions are authorised.
struct instrumentData
{
    QString instrumentType;
    QString instrumentNum;
    QString microphoneType;
    QString microphoneNum;
    QString softWareVersion;
    QString hardWareVersion;
    bool hasIni = false;
    bool hasSta = false;
    bool has1OCT = false;
    bool has3OCT = false;
    bool hasFFT = false;
    bool hasRever = false;
    bool hasHr24 = false;
    bool hasPersonal = false;
    bool hasIndoor = false;
    bool hasSti = false;
};
