/*
 * Ignores both arguments and answers an empty path, meaning no copy.
 */
#include "recordingamplifier.h"

namespace RecordingAmplifier {

QString amplify(const QString& path, int magnification)
{
    Q_UNUSED(path)
    Q_UNUSED(magnification)
    return QString();
}

} // namespace RecordingAmplifier
