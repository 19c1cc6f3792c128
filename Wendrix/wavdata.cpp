/*
 * Loads and saves WAV files laid out as a 504-byte header area, an 8-byte chunk tag and size, then
 * samples from byte 512. WavRead resets the object, measures the file, reads the fixed head and
 * checks each header field it uses against the bytes present. Only then does readSamples allocate
 * and decode the samples in chunks. WavWrite rebuilds the 512-byte head from the stored header and
 * data size, then re-encodes the samples with a gain, chunk by chunk. Sample widths that
 * WavSamples does not handle keep only the header.
 */
#include "wavdata.h"

#include "wavsamples.h"

#include <QByteArray>
#include <QDebug>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Deleter for FilePtr, so every early return in WavRead closes the file.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file's size in bytes, or -1 when it cannot be measured (not a regular file).
qint64 sizeOf(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

// Samples go through a cache-sized buffer rather than a second copy of the whole file.
constexpr size_t kChunkSamples = 64 * 1024;

} // namespace

void WavData::WavRead(std::string path)
{
    *this = WavData();

    const FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        qDebug() << "WavRead: cannot open" << path.c_str();
        return;
    }
    // A size of -1 also fails the 512-byte check.
    const qint64 fileSize = sizeOf(file.get());
    if (fileSize < kSamplesOffset) {
        qDebug() << "WavRead: too short for a WAV header:" << path.c_str() << "size" << fileSize;
        return;
    }
    char chunkHead[8];
    if (std::fread(header.data(), 1, header.size(), file.get()) != header.size()
        || std::fread(chunkHead, 1, sizeof chunkHead, file.get()) != sizeof chunkHead) {
        qDebug() << "WavRead: cannot read the header of" << path.c_str();
        return;
    }
    // The data size is the last four bytes of chunkHead, little-endian.
    dataSize = qFromLittleEndian<quint32>(chunkHead + 4);
    const qint64 available = fileSize - kSamplesOffset;
    // Both values are used as divisor or multiplier below; a zero block align would divide by zero
    // at the frame count.
    if (channelCount() == 0 || blockAlign() == 0) {
        qDebug() << "WavRead: header of" << path.c_str() << "has channel count" << channelCount() << "and block align"
                 << blockAlign();
        return;
    }
    if (dataSize > available) {
        qDebug() << "WavRead: data size" << dataSize << "exceeds the" << available << "bytes in" << path.c_str();
        return;
    }

    // Example: dataSize 1000 with blockAlign 6 gives 166 frames, and the 4 leftover bytes are
    // never read as samples.
    frameCount = dataSize / blockAlign();
    bitsPerChannel = bitsPerSample();
    // Several channels: every sample of every channel gets the same gain, so the output keeps the
    // source's interleaved layout and its header stays true. Slots hold frames × channels samples.
    const quint64 count = quint64(frameCount) * channelCount();
    // For a width such as 24 bits the object is marked loaded with no samples, so WavWrite copies
    // just the head.
    if (!WavSamples::isSupportedWidth(bitsPerChannel)) {
        sampleCount = frameCount;
        loaded = true; // the header alone is copied
        return;
    }
    // Example: 2 channels of 16 bits with blockAlign 1 and 1000 data bytes give 1000 frames and
    // 2000 samples of 2 bytes. Those 4000 bytes exceed a 1000-byte data area, so the file is
    // refused.
    if (count * (bitsPerChannel / 8) > quint64(available)) {
        qDebug() << "WavRead: block align" << blockAlign() << "is too small for" << channelCount() << "channels of"
                 << bitsPerChannel << "bits; samples would run past the end of" << path.c_str();
        return;
    }
    sampleCount = quint32(count);
    loaded = readSamples(file.get(), count);
    if (!loaded)
        qDebug() << "WavRead: the samples of" << path.c_str() << "could not be read";
}

bool WavData::readSamples(std::FILE* file, quint64 count)
{
    const size_t bytesPerSample = bitsPerChannel / 8;
    std::vector<char> chunk;
    try {
        // A header can still ask for more memory than is free; bad_alloc leaves the object
        // unloaded.
        samples.resize(count);
        chunk.resize(kChunkSamples * bytesPerSample);
    } catch (const std::bad_alloc&) {
        qDebug() << "WavRead：内存溢出";
        release();
        return false;
    }
    for (size_t done = 0; done < count;) {
        const size_t n = std::min<size_t>(kChunkSamples, count - done);
        // fread counts whole samples, so a file that ends inside a chunk fails here and frees what
        // was read.
        if (std::fread(chunk.data(), bytesPerSample, n, file) != n) {
            release();
            return false;
        }
        WavSamples::decode(chunk.data(), samples.data() + done, n, bitsPerChannel);
        done += n;
    }
    return true;
}

bool WavData::WavWrite(QIODevice& device, double gain) const
{
    if (!loaded)
        return false;
    char head[kSamplesOffset];
    std::copy(header.begin(), header.end(), head);
    // The tag is written as "data" whatever the source held at byte 504.
    std::copy_n("data", 4, head + kHeaderSize);
    qToLittleEndian<quint32>(dataSize, head + kHeaderSize + 4);
    if (device.write(head, kSamplesOffset) != kSamplesOffset)
        return false;
    if (!WavSamples::isSupportedWidth(bitsPerChannel))
        return true;
    if (samples.size() < sampleCount)
        return false;

    const size_t bytesPerSample = bitsPerChannel / 8;
    std::vector<char> chunk(kChunkSamples * bytesPerSample);
    for (size_t done = 0; done < sampleCount;) {
        const size_t n = std::min<size_t>(kChunkSamples, sampleCount - done);
        const qint64 bytes = qint64(n * bytesPerSample);
        WavSamples::encode(samples.data() + done, chunk.data(), n, bitsPerChannel, gain);
        if (device.write(chunk.data(), bytes) != bytes)
            return false;
        done += n;
    }
    return true;
}

void WavData::release()
{
    // Assigning a fresh vector frees the storage, which clear() would keep.
    samples = std::vector<qint32>();
    loaded = false;
}

quint16 WavData::headerU16(int offset) const
{
    return qFromLittleEndian<quint16>(header.data() + offset);
}

quint32 WavData::headerU32(int offset) const
{
    return qFromLittleEndian<quint32>(header.data() + offset);
}
