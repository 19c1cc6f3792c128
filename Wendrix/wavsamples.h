#pragma once

#include <QtGlobal>

#include <cstddef>

// Conversion between PCM sample bytes and one value per sample, and the gain applied
// between them. Widths handled: 8 (unsigned, midpoint 128), 16 and 32 bits (signed), little-endian.
namespace WavSamples {

bool isSupportedWidth(quint32 bits);

// Each value is the sample as the file stores it (8-bit samples stay 0..255).
void decode(const char* bytes, qint32* values, size_t count, quint32 bits);

// Scales every value by gain around the width's midpoint, truncates toward zero, clips to the
// width's range (32-bit to ±2147483646) and stores it in the file's form.
void encode(const qint32* values, char* bytes, size_t count, quint32 bits, double gain);

// 10^(factor/1000); a recording at exactly 8000 Hz keeps its level.
double gainFor(double factor, quint32 sampleRate);

} // namespace WavSamples
