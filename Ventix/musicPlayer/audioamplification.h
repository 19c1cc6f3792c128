#pragma once

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QString>

#include <string>

enum AmplifyType {
    TypeAdd = 1, // samples multiplied by the factor
    TypeDev = 2, // samples divided by the factor
};

// Writes a copy of a PCM WAV recording with its samples scaled, clipped at full scale. Integer PCM
// of 8, 16, 24 and 32 bits is accepted; anything else is refused and the original is kept.
class AudioAmplification : public QObject
{
    Q_OBJECT
public:
    AudioAmplification();

    // Returns the path of the new file beside the original ("<name>_amplified.wav"), or path itself
    // when the file cannot be read, has an unsupported format or the copy cannot be written
    // (errorString() tells why). A factor of 0 or below copies the samples unchanged.
    std::string amplifyAudioFile(const QString& path, double factor, AmplifyType type);

    QString errorString() const { return m_errorString; }

    static QString amplifiedPath(const QString& path);

private:
    bool amplify(double gain);
    bool fail(const QString& reason);

    QString m_inputPath;
    QString m_outputPath;
    QString m_errorString;
    QFile m_inputFile;
    QSaveFile m_outputFile;
};
