/*
 * Chooses the program's working folder from the environment and makes it current, so relative
 * paths used later (settings, database, logs) resolve inside it.
 */
#include "datafolder.h"

#include <QDir>

namespace DataFolder {

QString path()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    // A relative value is taken against the folder the program was started from.
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base directory rules say.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Velmora"));
}

bool enter(QString* error)
{
    const QString folder = path();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return false;
    }
    if (!QDir::setCurrent(folder)) {
        if (error)
            *error = QStringLiteral("cannot enter the data folder %1").arg(folder);
        return false;
    }
    return true;
}

} // namespace DataFolder
