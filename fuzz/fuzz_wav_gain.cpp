// A recording through the WAV gain library: read from a file, written back with a gain.
#include "wavdata.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("input.wav"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    WavData wav;
    wav.WavRead(path.toStdString());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    wav.WavWrite(out, 1.5);
    return 0;
}
