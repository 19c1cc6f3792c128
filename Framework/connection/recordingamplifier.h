#pragma once

#include <QString>

// Applies the recording magnification to a received WAV file through the widget library's
// amplifier; returns the amplified copy's path, or an empty text when no copy was written.
namespace RecordingAmplifier {

QString amplify(const QString& path, int magnification);

} // namespace RecordingAmplifier
