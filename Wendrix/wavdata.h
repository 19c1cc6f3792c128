#pragma once

#include "wendrix_global.h"

#include <QtGlobal>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

class QIODevice;

// A PCM WAV recording as the instruments write it: a 504-byte header area, the data chunk's
// tag and size at bytes 504 to 511, then the samples. Files with several channels are read
// whole: every sample of every channel, interleaved as stored, one sample per slot.
class WENDRIX_EXPORT WavData
{
public:
    static constexpr int kHeaderSize = 504;
    static constexpr int kSamplesOffset = 512;

    WavData() = default;

    // Reads the file at path (bytes as the C library takes them). On any fault the object stays
    // unloaded and a debug line says why; header fields are checked against the file's size
    // before anything is allocated from them.
    void WavRead(std::string path);

    // Writes the header, "data", the data size and every sample scaled by gain.
    // Returns false when nothing was loaded or the device refused the bytes.
    bool WavWrite(QIODevice& device, double gain) const;

    // Forgets the samples; a later WavWrite writes nothing.
    void release();

    bool isLoaded() const { return loaded; }
    quint16 channelCount() const { return headerU16(22); }
    quint32 sampleRate() const { return headerU32(24); }
    quint16 blockAlign() const { return headerU16(32); }
    quint16 bitsPerSample() const { return headerU16(34); }

    std::array<char, kHeaderSize> header {};
    quint32 dataSize = 0;
    quint32 frameCount = 0;
    quint32 bitsPerChannel = 0;
    quint32 sampleCount = 0;
    std::vector<qint32> samples;

private:
    quint16 headerU16(int offset) const;
    quint32 headerU32(int offset) const;
    bool readSamples(std::FILE* file, quint64 count);

    bool loaded = false;
};
