#include "audioamplification.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct WavFormat
{
    quint16 channels = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
};

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr qint64 kBlockBytes = 64 * 1024;

bool parseFormat(const QByteArray& body, WavFormat& format, QString& reason)
{
    if (body.size() < 16) {
        reason = QStringLiteral("format chunk too short");
        return false;
    }
    const auto* p = reinterpret_cast<const uchar*>(body.constData());
    quint16 tag = qFromLittleEndian<quint16>(p);
    format.channels = qFromLittleEndian<quint16>(p + 2);
    format.blockAlign = qFromLittleEndian<quint16>(p + 12);
    format.bitsPerSample = qFromLittleEndian<quint16>(p + 14);
    // The extensible header carries the real format in the first two bytes of its sub-format GUID.
    if (tag == kFormatExtensible && body.size() >= 26)
        tag = qFromLittleEndian<quint16>(p + 24);
    if (tag != kFormatPcm) {
        reason = QStringLiteral("not integer PCM (format tag %1)").arg(tag);
        return false;
    }
    const int bits = format.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        reason = QStringLiteral("%1-bit samples are not supported").arg(bits);
        return false;
    }
    if (format.channels == 0 || format.blockAlign != format.channels * (bits / 8)) {
        reason = QStringLiteral("inconsistent block alignment");
        return false;
    }
    return true;
}

// Scales every sample of a block in place. 8-bit samples are unsigned around 128, the others signed.
void scaleSamples(char* data, qint64 size, int bytesPerSample, double gain)
{
    const double maxValue = std::ldexp(1.0, bytesPerSample * 8 - 1) - 1.0;
    const double minValue = -maxValue - 1.0;
    auto* p = reinterpret_cast<uchar*>(data);
    for (qint64 i = 0; i + bytesPerSample <= size; i += bytesPerSample) {
        uchar* s = p + i;
        double value = 0;
        switch (bytesPerSample) {
        case 1: value = int(s[0]) - 128; break;
        case 2: value = qFromLittleEndian<qint16>(s); break;
        case 3: value = qint32(quint32(s[0]) << 8 | quint32(s[1]) << 16 | quint32(s[2]) << 24) >> 8; break;
        default: value = qFromLittleEndian<qint32>(s); break;
        }
        const double scaled = std::clamp(std::round(value * gain), minValue, maxValue);
        const qint32 out = qint32(scaled);
        switch (bytesPerSample) {
        case 1: s[0] = uchar(out + 128); break;
        case 2: qToLittleEndian<qint16>(qint16(out), s); break;
        case 3:
            s[0] = uchar(out & 0xFF);
            s[1] = uchar((out >> 8) & 0xFF);
            s[2] = uchar((out >> 16) & 0xFF);
            break;
        default: qToLittleEndian<qint32>(out, s); break;
        }
    }
}

} // namespace

AudioAmplification::AudioAmplification() = default;

QString AudioAmplification::amplifiedPath(const QString& path)
{
    const QFileInfo info(path);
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

    const QByteArray riff = m_inputFile.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("not a RIFF/WAVE file"));

    WavFormat format;
    bool haveFormat = false;
    qint64 dataOffset = -1;
    qint64 dataSize = 0;
    while (dataOffset < 0) {
        const QByteArray header = m_inputFile.read(8);
        if (header.size() < 8)
            return fail(QStringLiteral("no data chunk"));
        const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(header.constData() + 4));
        const QByteArray id = header.left(4);
        if (id == "data") {
            dataOffset = m_inputFile.pos();
            // Recordings cut short keep their announced size; only the bytes present are scaled.
            dataSize = std::min<qint64>(size, m_inputFile.size() - dataOffset);
        } else if (id == "fmt ") {
            QString reason;
            if (!parseFormat(m_inputFile.read(size), format, reason))
                return fail(reason);
            haveFormat = true;
            if (size % 2)
                m_inputFile.read(1);
        } else if (!m_inputFile.seek(m_inputFile.pos() + size + (size % 2))) {
            return fail(QStringLiteral("damaged chunk list"));
        }
    }
    if (!haveFormat)
        return fail(QStringLiteral("no format chunk before the samples"));

    m_outputFile.setFileName(m_outputPath);
    if (!m_outputFile.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());

    // Everything before and after the samples is copied as it is.
    m_inputFile.seek(0);
    if (m_outputFile.write(m_inputFile.read(dataOffset)) != dataOffset)
        return fail(QStringLiteral("cannot write: ") + m_outputFile.errorString());

    const int bytesPerSample = format.bitsPerSample / 8;
    const qint64 block = kBlockBytes - kBlockBytes % format.blockAlign;
    for (qint64 done = 0; done < dataSize;) {
        QByteArray chunk = m_inputFile.read(std::min(block, dataSize - done));
        if (chunk.isEmpty())
            return fail(QStringLiteral("cannot read: ") + m_inputFile.errorString());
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
