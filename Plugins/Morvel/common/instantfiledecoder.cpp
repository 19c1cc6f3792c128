/*
 * Picks the instant-data decoder by the connected model's name and runs it on one file, writing
 * the decoded JSON text into the caller's string; an unknown model gets false and leaves the
 * string untouched.
 */
#include "instantfiledecoder.h"

#include "kvr3380protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"

bool decodeInstantFile(const QString& model, const QString& filePath, QString& json, bool isEnglish)
{
    // Only this group has a separate English decoder; the other groups ignore isEnglish.
    if (model == QLatin1String("KVR8870")) {
        return isEnglish ? KVR8870Protocal::analyInstantFileForEnglish(filePath, json)
                         : KVR8870Protocal::analyInstantFile(filePath, json);
    }
    if (model == QLatin1String("LX-803") || model == QLatin1String("LX803"))
        return KVR7740Protocal::analyInstantFile(filePath, json);
    if (model == QLatin1String("KVR3380") || model == QLatin1String("LX-48C") || model == QLatin1String("RJP470"))
        return KVR3380Protocal::analyInstantFile(filePath, json);
    return false;
}
