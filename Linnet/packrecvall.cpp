#include "packrecvall.h"

#include <cstring>

namespace PackText {

void copy(char* field, int width, const QString& text)
{
    std::memset(field, 0, size_t(width));
    QByteArray bytes = text.toUtf8();
    int length = qMin(bytes.size(), width - 1);
    // Never cut inside a UTF-8 sequence: step back over continuation bytes.
    while (length > 0 && length < bytes.size() && (uchar(bytes.at(length)) & 0xC0) == 0x80)
        --length;
    std::memcpy(field, bytes.constData(), size_t(length));
}

QString read(const char* field, int width)
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(width))));
}

} // namespace PackText
