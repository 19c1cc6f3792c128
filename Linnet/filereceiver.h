#pragma once

#include "transferfault.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

// CRC-32 (the zlib polynomial) over a byte range, continued from crc.
quint32 crc32(const QByteArray& bytes, quint32 crc = 0);

// Receives one file of the instrument into the working directory's tempFile/ folder.
// The instrument's path only names the file: its base name is kept with separators, "..",
// NUL and control characters removed. A different file already there is never overwritten:
// the new one gets "<stem>_<n>.<suffix>"; the same bytes under the same name are reused.
// Every failure leaves its reason in fault() and error() until the next begin().
class FileReceiver
{
public:
    FileReceiver();
    ~FileReceiver();

    static QString folder(); // <working directory>/tempFile
    static QString safeFileName(const QString& devicePath);

    bool begin(const QString& devicePath, qint64 expectedSize);
    // Appends a chunk at offset; false (the transfer is then broken) on a gap or a write error.
    bool append(qint64 offset, const QByteArray& bytes);
    // Checks size and CRC and moves the file into place; the local path, or empty (see error()).
    QString finish(qint64 size, quint32 crc);
    void abandon();

    TransferFault fault() const { return m_fault; }
    QString error() const { return m_error; }

    bool active() const { return bool(m_file); }
    QString devicePath() const { return m_devicePath; }
    qint64 received() const { return m_received; }

private:
    void fail(TransferFault fault, const QString& why);
    // A write into the work folder failed: full when its disk has no room for the whole file.
    void failWrite(const QString& why);

    std::unique_ptr<QTemporaryFile> m_file;
    QString m_devicePath;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    quint32 m_crc = 0;
    TransferFault m_fault = TransferFault::None;
    QString m_error;
};
