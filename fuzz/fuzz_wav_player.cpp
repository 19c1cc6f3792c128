// A received recording through the player's WAV reader, samples included.
#include "wavfile.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    WavLayout layout;
    QString reason;
    if (!WavFile::readLayout(device, layout, reason))
        return 0;
    // If the input is short, the read can return fewer bytes than dataSize, so the loop is bounded
    // by samples.size().
    const QByteArray samples = device.read(layout.dataSize);
    const int width = layout.bytesPerSample();
    // volatile keeps the result in use, so the sample reads are not optimized away.
    volatile double peak = 0;
    // The width > 0 check keeps a zero sample width from looping forever.
    for (int at = 0; width > 0 && at + width <= samples.size(); at += width)
        peak = qMax(double(peak), WavFile::readSample(reinterpret_cast<const uchar*>(samples.constData()) + at, width));
    return 0;
}
