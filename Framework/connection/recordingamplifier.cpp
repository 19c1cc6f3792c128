#include "recordingamplifier.h"

#include "audioamplification.h"

namespace RecordingAmplifier {

QString amplify(const QString& path, int magnification)
{
    // Made for this one call and gone right after, releasing its files.
    AudioAmplification amplifier;
    const QString result =
        QString::fromStdString(amplifier.amplifyAudioFile(path, static_cast<double>(magnification), TypeAdd));
    return result == path ? QString() : result;
}

} // namespace RecordingAmplifier
