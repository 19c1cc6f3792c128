/*
 * Writes a scaled copy of a WAV file. The bytes before the samples are copied as they are, the
 * sample data is read in blocks that are scaled and clipped, and the bytes after it are copied
 * too. amplifyAudioFile sets the paths, turns factor and type into one gain and calls amplify.
 * amplify stops at the first failing step and records the reason through fail. The output is a
 * QSaveFile that is committed only at the end and cancelled otherwise, so a failure leaves no
 * partial file under the new name.
 */
#include "audioamplification.h"

#include "wavfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kBlockBytes = 64 * 1024;

// Scales every sample of a block in place, clipped at full scale.
void scaleSamples(char* data, qint64 size, int bytesPerSample, double gain)
{
    const double maxValue = WavFile::fullScale(bytesPerSample);
    // The negative limit is one beyond the positive one, as for two's-complement integer samples.
    const double minValue = -maxValue - 1.0;
    auto* p = reinterpret_cast<uchar*>(data);
    // A trailing partial sample shorter than bytesPerSample is left as it is.
    for (qint64 i = 0; i + bytesPerSample <= size; i += bytesPerSample) {
        const double scaled = std::clamp(std::round(WavFile::readSample(p + i, bytesPerSample) * gain), minValue, maxValue);
        WavFile::writeSample(p + i, bytesPerSample, qint32(scaled));
    }
}

} // namespace

AudioAmplification::AudioAmplification() = default;

QString AudioAmplification::amplifiedPath(const QString& path)
{
    const QFileInfo info(path);
    // A file without an extension gets .wav. For example /rec/a.wav gives /rec/a_amplified.wav,
    // and /rec/a.b.wav gives /rec/a.b_amplified.wav.
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("wav") : info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_amplified.") + suffix);
}

std::string AudioAmplification::amplifyAudioFile(const QString& path, double factor, AmplifyType type)
{
    m_inputPath = path;
    m_outputPath = amplifiedPath(path);
    m_errorString.clear();

    // A missing setting reads as 0: copy rather than silence the recording.
    double gain = 1.0;
    if (factor > 0)
        gain = type == TypeDev ? 1.0 / factor : factor;

    const bool ok = amplify(gain);
    // Closed on both paths, so the next call can reopen the file under a new name.
    m_inputFile.close();
    if (!ok) {
        m_outputFile.cancelWriting();
        qWarning() << "AudioAmplification:" << path << m_errorString;
        return path.toStdString();
    }
    return m_outputPath.toStdString();
}

bool AudioAmplification::fail(const QString& reason)
{
    m_errorString = reason;
    return false;
}

bool AudioAmplification::amplify(double gain)
{
    m_inputFile.setFileName(m_inputPath);
    if (!m_inputFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read: ") + m_inputFile.errorString());

    WavLayout layout;
    QString reason;
    if (!WavFile::readLayout(m_inputFile, layout, reason))
        return fail(reason);

    m_outputFile.setFileName(m_outputPath);
    if (!m_outputFile.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());

    // Everything before and after the samples is copied as it is.
    m_inputFile.seek(0);
    if (m_outputFile.write(m_inputFile.read(layout.dataOffset)) != layout.dataOffset)
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());

    const int bytesPerSample = layout.bytesPerSample();
    // Rounded down to whole sample frames, so a block never splits a frame: with blockAlign 6,
    // 65536 becomes 65532.
    const qint64 block = kBlockBytes - kBlockBytes % layout.blockAlign;
    for (qint64 done = 0; done < layout.dataSize;) {
        QByteArray chunk = m_inputFile.read(std::min(block, layout.dataSize - done));
        // An empty read before dataSize bytes means the file is shorter than its header says, or
        // reading failed.
        if (chunk.isEmpty())
            return fail(QStringLiteral("cannot read: ") + m_inputFile.errorString());
        // A gain of exactly 1 copies the bytes without decoding and re-encoding them.
        if (gain != 1.0)
            scaleSamples(chunk.data(), chunk.size(), bytesPerSample, gain);
        if (m_outputFile.write(chunk) != chunk.size())
            return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());
        done += chunk.size();
    }
    const QByteArray rest = m_inputFile.readAll();
    if (m_outputFile.write(rest) != rest.size())
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());
    if (!m_outputFile.commit())
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());
    return true;
}
