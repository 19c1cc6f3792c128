#include "inplaceoverwrite.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Large files go in blocks, so a failure half-way is a failure of one block.
constexpr size_t kBlock = 1 << 20;

// Reserves the space to write size bytes over the file from its start, leaving its content and
// size as they are: 0, or the errno that says the bytes would not all fit.
int reserveSpace(int fd, off_t size)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        return EFBIG;
    int result = 0;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // A file system without reservations: the free space must hold what the file does not.
    struct stat file {};
    struct statvfs volume {};
    if (::fstat(fd, &file) != 0 || ::fstatvfs(fd, &volume) != 0)
        return errno;
    const qint64 held = qint64(file.st_blocks) * 512;
    const qint64 free = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    return qint64(size) > held + free ? ENOSPC : 0;
}

// The whole content of an open file: 0, or the errno of the failed read.
int readAll(int fd, QByteArray& content)
{
    content.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        content.append(buffer, int(n));
        at += n;
    }
}

// Writes content into a new file of the owner's alone: 0, or the errno of the failure.
int writeNewFile(const QString& path, const QByteArray& content)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qint64 written = 0; written < content.size() && !error;) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n >= 0)
            written += n;
        else if (errno != EINTR)
            error = errno;
    }
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

} // namespace

InPlaceOverwrite::FileCalls InPlaceOverwrite::FileCalls::system()
{
    return { ::pwrite, ::ftruncate, ::fsync };
}

InPlaceOverwrite::Outcome InPlaceOverwrite::keep(Step step, int error)
{
    m_step = step;
    m_error = error;
    return Outcome::OldKept;
}

int InPlaceOverwrite::writeWhole(int fd, const QByteArray& content) const
{
    for (qint64 written = 0; written < content.size();) {
        const size_t block = size_t(qMin<qint64>(content.size() - written, qint64(kBlock)));
        const ssize_t n = m_calls.pwrite(fd, content.constData() + written, block, off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    if (m_calls.ftruncate(fd, off_t(content.size())) != 0)
        return errno;
    // Some file systems take no fsync (EINVAL): their data is as written.
    if (m_calls.fsync(fd) != 0 && errno != EINVAL)
        return errno;
    QByteArray onDisk;
    if (const int error = readAll(fd, onDisk))
        return error;
    return onDisk == content ? 0 : EIO;
}

InPlaceOverwrite::Outcome InPlaceOverwrite::replace(const QString& target, const QByteArray& bytes, const QString& copyPath)
{
    m_step = Step::None;
    m_error = 0;
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return keep(Step::Open, errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{ fd };

    QByteArray old;
    if (const int error = readAll(fd, old))
        return keep(Step::ReadOld, error);
    if (const int error = writeNewFile(copyPath, old)) {
        ::unlink(QFile::encodeName(copyPath).constData());
        return keep(Step::CopyAside, error);
    }
    const auto dropCopy = [&copyPath] { ::unlink(QFile::encodeName(copyPath).constData()); };
    if (const int error = reserveSpace(fd, off_t(bytes.size()))) {
        dropCopy();
        return keep(Step::Reserve, error);
    }
    const int written = writeWhole(fd, bytes);
    if (written == 0) {
        dropCopy();
        return Outcome::Replaced;
    }
    m_step = Step::Write;
    m_error = written;
    // The old bytes go back where they were; they take no more room than they took before.
    if (writeWhole(fd, old) == 0) {
        dropCopy();
        return Outcome::OldKept;
    }
    return Outcome::OldDamaged;
}
