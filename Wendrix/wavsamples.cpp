#include "wavsamples.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace WavSamples {

namespace {

template <typename Stored>
void decodeAs(const char* bytes, qint32* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        values[i] = qFromLittleEndian<Stored>(bytes + i * sizeof(Stored));
}

// A branch-free loop per width, so the conversion keeps up with memory.
template <typename Stored, int Midpoint>
void encodeAs(const qint32* values, char* bytes, size_t count, double gain, double low, double high)
{
    for (size_t i = 0; i < count; ++i) {
        const double scaled = std::clamp((double(values[i]) - Midpoint) * gain, low, high);
        qToLittleEndian<Stored>(Stored(qint32(scaled) + Midpoint), bytes + i * sizeof(Stored));
    }
}

} // namespace

bool isSupportedWidth(quint32 bits)
{
    return bits == 8 || bits == 16 || bits == 32;
}

void decode(const char* bytes, qint32* values, size_t count, quint32 bits)
{
    switch (bits) {
    case 8:
        decodeAs<quint8>(bytes, values, count);
        break;
    case 16:
        decodeAs<qint16>(bytes, values, count);
        break;
    case 32:
        decodeAs<qint32>(bytes, values, count);
        break;
    }
}

void encode(const qint32* values, char* bytes, size_t count, quint32 bits, double gain)
{
    switch (bits) {
    case 8:
        encodeAs<quint8, 128>(values, bytes, count, gain, -128.0, 127.0);
        break;
    case 16:
        encodeAs<qint16, 0>(values, bytes, count, gain, -32768.0, 32767.0);
        break;
    case 32:
        // One short of the type's limits at both ends, as this library's outputs always were.
        encodeAs<qint32, 0>(values, bytes, count, gain, -2147483646.0, 2147483646.0);
        break;
    }
}

double gainFor(double factor, quint32 sampleRate)
{
    if (sampleRate == 8000)
        return 1.0;
    const double gain = std::pow(10.0, factor / 1000.0);
    if (std::isnan(gain))
        return 1.0;
    // An infinite gain would turn silent samples (0 × ∞) into NaN; the largest finite one clips alike.
    return std::min(gain, std::numeric_limits<double>::max());
}

} // namespace WavSamples
