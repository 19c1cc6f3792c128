/*
 * Builds and parses little-endian PCM WAV bytes for tests, with the sample data at a fixed offset
 * behind a padding chunk. Tests encode sample values, wrap them with wavBytes under a WavLayout
 * whose fields may be set to inconsistent values, write the file, then read it back and decode the
 * sample bytes.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QVector>
#include <QtEndian>

// Small WAV files laid out as the instruments write them: the data chunk starts at byte 504,
// pushed there by a padding chunk after the format chunk.
struct WavLayout
{
    quint16 channels = 1;
    quint32 sampleRate = 44100;
    quint16 bits = 16;
    int blockAlign = -1; // -1: channels × bytes per sample
    QByteArray tag = "data";
    qint64 dataSize = -1; // -1: the size of the sample bytes
};

inline void appendLe(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Only the low bits/8 bytes of each value are kept, so negative values come out in two's
// complement: -1 at 16 bits gives bytes FF FF.
inline QByteArray encodeSamples(const QVector<qint64>& values, int bits)
{
    QByteArray out;
    for (qint64 value : values)
        appendLe(out, quint64(value), bits / 8);
    return out;
}

inline QVector<qint64> decodeSamples(const QByteArray& bytes, int bits)
{
    const int width = bits / 8;
    QVector<qint64> values;
    for (int at = 0; at + width <= bytes.size(); at += width) {
        quint64 raw = 0;
        for (int i = 0; i < width; ++i)
            raw |= quint64(quint8(bytes[at + i])) << (8 * i);
        const bool isSigned = bits > 8; // 8-bit PCM is unsigned
        // A set top bit means negative: raw 0xFFFF at 16 bits gives 65535 - 65536 = -1; bytes
        // after the last whole sample are ignored.
        if (isSigned && (raw >> (bits - 1)) & 1)
            values << qint64(raw) - (qint64(1) << bits);
        else
            values << qint64(raw);
    }
    return values;
}

inline QByteArray wavBytes(const WavLayout& layout, const QByteArray& samples)
{
    const int align = layout.blockAlign >= 0 ? layout.blockAlign : layout.channels * layout.bits / 8;
    const qint64 dataSize = layout.dataSize >= 0 ? layout.dataSize : samples.size();
    QByteArray out("RIFF");
    appendLe(out, quint64(504 + samples.size()), 4);
    out.append("WAVEfmt ");
    appendLe(out, 16, 4);
    appendLe(out, 1, 2);
    appendLe(out, layout.channels, 2);
    appendLe(out, layout.sampleRate, 4);
    // Byte rate is rate × block align, e.g. 44100 × 4 = 176400 for 16-bit stereo.
    appendLe(out, quint64(layout.sampleRate) * quint64(align), 4);
    appendLe(out, quint64(align), 2);
    appendLe(out, layout.bits, 2);
    out.append("JUNK");
    // The RIFF and format chunks take 36 bytes and this chunk's own header ends at 44, so 460 zero
    // bytes fill up to 504, where the data tag goes.
    appendLe(out, 504 - 44, 4);
    out.append(QByteArray(504 - out.size(), '\0'));
    out.append(layout.tag.left(4));
    appendLe(out, quint64(dataSize), 4);
    return out + samples;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
