/*
 * Receives one instrument file in chunks into a hidden temporary file inside the work folder,
 * checking a running CRC-32 as it goes. The calls must come in order: begin() resets state and
 * creates the temporary file, append() takes chunks at contiguous offsets, and finish() checks
 * size and CRC before renaming the file into place. Failures are recorded through fail or
 * failWrite and stay readable until the next begin(). abandon() discards a partial file at any
 * point, and the destructor calls it too.
 */
#include "filereceiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <array>

quint32 crc32(const QByteArray& bytes, quint32 crc)
{
    // Built once, on the first call, and shared by every later call.
    static const auto table = [] {
        std::array<quint32, 256> t {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets a result be fed back in, so crc32(b, crc32(a)) equals
    // crc32(a + b), and the default 0 starts a fresh sum.
    crc = ~crc;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

FileReceiver::FileReceiver() = default;

FileReceiver::~FileReceiver()
{
    abandon();
}

QString FileReceiver::folder()
{
    return QDir::current().absoluteFilePath(QStringLiteral("tempFile"));
}

QString FileReceiver::safeFileName(const QString& devicePath)
{
    QString name = devicePath;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Keeps only the last path component once backslashes become slashes; for example
    // "C:\data\..\a:b.txt" becomes "a:b.txt" and then "ab.txt" once the colon is removed.
    name = name.section(QLatin1Char('/'), -1);
    QString clean;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            continue;
        clean.append(c);
    }
    // Removes every "..", then strips leading dots, so "..." ends up empty and falls back to
    // "file".
    clean.remove(QLatin1String(".."));
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    clean = clean.trimmed();
    return clean.isEmpty() ? QStringLiteral("file") : clean;
}

void FileReceiver::fail(TransferFault fault, const QString& why)
{
    m_fault = fault;
    m_error = why;
}

void FileReceiver::failWrite(const QString& why)
{
    const QStorageInfo disk(folder());
    // Reports the folder as full when free space is below the announced size, counted as at least
    // one byte; any other write error counts as unwritable.
    const bool full = disk.isValid() && disk.bytesAvailable() < qMax<qint64>(m_expected, 1);
    fail(full ? TransferFault::WorkFolderFull : TransferFault::WorkFolderUnwritable, why);
}

bool FileReceiver::begin(const QString& devicePath, qint64 expectedSize)
{
    // Discards any unfinished transfer, but fault and error are reset only here.
    abandon();
    m_fault = TransferFault::None;
    m_error.clear();
    m_expected = expectedSize;
    if (!QDir().mkpath(folder())) {
        failWrite(QStringLiteral("can't make the folder %1").arg(folder()));
        return false;
    }
    // The temporary file sits in the target folder, so finish() can place it with a rename inside
    // one folder.
    auto file = std::make_unique<QTemporaryFile>(folder() + QStringLiteral("/.receiving_XXXXXX"));
    if (!file->open()) {
        failWrite(QStringLiteral("can't create a file in %1: %2").arg(folder(), file->errorString()));
        return false;
    }
    m_file = std::move(file);
    m_devicePath = devicePath;
    m_received = 0;
    m_crc = 0;
    return true;
}

bool FileReceiver::append(qint64 offset, const QByteArray& bytes)
{
    if (!m_file)
        return false;
    // Chunks must be contiguous; a repeated or skipped offset marks the transfer Damaged.
    if (offset != m_received) {
        fail(TransferFault::Damaged, QStringLiteral("chunk at %1, %2 expected").arg(offset).arg(m_received));
        return false;
    }
    if (m_file->write(bytes) != bytes.size()) {
        failWrite(m_file->errorString());
        return false;
    }
    m_received += bytes.size();
    // The CRC is carried across chunks, so at finish it covers the whole file.
    m_crc = crc32(bytes, m_crc);
    return true;
}

namespace {

bool sameBytes(const QString& path, QFile& candidate)
{
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly) || existing.size() != candidate.size())
        return false;
    candidate.seek(0);
    while (!existing.atEnd()) {
        // The sizes already match, so comparing 64 KiB blocks in turn decides equality; the
        // candidate is rewound first because it was just written.
        if (existing.read(1 << 16) != candidate.read(1 << 16))
            return false;
    }
    return true;
}

} // namespace

QString FileReceiver::finish(qint64 size, quint32 crc)
{
    if (!m_file) {
        m_error = QStringLiteral("no transfer");
        return QString();
    }
    // Checks run in order: size, then CRC, then flush; only the first problem is recorded.
    if (size != m_received)
        fail(TransferFault::Damaged, QStringLiteral("size %1 announced, %2 received").arg(size).arg(m_received));
    else if (crc != m_crc)
        fail(TransferFault::Damaged, QStringLiteral("CRC mismatch"));
    else if (!m_file->flush())
        failWrite(m_file->errorString());
    if (m_fault != TransferFault::None) {
        abandon();
        return QString();
    }

    const QString name = safeFileName(m_devicePath);
    const QFileInfo info(name);
    // The stem and suffix build the numbered names. For example, "a.tar.gz" with a different file
    // already present becomes "a.tar_1.gz", then "a.tar_2.gz".
    const QString stem = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString target = folder() + QLatin1Char('/') + name;
    for (int n = 1; QFile::exists(target); ++n) {
        // A file already holding identical bytes is reused, and the new copy is discarded.
        if (sameBytes(target, *m_file)) {
            abandon();
            return target;
        }
        target = folder() + QLatin1Char('/') + stem + QLatin1Char('_') + QString::number(n) + suffix;
    }
    // Auto-removal is switched off before closing, so the temporary file survives long enough to
    // be renamed.
    m_file->setAutoRemove(false);
    m_file->close();
    const QString temporary = m_file->fileName();
    m_file.reset();
    if (!QFile::rename(temporary, target)) {
        // Once auto-removal is off, a failed rename would leave the temporary file behind, so it
        // is removed here.
        QFile::remove(temporary);
        failWrite(QStringLiteral("can't store %1").arg(target));
        m_devicePath.clear();
        return QString();
    }
    m_devicePath.clear();
    return target;
}

void FileReceiver::abandon()
{
    // Does not clear the fault or error, so a failure from finish() stays readable afterwards.
    m_file.reset(); // the temporary file removes itself
    m_devicePath.clear();
    m_received = 0;
}
