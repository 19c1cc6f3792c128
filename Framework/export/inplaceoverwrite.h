#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

// Writes a complete new content over an existing file in place, for a folder that takes no new
// file. A reservation of the space first is not enough: on a copy-on-write file system (btrfs,
// XFS with reflinks) blocks the file shares with a copy or a snapshot are not reserved, so a write
// can still run out of space half-way. So the old content is copied aside before the first byte
// is overwritten; on any failure it is written back and compared.
class InPlaceOverwrite
{
public:
    // The calls that change the file; tests give failing ones.
    struct FileCalls
    {
        std::function<ssize_t(int fd, const void* data, size_t size, off_t offset)> pwrite;
        std::function<int(int fd, off_t size)> ftruncate;
        std::function<int(int fd)> fsync;
        static FileCalls system();
    };

    enum class Outcome {
        Replaced,    // the file holds the new content
        OldKept,     // the file holds its old content, byte for byte
        OldDamaged,  // the file holds neither; copyPath holds the old content
    };
    // What failed first.
    enum class Step { None, Open, ReadOld, CopyAside, Reserve, Write };

    explicit InPlaceOverwrite(const FileCalls& calls = FileCalls::system()) : m_calls(calls) {}

    // Overwrites target with bytes; the old content is first written to copyPath (a new file).
    // The copy is removed again unless the outcome is OldDamaged.
    Outcome replace(const QString& target, const QByteArray& bytes, const QString& copyPath);

    Step failedStep() const { return m_step; }
    // The errno of the first failure; 0 when none.
    int error() const { return m_error; }

private:
    Outcome keep(Step step, int error);
    // Writes content over the open file from its start, sets its size and flushes it; then reads
    // it back. 0, or the errno of the first failure (EIO when it reads back otherwise).
    int writeWhole(int fd, const QByteArray& content) const;

    FileCalls m_calls;
    Step m_step = Step::None;
    int m_error = 0;
};
