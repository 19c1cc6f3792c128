/*
 * Parses the RIFF chunk list of a WAV file up to its samples, and converts single samples between
 * little-endian bytes and signed values. readLayout walks the chunks in order and hands the format
 * chunk to parseFormat. It stops at the data chunk with the device on the first sample byte, so
 * callers read the samples right after it. The sample helpers take the width in bytes that the
 * layout reports.
 */
#include "wavfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;

bool parseFormat(const QByteArray& body, WavLayout& layout, QString& reason)
{
    // The fixed part of the format chunk is 16 bytes, and every field read below lies within it.
    if (body.size() < 16) {
        reason = QStringLiteral("format chunk too short");
        return false;
    }
    const auto* p = reinterpret_cast<const uchar*>(body.constData());
    // Standard offsets: tag 0, channels 2, sample rate 4, block align 12, bits 14. The byte rate
    // at offset 8 is not read.
    quint16 tag = qFromLittleEndian<quint16>(p);
    layout.channels = qFromLittleEndian<quint16>(p + 2);
    layout.sampleRate = qFromLittleEndian<quint32>(p + 4);
    layout.blockAlign = qFromLittleEndian<quint16>(p + 12);
    layout.bitsPerSample = qFromLittleEndian<quint16>(p + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format GUID.
    if (tag == kFormatExtensible && body.size() >= 26)
        tag = qFromLittleEndian<quint16>(p + 24);
    if (tag != kFormatPcm) {
        reason = QStringLiteral("not integer PCM (format tag %1)").arg(tag);
        return false;
    }
    const int bits = layout.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        reason = QStringLiteral("%1-bit samples are not supported").arg(bits);
        return false;
    }
    // Each frame must be exactly one sample per channel, so 2 channels of 16 bits give 4 bytes.
    // Rejecting zero channels also keeps blockAlign nonzero for the divisions in Waveform.
    if (layout.channels == 0 || layout.blockAlign != layout.channels * (bits / 8)) {
        reason = QStringLiteral("inconsistent block alignment");
        return false;
    }
    return true;
}

} // namespace

namespace WavFile {

bool readLayout(QIODevice& device, WavLayout& layout, QString& reason)
{
    // The 12-byte header is "RIFF", a size that is not checked, and "WAVE".
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        reason = QStringLiteral("not a RIFF/WAVE file");
        return false;
    }
    bool haveFormat = false;
    for (;;) {
        const QByteArray header = device.read(8);
        if (header.size() < 8) {
            reason = QStringLiteral("no data chunk");
            return false;
        }
        const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(header.constData() + 4));
        const QByteArray id = header.left(4);
        if (id == "data") {
            if (!haveFormat) {
                reason = QStringLiteral("no format chunk before the samples");
                return false;
            }
            layout.dataOffset = device.pos();
            // Recordings cut short keep their announced size; only the bytes present count.
            layout.dataSize = std::min<qint64>(size, device.size() - layout.dataOffset);
            return true;
        }
        // A received recording may claim any size; no chunk before the samples may claim more
        // than the file still holds, so nothing is allocated beyond the file's own bytes.
        if (qint64(size) > device.size() - device.pos()) {
            reason = QStringLiteral("damaged chunk list");
            return false;
        }
        if (id == "fmt ") {
            if (!parseFormat(device.read(size), layout, reason))
                return false;
            haveFormat = true;
            // Chunks are padded to an even length, so the pad byte after an odd-sized format chunk
            // is skipped.
            if (size % 2)
                device.read(1);
        } else if (!device.seek(device.pos() + size + (size % 2))) {
            reason = QStringLiteral("damaged chunk list");
            return false;
        }
    }
}

double fullScale(int bytesPerSample)
{
    // The result is 2^(bits-1) - 1: 127, 32767, 8388607 or 2147483647 for 1 to 4 bytes.
    return std::ldexp(1.0, bytesPerSample * 8 - 1) - 1.0;
}

double readSample(const uchar* s, int bytesPerSample)
{
    switch (bytesPerSample) {
    // 8-bit samples are unsigned, and subtracting 128 centres them at zero: 0 reads -128 and 255
    // reads 127.
    case 1: return int(s[0]) - 128;
    case 2: return qFromLittleEndian<qint16>(s);
    // The three bytes fill the top of a 32-bit word, and shifting right by 8 brings the sign
    // along: bytes 00 00 80 read as -8388608.
    case 3: return qint32(quint32(s[0]) << 8 | quint32(s[1]) << 16 | quint32(s[2]) << 24) >> 8;
    // Any other width, including 4, is read as a 32-bit signed sample.
    default: return qFromLittleEndian<qint32>(s);
    }
}

void writeSample(uchar* s, int bytesPerSample, qint32 value)
{
    switch (bytesPerSample) {
    // This is the inverse of readSample, so 8-bit values are stored offset by 128.
    case 1: s[0] = uchar(value + 128); break;
    case 2: qToLittleEndian<qint16>(qint16(value), s); break;
    case 3:
        // Only the low three bytes of value are kept, least significant first.
        s[0] = uchar(value & 0xFF);
        s[1] = uchar((value >> 8) & 0xFF);
        s[2] = uchar((value >> 16) & 0xFF);
        break;
    default: qToLittleEndian<qint32>(value, s); break;
    }
}

} // namespace WavFile
