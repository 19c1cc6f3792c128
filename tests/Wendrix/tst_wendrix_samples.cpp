/*
 * Runs one small generated recording per row through the whole ProcessingAudio call and checks the
 * written file byte by byte. In the rows, factor 1000 gives gain 10, -1000 gives gain 0.1, and 0
 * gives unity. The sample rate, bit depth, channel count and chunk tag are each varied separately.
 * amplify rebuilds the source from the row, then checks that the header is copied, the tag is
 * rewritten to "data" and the samples match what the row expects.
 */
#include "formwavfileprocess.h"
#include "wavfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using Samples = QVector<qint64>;

// Each row amplifies one small generated recording through the whole call and reads the result back.
class TestWendrixSamples : public QObject
{
    Q_OBJECT
private slots:
    void amplify_data();
    void amplify();
};

void TestWendrixSamples::amplify_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<double>("factor");
    QTest::addColumn<Samples>("input");
    QTest::addColumn<Samples>("expected");

    const QByteArray data("data");
    QTest::newRow("16-bit gain 10 scales both signs alike")
        << 16 << 1 << 44100 << data << 1000.0 << Samples { 100, -100, 0, 1234, -1234 }
        << Samples { 1000, -1000, 0, 12340, -12340 };
    // Each value is multiplied by 0.1 and then truncated: 15 gives 1.5 and becomes 1, 9 becomes 0,
    // and 32767 becomes 3276.
    QTest::newRow("16-bit gain 0.1 truncates toward zero")
        << 16 << 1 << 44100 << data << -1000.0 << Samples { 15, -15, 9, -9, 32767 }
        << Samples { 1, -1, 0, 0, 3276 };
    // 3277 * 10 = 32770 is past 32767, so it clips.
    QTest::newRow("16-bit clips to its range")
        << 16 << 1 << 44100 << data << 1000.0 << Samples { 3277, -3277, 32767, -32768 }
        << Samples { 32767, -32768, 32767, -32768 };
    QTest::newRow("16-bit factor 0 is unity")
        << 16 << 1 << 44100 << data << 0.0 << Samples { 32767, -32768, 1, -1 }
        << Samples { 32767, -32768, 1, -1 };
    QTest::newRow("16-bit at 8000 Hz is unity")
        << 16 << 1 << 8000 << data << 1000.0 << Samples { 32767, -32768, 100, -100 }
        << Samples { 32767, -32768, 100, -100 };
    // Each value is offset from 128, scaled and shifted back: 138 is +10, becomes +100 and ends as
    // 228; 118 ends as 28.
    QTest::newRow("8-bit scales around the midpoint 128")
        << 8 << 1 << 44100 << data << 1000.0 << Samples { 128, 138, 118, 140 } << Samples { 128, 228, 28, 248 };
    // 141 is +13, becomes +130 and gives 258, clipped to 255; 115 gives -2, clipped to 0.
    QTest::newRow("8-bit clips to 0..255")
        << 8 << 1 << 44100 << data << 1000.0 << Samples { 255, 0, 141, 115 } << Samples { 255, 0, 255, 0 };
    // 255 is +127, scaled to 12.7, truncated to 12 and written as 140; 0 is -128, scaled to -12.8,
    // truncated to -12 and written as 116.
    QTest::newRow("8-bit gain 0.1 truncates toward the midpoint")
        << 8 << 1 << 44100 << data << -1000.0 << Samples { 255, 0, 138, 129 } << Samples { 140, 116, 129, 128 };
    QTest::newRow("8-bit at 8000 Hz is unity")
        << 8 << 1 << 8000 << data << 1000.0 << Samples { 0, 127, 128, 255 } << Samples { 0, 127, 128, 255 };
    // Even at unity gain, both extremes are pulled in to ±2147483646.
    QTest::newRow("32-bit factor 0 stays one short of the type's limits")
        << 32 << 1 << 44100 << data << 0.0 << Samples { 2147483647, -2147483648LL, 123456789, -1 }
        << Samples { 2147483646, -2147483646, 123456789, -1 };
    // 300000000 * 10 exceeds the range and clips, while 100000000 * 10 fits.
    QTest::newRow("32-bit gain 10 clips to ±2147483646")
        << 32 << 1 << 44100 << data << 1000.0 << Samples { 300000000, -300000000, 100000000, -7 }
        << Samples { 2147483646, -2147483646, 1000000000, -70 };
    QTest::newRow("stereo: every sample of both channels gets the gain")
        << 16 << 2 << 44100 << data << 1000.0 << Samples { 100, -200, 300, -400, 0, 5 }
        << Samples { 1000, -2000, 3000, -4000, 0, 50 };
    // The offsets from 128 are +1, -1, +2 and -2, and each is scaled by 10 independently.
    QTest::newRow("four 8-bit channels")
        << 8 << 4 << 44100 << data << 1000.0 << Samples { 129, 127, 130, 126 } << Samples { 138, 118, 148, 108 };
    QTest::newRow("any chunk tag is read; the output says data")
        << 16 << 1 << 44100 << QByteArray("abcd") << 0.0 << Samples { 7, -7 } << Samples { 7, -7 };
    // No samples are expected, so the output is just the 512-byte header, and its copied size
    // field still states the input's size.
    QTest::newRow("24-bit: header, data and size only")
        << 24 << 1 << 44100 << data << 1000.0 << Samples { 100, -100, 5 } << Samples {};
}

void TestWendrixSamples::amplify()
{
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, sampleRate);
    QFETCH(QByteArray, tag);
    QFETCH(double, factor);
    QFETCH(Samples, input);
    QFETCH(Samples, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WavLayout layout;
    layout.bits = quint16(bits);
    layout.channels = quint16(channels);
    layout.sampleRate = quint32(sampleRate);
    layout.tag = tag;
    const QByteArray source = wavBytes(layout, encodeSamples(input, bits));
    const QString sourcePath = dir.filePath("rec.wav");
    QVERIFY(writeFile(sourcePath, source));

    formWavFileProcess process;
    const std::string result = process.ProcessingAudio(sourcePath.toStdString(), factor);

    const QString outputPath = dir.filePath("rec_new.WAV");
    QCOMPARE(QString::fromStdString(result), outputPath);
    const QByteArray output = readFile(outputPath);
    // The output holds a 512-byte header plus bits / 8 bytes per expected sample.
    QCOMPARE(output.size(), 512 + expected.size() * bits / 8);
    // Every header byte before the chunk tag is copied from the source unchanged.
    QCOMPARE(output.left(504), source.left(504));
    QCOMPARE(output.mid(504, 4), QByteArray("data"));
    // The data size field is copied as it is, not recomputed.
    QCOMPARE(output.mid(508, 4), source.mid(508, 4));
    QCOMPARE(decodeSamples(output.mid(512), bits), expected);
}

QTEST_GUILESS_MAIN(TestWendrixSamples)
#include "tst_wendrix_samples.moc"
