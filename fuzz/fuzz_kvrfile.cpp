// A stored measurement or instant-data file from the instrument through the decoders.
#include "kvrfile.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KvrFile file;
    QString error;
    // Inputs that fail to parse end the run, so only parsed files reach the decoders.
    if (!KvrFile::parse(QByteArray(reinterpret_cast<const char*>(data), int(size)), file, &error))
        return 0;
    // The same parsed file is decoded under each of four file names, and each result is also
    // turned into a row.
    for (const char* name : { "Integral_1.KVR", "Statistics_log_1.KVR", "Octave13_1.KVR", "24hour_1.KVR" }) {
        const DecodedRecord record = KvrDecode::decodeMeasurement(file, QLatin1String(name), -1);
        KvrDecode::measurementRow(record, file, QLatin1String(name), 1, -1, QStringLiteral("-1"));
    }
    QString json;
    // Both flag values are exercised, and the file is then serialized back.
    KvrDecode::decodeInstant(file, false, json);
    KvrDecode::decodeInstant(file, true, json);
    file.serialize();
    return 0;
}
