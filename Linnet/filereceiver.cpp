#include "filereceiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <array>

quint32 crc32(const QByteArray& bytes, quint32 crc)
{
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
    name = name.section(QLatin1Char('/'), -1);
    QString clean;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            continue;
        clean.append(c);
    }
    clean.remove(QLatin1String(".."));
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    clean = clean.trimmed();
    return clean.isEmpty() ? QStringLiteral("file") : clean;
}

bool FileReceiver::begin(const QString& devicePath, qint64 expectedSize)
{
    abandon();
    if (!QDir().mkpath(folder()))
        return false;
    auto file = std::make_unique<QTemporaryFile>(folder() + QStringLiteral("/.receiving_XXXXXX"));
    if (!file->open())
        return false;
    m_file = std::move(file);
    m_devicePath = devicePath;
    m_expected = expectedSize;
    m_received = 0;
    m_crc = 0;
    return true;
}

bool FileReceiver::append(qint64 offset, const QByteArray& bytes)
{
    if (!m_file || offset != m_received)
        return false;
    if (m_file->write(bytes) != bytes.size())
        return false;
    m_received += bytes.size();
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
        if (existing.read(1 << 16) != candidate.read(1 << 16))
            return false;
    }
    return true;
}

} // namespace

QString FileReceiver::finish(qint64 size, quint32 crc, QString* error)
{
    if (!m_file) {
        if (error)
            *error = QStringLiteral("no transfer");
        return QString();
    }
    QString why;
    if (size != m_received)
        why = QStringLiteral("size %1 announced, %2 received").arg(size).arg(m_received);
    else if (crc != m_crc)
        why = QStringLiteral("CRC mismatch");
    else if (!m_file->flush())
        why = m_file->errorString();
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        abandon();
        return QString();
    }

    const QString name = safeFileName(m_devicePath);
    const QFileInfo info(name);
    const QString stem = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString target = folder() + QLatin1Char('/') + name;
    for (int n = 1; QFile::exists(target); ++n) {
        if (sameBytes(target, *m_file)) {
            abandon();
            return target;
        }
        target = folder() + QLatin1Char('/') + stem + QLatin1Char('_') + QString::number(n) + suffix;
    }
    m_file->setAutoRemove(false);
    m_file->close();
    const QString temporary = m_file->fileName();
    m_file.reset();
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("can't store %1").arg(target);
        m_devicePath.clear();
        return QString();
    }
    m_devicePath.clear();
    return target;
}

void FileReceiver::abandon()
{
    m_file.reset(); // the temporary file removes itself
    m_devicePath.clear();
    m_received = 0;
}
