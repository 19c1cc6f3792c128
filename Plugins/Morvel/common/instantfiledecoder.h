#pragma once

#include <QString>

// Decodes an instant-data file with the decoder of the model's protocol group (KVR8870, LX-803,
// the KVR3380 group); false for any other model or a file the decoder refuses.
bool decodeInstantFile(const QString& model, const QString& filePath, QString& json, bool isEnglish = false);
