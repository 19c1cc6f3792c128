/*
 * Tests AudioAmplification, which writes a scaled copy of a WAV file beside the original as
 * name_amplified with the original extension. Also tests WavFile::readLayout, which finds the
 * file's chunks. The helpers build WAV bytes in memory, so each expected result is a second WAV
 * built from the expected samples and compared byte for byte. On any refusal amplifyAudioFile
 * returns the input path, puts the reason in errorString and leaves no copy behind.
 */
#include "audioamplification.h"
#include "wavfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <vector>

namespace {

// A canonical PCM WAV file, optionally with an extra chunk between the header and the samples.
QByteArray wavBytes(int bits, int channels, const QByteArray& samples, quint16 formatTag = 1,
                    const QByteArray& extraChunk = {})
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt header (8) and body
    // (16), the extra chunk, the data header (8) and the samples. For three 16-bit samples and no
    // extra chunk that is 4+8+16+0+8+6 = 42.
    const quint32 riffSize = 4 + 8 + 16 + extraChunk.size() + 8 + samples.size();
    s.writeRawData("RIFF", 4);
    s << riffSize;
    s.writeRawData("WAVEfmt ", 8);
    // The rate is fixed at 8000. Byte rate and block align follow from channels and bits: 16-bit
    // stereo gives 32000 and 4.
    s << quint32(16) << formatTag << quint16(channels) << quint32(8000)
      << quint32(8000 * channels * bits / 8) << quint16(channels * bits / 8) << quint16(bits);
    // Goes between fmt and data. extraChunk must carry its own chunk header.
    s.writeRawData(extraChunk.constData(), extraChunk.size());
    s.writeRawData("data", 4);
    s << quint32(samples.size());
    s.writeRawData(samples.constData(), samples.size());
    return out;
}

QByteArray pcm16(const std::vector<qint16>& values)
{
    // Each value becomes two little-endian bytes, so 1000 becomes e8 03.
    QByteArray out(int(values.size() * 2), '\0');
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<qint16>(values[i], out.data() + 2 * i);
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path is returned unless every byte was written, so callers never act on a partly
    // written file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file in memory that remembers the largest read asked of it.
// A file, not a buffer: a file seeks past its end without complaint, so only the reader's own
// bound stops a chunk that claims more than the file holds.
class WatchedFile : public QFile
{
public:
    using QFile::QFile;
    // The largest maxSize asked for, including requests that returned less.
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRead = qMax(largestRead, maxSize);
        return QFile::readData(data, maxSize);
    }
};

} // namespace

class TestAmplification : public QObject
{
    Q_OBJECT
private slots:
    void scales16BitSamples_data();
    void scales16BitSamples();
    void otherSampleWidths_data();
    void otherSampleWidths();
    void keepsChunksAroundTheSamples();
    void chunkSizesAreBoundByTheFile_data();
    void chunkSizesAreBoundByTheFile();
    void refusesWhatItCannotProcess_data();
    void refusesWhatItCannotProcess();
    void unwritableFolderKeepsTheOriginal();
};

void TestAmplification::scales16BitSamples_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");

    // The same seven samples feed every row, including both full-scale ends.
    const std::vector<qint16> in{0, 1000, -1000, 20000, -20000, 32767, -32768};
    // 20000×2 and 32767×2 go past the 16-bit range and clip to 32767. The negatives clip to
    // -32768.
    QTest::newRow("gain 2, clipped at full scale") << 2.0 << int(TypeAdd)
        << pcm16({0, 2000, -2000, 32767, -32768, 32767, -32768});
    // 1000×1.5 = 1500 and 20000×1.5 = 30000, both in range.
    QTest::newRow("gain 1.5 rounds") << 1.5 << int(TypeAdd)
        << pcm16({0, 1500, -1500, 30000, -30000, 32767, -32768});
    // TypeDev divides. 32767/2 = 16383.5 is expected as 16384.
    QTest::newRow("opposite direction divides") << 2.0 << int(TypeDev)
        << pcm16({0, 500, -500, 10000, -10000, 16384, -16384});
    // A factor of zero or below leaves the samples unchanged but still writes the copy, with no
    // error.
    QTest::newRow("factor 0 copies unchanged") << 0.0 << int(TypeAdd) << pcm16(in);
    QTest::newRow("negative factor copies unchanged") << -3.0 << int(TypeAdd) << pcm16(in);
}

void TestAmplification::scales16BitSamples()
{
    QFETCH(double, factor);
    QFETCH(int, type);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString input = writeFile(dir, "rec.wav", wavBytes(16, 1, pcm16({0, 1000, -1000, 20000, -20000, 32767, -32768})));
    const QByteArray original = readFile(input);

    AudioAmplification amplifier;
    const QString output = QString::fromStdString(amplifier.amplifyAudioFile(input, factor, AmplifyType(type)));

    // The copy goes beside the input, with _amplified before the extension.
    QCOMPARE(output, dir.filePath("rec_amplified.wav"));
    QVERIFY2(amplifier.errorString().isEmpty(), qPrintable(amplifier.errorString()));
    QCOMPARE(readFile(output), wavBytes(16, 1, expected));
    // The input file itself is left unchanged.
    QCOMPARE(readFile(input), original);
}

void TestAmplification::otherSampleWidths_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<QByteArray>("expected");

    // 8-bit samples are unsigned around 128.
    QTest::newRow("8-bit") << 8 << QByteArray::fromHex("80a0600010ff") << QByteArray::fromHex("80c0400000ff");
    // 24-bit: 0x100000 doubles, 0x500000 clips to 0x7fffff, -0x100000 doubles to -0x200000.
    QTest::newRow("24-bit") << 24 << QByteArray::fromHex("0000100000500000f0")
                            << QByteArray::fromHex("000020ffff7f0000e0");
    QTest::newRow("32-bit") << 32 << QByteArray::fromHex("00000040000000c0")
                            << QByteArray::fromHex("ffffff7f00000080");
}

void TestAmplification::otherSampleWidths()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, samples);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString input = writeFile(dir, "w.wav", wavBytes(bits, 1, samples));
    AudioAmplification amplifier;
    // Gain 2 for every width. Comparing in hex shows which byte differs.
    const QString output = QString::fromStdString(amplifier.amplifyAudioFile(input, 2, TypeAdd));
    QVERIFY2(amplifier.errorString().isEmpty(), qPrintable(amplifier.errorString()));
    QCOMPARE(readFile(output).toHex(), wavBytes(bits, 1, expected).toHex());
}

void TestAmplification::keepsChunksAroundTheSamples()
{
    // A LIST chunk before the samples and a trailing chunk after them pass through; stereo frames
    // are scaled sample by sample.
    const QByteArray list = QByteArray("LIST\x04\x00\x00\x00INFO", 12);
    // Stereo 16-bit samples make two left/right frames, and the LIST chunk sits before data.
    QByteArray bytes = wavBytes(16, 2, pcm16({100, -100, 200, -200}), 1, list);
    // Appended after the samples. The header's RIFF size does not count it, yet the copy must keep
    // it byte for byte.
    bytes += QByteArray("junk\x02\x00\x00\x00zz", 10);

    QTemporaryDir dir;
    // An upper-case extension, kept as it is in the output name.
    const QString input = writeFile(dir, "stereo.WAV", bytes);
    AudioAmplification amplifier;
    // Gain 3 turns 100 into 300 and -200 into -600, in both channels.
    const QString output = QString::fromStdString(amplifier.amplifyAudioFile(input, 3, TypeAdd));

    QCOMPARE(output, dir.filePath("stereo_amplified.WAV"));
    QByteArray expected = wavBytes(16, 2, pcm16({300, -300, 600, -600}), 1, list);
    expected += QByteArray("junk\x02\x00\x00\x00zz", 10);
    QCOMPARE(readFile(output).toHex(), expected.toHex());
}

void TestAmplification::refusesWhatItCannotProcess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QByteArray() << "cannot read";
    QTest::newRow("not a wav") << QByteArray("ID3\x03 this is an mp3") << "not a RIFF/WAVE file";
    // Format tag 3 with 32-bit samples. Only integer PCM is accepted.
    QTest::newRow("float samples") << wavBytes(32, 1, QByteArray(8, '\0'), 3) << "not integer PCM";
    // 12 bits is not one of the sample widths the amplifier handles.
    QTest::newRow("12-bit samples") << wavBytes(12, 1, QByteArray(4, '\0')) << "12-bit";
    // Only the first 36 bytes, up to the end of the fmt chunk, so no data header follows.
    QTest::newRow("no data chunk") << wavBytes(16, 1, {}).left(36) << "no data chunk";
}

void TestAmplification::refusesWhatItCannotProcess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // With no bytes, the path names a file that does not exist.
    const QString input = bytes.isEmpty() ? dir.filePath("absent.wav") : writeFile(dir, "bad.wav", bytes);
    AudioAmplification amplifier;
    const QString output = QString::fromStdString(amplifier.amplifyAudioFile(input, 2, TypeAdd));

    QCOMPARE(output, input);
    QVERIFY2(amplifier.errorString().contains(reason), qPrintable(amplifier.errorString()));
    // amplifiedPath gives the name the copy would have had, and no file of that name may exist.
    QVERIFY(!QFile::exists(AudioAmplification::amplifiedPath(input)));
}

void TestAmplification::chunkSizesAreBoundByTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: readable

    const QByteArray good = wavBytes(16, 1, pcm16({1, 2, 3}));
    QByteArray hugeFormat = good;
    // Offset 16 is the fmt chunk's size field, after "RIFF", the RIFF size, "WAVE" and "fmt ".
    qToLittleEndian<quint32>(0x7FFFFFF0u, hugeFormat.data() + 16);
    // A LIST header whose size field claims about 2 GiB, as the row name says, with no body after
    // it.
    QByteArray hugeList = wavBytes(16, 1, pcm16({1}), 1, QByteArray("LIST\xF0\xFF\xFF\x7F", 8));
    QTest::newRow("plain recording") << good << QString();
    QTest::newRow("format chunk claiming 2 GiB") << hugeFormat << "damaged chunk list";
    // Unbound, the reader would skip past the end and report a missing data chunk instead.
    QTest::newRow("LIST chunk before the samples claiming 2 GiB") << hugeList << "damaged chunk list";
}

void TestAmplification::chunkSizesAreBoundByTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // The file holds only bytes.size() bytes, so any larger read request came from a chunk size
    // the reader did not bound.
    WatchedFile device(writeFile(dir, "chunks.wav", bytes));
    // Unbuffered, so QIODevice does not replace the reader's request sizes with its own, larger
    // buffer reads.
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    WavLayout layout;
    QString found;
    // readLayout must succeed exactly when no reason is expected, and it puts its reason in found.
    QCOMPARE(WavFile::readLayout(device, layout, found), reason.isEmpty());
    QCOMPARE(found, reason);
    // If the check fails, the message shows the largest read.
    QVERIFY2(device.largestRead <= bytes.size(), qPrintable(QString::number(device.largestRead)));
}

void TestAmplification::unwritableFolderKeepsTheOriginal()
{
    // A folder standing where the copy should go makes the write fail, even for root.
    QTemporaryDir dir;
    const QString input = writeFile(dir, "rec.wav", wavBytes(16, 1, pcm16({1, 2})));
    // A folder under the copy's name, so opening the copy for writing fails.
    QVERIFY(QDir(dir.path()).mkdir("rec_amplified.wav"));
    AudioAmplification amplifier;
    const QString output = QString::fromStdString(amplifier.amplifyAudioFile(input, 2, TypeAdd));
    // After the failed write the input path comes back, and the original bytes are still as
    // written.
    QCOMPARE(output, input);
    QVERIFY2(amplifier.errorString().contains("cannot write"), qPrintable(amplifier.errorString()));
    QCOMPARE(readFile(input), wavBytes(16, 1, pcm16({1, 2})));
}

QTEST_GUILESS_MAIN(TestAmplification)
#include "tst_ventix_amplification.moc"
