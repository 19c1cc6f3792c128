#pragma once

#include <QString>

// Data kinds of a measurement record; the int travels with sigGetMeasureData.
enum measureType {
    measureType_TolData = 0,
    measureType_StaData = 1,
    measureType_OCT1 = 2,
    measureType_OCT3 = 3,
    measureType_FFT = 4,
    measureType_Expose = 5,
    measureType_H24 = 6,
    measureType_INDOOR = 7,
};

// The kind codes written into measureData.dataType; DeviceManager publishes the same texts.
namespace LinnetKind {
inline constexpr const char TolData[] = "TolData";
inline constexpr const char StaData[] = "StaData";
inline constexpr const char OCT1[] = "OCT1";
inline constexpr const char OCT3[] = "OCT3";
inline constexpr const char FFT[] = "FFT";
inline constexpr const char Expose[] = "Expose";
inline constexpr const char H24[] = "H24";
inline constexpr const char INDOOR[] = "INDOOR";

// Code of kind 0..7; empty for any other value.
QString codeOf(int kind);
// Kind of a code ("TolData" -> 0); -1 when the text is no kind code.
int kindOf(const QString& code);
} // namespace LinnetKind
