/*
 * Checks a finished zip package read back from disk by mapping the whole file and walking it from
 * the end. packageProblem finds the end record, reads the directory into a table keyed by part
 * name, requires the workbook's fixed parts and one part per counted sheet, then follows each
 * part's local header to its data. inflateEntry runs each part's bytes through a CRC and, for XML
 * parts, into an XmlText, which parses small parts and only counts cell start tags in sheets. The
 * first problem found ends the walk and becomes the Incomplete verdict's text.
 */
#include "xlsxpackagecheck.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// Zip record signatures and the sizes of each record's fixed part; the variable name, extra and
// comment fields follow that fixed part.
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

// A file of the package as its zip directory describes it.
struct Entry
{
    QString name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    // Where the part's local header starts; the data comes after that header's own name and extra
    // fields.
    quint32 localOffset = 0;
};

// Reads one XML part as it inflates. Small parts are parsed: well-formed up to the root element's
// end. A sheet can hold millions of cells, so its text is scanned instead of parsed: libxlsxwriter
// escapes '<' in cell text, so every "<c " is a cell's start tag, and a sheet cut short lacks its
// closing "</worksheet>".
class XmlText
{
public:
    enum class Kind { Parsed, Sheet };
    explicit XmlText(Kind kind = Kind::Parsed) : m_kind(kind) {}

    void add(const char* data, int size)
    {
        if (m_kind == Kind::Sheet)
            scan(data, size);
        else
            parse(data, size);
    }

    QString problem() const
    {
        if (m_kind == Kind::Sheet) {
            return m_tail.trimmed().endsWith("</worksheet>") ? QString()
                                                              : QStringLiteral("ends inside its root element");
        }
        // Parts arrive in pieces, so a premature end is not an error here; whether the root
        // element closed, in m_closed, decides instead.
        if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return m_reader.errorString();
        return m_closed ? QString() : QStringLiteral("ends inside its root element");
    }

    // The cells a sheet holds.
    qint64 cells() const { return m_cells; }

private:
    void parse(const char* data, int size)
    {
        m_reader.addData(QByteArray(data, size));
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                ++m_depth;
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

    // m_pending counts how much of "<c" has been seen: 1 after '<', 2 after "<c". With 2, a space
    // or '>' completes a cell tag, so "<c r=" and "<c>" count but "<col" does not. Example: a
    // block ending in "<" leaves 1, and the next block starting "c r=" moves it to 2, then its
    // space counts the cell.
    void scan(const char* data, int size)
    {
        // The three bytes of "<c " may lie across two inflated blocks: m_pending holds the start seen so far.
        for (int i = 0; i < size; ++i) {
            const char ch = data[i];
            if (m_pending == 2) {
                if (ch == ' ' || ch == '>')
                    ++m_cells;
                m_pending = 0;
            } else if (m_pending == 1) {
                m_pending = ch == 'c' ? 2 : 0;
                continue;
            }
            if (ch == '<') {
                m_pending = 1;
                continue;
            }
            // Bytes between tags do not matter, so the loop jumps to the next '<'. i is set one
            // before it because ++i then lands on it. With no '<' left, the block is done.
            const void* next = std::memchr(data + i, '<', size_t(size - i));
            if (!next)
                break;
            i = int(static_cast<const char*>(next) - data) - 1;
        }
        // Only the last 64 bytes are kept for problem(); a shorter block is joined to the earlier
        // tail, so a "</worksheet>" split across blocks still shows whole.
        constexpr int kTail = 64;
        if (size >= kTail)
            m_tail = QByteArray(data + size - kTail, kTail);
        else
            m_tail = (m_tail + QByteArray(data, size)).right(kTail);
    }

    Kind m_kind;
    QXmlStreamReader m_reader;
    int m_depth = 0;
    bool m_closed = false;
    qint64 m_cells = 0;
    int m_pending = 0;
    QByteArray m_tail;
};

// Inflates a part's data, checks its size and checksum and hands the text to xml when given.
QString inflateEntry(const uchar* data, const Entry& part, XmlText* xml)
{
    // Data passes through this 64 KiB buffer, so a sheet of any size is checked piece by piece.
    std::vector<char> out(1 << 16);
    uLong crc = ::crc32(0, nullptr, 0);
    qint64 total = 0;
    // Stored and inflated data both go through take: the CRC-32 and byte count build up over the
    // whole part and are compared with the directory only at the end.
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
        // Negative window bits select raw deflate, because zip entries carry no zlib header or
        // trailer.
        if (::inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return QStringLiteral("cannot inflate");
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = part.packedSize;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            status = ::inflate(&stream, Z_NO_FLUSH);
            // A stream cut short runs out of input before Z_STREAM_END, and inflate then returns
            // an error status that lands here.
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
    // The CRC of no bytes is 0, so an empty part would match an entry claiming size 0 and checksum
    // 0; it is refused first.
    if (total == 0)
        return QStringLiteral("empty");
    if (total != part.size || crc != part.crc)
        return QStringLiteral("size or checksum does not match the directory");
    return xml ? xml->problem() : QString();
}

} // namespace

namespace {

// Empty when the mapped package is whole, otherwise what is wrong.
QString packageProblem(const uchar* bytes, qint64 fileSize, const QVector<qint64>& cellsPerSheet)
{
    // The directory's end record: the last 22 bytes, or earlier when a comment follows it.
    qint64 end = -1;
    // The end record is the last 22 bytes unless a comment follows it. The comment's length field
    // is 16 bits, so the search goes back at most 0xffff bytes more. Example: a 1000-byte file
    // without a comment finds it at 978.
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
    // The directory must end before the end record; a cut or shifted file fails here instead of
    // being read past its directory.
    if (directoryOffset + directorySize > end)
        return QStringLiteral("zip directory out of the file");

    QHash<QString, Entry> parts;
    qint64 at = directoryOffset;
    for (int i = 0; i < count; ++i) {
        if (at + kDirectoryEntrySize > end || le32(bytes + at) != kDirectoryEntry)
            return QStringLiteral("zip directory damaged");
        Entry part;
        part.method = le16(bytes + at + 10);
        part.crc = le32(bytes + at + 16);
        part.packedSize = le32(bytes + at + 20);
        part.size = le32(bytes + at + 24);
        const int nameLength = le16(bytes + at + 28);
        // An entry spans the fixed 46 bytes plus its name, extra and comment fields. When a name
        // appears twice, the later entry replaces the earlier one in parts.
        const qint64 entryEnd = at + kDirectoryEntrySize + nameLength + le16(bytes + at + 30) + le16(bytes + at + 32);
        part.localOffset = le32(bytes + at + 42);
        if (entryEnd > end)
            return QStringLiteral("zip directory damaged");
        part.name = QString::fromUtf8(reinterpret_cast<const char*>(bytes + at + kDirectoryEntrySize), nameLength);
        parts.insert(part.name, part);
        at = entryEnd;
    }

    // The fixed parts come first, so sheet N's part name sits at index firstSheet + N - 1.
    QStringList required{ QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
                          QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels") };
    const int firstSheet = required.size();
    for (int sheet = 1; sheet <= cellsPerSheet.size(); ++sheet)
        required << QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet);
    for (const QString& name : qAsConst(required)) {
        if (!parts.contains(name))
            return name + QStringLiteral(" missing");
    }

    for (const Entry& part : qAsConst(parts)) {
        const qint64 header = part.localOffset;
        // A local header and its data must lie before the directory. The data offset uses the
        // local header's own name and extra lengths, which need not equal the directory's.
        if (header + kLocalHeaderSize > directoryOffset || le32(bytes + header) != kLocalHeader)
            return part.name + QStringLiteral(": local header damaged");
        const qint64 data = header + kLocalHeaderSize + le16(bytes + header + 26) + le16(bytes + header + 28);
        if (data + part.packedSize > directoryOffset)
            return part.name + QStringLiteral(": data out of the file");
        const bool isXml = part.name.endsWith(QLatin1String(".xml")) || part.name.endsWith(QLatin1String(".rels"));
        const bool isSheet = part.name.startsWith(QLatin1String("xl/worksheets/sheet")) && isXml;
        XmlText xml(isSheet ? XmlText::Kind::Sheet : XmlText::Kind::Parsed);
        const QString problem = inflateEntry(bytes + data, part, isXml ? &xml : nullptr);
        if (!problem.isEmpty())
            return part.name + QStringLiteral(": ") + problem;
        // A part's index in required, less firstSheet, is its place in cellsPerSheet. For example,
        // "xl/worksheets/sheet2.xml" sits at index 5, and 5 - 4 = 1. The fixed parts and unlisted
        // names give negative numbers and are not counted.
        const int sheet = required.indexOf(part.name) - firstSheet;
        if (sheet >= 0 && xml.cells() != cellsPerSheet.at(sheet))
            return QStringLiteral("%1: %2 cells of %3").arg(part.name).arg(xml.cells()).arg(cellsPerSheet.at(sheet));
    }
    return QString();
}

} // namespace

XlsxPackageCheck::Result XlsxPackageCheck::check(const QString& fileName, const QVector<qint64>& cellsPerSheet)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return { Verdict::Unreadable, QStringLiteral("cannot read the package back: ") + file.errorString() };
    const qint64 fileSize = file.size();
    // A file shorter than one end record holds no directory; this also keeps packageProblem's
    // backward search inside the file.
    if (fileSize < kEndOfDirectorySize)
        return { Verdict::Incomplete, QStringLiteral("no zip directory") };
    // The whole file is mapped so that records and part data are read in place. The mapping lasts
    // while file is open, which covers the packageProblem call.
    const uchar* bytes = file.map(0, fileSize);
    if (!bytes)
        return { Verdict::Unreadable, QStringLiteral("cannot read the package back: ") + file.errorString() };
    const QString problem = packageProblem(bytes, fileSize, cellsPerSheet);
    return { problem.isEmpty() ? Verdict::Whole : Verdict::Incomplete, problem };
}
