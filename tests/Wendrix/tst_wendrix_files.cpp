/*
 * Tests how formWavFileProcess handles whole files: where the output goes, which inputs it
 * rejects, and how it behaves when it is re-entered, called from another thread or destroyed
 * mid-call. Each test writes generated WAV bytes into a QTemporaryDir, runs ProcessingAudio
 * through the process() helper, then checks the returned path and the output file. The output path
 * is the source with its last suffix replaced by "_new.WAV". Read and write failures still return
 * that path but leave no file behind. Refused calls (oversized file, busy, wrong thread) return
 * the source path unchanged.
 */
#include "formwavfileprocess.h"
#include "wavfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <thread>

namespace {

using Samples = QVector<qint64>;

QByteArray monoWav(const Samples& values, const WavLayout& layout = WavLayout())
{
    // The samples are encoded at the layout's own bit depth, so 8-, 16- and 32-bit layouts each
    // get matching data bytes.
    return wavBytes(layout, encodeSamples(values, layout.bits));
}

// A 16-bit recording of exactly bytes bytes, its data chunk filling the file.
QByteArray monoWavOfSize(int bytes)
{
    // The code assumes the header ends at byte 512: padding fills up to bytes, and the size field
    // at 508 is patched to bytes - 512 (20971520 gives 20971008), so the data chunk reaches
    // exactly to the end of the file.
    QByteArray file = monoWav({});
    file.append(QByteArray(bytes - file.size(), '\x01'));
    uchar dataSize[4];
    qToLittleEndian<quint32>(quint32(bytes - 512), dataSize);
    file.replace(508, 4, reinterpret_cast<const char*>(dataSize), 4);
    return file;
}

QString process(formWavFileProcess& processor, const QString& path, double factor)
{
    // toStdString and fromStdString both use UTF-8, which the UTF-8 row of outputBesideSource
    // relies on.
    return QString::fromStdString(processor.ProcessingAudio(path.toStdString(), factor));
}

} // namespace

class TestWendrixFiles : public QObject
{
    Q_OBJECT
private slots:
    void outputBesideSource_data();
    void outputBesideSource();
    void sizeLimit_data();
    void sizeLimit();
    void unreadableSource_data();
    void unreadableSource();
    void unwritableOutput();
    void secondCallWhileBusyIsRefused();
    void callFromAnotherThreadIsRefused();
    void destroyedDuringCall_data();
    void destroyedDuringCall();
};

void TestWendrixFiles::outputBesideSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");

    QTest::newRow("suffix replaced") << "a.wav" << "a_new.WAV";
    // Only the text after the final dot is replaced, so the ".x" part stays in the name.
    QTest::newRow("only the last suffix") << "b.x.wav" << "b.x_new.WAV";
    // The dot in "take.d" belongs to the folder and must not be taken as the file's suffix.
    QTest::newRow("no dot in the name, one in the folder") << "take.d/noext" << "take.d/noext_new.WAV";
    QTest::newRow("UTF-8 name") << QStringLiteral("录音 1.wav") << QStringLiteral("录音 1_new.WAV");
}

void TestWendrixFiles::outputBesideSource()
{
    QFETCH(QString, source);
    QFETCH(QString, output);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("take.d"));
    QVERIFY(writeFile(dir.filePath(source), monoWav({ 100, -100 })));
    // A longer file already at the output path must be truncated; otherwise its leftover bytes
    // would decode as extra samples and the comparison below would fail.
    QVERIFY(writeFile(dir.filePath(output), "an older output, longer than the new one will be"));

    formWavFileProcess processor;
    QCOMPARE(process(processor, dir.filePath(source), 1000), dir.filePath(output));
    // The factor 1000 gives gain 10, so 100 and -100 become 1000 and -1000.
    QCOMPARE(decodeSamples(readFile(dir.filePath(output)).mid(512), 16), Samples({ 1000, -1000 }));
}

void TestWendrixFiles::sizeLimit_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("processed");

    // 20 MiB is 20 * 1024 * 1024 = 20971520 bytes, the largest size accepted.
    QTest::newRow("exactly 20 MiB is processed") << 20971520 << true;
    QTest::newRow("one byte more is returned unchanged") << 20971521 << false;
}

void TestWendrixFiles::sizeLimit()
{
    QFETCH(int, bytes);
    QFETCH(bool, processed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("big.wav");
    const QString output = dir.filePath("big_new.WAV");
    QVERIFY(writeFile(source, monoWavOfSize(bytes)));

    formWavFileProcess processor;
    // Factor 0 is unity gain, so a processed output keeps the source's full size.
    QCOMPARE(process(processor, source, 0), processed ? output : source);
    QCOMPARE(QFileInfo::exists(output), processed);
    if (processed)
        QCOMPARE(QFileInfo(output).size(), qint64(20971520));
}

void TestWendrixFiles::unreadableSource_data()
{
    // An empty value means the "missing" row, for which no file is written.
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<QString>("reason");

    const Samples four { 1, 2, 3, 4 };
    WavLayout lyingSize;
    // This size is far larger than the whole file, so it must be rejected before any read is sized
    // by it.
    lyingSize.dataSize = 0xfffffff0;
    lyingSize.blockAlign = 1;
    WavLayout sizeOneOver;
    // Four 16-bit samples take 8 bytes, so a declared size of 9 is one byte more than the file
    // holds.
    sizeOneOver.dataSize = 9;
    WavLayout noAlign;
    noAlign.blockAlign = 0;
    WavLayout noChannels;
    noChannels.channels = 0;
    WavLayout smallAlign; // 8 frames of one byte, each read as a 16-bit sample
    smallAlign.blockAlign = 1;

    QTest::newRow("missing") << QByteArray() << "cannot open";
    // 511 bytes is one short of the 512-byte header.
    QTest::newRow("shorter than the header") << monoWav(four).left(511) << "too short";
    QTest::newRow("data size far beyond the file") << monoWav(four, lyingSize) << "exceeds";
    QTest::newRow("data size one byte beyond the file") << monoWav(four, sizeOneOver) << "exceeds";
    QTest::newRow("block align 0") << monoWav(four, noAlign) << "block align 0";
    QTest::newRow("channel count 0") << monoWav(four, noChannels) << "channel count 0";
    QTest::newRow("block align smaller than a sample") << monoWav(four, smallAlign) << "too small";
}

void TestWendrixFiles::unreadableSource()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("rec.wav");
    if (!file.isEmpty())
        QVERIFY(writeFile(source, file));

    // The message must start with "WavRead: " and contain the reason. The reason is escaped so it
    // matches literally, and the row also fails if that message is never logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^WavRead: .*" + QRegularExpression::escape(reason)));
    formWavFileProcess processor;
    // A failed read still returns the output path, but no file is created there.
    QCOMPARE(process(processor, source, 1000), dir.filePath("rec_new.WAV"));
    QVERIFY(!QFileInfo::exists(dir.filePath("rec_new.WAV")));
}

void TestWendrixFiles::unwritableOutput()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("rec.wav");
    const QString output = dir.filePath("rec_new.WAV");
    QVERIFY(writeFile(source, monoWav({ 100 })));
    QVERIFY(QDir(dir.path()).mkdir("rec_new.WAV")); // nothing can be written there

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^writeNewWavFile: cannot open"));
    formWavFileProcess processor;
    QCOMPARE(process(processor, source, 1000), output);
    // The directory in the way is left untouched.
    QVERIFY(QFileInfo(output).isDir());
}

void TestWendrixFiles::secondCallWhileBusyIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath("first.wav");
    const QString second = dir.filePath("second.wav");
    QVERIFY(writeFile(first, monoWav({ 100 })));
    QVERIFY(writeFile(second, monoWav({ -100 })));

    formWavFileProcess processor;
    QString nestedResult;
    // Once during each task's wait, as user input served by the wait would.
    QTimer::singleShot(200, &processor, [&] { nestedResult = process(processor, second, 0); });
    // The += appends the second refusal, so both nested calls must return the unchanged source
    // path for the comparison below to hold.
    QTimer::singleShot(1200, &processor, [&] { nestedResult += process(processor, second, 0); });
    QCOMPARE(process(processor, first, 1000), dir.filePath("first_new.WAV"));
    QCOMPARE(nestedResult, second + second);
    QCOMPARE(decodeSamples(readFile(dir.filePath("first_new.WAV")).mid(512), 16), Samples({ 1000 }));
    // The refused nested calls wrote nothing.
    QVERIFY(!QFileInfo::exists(dir.filePath("second_new.WAV")));

    // Once the call is over, the same object takes the next file.
    QCOMPARE(process(processor, second, 1000), dir.filePath("second_new.WAV"));
    QCOMPARE(decodeSamples(readFile(dir.filePath("second_new.WAV")).mid(512), 16), Samples({ -1000 }));
}

void TestWendrixFiles::callFromAnotherThreadIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("rec.wav");
    QVERIFY(writeFile(source, monoWav({ 100 })));

    formWavFileProcess processor;
    QString result;
    // A call from a thread other than the object's own is refused and gets the source path back.
    std::thread caller([&] { result = process(processor, source, 1000); });
    caller.join();
    QCOMPARE(result, source);
    QVERIFY(!QFileInfo::exists(dir.filePath("rec_new.WAV")));
}

void TestWendrixFiles::destroyedDuringCall_data()
{
    QTest::addColumn<bool>("duringWrite");
    QTest::addColumn<bool>("written");

    QTest::newRow("while reading: the write never starts") << false << false;
    QTest::newRow("while waiting for the write: it completes") << true << true;
}

void TestWendrixFiles::destroyedDuringCall()
{
    QFETCH(bool, duringWrite);
    QFETCH(bool, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("long.wav");
    // 8 MiB is under the size limit and big enough that the read and write span several turns of
    // the event loop.
    const int bytes = 8 * 1024 * 1024;
    QVERIFY(writeFile(source, monoWavOfSize(bytes)));

    // The QPointer becomes null when the object is deleted, which lets the lambdas and the final
    // check see that it is gone.
    QPointer<formWavFileProcess> processor = new formWavFileProcess;
    // The write task creates the output file: its appearance in the folder is the sign that the
    // call has moved on to waiting for the write, however long the read took.
    QFileSystemWatcher folder({ dir.path() });
    if (duringWrite) {
        connect(&folder, &QFileSystemWatcher::directoryChanged, this, [&] {
            // The null check makes sure the object is deleted only once, since directoryChanged
            // can fire again after the first deletion.
            if (processor && QFileInfo::exists(dir.filePath("long_new.WAV")))
                delete processor;
        });
    } else {
        // A zero-delay timer fires on the first event loop turn inside the call, which is during
        // the read.
        QTimer::singleShot(0, [&] { delete processor; });
    }
    // The object is dereferenced before either deletion, and the call must still return the output
    // path after its object is gone.
    QCOMPARE(process(*processor, source, 0), dir.filePath("long_new.WAV"));
    QVERIFY(processor.isNull());
    // QFileInfo::size gives 0 for a missing file too, so the read-phase row accepts either no file
    // or an empty one.
    QCOMPARE(QFileInfo(dir.filePath("long_new.WAV")).size(), written ? qint64(bytes) : qint64(0));
}

QTEST_GUILESS_MAIN(TestWendrixFiles)
#include "tst_wendrix_files.moc"
