#include "xlsxpackagecheck.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zlib.h>

#include <vector>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qint64 kEndOfDirectorySize = 22;
constexpr qint64 kDirectoryEntrySize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

quint16 le16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 le32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

struct Part
{
    QString name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

// Reads one XML part as it inflates: well-formed up to its root element's end, and its cells
// counted.
class XmlPart
{
public:
    void add(const char* data, int size)
    {
        m_reader.addData(QByteArray(data, size));
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                ++m_depth;
                if (m_reader.name() == QLatin1String("c"))
                    ++m_cells;
                break;
            case QXmlStreamReader::EndElement:
                if (--m_depth == 0)
                    m_closed = true;
                break;
            default:
                break;
            }
        }
    }

    QString problem() const
    {
        if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return m_reader.errorString();
        return m_closed ? QString() : QStringLiteral("ends inside its root element");
    }

    qint64 cells() const { return m_cells; }

private:
    QXmlStreamReader m_reader;
    int m_depth = 0;
    bool m_closed = false;
    qint64 m_cells = 0;
};

// Inflates a part's data, checks its size and checksum and hands the text to xml when given.
QString inflatePart(const uchar* data, const Part& part, XmlPart* xml)
{
    std::vector<char> out(1 << 16);
    uLong crc = ::crc32(0, nullptr, 0);
    qint64 total = 0;
    auto take = [&](const char* bytes, size_t count) {
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes), uInt(count));
        total += qint64(count);
        if (xml && count)
            xml->add(bytes, int(count));
    };
    if (part.method == kStored) {
        for (quint32 done = 0; done < part.packedSize;) {
            const quint32 count = qMin<quint32>(part.packedSize - done, quint32(out.size()));
            take(reinterpret_cast<const char*>(data) + done, count);
            done += count;
        }
    } else if (part.method == kDeflated) {
        z_stream stream{};
        if (::inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return QStringLiteral("cannot inflate");
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = part.packedSize;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            status = ::inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                ::inflateEnd(&stream);
                return QStringLiteral("compressed data damaged or cut");
            }
            take(out.data(), out.size() - stream.avail_out);
        }
        ::inflateEnd(&stream);
    } else {
        return QStringLiteral("unknown compression %1").arg(part.method);
    }
    if (total == 0)
        return QStringLiteral("empty");
    if (total != part.size || crc != part.crc)
        return QStringLiteral("size or checksum does not match the directory");
    return xml ? xml->problem() : QString();
}

} // namespace

QString XlsxPackageCheck::problem(const QString& fileName, const QVector<qint64>& cellsPerSheet)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the package back: ") + file.errorString();
    const qint64 fileSize = file.size();
    if (fileSize < kEndOfDirectorySize)
        return QStringLiteral("no zip directory");
    const uchar* bytes = file.map(0, fileSize);
    if (!bytes)
        return QStringLiteral("cannot read the package back: ") + file.errorString();

    // The directory's end record: the last 22 bytes, or earlier when a comment follows it.
    qint64 end = -1;
    for (qint64 at = fileSize - kEndOfDirectorySize; at >= 0 && at >= fileSize - kEndOfDirectorySize - 0xffff; --at) {
        if (le32(bytes + at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return QStringLiteral("no zip directory");
    const int count = le16(bytes + end + 10);
    const qint64 directorySize = le32(bytes + end + 12);
    const qint64 directoryOffset = le32(bytes + end + 16);
    if (directoryOffset + directorySize > end)
        return QStringLiteral("zip directory out of the file");

    QHash<QString, Part> parts;
    qint64 at = directoryOffset;
    for (int i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > end || le32(bytes + at) != kDirectoryEntry)
            return QStringLiteral("zip directory damaged");
        Part part;
        part.method = le16(bytes + at + 10);
        part.crc = le32(bytes + at + 16);
        part.packedSize = le32(bytes + at + 20);
        part.size = le32(bytes + at + 24);
        const int nameLength = le16(bytes + at + 28);
        const qint64 entryEnd = at + kDirectoryEntrySize + nameLength + le16(bytes + at + 30) + le16(bytes + at + 32);
        part.localOffset = le32(bytes + at + 42);
        if (entryEnd > end)
            return QStringLiteral("zip directory damaged");
        part.name = QString::fromUtf8(reinterpret_cast<const char*>(bytes + at + kDirectoryEntrySize), nameLength);
        parts.insert(part.name, part);
        at = entryEnd;
    }

    QStringList required{ QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                          QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels") };
    for (int sheet = 1; sheet <= cellsPerSheet.size(); ++sheet)
        required << QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet);
    for (const QString& name : qAsConst(required)) {
        if (!parts.contains(name))
            return name + QStringLiteral(" missing");
    }

    for (const Part& part : qAsConst(parts)) {
        const qint64 header = part.localOffset;
        if (header + kLocalHeaderSize > directoryOffset || le32(bytes + header) != kLocalHeader)
            return part.name + QStringLiteral(": local header damaged");
        const qint64 data = header + kLocalHeaderSize + le16(bytes + header + 26) + le16(bytes + header + 28);
        if (data + part.packedSize > directoryOffset)
            return part.name + QStringLiteral(": data out of the file");
        const bool isXml = part.name.endsWith(QLatin1String(".xml")) || part.name.endsWith(QLatin1String(".rels"));
        XmlPart xml;
        const QString problem = inflatePart(bytes + data, part, isXml ? &xml : nullptr);
        if (!problem.isEmpty())
            return part.name + QStringLiteral(": ") + problem;
        const int sheet = required.indexOf(part.name) - 3;
        if (sheet >= 1 && xml.cells() != cellsPerSheet.at(sheet - 1))
            return QStringLiteral("%1: %2 cells of %3").arg(part.name).arg(xml.cells()).arg(cellsPerSheet.at(sheet - 1));
    }
    return QString();
}
