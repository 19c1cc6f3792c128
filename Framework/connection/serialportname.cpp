/*
 * Maps a host "COM<n>" name to a device name the serial channel can open, trying a user-made link
 * in the configured serial folder before the numbered system devices. describe() runs the same
 * resolution and adds, for display, where the result finally leads.
 */
#include "serialportname.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace SerialPortName {

QString resolve(const QString& comName)
{
    static const QRegularExpression comPattern(QStringLiteral("^COM([0-9]{1,3})$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Matching ignores case and takes one to three digits, so "com07" is accepted and rebuilt by
    // arg() as "COM7".
    const QRegularExpressionMatch match = comPattern.match(comName);
    if (!match.hasMatch())
        return comName;
    const int number = match.captured(1).toInt();
    const QString comLink = QStringLiteral("COM%1").arg(number);

    const QString configured = qEnvironmentVariable("VELMORA_SERIAL_DIR");
    if (!configured.isEmpty() && QFileInfo::exists(QDir(configured).filePath(comLink)))
        return comLink;

    // COM numbers start at 1 and Linux device numbers at 0: "COM3" tries ttyUSB2, ttyACM2, then
    // ttyS2, and "COM0" is clamped to index 0.
    const int index = qMax(0, number - 1);
    const QStringList candidates = {QStringLiteral("ttyUSB%1").arg(index),
                                    QStringLiteral("ttyACM%1").arg(index),
                                    QStringLiteral("ttyS%1").arg(index)};
    // Named in full, so the channel opens the system device even when $VELMORA_SERIAL_DIR is set.
    for (const QString& device : candidates) {
        if (QFileInfo::exists(QStringLiteral("/dev/") + device))
            return QStringLiteral("/dev/") + device;
    }
    // Nothing exists: the USB name is still answered, so the open fails on a concrete device path.
    return QStringLiteral("/dev/") + candidates.first();
}

QString describe(const QString& comName)
{
    const QString resolved = resolve(comName);
    // A full device path needs no folder lookup and is shown as it stands.
    if (resolved.startsWith(QLatin1Char('/')))
        return comName + QStringLiteral(" → ") + resolved;
    const QString configured = qEnvironmentVariable("VELMORA_SERIAL_DIR");
    const QString path = QDir(configured.isEmpty() ? QStringLiteral("/dev") : configured).filePath(resolved);
    // canonicalFilePath is empty for a missing file and differs from the path only when links lead
    // elsewhere, so only a link gets a third part naming its target.
    const QString target = QFileInfo(path).canonicalFilePath();
    return comName + QStringLiteral(" → ") + (target.isEmpty() || target == path ? path : path + QStringLiteral(" → ") + target);
}

} // namespace SerialPortName
