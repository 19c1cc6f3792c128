/*
 * Reads a WAV file's sample bytes in one piece and reduces them to a min/max outline for the wave
 * plot. Any failure to open or parse the file, or a zero sample rate, returns an empty outline.
 */
#include "waveform.h"

#include "wavfile.h"

#include <QFile>

#include <algorithm>

Waveform Waveform::read(const QString& path, int slices)
{
    Waveform wave;
    QFile file(path);
    WavLayout layout;
    QString reason;
    if (slices <= 0 || !file.open(QIODevice::ReadOnly) || !WavFile::readLayout(file, layout, reason)
        || layout.sampleRate == 0)
        return wave;

    const int bytesPerSample = layout.bytesPerSample();
    const qint64 frames = layout.dataSize / layout.blockAlign;
    if (frames == 0)
        return wave;
    // Rounding up keeps the count at or below slices: 10000 frames over 1500 slices gives 7 frames
    // per slice, and so 1429 slices.
    const qint64 framesPerSlice = std::max<qint64>(1, (frames + slices - 1) / slices);
    // Dividing by fullScale + 1 maps the most negative sample to exactly -1: for 16 bits, -32768 /
    // 32768.
    const double scale = 1.0 / (WavFile::fullScale(bytesPerSample) + 1.0);
    const QByteArray bytes = file.read(layout.dataSize);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // When the file holds fewer bytes than announced, fewer come back, and only whole frames are
    // used.
    const qint64 framesRead = bytes.size() / layout.blockAlign;

    wave.x.reserve(int(2 * (framesRead / framesPerSlice + 1)));
    wave.y.reserve(wave.x.capacity());
    for (qint64 start = 0; start < framesRead; start += framesPerSlice) {
        // Both start at 0, so each slice's stroke always reaches the zero line.
        double low = 0;
        double high = 0;
        const qint64 end = std::min(framesRead, start + framesPerSlice);
        for (qint64 frame = start; frame < end; ++frame) {
            for (int channel = 0; channel < layout.channels; ++channel) {
                const double v = WavFile::readSample(data + frame * layout.blockAlign + channel * bytesPerSample,
                                                     bytesPerSample);
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        const double seconds = double(start) / layout.sampleRate;
        // Two points at the same time draw a vertical stroke from the slice's highest sample to
        // its lowest.
        wave.x << seconds << seconds;
        wave.y << high * scale << low * scale;
    }
    return wave;
}
