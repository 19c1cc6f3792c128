/*
 * Decides by name and content how a file opened from disk reaches the measurement page. routeFor
 * scans a fixed table of name fragments in order and returns the first row that matches, so a row
 * placed earlier wins over a shorter fragment that comes later. isRecording, textIsEnglish and
 * isStoredFile look only at the name or the bytes they are given. openRegularFile and
 * isReadableRecording open the file with POSIX calls and check what was actually opened before Qt
 * reads from it.
 */
#include "openfileroutes.h"

#include "measuretreetexts.h"
#include "recordtable/recordtypes.h"

#include "wavfile.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OpenFileRoutes {

namespace {
// One routing row: up to three name fragments, any one of which selects the route.
struct Row
{
    // Aggregate initialisation leaves the unused slots as nullptr; routeFor skips them.
    std::array<const char*, 3> patterns; // unused places stay null
    Route route;
};

using L = FileLanguage;
// Order matters. "Octave11_dre.KVR" also contains "Octave11", but the instant-data row comes first
// and wins, and "Statistics_log" is tested before "Statistics", so "Statistics_log_01.KVR" is
// routed to FFT and not to StaData.
const Row kRows[] = {
    { { "Integral_dre" }, { MeasureTree::InstantTitle, TolInInstantData, L::English } },
    { { "Statistics_dre", "data_stat" }, { MeasureTree::InstantTitle, StaInstantData, L::Chinese } },
    { { "Octave11_dre", "data_oct1" }, { MeasureTree::InstantTitle, OCT1InstantData, L::English } },
    { { "Octave13_dre", "data_oct3" }, { MeasureTree::InstantTitle, OCT3InstantData, L::Chinese } },
    { { "Exposure_dre", "data_base", "data." }, { MeasureTree::InstantTitle, ExposeInstantData, L::English } },
    { { "Integral" }, { MeasureTree::IntegralTitle, TolData, L::English } },
    { { "Statistics_log" }, { MeasureTree::IntegralTitle, FFT, L::English } },
    { { "Statistics", "stat_" }, { MeasureTree::IntegralTitle, StaData, L::English } },
    { { "Octave11", "oct1_" }, { MeasureTree::IntegralTitle, OCT1, L::FromText } },
    { { "Octave13", "oct3_" }, { MeasureTree::IntegralTitle, OCT3, L::FromText } },
    { { "24hour.KVR" }, { MeasureTree::IntegralTitle, H24, L::English } },
    { { "Exposure", "base_" }, { MeasureTree::IntegralTitle, Expose, L::English } },
};
} // namespace

bool isRecording(const QString& fileName)
{
    // The suffix may sit anywhere in the name, because contains is used rather than endsWith; only
    // these two spellings of each suffix are tried.
    for (const char* suffix : { ".wav", ".WAV", ".mp3", ".MP3" }) {
        if (fileName.contains(QLatin1String(suffix)))
            return true;
    }
    return false;
}

Route routeFor(const QString& fileName)
{
    for (const Row& row : kRows) {
        for (const char* pattern : row.patterns) {
            // Matching is case-sensitive, because QString::contains defaults to Qt::CaseSensitive.
            if (pattern && fileName.contains(QLatin1String(pattern)))
                return row.route;
        }
    }
    // The default Route has title -1, item -1 and Chinese language; callers treat title -1 as no
    // route.
    return {};
}

bool textIsEnglish(const QByteArray& content)
{
    // The whole content is decoded as UTF-8 to look for this phrase.
    return QString::fromUtf8(content).contains(QLatin1String("Device Model"));
}

bool isStoredFile(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    // A leading UTF-8 byte-order mark is removed so that a file saved with one still matches the
    // magic line.
    QByteArray first = lines.value(0).trimmed();
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    if (first != "KVRFILE 1")
        return false;
    bool inValues = false;
    // The header line is scanned again but changes nothing. A line starting with '[' opens a
    // section, and only [Data] and [Samples] count: "KVRFILE 1", "[Data]", "12.3" returns true,
    // while a file ending right after "[Data]" returns false.
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inValues = line == "[Data]" || line == "[Samples]";
        else if (inValues && !line.isEmpty())
            return true;
    }
    return false;
}

bool openRegularFile(const QString& path, QFile& file)
{
    // The name is looked at first, so no device is opened; what is opened is checked again, in
    // case the name was replaced in between. O_NONBLOCK keeps a pipe's open from waiting.
    if (!QFileInfo(path).isFile())
        return false;
    // O_CLOEXEC keeps the descriptor from leaking into child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    // The mode is checked on the open descriptor itself, so a name swapped to a pipe or device
    // after the isFile test is still refused.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // Closed here only when QFile did not take it; after a successful open, AutoCloseHandle
        // makes the QFile close it.
        return false;
    }
    return true;
}

bool isReadableRecording(const QString& path)
{
    // Only WAV headers are read here; other kinds are left to the player.
    if (!path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        return true;
    QFile file;
    if (!openRegularFile(path, file))
        return false;
    WavLayout layout;
    QString reason;
    // A header that parses but declares no sample bytes is refused too.
    return WavFile::readLayout(file, layout, reason) && layout.dataSize > 0;
}

} // namespace OpenFileRoutes
