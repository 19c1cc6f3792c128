#include "xlsxdocument.h"

#include "xlsxpackagecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kForbiddenSheetCharacters = QStringLiteral("[]:*?/\\");

// A text cut to at most max characters (code points), never inside a surrogate pair.
QString cutToCharacters(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int characters = 0;
    int units = 0;
    while (units < text.size() && characters < max) {
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
        ++characters;
    }
    return text.left(units);
}

int characterCount(const QString& text)
{
    return text.toUcs4().size();
}

} // namespace

XlsxDocument::XlsxDocument()
{
    Sheet first;
    first.name = QStringLiteral("Sheet1");
    m_sheets.append(first);
}

QStringList XlsxDocument::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : m_sheets)
        names << sheet.name;
    return names;
}

QString XlsxDocument::currentSheetName() const
{
    return current().name;
}

int XlsxDocument::indexOf(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].name == name)
            return i;
    }
    return -1;
}

QString XlsxDocument::sheetNameProblem(const QString& name, const QString& ignoredName) const
{
    if (name.isEmpty())
        return QStringLiteral("empty sheet name");
    if (characterCount(name) > MaxSheetNameLength)
        return QStringLiteral("sheet name longer than 31 characters");
    for (const QChar c : name) {
        if (kForbiddenSheetCharacters.contains(c))
            return QStringLiteral("sheet name holds one of []:*?/\\");
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("sheet name starts or ends with an apostrophe");
    for (const Sheet& sheet : m_sheets) {
        if (sheet.name != ignoredName && sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("sheet name already used");
    }
    return QString();
}

QString XlsxDocument::usableSheetName(const QString& name) const
{
    QString base;
    for (const QChar c : name)
        base += kForbiddenSheetCharacters.contains(c) ? QChar(QLatin1Char('_')) : c;
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Sheet");
    base = cutToCharacters(base, MaxSheetNameLength);
    QString candidate = base;
    for (int n = 2; !sheetNameProblem(candidate).isEmpty(); ++n) {
        const QString tail = QStringLiteral("(%1)").arg(n);
        candidate = cutToCharacters(base, MaxSheetNameLength - tail.size()) + tail;
    }
    return candidate;
}

bool XlsxDocument::renameSheet(const QString& oldName, const QString& newName)
{
    const int index = indexOf(oldName);
    if (index < 0 || !sheetNameProblem(newName, oldName).isEmpty())
        return false;
    m_sheets[index].name = newName;
    return true;
}

bool XlsxDocument::addSheet(const QString& name)
{
    if (!sheetNameProblem(name).isEmpty())
        return false;
    Sheet sheet;
    sheet.name = name;
    m_sheets.append(sheet);
    return true;
}

bool XlsxDocument::selectSheet(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    m_current = index;
    return true;
}

bool XlsxDocument::setRowHeight(int row, double height)
{
    if (row < 1 || row > MaxRows)
        return false;
    current().rowHeights.insert(row, height);
    return true;
}

bool XlsxDocument::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (firstColumn < 1 || lastColumn < firstColumn || lastColumn > MaxColumns)
        return false;
    current().widths.append({ firstColumn, lastColumn, width });
    return true;
}

std::string& XlsxDocument::cellAt(int row, int column)
{
    Sheet& sheet = current();
    if (sheet.rows.size() < size_t(row))
        sheet.rows.resize(size_t(row));
    std::vector<std::string>& cells = sheet.rows[size_t(row - 1)];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    CellRange& used = sheet.used;
    if (!used.isValid()) {
        used = { row, row, column, column };
    } else {
        used.firstRow = qMin(used.firstRow, row);
        used.lastRow = qMax(used.lastRow, row);
        used.firstColumn = qMin(used.firstColumn, column);
        used.lastColumn = qMax(used.lastColumn, column);
    }
    return cells[size_t(column - 1)];
}

bool XlsxDocument::write(int row, int column, const QString& text)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        return false;
    cellAt(row, column) = (text.size() > MaxCellTextLength ? cutToCharacters(text, MaxCellTextLength) : text).toStdString();
    return true;
}

bool XlsxDocument::writeUtf8(int row, int column, std::string text)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        return false;
    // Fewer bytes than the limit means fewer characters too; only longer texts need counting.
    if (text.size() > size_t(MaxCellTextLength))
        return write(row, column, QString::fromStdString(text));
    cellAt(row, column) = std::move(text);
    return true;
}

QString XlsxDocument::read(int row, int column) const
{
    const Sheet& sheet = current();
    if (row < 1 || column < 1 || size_t(row) > sheet.rows.size())
        return QString();
    const std::vector<std::string>& cells = sheet.rows[size_t(row - 1)];
    return size_t(column) > cells.size() ? QString() : QString::fromStdString(cells[size_t(column - 1)]);
}

XlsxDocument::CellRange XlsxDocument::dimension() const
{
    return current().used;
}

namespace {

// The file a path names once its symbolic links are followed; a dangling link names the file
// it would create. Relative links count from their own folder.
QString followedPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray encoded = QFile::encodeName(current);
        char buffer[4096];
        const ssize_t length = ::readlink(encoded.constData(), buffer, sizeof buffer - 1);
        if (length < 0)
            return current;
        const QString target = QFile::decodeName(QByteArray(buffer, int(length)));
        current = QDir::cleanPath(QDir(QFileInfo(current).absolutePath()).absoluteFilePath(target));
    }
    return current;
}

// The longest file name the folder's file system takes, in bytes.
qint64 longestName(const QString& folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

// name cut (never inside a character) so that it and tail make a name the folder takes.
QString nameBefore(const QString& name, const QString& tail, qint64 longest)
{
    const qint64 room = longest - QFile::encodeName(tail).size();
    QString cut = name;
    while (!cut.isEmpty() && QFile::encodeName(cut).size() > room)
        cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    return cut;
}

// Creates a new empty file of our own beside name, as a plain save creates one (the kernel
// applies the umask and the folder's default permissions); its name is at most longest bytes.
// -1 with errno set on failure.
int createPartFile(const QString& folder, const QString& name, qint64 longest, QString& partName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString tail = QStringLiteral(".part-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        partName = QDir(folder).filePath(nameBefore(name, tail, longest) + tail);
        const int fd = ::open(QFile::encodeName(partName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Flushes a written file to its disk, so the rename never puts an unwritten file in place.
int syncFile(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

bool isRefusedCreation(int error, const QString& folder)
{
    // /proc and the like answer ENOENT for a file that cannot be made in a folder that exists.
    return error == EACCES || error == EPERM || error == EROFS
        || ((error == ENOENT || error == ENOTDIR) && QFileInfo(folder).isDir());
}

} // namespace

XlsxDocument::SaveFailure XlsxDocument::failureOf(int error, const QString& folder)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return SaveFailure::DiskFull;
    case EISDIR:
        return SaveFailure::PathIsFolder;
    case ENAMETOOLONG:
        return SaveFailure::NameTooLong;
    case EACCES:
    case EPERM:
    case EROFS:
        return SaveFailure::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return QFileInfo(folder).isDir() ? SaveFailure::NoPermission : SaveFailure::FolderMissing;
    default:
        return SaveFailure::Other;
    }
}

bool XlsxDocument::fail(SaveFailure failure, const QString& error) const
{
    m_lastFailure = failure;
    m_lastError = error;
    return false;
}

bool XlsxDocument::failWithErrno(int error, const QString& folder) const
{
    SaveFailure failure = failureOf(error, folder);
    // The workbook library does not always keep errno; a volume without a free byte is full.
    if (failure == SaveFailure::Other && QStorageInfo(folder).isValid() && QStorageInfo(folder).bytesAvailable() == 0)
        failure = SaveFailure::DiskFull;
    const QString text = error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("cannot write the workbook");
    return fail(failure, m_lastError.isEmpty() ? text : m_lastError + QStringLiteral(": ") + text);
}

QString XlsxDocument::temporaryFolder()
{
    return QDir::tempPath();
}

bool XlsxDocument::saveAs(const QString& path) const
{
    m_lastError.clear();
    m_lastFailure = SaveFailure::None;
    m_keptCopy.clear();
    if (path.isEmpty())
        return fail(SaveFailure::NoFileName, QStringLiteral("no file name"));
    const QString target = followedPath(path);
    const QFileInfo info(target);
    if (info.isDir())
        return fail(SaveFailure::PathIsFolder, QStringLiteral("the path is a folder"));
    const QString folder = info.absolutePath();
    const qint64 longest = longestName(folder);
    if (QFile::encodeName(info.fileName()).size() > longest)
        return fail(SaveFailure::NameTooLong, QStringLiteral("file name longer than the folder takes"));
    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::stat(encodedTarget.constData(), &old) == 0;

    // A name of our own beside the destination: same file system, so the final rename is atomic.
    QString partName;
    const int fd = createPartFile(folder, info.fileName(), longest, partName);
    if (fd < 0) {
        const int error = errno;
        if (replacing && isRefusedCreation(error, folder))
            return saveInPlace(target);
        return failWithErrno(error, folder);
    }
    if (replacing) {
        // The replaced file's mode and, where we may, its group: a plain save keeps both.
        ::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, uid_t(-1), old.st_gid) == 0)
            ::fchmod(fd, old.st_mode & 07777);  // a group change may clear set-group-ID
    }
    ::close(fd);
    const QByteArray encodedPart = QFile::encodeName(partName);
    if (!writeFile(partName)) {
        ::unlink(encodedPart.constData());
        return false;
    }
    if (const int error = syncFile(partName)) {
        ::unlink(encodedPart.constData());
        return failWithErrno(error, folder);
    }
    if (::rename(encodedPart.constData(), encodedTarget.constData()) != 0) {
        const int error = errno;
        ::unlink(encodedPart.constData());
        m_lastError = QStringLiteral("cannot put the workbook in place");
        return failWithErrno(error, folder);
    }
    return true;
}

bool XlsxDocument::saveInPlace(const QString& target) const
{
    const QString folder = QFileInfo(target).absolutePath();
    // The whole workbook is made first, so the existing file is touched only to be overwritten
    // by a complete one.
    QTemporaryDir scratch(QDir(temporaryFolder()).filePath(QStringLiteral("velmora-save-XXXXXX")));
    if (!scratch.isValid())
        return fail(temporaryFolderFailure(), QStringLiteral("no temporary folder for the workbook: ") + scratch.errorString());
    const QString made = scratch.filePath(QStringLiteral("workbook.xlsx"));
    if (!writeFile(made)) {
        // The workbook is made in the temporary folder: its disk is the one that is full.
        if (m_lastFailure == SaveFailure::DiskFull)
            m_lastFailure = SaveFailure::TempFolderFull;
        return false;
    }
    QFile source(made);
    if (!source.open(QIODevice::ReadOnly))
        return fail(SaveFailure::ReadBackFailed, QStringLiteral("cannot read the workbook back: ") + source.errorString());
    const QByteArray bytes = source.readAll();
    source.close();
    // The old workbook's copy goes beside the new one, under its own name.
    const QString copy = QDir(scratch.path()).filePath(QStringLiteral("previous"));
    if (!QDir().mkdir(copy))
        return fail(temporaryFolderFailure(), QStringLiteral("no folder for the old workbook's copy in ") + scratch.path());
    const QString copyPath = QDir(copy).filePath(QFileInfo(target).fileName());

    InPlaceOverwrite overwrite(m_inPlaceCalls);
    const InPlaceOverwrite::Outcome outcome = overwrite.replace(target, bytes, copyPath);
    if (outcome == InPlaceOverwrite::Outcome::Replaced)
        return true;
    const int error = overwrite.error();
    if (outcome == InPlaceOverwrite::Outcome::OldDamaged) {
        // The copy is all that is left of the old workbook: it stays for the user.
        scratch.setAutoRemove(false);
        QFile::remove(made);
        m_keptCopy = copyPath;
        return fail(SaveFailure::OldWorkbookDamaged,
                    QStringLiteral("writing over the old workbook failed (%1) and it could not be put back; its copy: %2")
                        .arg(QString::fromLocal8Bit(std::strerror(error)), copyPath));
    }
    switch (overwrite.failedStep()) {
    case InPlaceOverwrite::Step::ReadOld:
        m_lastError = QStringLiteral("cannot read the old workbook to keep its copy");
        break;
    case InPlaceOverwrite::Step::CopyAside: {
        m_lastError = QStringLiteral("cannot keep the old workbook's copy in ") + scratch.path();
        // Out of room in the temporary folder, as for the new workbook made there.
        const bool noRoom = failureOf(error, scratch.path()) == SaveFailure::DiskFull || error == EFBIG;
        return fail(noRoom ? SaveFailure::TempFolderFull : SaveFailure::Other,
                    m_lastError + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
    }
    case InPlaceOverwrite::Step::Reserve:
        m_lastError = QStringLiteral("no room to write the workbook over the old one");
        break;
    case InPlaceOverwrite::Step::Write:
        m_lastError = QStringLiteral("writing over the old workbook failed, the old one is back");
        break;
    default:
        break;
    }
    return failWithErrno(error, folder);
}

bool XlsxDocument::writeFile(const QString& fileName) const
{
    const QString folder = QFileInfo(fileName).absolutePath();
    errno = 0;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    QByteArray temporary = QFile::encodeName(temporaryFolder());
    options.tmpdir = temporary.data();
    const QByteArray encodedName = QFile::encodeName(fileName);
    lxw_workbook* workbook = workbook_new_opt(encodedName.constData(), &options);
    if (!workbook) {
        m_lastError = QStringLiteral("cannot create the workbook");
        return failWithErrno(errno, folder);
    }
    lxw_format* centred = workbook_add_format(workbook);
    format_set_align(centred, LXW_ALIGN_CENTER);

    bool ok = true;
    // The cells the library took, sheet by sheet: the finished package must hold all of them.
    QVector<qint64> cellsPerSheet;
    for (const Sheet& sheet : m_sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
        if (!worksheet) {
            m_lastError = QStringLiteral("sheet name refused: ") + sheet.name;
            ok = false;
            break;
        }
        cellsPerSheet.append(0);
        qint64& written = cellsPerSheet.last();
        for (const ColumnWidth& range : sheet.widths)
            worksheet_set_column(worksheet, lxw_col_t(range.first - 1), lxw_col_t(range.last - 1), range.width, nullptr);
        // Constant memory mode takes the rows in order, each row's height before its cells.
        auto height = sheet.rowHeights.constBegin();
        const size_t rowCount = sheet.rows.size();
        for (size_t r = 0; r < rowCount || height != sheet.rowHeights.constEnd(); ++r) {
            if (height != sheet.rowHeights.constEnd() && size_t(height.key() - 1) == r) {
                worksheet_set_row(worksheet, lxw_row_t(r), height.value(), nullptr);
                ++height;
            }
            if (r >= rowCount)
                continue;
            const std::vector<std::string>& cells = sheet.rows[r];
            for (size_t c = 0; c < cells.size(); ++c) {
                if (!cells[c].empty()
                    && worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), cells[c].c_str(), centred) == LXW_NO_ERROR)
                    ++written;
            }
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (ok && closed != LXW_NO_ERROR) {
        m_lastError = QString::fromUtf8(lxw_strerror(closed));
        ok = false;
    }
    if (!ok)
        return failWithErrno(errno, folder);
    const XlsxPackageCheck::Result check = XlsxPackageCheck::check(fileName, cellsPerSheet);
    if (check.isWhole())
        return true;
    // A package cut short comes from the library's temporary files when their folder had no room
    // for a sheet; anything else (a package that cannot be read, a folder with room) says so.
    if (check.verdict == XlsxPackageCheck::Verdict::Incomplete && temporaryFolderIsShort())
        return fail(SaveFailure::TempFolderFull,
                    QStringLiteral("workbook incomplete (temporary folder %1): %2").arg(temporaryFolder(), check.problem));
    return fail(SaveFailure::ReadBackFailed, QStringLiteral("workbook not read back whole: ") + check.problem);
}

XlsxDocument::SaveFailure XlsxDocument::temporaryFolderFailure()
{
    // Only a folder without a free byte is told as full; anything else is not a lack of space.
    const QStorageInfo volume(temporaryFolder());
    return volume.isValid() && volume.bytesAvailable() == 0 ? SaveFailure::TempFolderFull : SaveFailure::Other;
}

bool XlsxDocument::temporaryFolderIsShort() const
{
    // The library's temporary file of a sheet holds its XML: the texts and some markup a cell.
    qint64 largest = 0;
    for (const Sheet& sheet : m_sheets) {
        qint64 bytes = 0;
        for (const std::vector<std::string>& row : sheet.rows) {
            bytes += 64;
            for (const std::string& cell : row)
                bytes += cell.empty() ? 0 : qint64(cell.size()) + 48;
        }
        largest = qMax(largest, bytes);
    }
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && qint64(limit.rlim_cur) < largest)
        return true;
    struct statvfs volume {};
    const QByteArray folder = QFile::encodeName(temporaryFolder());
    if (::statvfs(folder.constData(), &volume) != 0)
        return false;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize) < largest;
}
