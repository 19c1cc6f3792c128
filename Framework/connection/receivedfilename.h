#pragma once

#include <QString>

// Names of files received from the instrument. An instrument path never decides where a file
// lands: the folder part cut from it becomes one file-name component, and a rename that would
// move the file out of its folder is refused.
namespace ReceivedFileName {

// The instrument folder of `instrumentPath`: the text after the first `marker` ("ms/" or
// "data/") up to the last "/", made into one safe component (separators become "_", control
// characters are dropped, at most 64 characters). Without the marker the text is cut from the
// marker's length minus one, as the instrument's own tools do.
QString folderPrefix(const QString& instrumentPath, const QString& marker);

// `localPath` with "<prefix>_" put before its file name (at the start when there is no "/").
QString prefixedPath(const QString& localPath, const QString& prefix);

// Renames `from` to `to` when both lie in the same folder; a plain file already at `to` is
// replaced, anything else there (a folder, a link) refuses the rename. True on success.
bool renameWithinFolder(const QString& from, const QString& to);

} // namespace ReceivedFileName
