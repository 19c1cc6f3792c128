#pragma once

// Which page of the measurement page shows a file opened from disk, decided by its name.

#include <QByteArray>
#include <QString>

class QFile;

namespace OpenFileRoutes {

// How the page learns the language of a file it hands on.
enum class FileLanguage { English, Chinese, FromText };

struct Route
{
    int title = -1;     // MeasureTree::Title: InstantTitle (an instant-data file) or IntegralTitle
    int item = -1;      // index in the title's full item list
    FileLanguage language = FileLanguage::Chinese;
};

// A recording goes to the recordings page's player without being read.
bool isRecording(const QString& fileName);

// The first row of the routing table whose pattern the name contains (case-sensitive); a route
// with title -1 when none does. Instant-data names are tested before measurement names, and the
// longer measurement names before the shorter ones they contain.
Route routeFor(const QString& fileName);

// A stored measurement or instant-data file: first line "KVRFILE 1" and at least one value in its
// [Data] or [Samples] section. Empty, cut and foreign files are not.
bool isStoredFile(const QByteArray& content);

// Opens path for reading only when it is a regular file (a link to one included). A folder, a
// named pipe or a device is refused without waiting for a writer or touching the device.
bool openRegularFile(const QString& path, QFile& file);

// False for a WAV recording whose header the player cannot read (other kinds are not checked).
bool isReadableRecording(const QString& path);

// A measurement file written in English names its "Device Model".
bool textIsEnglish(const QByteArray& content);

} // namespace OpenFileRoutes
