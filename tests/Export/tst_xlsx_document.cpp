// The workbook adapter alone: sheets, read-back, sizes, text cells, refused names, failed saves.
#include "export/xlsxdocument.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class TestXlsxDocument : public QObject
{
    Q_OBJECT
private slots:
    void sheetsAreRenamedAddedAndSelected();
    void cellsReadBackWithTheirUsedRange();
    void sizesReachTheFile();
    void everyCellIsText_data();
    void everyCellIsText();
    void refusedSheetNames_data();
    void refusedSheetNames();
    void usableNamesAlwaysSave();
    void overlongTextIsCutNotLost();
    void failedSavesNameTheirReason_data();
    void failedSavesNameTheirReason();
    void failuresOfFileErrors_data();
    void failuresOfFileErrors();
    void failedWriteKeepsTheOldWorkbook();
    void fileModeIsAPlainSavesMode_data();
    void fileModeIsAPlainSavesMode();
    void symbolicLinkKeepsPointingAtTheWorkbook_data();
    void symbolicLinkKeepsPointingAtTheWorkbook();
    void folderThatTakesNoNewFileIsWrittenInPlace_data();
    void folderThatTakesNoNewFileIsWrittenInPlace();
    void failedInPlaceSaveKeepsTheOldWorkbook_data();
    void failedInPlaceSaveKeepsTheOldWorkbook();
    void unreadableWorkbookIsNotAFullTemporaryFolder();
    void fullDiskKeepsTheOldWorkbook_data();
    void fullDiskKeepsTheOldWorkbook();
    void fullTemporaryFolderFailsTheSave_data();
    void fullTemporaryFolderFailsTheSave();
    void longestNamesSave_data();
    void longestNamesSave();

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

// A new document starts with one sheet named "Sheet1". The second name uses a look-alike of a
// slash, not '/', so it is accepted where "1/1 OCT" in refusedSheetNames is refused. Sheet order
// in the saved file follows the order of renaming and adding.
void TestXlsxDocument::sheetsAreRenamedAddedAndSelected()
{
    XlsxDocument document;
    QCOMPARE(document.sheetNames(), QStringList{ "Sheet1" });
    QVERIFY(document.renameSheet(QStringLiteral("Sheet1"), QStringLiteral("统计数据")));
    QVERIFY(document.addSheet(QStringLiteral("1╱1OCT")));
    QCOMPARE(document.currentSheetName(), QStringLiteral("统计数据"));  // adding does not select
    QVERIFY(document.selectSheet(QStringLiteral("1╱1OCT")));
    // The write goes to the second sheet only because selectSheet ran just before; addSheet alone
    // would have left the first sheet current.
    QVERIFY(document.write(1, 1, QStringLiteral("on the second sheet")));
    // Unknown names make selectSheet and renameSheet return false without changing the document,
    // and the later save still succeeds.
    QVERIFY(!document.selectSheet(QStringLiteral("missing")));
    QVERIFY(!document.renameSheet(QStringLiteral("missing"), QStringLiteral("x")));
    QVERIFY(document.saveAs(path("sheets.xlsx")));

    // readWorkbook parses the saved file on its own, apart from XlsxDocument, so these checks see
    // what reached the disk rather than the document's memory.
    const QList<ReadSheet> sheets = readWorkbook(path("sheets.xlsx"));
    QCOMPARE(sheetNamesOf(sheets), (QStringList{ "统计数据", "1╱1OCT" }));
    // The renamed first sheet was never written, so it carries no cells at all.
    QVERIFY(sheets.at(0).cells.isEmpty());
    QCOMPARE(sheets.at(1).text(1, 1), QStringLiteral("on the second sheet"));
}

// The used range takes the minimum and maximum rows and columns separately: from (3,4) and (2,6)
// it spans rows 2 to 3 and columns 4 to 6, which includes the empty corner (2,4).
void TestXlsxDocument::cellsReadBackWithTheirUsedRange()
{
    XlsxDocument document;
    // An empty document has no used range, so dimension() is not valid until the first write.
    QVERIFY(!document.dimension().isValid());
    document.write(3, 4, QStringLiteral("a"));
    document.write(2, 6, QStringLiteral("b"));
    QCOMPARE(document.read(3, 4), QStringLiteral("a"));
    QCOMPARE(document.read(2, 6), QStringLiteral("b"));
    // Reading a cell that was never written gives a null QString, not an error.
    QCOMPARE(document.read(9, 9), QString());
    const XlsxDocument::CellRange used = document.dimension();
    QCOMPARE(used.firstRow, 2);
    QCOMPARE(used.lastRow, 3);
    QCOMPARE(used.firstColumn, 4);
    QCOMPARE(used.lastColumn, 6);
    // Rows and columns count from 1, so row 0 is refused, and so is the column just past
    // MaxColumns.
    QVERIFY(!document.write(0, 1, QStringLiteral("x")));
    QVERIFY(!document.write(1, XlsxDocument::MaxColumns + 1, QStringLiteral("x")));
}

// One width covers the whole column range 1 to 8000, and row 1 gets its own height. The reader
// gives heights keyed by the row number as text, and widths as arrays of [first, last, width].
void TestXlsxDocument::sizesReachTheFile()
{
    XlsxDocument document;
    QVERIFY(document.setRowHeight(1, 20.0));
    QVERIFY(document.setColumnWidth(1, 8000, 22.0));
    document.write(1, 1, QStringLiteral("head"));
    document.write(5, 7999, QStringLiteral("far"));
    QVERIFY(document.saveAs(path("sizes.xlsx")));

    const ReadSheet sheet = readWorkbook(path("sizes.xlsx")).value(0);
    QCOMPARE(sheet.heights.value("1").toDouble(), 20.0);
    bool covered = false;
    for (const QJsonValue& range : sheet.widths) {
        const QJsonArray r = range.toArray();
        // Only a range that runs exactly from 1 to 8000 counts, so a width split over several
        // ranges would fail the QVERIFY2 below.
        if (r.at(0).toInt() == 1 && r.at(1).toInt() == 8000) {
            covered = true;
            QVERIFY(qAbs(r.at(2).toDouble() - 22.0) < 1.0);  // Excel stores the width with padding
        }
    }
    QVERIFY2(covered, "columns 1 to 8000 carry one width");
    // A cell far to the right, inside the widened range, still reads back, so setting the width
    // did not disturb the cells.
    QCOMPARE(sheet.text(5, 7999), QStringLiteral("far"));
}

// Each text here could be taken as a formula, a link or a number if it were stored as anything but
// text.
void TestXlsxDocument::everyCellIsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("formula") << "=SUM(A1:A2)";
    QTest::newRow("hyperlink formula") << "=HYPERLINK(\"http://example.invalid\")";
    QTest::newRow("link") << "http://example.invalid/x";
    QTest::newRow("number") << "65.3";
    QTest::newRow("chinese") << "总值积分";
}

void TestXlsxDocument::everyCellIsText()
{
    QFETCH(QString, text);
    XlsxDocument document;
    document.write(1, 1, text);
    QVERIFY(document.saveAs(path("text.xlsx")));
    const ReadSheet sheet = readWorkbook(path("text.xlsx")).value(0);
    QCOMPARE(sheet.text(1, 1), text);
    // In the xlsx format, type "s" marks a shared-string cell. Each row must come back with that
    // type and the same text, never as a formula or a number.
    QCOMPARE(sheet.type(1, 1), QStringLiteral("s"));
}

// Each row breaks one rule: a '/', brackets, 32 characters, an empty name, apostrophes at the
// ends, and a name equal to the existing "Sheet1" apart from letter case.
void TestXlsxDocument::refusedSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "1/1 OCT";
    QTest::newRow("bracket") << "[data]";
    QTest::newRow("too long") << QString(32, QLatin1Char('x'));
    QTest::newRow("empty") << "";
    QTest::newRow("apostrophe") << "'quoted'";
    QTest::newRow("taken in another case") << "sheet1";
}

void TestXlsxDocument::refusedSheetNames()
{
    QFETCH(QString, name);
    XlsxDocument document;
    QVERIFY(!document.sheetNameProblem(name).isEmpty());
    QVERIFY(!document.addSheet(name));
    // Renaming "Sheet1" to "sheet1" may succeed because the only clash is with the sheet being
    // renamed. Every other refused name must be refused by renameSheet too.
    QVERIFY(!document.renameSheet(QStringLiteral("Sheet1"), name) || name.compare("sheet1", Qt::CaseInsensitive) == 0);
    // usableSheetName must turn any refused name into one with no problem, and addSheet must then
    // accept it.
    const QString usable = document.usableSheetName(name);
    QVERIFY2(document.sheetNameProblem(usable).isEmpty(), qPrintable(usable));
    QVERIFY(document.addSheet(usable));
}

// "a/b" comes twice. usableSheetName must take into account the sheet added on the first pass and
// give a different name the second time, or the second addSheet fails. With "Sheet1" the workbook
// ends with 4 sheets.
void TestXlsxDocument::usableNamesAlwaysSave()
{
    XlsxDocument document;
    for (const QString& name : { QStringLiteral("a/b"), QStringLiteral("a/b"), QString(40, QLatin1Char('y')) })
        QVERIFY(document.addSheet(document.usableSheetName(name)));
    QVERIFY(document.saveAs(path("names.xlsx")));
    QCOMPARE(readWorkbook(path("names.xlsx")).size(), 4);
}

// 40000 characters is more than a cell may hold. The save still succeeds, and the text comes back
// cut to exactly MaxCellTextLength.
void TestXlsxDocument::overlongTextIsCutNotLost()
{
    XlsxDocument document;
    document.write(1, 1, QString(40000, QLatin1Char('z')));
    QVERIFY(document.saveAs(path("long.xlsx")));
    QCOMPARE(readWorkbook(path("long.xlsx")).value(0).text(1, 1).size(), XlsxDocument::MaxCellTextLength);
}

namespace {

using Failure = XlsxDocument::SaveFailure;

// Gives only the permission and special bits of the mode. It returns mode_t(-1) when stat fails,
// and no expected mode in these tests equals that.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// Gives an empty array when the file cannot be opened. A missing file and an empty file therefore
// look the same, which the no-workbook row of fullTemporaryFolderFailsTheSave relies on.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// chmod after writing sets the exact mode, whatever the umask was when the file was created. It
// returns false on a short write or a failed chmod.
bool writeOld(const QString& path, const QByteArray& content, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The files of a folder: a failed or finished save leaves no part file behind.
QStringList filesIn(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named file would show up.
    // Sorting by name keeps the comparison with expected lists stable. Folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Texts that do not compress: a workbook of about 20 KB per sheet.
void fillWithNoise(XlsxDocument& document, int sheets)
{
    // Sheets are named S1 to Sn, and the first one comes from renaming "Sheet1". Each sheet gets
    // 100 rows by 4 columns of random 64-bit values in hex. Randomness keeps the packing from
    // shrinking them much, and the exact sizes vary from run to run.
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        const QString name = QStringLiteral("S%1").arg(sheet);
        if (sheet == 1)
            document.renameSheet(QStringLiteral("Sheet1"), name);
        else
            document.addSheet(name);
        // Needed because addSheet does not select. Without it every sheet's cells would land on
        // S1.
        document.selectSheet(name);
        for (int row = 1; row <= 100; ++row) {
            for (int column = 1; column <= 4; ++column)
                document.write(row, column, QString::number(QRandomGenerator::global()->generate64(), 16));
        }
    }
}

// A file size limit for the scope (ignored SIGXFSZ: the write fails instead), for root as for anyone.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered; the hard limit stays as it was. With SIGXFSZ ignored, a
    // write past the limit fails with EFBIG instead of ending the process. The previous handler is
    // kept so it can be put back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_original);
        struct rlimit limit = m_original;
        limit.rlim_cur = bytes;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and the signal handler that was there before.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_original);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_original {};
    void (*m_handler)(int) = nullptr;
};

// A small tmpfs of the test's own, where the machine lets it mount one (root with the right to
// mount); isMounted() false otherwise.
class SmallFileSystem
{
public:
    // Mounting needs privilege. When it fails, the errno is kept for whyNot(). The tmpfs root gets
    // mode 0777 so a switched-to unprivileged user can write in it. Its size is given in
    // kilobytes.
    SmallFileSystem(const QString& mountPoint, int kilobytes)
        : m_path(QFile::encodeName(mountPoint))
    {
        QDir().mkpath(mountPoint);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        m_mounted = ::mount("velmora-test", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
        m_error = errno;
    }
    // A detaching unmount succeeds even if files inside are still open. Once unmounted, the mount
    // point is left as an ordinary empty folder inside the test's temporary folder.
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QByteArray whyNot() const { return "cannot mount a tmpfs here: " + QByteArray(std::strerror(m_error)); }

    // Fills the file system until only about `left` bytes are free.
    bool fillLeaving(qint64 left)
    {
        const QByteArray filler = m_path + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        // Writes 4096-byte blocks until write returns 0 or -1. Only a stop caused by ENOSPC counts
        // as full.
        for (ssize_t n = 0; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            size += n;
        // Shortening the filler by `left` bytes frees about that much. For example, a filler that
        // stopped at 240 KiB, with 16 KiB asked for, is cut to 224 KiB. The size never goes below
        // 0.
        const bool ok = errno == ENOSPC && ::ftruncate(fd, off_t(qMax<qint64>(0, size - left))) == 0;
        ::close(fd);
        return ok;
    }

private:
    // Mount point as encoded bytes, used for mount, umount2 and the filler's path.
    QByteArray m_path;
    bool m_mounted = false;
    // The errno right after the mount call, read only by whyNot().
    int m_error = 0;
};

// Root passes every permission check: for the scope it acts as nobody, so that a folder without
// write permission refuses it as it refuses a user. Nothing changes for anyone else.
//
// The scope's temporary files go to a folder of its own, temporaryFolder() inside `base` (a
// folder nobody can reach), so the test depends neither on who owns TMPDIR nor on what else is there.
class AsUnprivileged
{
public:
    // The user and group id the scope switches to, and to which handToTheUser gives files.
    static constexpr uid_t kNobody = 65534;
    // TMPDIR is pointed at the scope's own folder, whether or not the process is root. The folder
    // is handed over and the ids switched only under root. The group is switched before the user,
    // since a process that is no longer root may not change its group. m_switched is set only if
    // every step succeeded.
    explicit AsUnprivileged(const QString& base)
        : m_temporary(QDir(base).filePath(QStringLiteral("user-tmp"))), m_oldTemp(qgetenv("TMPDIR"))
    {
        QDir().mkpath(m_temporary);
        const QByteArray encoded = QFile::encodeName(m_temporary);
        qputenv("TMPDIR", encoded);
        m_switched = ::geteuid() == 0 && ::chown(encoded.constData(), kNobody, kNobody) == 0
            && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    QString temporaryFolder() const { return m_temporary; }
    // The user id goes back to 0 first. The saved set-user-ID is still root, so that is allowed,
    // and only then may the group be restored. isNull tells an unset TMPDIR apart from an empty
    // one, so an unset variable is unset again.
    ~AsUnprivileged()
    {
        if (m_switched) {
            ::seteuid(0);
            ::setegid(0);
        }
        m_oldTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_oldTemp);
    }

private:
    QString m_temporary;
    QByteArray m_oldTemp;
    bool m_switched = false;
};

// What the unprivileged side of a test may write: a file of its own for root's nobody.
bool handToTheUser(const QString& path)
{
    // A process that is not root needs no handover and gets true. Under root, the file becomes
    // nobody's, so that the switched scope owns it and may write it.
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), AsUnprivileged::kNobody, AsUnprivileged::kNobody) == 0;
}

// umask() returns the previous mask. It is kept here and restored when the scope ends.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// Relative targets are placed in the per-test folder, while empty and absolute ones are used as
// they are. A parent that exists as a regular file counts as FolderMissing, like a parent that
// does not exist.
void TestXlsxDocument::failedSavesNameTheirReason_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("failure");
    QTest::newRow("no name") << QString() << int(Failure::NoFileName);
    QTest::newRow("folder missing") << "no-such-folder/out.xlsx" << int(Failure::FolderMissing);
    QTest::newRow("folder is a file") << "a-file/out.xlsx" << int(Failure::FolderMissing);
    QTest::newRow("path is a folder") << "a-folder.xlsx" << int(Failure::PathIsFolder);
    // Nobody, root included, makes a file in /proc.
    QTest::newRow("unwritable place") << "/proc/velmora-export.xlsx" << int(Failure::NoPermission);
}

// Each refused save must leave the folder exactly as it was set up. The good save at the end must
// reset lastFailure to None, so a failure belongs to one save and does not stay.
void TestXlsxDocument::failedSavesNameTheirReason()
{
    QFETCH(QString, target);
    QFETCH(int, failure);
    QTemporaryDir dir;
    QVERIFY(writeOld(dir.filePath("a-file"), "a file", 0644));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a-folder.xlsx")));
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("x"));
    const QString path = target.isEmpty() || target.startsWith(QLatin1Char('/')) ? target : dir.filePath(target);
    QVERIFY(!document.saveAs(path));
    QCOMPARE(int(document.lastFailure()), failure);
    // filesIn lists files only, so the "a-folder.xlsx" folder is checked separately below.
    QCOMPARE(filesIn(dir.path()), QStringList{ "a-file" });
    QCOMPARE(contentOf(dir.filePath("a-file")), QByteArray("a file"));
    QVERIFY(QDir(dir.filePath("a-folder.xlsx")).isEmpty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/velmora-export.xlsx")));
    QVERIFY(document.saveAs(dir.filePath("out.xlsx")));
    QCOMPARE(int(document.lastFailure()), int(Failure::None));
}

// failureOf classifies an errno without touching any file; only ENOENT depends on the folder.
// Inside an existing folder it means NoPermission, in a missing one FolderMissing. ENOSPC and
// EDQUOT both mean DiskFull, EACCES and EROFS both mean NoPermission, and EIO falls to Other.
void TestXlsxDocument::failuresOfFileErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("failure");
    QTest::newRow("no space") << ENOSPC << true << int(Failure::DiskFull);
    QTest::newRow("quota") << EDQUOT << true << int(Failure::DiskFull);
    QTest::newRow("access") << EACCES << true << int(Failure::NoPermission);
    QTest::newRow("read-only file system") << EROFS << true << int(Failure::NoPermission);
    QTest::newRow("missing in a folder that exists") << ENOENT << true << int(Failure::NoPermission);
    QTest::newRow("missing folder") << ENOENT << false << int(Failure::FolderMissing);
    QTest::newRow("not a folder") << ENOTDIR << false << int(Failure::FolderMissing);
    QTest::newRow("input/output") << EIO << true << int(Failure::Other);
}

void TestXlsxDocument::failuresOfFileErrors()
{
    QFETCH(int, error);
    QFETCH(bool, folderExists);
    QFETCH(int, failure);
    // m_dir exists; "no-such-folder" inside it is never created.
    const QString folder = folderExists ? m_dir.path() : path("no-such-folder");
    QCOMPARE(int(XlsxDocument::failureOf(error, folder)), failure);
}

void TestXlsxDocument::failedWriteKeepsTheOldWorkbook()
{
    // A file size limit stops the writing half-way, for root as for anyone (as a full disk would).
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.xlsx");
    XlsxDocument old;
    old.write(1, 1, QStringLiteral("old"));
    QVERIFY(old.saveAs(target));
    const QByteArray before = contentOf(target);
    // Many sheets of texts that do not compress: each sheet stays under the limit on its own, the
    // packed workbook outgrows it.
    XlsxDocument large;
    // 20 noisy sheets make a packed workbook well above the 64 KiB limit set below.
    fillWithNoise(large, 20);
    bool saved = false;
    {
        // The limit holds only for this saveAs; leaving the braces puts the old limit back before
        // the checks.
        const FileSizeLimit limit(64 * 1024);
        saved = large.saveAs(target);
    }
    QVERIFY(!saved);
    // Going past the file size limit fails with EFBIG, which is not mapped to DiskFull and so is
    // reported as Other.
    QCOMPARE(int(large.lastFailure()), int(Failure::Other));
    // kept.xlsx is byte for byte the earlier workbook: none of the new bytes reached it.
    QCOMPARE(contentOf(target), before);
    QCOMPARE(readWorkbook(target).value(0).text(1, 1), QStringLiteral("old"));
    QCOMPARE(filesIn(dir.path()), QStringList{ "kept.xlsx" });  // no part file left
}

// The expected mode of a new file equals 0666 with the umask's bits cleared, for example 0666 and
// umask 077 give 0600. A replaced file keeps its earlier mode, whatever the umask.
void TestXlsxDocument::fileModeIsAPlainSavesMode_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("oldMode");  // -1: no file before
    QTest::addColumn<int>("mode");
    QTest::newRow("new, umask 022") << 0022 << -1 << 0644;
    QTest::newRow("new, umask 077") << 0077 << -1 << 0600;
    QTest::newRow("replaced 0644, umask 077") << 0077 << 0644 << 0644;
    QTest::newRow("replaced 0664, umask 022") << 0022 << 0664 << 0664;
    QTest::newRow("replaced 0600, umask 022") << 0022 << 0600 << 0600;
}

void TestXlsxDocument::fileModeIsAPlainSavesMode()
{
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString target = dir.filePath("shared.xlsx");
    // An oldMode of -1 means no file exists before the save.
    if (oldMode >= 0)
        QVERIFY(writeOld(target, "old", mode_t(oldMode)));
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("new"));
    {
        // The umask is put back as soon as saveAs returns, so it affects nothing else the test
        // creates.
        const UmaskScope scope{ mode_t(umask) };
        QVERIFY2(document.saveAs(target), qPrintable(document.lastError()));
    }
    // Modes are compared as octal text, so a mismatch shows as, for example, "600" against "644".
    QCOMPARE(QString::number(modeOf(target), 8), QString::number(mode, 8));
    QCOMPARE(readWorkbook(target).value(0).text(1, 1), QStringLiteral("new"));
    QCOMPARE(filesIn(dir.path()), QStringList{ "shared.xlsx" });
}

void TestXlsxDocument::symbolicLinkKeepsPointingAtTheWorkbook_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a workbook") << true;
    QTest::newRow("link to a file not made yet") << false;
}

// The save goes through a chain: front.xlsx links to link.xlsx, which links relatively to
// real/book.xlsx. Both links must stay links with their targets, and the file at the end of the
// chain must get the new workbook. When that file did not exist yet, the save creates it.
void TestXlsxDocument::symbolicLinkKeepsPointingAtTheWorkbook()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath("real/book.xlsx");
    if (targetExists)
        QVERIFY(writeOld(real, "old", 0640));
    // A relative link, as users make them; a second link in front of it.
    QCOMPARE(::symlink("real/book.xlsx", QFile::encodeName(dir.filePath("link.xlsx")).constData()), 0);
    QCOMPARE(::symlink("link.xlsx", QFile::encodeName(dir.filePath("front.xlsx")).constData()), 0);
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("through the link"));
    QVERIFY2(document.saveAs(dir.filePath("front.xlsx")), qPrintable(document.lastError()));
    // symLinkTarget resolves a relative link against the link's folder, so it is compared with an
    // absolute path.
    QCOMPARE(QFileInfo(dir.filePath("front.xlsx")).symLinkTarget(), QFileInfo(dir.filePath("link.xlsx")).absoluteFilePath());
    QCOMPARE(QFileInfo(dir.filePath("link.xlsx")).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QCOMPARE(readWorkbook(real).value(0).text(1, 1), QStringLiteral("through the link"));
    if (targetExists)
        QCOMPARE(QString::number(modeOf(real), 8), QStringLiteral("640"));
    // Nothing else is left beside the real file, so no part file remains there.
    QCOMPARE(filesIn(dir.filePath("real")), QStringList{ "book.xlsx" });
}

namespace {

// A folder that takes no new file, in a folder the unprivileged user can reach; its permissions
// are given back when the scope ends, so the test's folders can be removed.
class LockedFolder
{
public:
    // The folder is made on construction. The destructor unlocks it so that QTemporaryDir can
    // remove it and what it holds.
    explicit LockedFolder(const QString& path) : m_path(path) { QDir().mkpath(path); }
    ~LockedFolder() { unlock(); }
    bool lock() const
    {
        // Without write permission on the folder, no entry can be made in it or removed from it.
        // Files already inside stay writable as their own modes allow.
        return QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                 | QFileDevice::ExeOther);
    }
    void unlock() const { QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Adds execute for others to the existing bits, so the switched-to user can reach folders beneath
// this one.
bool reachableByOthers(const QString& folder)
{
    return QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ExeOther);
}

} // namespace

void TestXlsxDocument::folderThatTakesNoNewFileIsWrittenInPlace_data()
{
    QTest::addColumn<bool>("workbookThere");
    QTest::newRow("a workbook there: written over in place") << true;
    QTest::newRow("no workbook there: the folder's refusal is the answer") << false;
}

// With the folder locked, the unprivileged save cannot make a new file beside the target. If the
// target exists and is owned by that user, the save must write over it in place; otherwise it must
// fail. The old file is 100000 bytes, more than the new one-cell workbook.
void TestXlsxDocument::folderThatTakesNoNewFileIsWrittenInPlace()
{
    QFETCH(bool, workbookThere);
    QTemporaryDir dir;
    // The switched-to user has to reach both the locked folder and the scope's temporary folder
    // inside dir.
    QVERIFY(reachableByOthers(dir.path()));
    const LockedFolder folder(dir.filePath("locked"));
    const QString target = folder.filePath("out.xlsx");
    if (workbookThere) {
        QVERIFY(writeOld(target, QByteArray(100000, 'o'), 0640));
        QVERIFY(handToTheUser(target));
    }
    QVERIFY(folder.lock());
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("new"));
    bool saved = false;
    QString temporary;
    {
        // The scope ends before any check, so the checks run with the original ids and TMPDIR.
        const AsUnprivileged user(dir.path());
        temporary = user.temporaryFolder();
        saved = document.saveAs(target);
    }
    folder.unlock();
    QCOMPARE(saved, workbookThere);
    // The save leaves nothing in the temporary folder.
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    if (!workbookThere) {
        // Without a file to write over, the locked folder's refusal is reported as NoPermission,
        // and the folder stays empty.
        QCOMPARE(int(document.lastFailure()), int(Failure::NoPermission));
        QCOMPARE(filesIn(folder.path()), QStringList());
        return;
    }
    QCOMPARE(readWorkbook(target).value(0).text(1, 1), QStringLiteral("new"));
    // 0640 survives because the same file was written over rather than replaced.
    QCOMPARE(QString::number(modeOf(target), 8), QStringLiteral("640"));
    QCOMPARE(filesIn(folder.path()), QStringList{ "out.xlsx" });
}

namespace {

// File calls for an in-place save that fail as a copy-on-write file system out of space does:
// `call` fails with `error` (a write after half the bytes went out), and stays failing when
// `lasting`, so the old bytes cannot go back either.
InPlaceOverwrite::FileCalls failingCalls(const QString& call, int error, bool lasting)
{
    // The lambdas are copied into `calls`. The shared_ptr lets every copy see the same flag, so a
    // failure in one call changes how later calls behave.
    auto failed = std::make_shared<bool>(false);
    // The first call sets the flag and errno and reports a failure. Later calls report a failure
    // again only when `lasting`; otherwise every later call goes through.
    const auto fails = [failed, lasting, error] {
        if (*failed && !lasting)
            return false;
        *failed = true;
        errno = error;
        return true;
    };
    // Starts from the real system calls, so only the call named by `call` is replaced.
    InPlaceOverwrite::FileCalls calls = InPlaceOverwrite::FileCalls::system();
    if (call == QLatin1String("write")) {
        // For example, a first block of 8192 bytes at offset 0 sends 4096 bytes to the file and
        // then returns -1. After that, a lasting failure makes every pwrite fail, including the
        // ones that would put the old bytes back. A passing one lets them through to the real
        // pwrite. If the half write itself fails, the full write goes ahead as normal.
        calls.pwrite = [fails, failed](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
            // The first block goes half-way out: the old workbook is damaged from here on.
            if (!*failed && offset == 0 && size > 1) {
                const ssize_t half = ::pwrite(fd, data, size / 2, offset);
                if (half > 0 && fails())
                    return -1;
            }
            if (*failed && fails())
                return -1;
            return ::pwrite(fd, data, size, offset);
        };
    } else if (call == QLatin1String("copy")) {
        // Fails through the file size limit, not through these calls.
    } else if (call == QLatin1String("ftruncate")) {
        // The first ftruncate fails with `error`. Later ones fail only when lasting.
        calls.ftruncate = [fails](int fd, off_t size) { return fails() ? -1 : ::ftruncate(fd, size); };
    } else if (call == QLatin1String("fsync")) {
        calls.fsync = [fails](int fd) { return fails() ? -1 : ::fsync(fd); };
    }
    return calls;
}

} // namespace

void TestXlsxDocument::failedInPlaceSaveKeepsTheOldWorkbook_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("lasting");
    QTest::addColumn<int>("failure");
    // A failure that does not last lets the old bytes go back, so the failure reported is the
    // first error's kind.
    QTest::newRow("no space half-way through the writes") << "write" << ENOSPC << false << int(Failure::DiskFull);
    QTest::newRow("no space to set the size after every write") << "ftruncate" << ENOSPC << false << int(Failure::DiskFull);
    QTest::newRow("flush fails") << "fsync" << EIO << false << int(Failure::Other);
    QTest::newRow("no space, and none to put the old bytes back") << "write" << ENOSPC << true
                                                                   << int(Failure::OldWorkbookDamaged);
    // A file size limit above the new workbook and below the old one: its copy does not fit.
    QTest::newRow("no room for the old workbook's copy") << "copy" << EFBIG << false << int(Failure::TempFolderFull);
}

void TestXlsxDocument::failedInPlaceSaveKeepsTheOldWorkbook()
{
    // The space reserved for the in-place write does not hold where blocks are shared (btrfs,
    // reflinks): a write fails half-way. The old bytes go back; where even that fails, the save
    // says so and the copy of the old workbook stays in the temporary folder.
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(bool, lasting);
    QFETCH(int, failure);
    QTemporaryDir dir;
    QVERIFY(reachableByOthers(dir.path()));
    const LockedFolder folder(dir.filePath("locked"));
    const QString target = folder.filePath("book.xlsx");
    // Twelve noisy sheets make an old workbook larger than 64 KiB, which the QVERIFY below checks.
    // The new one-sheet workbook stays under that size.
    XlsxDocument old;
    fillWithNoise(old, 12);
    QVERIFY(old.saveAs(target));
    // The file is owned by the user the save runs as, and the folder is locked. Together these
    // send the save down the in-place path.
    QVERIFY(handToTheUser(target));
    const QByteArray before = contentOf(target);
    QVERIFY(before.size() > 64 * 1024);
    QVERIFY(folder.lock());
    XlsxDocument document;
    fillWithNoise(document, 1);
    // setInPlaceCalls makes the in-place overwrite use these file calls instead of the system
    // ones.
    document.setInPlaceCalls(failingCalls(call, error, lasting));
    bool saved = true;
    QString temporary;
    {
        const AsUnprivileged user(dir.path());
        // Declared after `user`, so it ends first, while the switched ids are still in force. The
        // limit applies only in the "copy" row.
        const FileSizeLimit limit(call == QLatin1String("copy") ? rlim_t(64 * 1024) : RLIM_INFINITY);
        temporary = user.temporaryFolder();
        saved = document.saveAs(target);
    }
    folder.unlock();
    QVERIFY(!saved);
    QCOMPARE(int(document.lastFailure()), failure);
    // However the save failed, the locked folder holds only the workbook.
    QCOMPARE(filesIn(folder.path()), QStringList{ "book.xlsx" });
    if (call == QLatin1String("copy"))
        QVERIFY2(document.lastError().startsWith(QLatin1String("cannot keep the old workbook's copy")), qPrintable(document.lastError()));
    // Unless the old workbook was damaged, its bytes are back, no copy is kept, and the scope's
    // temporary folder is empty again.
    if (failure != int(Failure::OldWorkbookDamaged)) {
        QCOMPARE(contentOf(target), before);
        QCOMPARE(document.keptCopy(), QString());
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    // When the old bytes could not go back, the file differs. The copy kept in the scope's
    // temporary folder has the same file name and the old bytes, and the error names its path.
    QVERIFY(contentOf(target) != before);
    QVERIFY2(document.keptCopy().startsWith(temporary + QLatin1Char('/')), qPrintable(document.keptCopy()));
    QCOMPARE(QFileInfo(document.keptCopy()).fileName(), QStringLiteral("book.xlsx"));
    QCOMPARE(contentOf(document.keptCopy()), before);
    QVERIFY2(document.lastError().contains(document.keptCopy()), qPrintable(document.lastError()));
}

void TestXlsxDocument::unreadableWorkbookIsNotAFullTemporaryFolder()
{
    // A workbook the user may write but not read (mode 0200) cannot be read back once made: the
    // save fails for that reason, not as a temporary folder without room.
    QTemporaryDir dir;
    QVERIFY(reachableByOthers(dir.path()));
    const QString folder = dir.filePath("open");
    QVERIFY(QDir().mkpath(folder));
    // The folder and the file both belong to the user the save runs as, so the folder takes new
    // files and the file may be written, but not read.
    QVERIFY(handToTheUser(folder));
    const QString target = QDir(folder).filePath("write-only.xlsx");
    QVERIFY(writeOld(target, "old", 0200));
    QVERIFY(handToTheUser(target));
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("new"));
    bool saved = true;
    {
        const AsUnprivileged user(dir.path());
        saved = document.saveAs(target);
    }
    QVERIFY(!saved);
    QCOMPARE(int(document.lastFailure()), int(Failure::ReadBackFailed));
    // The failed save did not change the file's mode.
    QCOMPARE(QString::number(modeOf(target), 8), QStringLiteral("200"));
    // Read permission is given back so that contentOf can open the file when the test does not run
    // as root.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(contentOf(target), QByteArray("old"));
    QCOMPARE(filesIn(folder), QStringList{ "write-only.xlsx" });
}

void TestXlsxDocument::fullDiskKeepsTheOldWorkbook_data()
{
    QTest::addColumn<bool>("folderTakesNewFiles");
    QTest::newRow("written beside, then renamed") << true;
    QTest::newRow("written in place") << false;
}

// The tmpfs holds 256 KiB. Without the right to mount, the test is skipped. After the old one-cell
// workbook is saved, about 16 KiB stays free, and 4 noisy sheets need more than that.
void TestXlsxDocument::fullDiskKeepsTheOldWorkbook()
{
    // A file system with room for the old workbook and a little more, not for the new one: the
    // save fails as a full disk and the old workbook stays byte for byte.
    QFETCH(bool, folderTakesNewFiles);
    QTemporaryDir base;
    // Others need execute on base to reach the disk folder and the scope's temporary folder.
    QVERIFY(QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFileDevice::ExeOther));
    SmallFileSystem disk(base.filePath("disk"), 256);
    if (!disk.isMounted())
        QSKIP(disk.whyNot().constData());
    const QString target = base.filePath("disk/book.xlsx");
    XlsxDocument old;
    old.write(1, 1, QStringLiteral("old"));
    QVERIFY(old.saveAs(target));
    QVERIFY(handToTheUser(target));
    const QByteArray before = contentOf(target);
    QVERIFY(disk.fillLeaving(16 * 1024));
    // Taking write permission off the tmpfs root stops new files there, so the save has to write
    // in place.
    if (!folderTakesNewFiles)
        QVERIFY(QFile::setPermissions(base.filePath("disk"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                             | QFileDevice::ExeOther));
    XlsxDocument large;
    fillWithNoise(large, 4);
    bool saved = false;
    {
        const AsUnprivileged user(base.path());
        saved = large.saveAs(target);
    }
    QVERIFY(!saved);
    QCOMPARE(int(large.lastFailure()), int(Failure::DiskFull));
    QCOMPARE(contentOf(target), before);
    // Besides the workbook only the filler remains, so no part file was left on the full disk.
    QCOMPARE(filesIn(base.filePath("disk")), (QStringList{ "book.xlsx", "filler" }));
}

void TestXlsxDocument::fullTemporaryFolderFailsTheSave_data()
{
    QTest::addColumn<bool>("smallFileSystem");  // else a file size limit
    QTest::addColumn<bool>("oldWorkbook");
    QTest::newRow("temporary file system full, a workbook there") << true << true;
    QTest::newRow("file size limit, a workbook there") << false << true;
    QTest::newRow("file size limit, no workbook before") << false << false;
}

// The 10000 cells repeat one text, so the packed workbook is small while the library's per-sheet
// temporary text is not. The temporary writes are made to fail by a 64 KiB tmpfs with 16 KiB left,
// or by a 64 KiB file size limit with TMPDIR set to dir.
void TestXlsxDocument::fullTemporaryFolderFailsTheSave()
{
    // The library keeps each sheet's text in a temporary file and does not see that file's writes
    // fail; its packed workbook is small enough to be written. The save fails naming the temporary
    // folder, and nothing malformed takes the destination's place.
    QFETCH(bool, smallFileSystem);
    QFETCH(bool, oldWorkbook);
    QTemporaryDir dir;
    const QString target = dir.filePath("book.xlsx");
    if (oldWorkbook) {
        XlsxDocument old;
        old.write(1, 1, QStringLiteral("old"));
        QVERIFY(old.saveAs(target));
    }
    const QByteArray before = contentOf(target);
    XlsxDocument document;
    for (int row = 1; row <= 2000; ++row) {
        for (int column = 1; column <= 5; ++column)
            document.write(row, column, QStringLiteral("the same text again"));
    }

    const QByteArray oldTemp = qgetenv("TMPDIR");
    // The mount is attempted in every row but is checked only where the small file system is used.
    // Its destructor unmounts it either way.
    SmallFileSystem temp(dir.filePath("temp"), 64);
    if (smallFileSystem) {
        if (!temp.isMounted())
            QSKIP(temp.whyNot().constData());
        QVERIFY(temp.fillLeaving(16 * 1024));
    }
    // In the file size limit rows, TMPDIR is the destination's own folder, so the library's
    // temporary files land beside book.xlsx.
    qputenv("TMPDIR", QFile::encodeName(smallFileSystem ? dir.filePath("temp") : dir.path()));
    bool saved = false;
    {
        const FileSizeLimit limit(smallFileSystem ? RLIM_INFINITY : 64 * 1024);
        saved = document.saveAs(target);
    }
    // Read before TMPDIR is restored, so it names the folder the failed save used.
    const QString folder = XlsxDocument::temporaryFolder();
    oldTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTemp);

    QVERIFY(!saved);
    QCOMPARE(int(document.lastFailure()), int(Failure::TempFolderFull));
    QVERIFY2(document.lastError().contains(folder), qPrintable(document.lastError()));
    // Without an earlier workbook the save must not create one, and contentOf then gives empty
    // data before and after.
    QCOMPARE(QFileInfo::exists(target), oldWorkbook);
    QCOMPARE(contentOf(target), before);
    // In the file size limit rows the library's temporary files were in dir too, so this also
    // shows that they were removed.
    QCOMPARE(filesIn(dir.path()), oldWorkbook ? QStringList{ "book.xlsx" } : QStringList());  // no part file left
}

void TestXlsxDocument::longestNamesSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    // Lengths are bytes of the encoded name: 250 + 5 is 255. The Chinese row is 80 characters of 3
    // bytes each in UTF-8, plus 10 + 5, which also makes 255. 251 + 5 makes 256, one byte too
    // many.
    QTest::newRow("255 bytes") << QString(250, QLatin1Char('n')) + ".xlsx" << true;
    QTest::newRow("255 bytes, Chinese") << QString(80, QChar(0x6d4b)) + QString(10, QLatin1Char('n')) + ".xlsx" << true;
    QTest::newRow("quotes and the like") << "site \"B\" noise 'x';y.xlsx" << true;
    QTest::newRow("256 bytes") << QString(251, QLatin1Char('n')) + ".xlsx" << false;
}

void TestXlsxDocument::longestNamesSave()
{
    // The part file beside the destination has a name that fits wherever the final one fits.
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    XlsxDocument document;
    document.write(1, 1, QStringLiteral("named"));
    // The save succeeds exactly when the final name fits.
    QCOMPARE(document.saveAs(dir.filePath(name)), fits);
    if (fits) {
        // Only the final name is there, so no part file was left beside it.
        QCOMPARE(filesIn(dir.path()), QStringList{ name });
        QCOMPARE(readWorkbook(dir.filePath(name)).value(0).text(1, 1), QStringLiteral("named"));
    } else {
        // A name that is too long is reported as NameTooLong, and nothing is created in the
        // folder.
        QCOMPARE(int(document.lastFailure()), int(Failure::NameTooLong));
        QVERIFY(filesIn(dir.path()).isEmpty());
    }
}

// Creates a QCoreApplication and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestXlsxDocument)
#include "tst_xlsx_document.moc"
