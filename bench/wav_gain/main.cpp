// Amplifies a 19 MiB 16-bit mono recording with the library's read and write tasks and with sox,
// and prints both throughputs and their ratio. Only the tasks are timed, not the call's
// whole-second waits. Build it in a Release tree for figures worth quoting.

#include "wavdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtConcurrent>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// bestMs repeats each measurement this many times and keeps the fastest.
constexpr int kRuns = 5;
// 19 922 944 bytes of sample data, that is 9 961 472 16-bit samples.
constexpr qint64 kDataBytes = 19 * 1024 * 1024;
constexpr quint32 kSampleRate = 44100;
// Turned into the gain 10^(300/1000) ≈ 1.995 in main.
constexpr double kFactor = 300.0;

// Writes the lowest byte first: putLe(out, 4, 0x01020304, 4) stores 04 03 02 01.
void putLe(QByteArray& out, int at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xff);
}

// The instruments' layout: format chunk, a padding chunk, "data" at byte 504.
QByteArray recording()
{
    // 512 bytes of headers followed by the samples. The data chunk header occupies bytes 504 to
    // 511, so samples start at 512.
    QByteArray file(int(512 + kDataBytes), '\0');
    file.replace(0, 4, "RIFF");
    // The RIFF size excludes the 8 bytes of the "RIFF" tag and this size field itself.
    putLe(file, 4, quint32(file.size() - 8), 4);
    file.replace(8, 8, "WAVEfmt ");
    // Format chunk fields: length 16, PCM tag 1, one channel, the sample rate, byte rate = rate ×
    // 2, block align 2 and 16 bits per sample.
    putLe(file, 16, 16, 4);
    putLe(file, 20, 1, 2);
    putLe(file, 22, 1, 2);
    putLe(file, 24, kSampleRate, 4);
    putLe(file, 28, kSampleRate * 2, 4);
    putLe(file, 32, 2, 2);
    putLe(file, 34, 16, 2);
    file.replace(36, 4, "JUNK");
    // The padding chunk's size is 460, so its payload runs from byte 44 up to the "data" tag at
    // byte 504.
    putLe(file, 40, 504 - 44, 4);
    file.replace(504, 4, "data");
    putLe(file, 508, quint32(kDataBytes), 4);
    quint32 noise = 12345;
    for (qint64 i = 0; i < kDataBytes / 2; ++i) {
        // A linear congruential step. noise >> 20 keeps the top 12 bits (0 to 4095), shifted to
        // −2048 to 2047 and added to a 12000-amplitude 440 Hz tone. The peak of 14047 fits in
        // qint16.
        noise = noise * 1664525u + 1013904223u;
        const double tone = 12000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / kSampleRate);
        const auto sample = qint16(tone + double(int(noise >> 20) - 2048));
        qToLittleEndian<qint16>(sample, file.data() + 512 + 2 * i);
    }
    return file;
}

// The best of kRuns timings in milliseconds; run returns false on failure.
double bestMs(const std::function<bool()>& run)
{
    // Any real timing is smaller than this start value, so the first run always becomes the best.
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        // One failed run abandons the measurement with −1, which main checks.
        if (!run())
            return -1.0;
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

double mibPerSecond(double ms)
{
    // Counts sample bytes only: 19 MiB in 500 ms gives 38 MiB/s.
    return double(kDataBytes) / (1024.0 * 1024.0) / (ms / 1000.0);
}

bool runSox(const QStringList& arguments)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments);
    // Waits with no timeout. If sox cannot be started, the wait returns false, which reaches main
    // as −1.
    return sox.waitForFinished(-1) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// Compares the sample data at the end of two WAV files (sox writes a shorter header).
int largestDifference(const QByteArray& a, const QByteArray& b)
{
    // −1 when either file is shorter than the sample data, for example the empty result of a
    // failed read.
    if (a.size() < kDataBytes || b.size() < kDataBytes)
        return -1;
    // Both files are aligned at their last kDataBytes, so their different header lengths do not
    // matter.
    const char* x = a.constData() + a.size() - kDataBytes;
    const char* y = b.constData() + b.size() - kDataBytes;
    int largest = 0;
    for (qint64 at = 0; at < kDataBytes; at += 2)
        largest = std::max(largest, std::abs(qFromLittleEndian<qint16>(x + at) - qFromLittleEndian<qint16>(y + at)));
    return largest;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString source = dir.filePath("in.wav");
    const QString libraryOutput = dir.filePath("in_new.WAV");
    const QString soxOutput = dir.filePath("sox.wav");
    const QString soxPlainOutput = dir.filePath("sox_nodither.wav");
    {
        QFile file(source);
        // The enclosing block closes the file before the library and sox read it.
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(recording()) != 512 + kDataBytes) {
            out << "wav_gain: cannot write the test recording\n";
            return 1;
        }
    }
    const double gain = std::pow(10.0, kFactor / 1000.0);
    // encodeName gives the file name in local 8-bit encoding for the std::string interface.
    const std::string sourceBytes = QFile::encodeName(source).toStdString();

    WavData wav;
    const double readMs = bestMs([&] {
        // waitForFinished blocks until the pooled task ends, so the timing covers exactly one
        // read.
        QtConcurrent::run([&] { wav.WavRead(sourceBytes); }).waitForFinished();
        return wav.isLoaded();
    });
    // The writes run after the reads because they use the samples loaded by the last read. written
    // is set inside the task and read after the wait.
    const double writeMs = bestMs([&] {
        bool written = false;
        QtConcurrent::run([&] {
            QFile file(libraryOutput);
            // Truncate makes each run rewrite the output from empty.
            written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && wav.WavWrite(file, gain);
        }).waitForFinished();
        return written;
    });
    // 17 significant digits give sox the same gain value the library uses.
    const QString gainText = QString::number(gain, 'g', 17);
    const double soxMs = bestMs([&] { return runSox({ source, soxOutput, "vol", gainText }); });
    // With -D sox does not dither, and this output is what the samples are compared against below.
    const double soxPlainMs = bestMs([&] { return runSox({ "-D", source, soxPlainOutput, "vol", gainText }); });

    // The sum of two best times, which may come from different runs.
    const double libraryMs = readMs + writeMs;
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "wav_gain: " << double(kDataBytes) / (1024.0 * 1024.0) << " MiB of 16-bit mono at " << kSampleRate
        << " Hz, factor " << kFactor << " (gain " << QString::number(gain, 'f', 4) << "), best of " << kRuns << "\n";
    if (readMs < 0 || writeMs < 0) {
        out << "library tasks failed\n";
        return 1;
    }
    out << "library read task        " << readMs << " ms\n";
    out << "library write task       " << writeMs << " ms\n";
    out << "library read + write     " << libraryMs << " ms  " << mibPerSecond(libraryMs) << " MiB/s\n";
    if (soxMs < 0 || soxPlainMs < 0) {
        out << "sox failed or is not installed (Debian package sox)\n";
        return 1;
    }
    out << "sox vol                  " << soxMs << " ms  " << mibPerSecond(soxMs) << " MiB/s\n";
    out << "sox -D vol (no dither)   " << soxPlainMs << " ms  " << mibPerSecond(soxPlainMs) << " MiB/s\n";
    out.setRealNumberPrecision(2);
    // A ratio above 1 means the library was faster than sox.
    out << "ratio library / sox      " << soxMs / libraryMs << "x  (without dither: " << soxPlainMs / libraryMs
        << "x)\n";
    out << "largest sample difference from sox -D: "
        << largestDifference(readAll(libraryOutput), readAll(soxPlainOutput)) << " LSB\n";
    return 0;
}
