/*
 * Reads and writes the application's few settings through a QSettings object in INI format that
 * each call builds anew. Every value therefore comes straight from the file.
 */
#include "appsettings.h"

#include <QSettings>

namespace {

QVariant readValue(const char* key, const QVariant& missing)
{
    QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(key), missing);
}

void writeValue(const char* key, const QVariant& value)
{
    QSettings settings(AppSettings::filePath(), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(key), value);
    // Writes the change to the file at once, before the next call opens it again.
    settings.sync();
}

} // namespace

QString AppSettings::filePath()
{
    // The path is relative, so it resolves against the current working directory.
    return QStringLiteral("translations/serverAddress.ini");
}

int AppSettings::language()
{
    return readValue(LanguageKey, 0).toInt();
}

void AppSettings::setLanguage(int language)
{
    writeValue(LanguageKey, language);
}

QString AppSettings::serverAddress()
{
    return readValue(ServerAddressKey, QString()).toString();
}

int AppSettings::serverPort()
{
    return readValue(ServerPortKey, 0).toInt();
}

int AppSettings::magnification()
{
    return readValue(MagnificationKey, 0).toInt();
}

void AppSettings::setMagnification(int magnification)
{
    writeValue(MagnificationKey, magnification);
}
