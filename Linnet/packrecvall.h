#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One KVR7730 measurement record as the dosimeter stores it: fixed-width fields without
// padding, 491 bytes. Every text field holds UTF-8 text ended by a NUL byte.
#pragma pack(push, 1)
struct packRecvAll
{
    char head[7];
    int len;
    int cmd;
    int num;
    int state;
    char instrumentType[16];
    char instrumentSerialNumber[16];
    char StartTime[32];
    char EndTime[32];
    char Exposure[16];
    char Dose[16];
    char Leq_t[16];
    char Lex_8h[16];
    char Lmax[16];
    char Lmin[16];
    char NLpeak1[16];
    char NLpeak2[16];
    char NLpeak3[16];
    char LCpeak[16];
    char SEL[16];
    char SensitivityLevel[32];
    char CALSPL[32];
    char CalibrationDate[32];
    char TS[32];
    char OverLoad[32];
    char No2SoftwareName[32];
    char tail[4];
};
#pragma pack(pop)

static_assert(sizeof(packRecvAll) == 491, "packRecvAll must stay 491 bytes");

Q_DECLARE_METATYPE(packRecvAll*)

namespace PackText {
// Copies text into a fixed field, cut at a character boundary so it always ends with NUL.
void copy(char* field, int width, const QString& text);
// The text of a field up to its first NUL, never reading past its width.
QString read(const char* field, int width);
} // namespace PackText

#define PACK_SET(record, field, text) PackText::copy((record).field, int(sizeof((record).field)), (text))
#define PACK_GET(record, field) PackText::read((record).field, int(sizeof((record).field)))
