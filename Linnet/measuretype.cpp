/*
 * Maps measurement kinds 0..7 to their code texts and back through one table, whose order must
 * match the measureType enum values so each index is its kind.
 */
#include "measuretype.h"

namespace LinnetKind {

static const char* const kCodes[] = { TolData, StaData, OCT1, OCT3, FFT, Expose, H24, INDOOR };

QString codeOf(int kind)
{
    if (kind < 0 || kind >= int(sizeof(kCodes) / sizeof(kCodes[0])))
        return QString();
    return QString::fromLatin1(kCodes[kind]);
}

int kindOf(const QString& code)
{
    for (int kind = 0; kind < int(sizeof(kCodes) / sizeof(kCodes[0])); ++kind) {
        if (code == QLatin1String(kCodes[kind]))
            return kind;
    }
    return -1;
}

} // namespace LinnetKind
