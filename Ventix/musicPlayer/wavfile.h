#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// Where the samples of an integer PCM WAV file are and how they are laid out.
struct WavLayout
{
    quint16 channels = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    quint32 sampleRate = 0;
    qint64 dataOffset = 0; // first sample byte
    qint64 dataSize = 0;   // sample bytes present in the file

    int bytesPerSample() const { return bitsPerSample / 8; }
};

namespace WavFile {

// Reads the chunk list up to the samples and leaves the device there. Integer PCM of 8, 16, 24 and
// 32 bits is accepted; otherwise false with the reason.
bool readLayout(QIODevice& device, WavLayout& layout, QString& reason);

// The largest positive sample value of a sample width.
double fullScale(int bytesPerSample);

// One little-endian sample as a signed value (8-bit samples are unsigned around 128).
double readSample(const uchar* sample, int bytesPerSample);
void writeSample(uchar* sample, int bytesPerSample, qint32 value);

} // namespace WavFile
