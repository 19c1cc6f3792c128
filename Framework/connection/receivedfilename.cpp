#include "receivedfilename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ReceivedFileName {

namespace {
constexpr int kMaxPrefixLength = 64;
}

QString folderPrefix(const QString& instrumentPath, const QString& marker)
{
    const int start = instrumentPath.indexOf(marker) + marker.size();
    const int end = instrumentPath.lastIndexOf(QLatin1Char('/'));
    // A path without a folder after the marker has no prefix.
    const QString folder = end >= start ? instrumentPath.mid(start, end - start) : QString();
    QString safe;
    safe.reserve(folder.size());
    for (const QChar c : folder) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            safe.append(QLatin1Char('_'));
        else if (c.isPrint())
            safe.append(c);
    }
    return safe.left(kMaxPrefixLength);
}

QString prefixedPath(const QString& localPath, const QString& prefix)
{
    const int nameStart = localPath.lastIndexOf(QLatin1Char('/')) + 1;
    return localPath.left(nameStart) + prefix + QLatin1Char('_') + localPath.mid(nameStart);
}

bool renameWithinFolder(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    // An earlier fetch of the same file may have left the target: it is replaced, as the content is
    // the same file. Anything but a plain file in the way is kept.
    if (!source.isFile() || (target.exists() && (!target.isFile() || target.isSymLink())))
        return false;
    if (QDir::cleanPath(source.absolutePath()) != QDir::cleanPath(target.absolutePath()))
        return false;
    // rename(2) replaces the target in one step; QFile::rename refuses an existing one.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace ReceivedFileName
