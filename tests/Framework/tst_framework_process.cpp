// The real program, started headless in temporary folders with the probe plug-ins.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "otherprogramlock.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kStartLines = { "程序启动", "模块初始化开始", "加载插件", "数据库初始化", "界面初始化", "模块程序初始化结束" };
const QStringList kExitLines = { "模块卸载开始", "界面卸载", "数据库卸载", "模块卸载结束", "程序退出" };

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The module's log lines of log/UI.log, without their time stamps and levels.
QStringList uiLogLines(const QString& workDir)
{
    QStringList lines;
    for (const QString& line : readFile(workDir + QStringLiteral("/log/UI.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.section(QLatin1String("] "), 1);
    return lines;
}

constexpr uid_t kNobody = 65534;

// The program's process. Root passes every permission check, so where a test needs a folder to
// refuse the program as it refuses a user, root's child gives up root for nobody before it starts.
class ProgramProcess : public QProcess
{
public:
    void runAsUser() { m_dropRoot = ::geteuid() == 0; }
    bool dropsRoot() const { return m_dropRoot; }

protected:
    void setupChildProcess() override
    {
        if (m_dropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
    }

private:
    bool m_dropRoot = false;
};

// Whether nobody, whom root's child becomes, reaches the folder (a TMPDIR of mode 0700 keeps it out).
bool nobodyReaches(const QString& folder)
{
    if (::geteuid() != 0)
        return true;
    if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0)
        return false;
    const bool reached = ::euidaccess(QFile::encodeName(folder).constData(), X_OK) == 0;
    return ::seteuid(0) == 0 && ::setegid(0) == 0 && reached;
}

// A folder made to take no new file in one of the ways users meet, undone at the end of the scope.
// applied() is false (whyNot() says why) where this machine or this user cannot set the way up.
class RefusingFolder
{
public:
    enum Way {
        NoWritePermission,   // mode 0555 (root's child runs as nobody, see ProgramProcess)
        Immutable,           // chattr +i: refuses root too
        ReadOnlyFileSystem,  // a read-only bind mount of itself
        Full,                // a small file system of its own, filled up
    };

    RefusingFolder(Way way, const QString& folder)
        : m_way(way)
        , m_path(QFile::encodeName(folder))
    {
        switch (way) {
        case NoWritePermission:
            m_applied = ::chmod(m_path.constData(), 0555) == 0;
            break;
        case Immutable:
            m_applied = setFlags(FS_IMMUTABLE_FL);
            break;
        case ReadOnlyFileSystem:
            m_applied = ::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0;
            m_error = errno;
            if (m_applied && ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                m_error = errno;
                ::umount2(m_path.constData(), MNT_DETACH);
                m_applied = false;
            }
            break;
        case Full:
            m_applied = ::mount("velmora-test", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
            m_error = errno;
            if (m_applied && !fill()) {
                m_error = errno;
                ::umount2(m_path.constData(), MNT_DETACH);
                m_applied = false;
            }
            break;
        }
        if (way == NoWritePermission || way == Immutable)
            m_error = errno;
    }
    ~RefusingFolder()
    {
        if (!m_applied)
            return;
        switch (m_way) {
        case NoWritePermission:
            ::chmod(m_path.constData(), 0700);
            break;
        case Immutable:
            setFlags(0);
            break;
        case ReadOnlyFileSystem:
        case Full:
            ::umount2(m_path.constData(), MNT_DETACH);
            break;
        }
    }
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    bool applied() const { return m_applied; }
    QByteArray whyNot() const { return "cannot set the folder up here: " + QByteArray(std::strerror(m_error)); }

private:
    bool setFlags(int flags)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int current = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0;
        current = (current & ~FS_IMMUTABLE_FL) | flags;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &current) == 0;
        ::close(fd);
        return ok;
    }
    bool fill()
    {
        const QByteArray filler = m_path + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

    Way m_way;
    QByteArray m_path;
    bool m_applied = false;
    int m_error = 0;
};

// One copy of the program in its own working folder. Copies that share a key folder see each other.
class Program
{
public:
    // The program works in its own temporary folder ($VELMORA_HOME); `environment` changes the
    // variables it starts with (an empty value removes the variable).
    explicit Program(const QString& keyDir, const QMap<QString, QString>& environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), keyDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_HOME"), m_work.path());
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_start.path());
        m_process.setProgram(qEnvironmentVariable("VELMORA_PROGRAM"));
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    void start() { m_process.start(); }
    QString work() const { return m_work.path(); }
    // The folder the program is started from.
    QString startFolder() const { return m_start.path(); }
    QProcess& process() { return m_process; }
    bool started() const { return uiLogLines(m_work.path()).contains(QStringLiteral("模块程序初始化结束")); }
    bool refused()
    {
        m_stderr += m_process.readAllStandardError();
        return QString::fromUtf8(m_stderr).contains(QStringLiteral("程序已运行"));
    }
    QString standardError()
    {
        m_stderr += m_process.readAllStandardError();
        return QString::fromUtf8(m_stderr);
    }
    void signal(int number) { ::kill(static_cast<pid_t>(m_process.processId()), number); }
    bool finish() { return m_process.waitForFinished(60000); }
    // As root, the program runs as nobody, in a working folder of nobody's.
    bool runAsUser()
    {
        m_process.runAsUser();
        return !m_process.dropsRoot() || ::chown(QFile::encodeName(m_work.path()).constData(), kNobody, kNobody) == 0;
    }
    bool dropsRoot() const { return m_process.dropsRoot(); }

private:
    QTemporaryDir m_work;
    QTemporaryDir m_start;
    ProgramProcess m_process;
    QByteArray m_stderr;
};

} // namespace

class TestFrameworkProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startAndExit_data();
    void startAndExit();
    void oneCopyRuns_data();
    void oneCopyRuns();
    void staleSegmentIsRecovered();
    void oneCopyPerDataFolder();
    void lockNobodyHoldsIsTakenOver_data();
    void lockNobodyHoldsIsTakenOver();
    void lockThatCannotBeMadeIsNamed_data();
    void lockThatCannotBeMadeIsNamed();
    void keyFolderThatTakesNoFile_data();
    void keyFolderThatTakesNoFile();
    void worksInTheDataFolder_data();
    void worksInTheDataFolder();
    void debugLinesGoToTheLogFile_data();
    void debugLinesGoToTheLogFile();
    void damagedDatabaseIsSetAside();
    void unreadableDatabaseIsNamedAndKept();
    void emptyDatabaseLockedElsewhereIsNamed();

private:
    QTemporaryDir m_keys;
};

void TestFrameworkProcess::initTestCase()
{
    QVERIFY(m_keys.isValid());
    QVERIFY(QFile::exists(qEnvironmentVariable("VELMORA_PROGRAM")));
}

void TestFrameworkProcess::startAndExit_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestFrameworkProcess::startAndExit()
{
    QFETCH(int, signalNumber);
    // The debug lines on the terminal too, whatever the build, for the work folder's removal line.
    Program program(m_keys.path(), { { QStringLiteral("VELMORA_DEBUG_TERMINAL"), QStringLiteral("1") } });
    // A work folder from an earlier run, a link in it to a folder that must survive, and the user's own files.
    const QDir work(program.work());
    QVERIFY(work.mkpath(QStringLiteral("tempFile/0001")));
    QVERIFY(work.mkpath(QStringLiteral("keep")));
    for (const char* name : { "tempFile/0001/REC.wav", "keep/mine.txt", "notes.txt" }) {
        QFile file(work.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(QStringLiteral("../keep"), work.filePath(QStringLiteral("tempFile/keep"))));

    program.start();
    QTRY_VERIFY_WITH_TIMEOUT(program.started(), 60000);

    // The eight pages bound in the table's order; the absent plug-ins are skipped without a word.
    const QStringList events = readFile(work.filePath(QStringLiteral("probe-events.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList bound;
    for (const QString& event : events) {
        if (event.endsWith(QLatin1String(" SetLogger")))
            bound << event.section(QLatin1Char(' '), 0, 0);
    }
    QCOMPARE(bound, QStringList({ "PluginChoose", "PluginMeasuer", "PluginCorrect", "PluginFunctionTemplate", "PluginTransmission" }));
    for (const char* absent : { "PluginBaseInfo", "PluginRealTime", "PluginTemplate" })
        QVERIFY2(!program.standardError().contains(QLatin1String(absent)), absent);

    program.signal(signalNumber);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);

    QCOMPARE(uiLogLines(program.work()), kStartLines + kExitLines);
    QVERIFY(readFile(work.filePath(QStringLiteral("probe-events.log"))).contains(QStringLiteral("PluginChoose unloaded")));

    // The work folder is gone; nothing else is.
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("tempFile"))));
    for (const char* name : { "keep/mine.txt", "notes.txt", "log/UI.log", "velmora.db" })
        QVERIFY2(QFileInfo::exists(work.filePath(QLatin1String(name))), name);
    QVERIFY(program.standardError().contains(QStringLiteral("删除临时文件夹")));
}

void TestFrameworkProcess::oneCopyRuns_data()
{
    QTest::addColumn<bool>("together");
    QTest::newRow("second copy started later") << false;
    QTest::newRow("two copies started together") << true;
}

void TestFrameworkProcess::oneCopyRuns()
{
    QFETCH(bool, together);
    Program first(m_keys.path());
    Program second(m_keys.path());
    first.start();
    if (!together)
        QTRY_VERIFY_WITH_TIMEOUT(first.started(), 60000);
    second.start();

    QTRY_VERIFY_WITH_TIMEOUT((first.started() && second.refused()) || (second.started() && first.refused()), 60000);
    Program& running = first.started() ? first : second;
    Program& refused = first.started() ? second : first;
    if (!together)
        QVERIFY(&running == &first);

    // The refused copy waits on its message box and started nothing.
    QVERIFY(!QFileInfo::exists(refused.work() + QStringLiteral("/log/UI.log")));
    QVERIFY(!QFileInfo::exists(refused.work() + QStringLiteral("/probe-events.log")));
    refused.signal(SIGTERM);
    QVERIFY(refused.finish());
    QCOMPARE(refused.process().exitCode(), 0);

    QCOMPARE(running.process().state(), QProcess::Running);
    running.signal(SIGTERM);
    QVERIFY(running.finish());
    QCOMPARE(running.process().exitCode(), 0);
}

void TestFrameworkProcess::staleSegmentIsRecovered()
{
    {
        Program killed(m_keys.path());
        killed.start();
        QTRY_VERIFY_WITH_TIMEOUT(killed.started(), 60000);
        killed.process().kill();
        QVERIFY(killed.finish());
    }
    Program next(m_keys.path());
    next.start();
    QTRY_VERIFY_WITH_TIMEOUT(next.started() || next.refused(), 60000);
    QVERIFY(next.started());
    next.signal(SIGTERM);
    QVERIFY(next.finish());
    QCOMPARE(next.process().exitCode(), 0);
}

void TestFrameworkProcess::oneCopyPerDataFolder()
{
    // Another temporary folder: the single-copy segment does not see the first copy.
    QTemporaryDir otherKeys;
    Program first(m_keys.path());
    first.start();
    QTRY_VERIFY_WITH_TIMEOUT(first.started(), 60000);
    const QDir work(first.work());
    QVERIFY(work.mkpath(QStringLiteral("tempFile/0001")));
    QFile marker(work.filePath(QStringLiteral("tempFile/0001/REC_0001.wav")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const auto databaseBytes = [&work] {
        return readFile(work.filePath(QStringLiteral("velmora.db"))).toUtf8()
            + readFile(work.filePath(QStringLiteral("velmora.db-wal"))).toUtf8();
    };
    const QByteArray before = databaseBytes();

    Program second(otherKeys.path(), { { "VELMORA_HOME", first.work() } });
    second.start();
    QTRY_VERIFY_WITH_TIMEOUT(second.refused(), 60000);
    second.signal(SIGTERM);
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitCode(), 0);

    QVERIFY(marker.exists());
    QCOMPARE(databaseBytes(), before);
    QCOMPARE(uiLogLines(first.work()), kStartLines);
    QCOMPARE(first.process().state(), QProcess::Running);
    first.signal(SIGTERM);
    QVERIFY(first.finish());
    QCOMPARE(first.process().exitCode(), 0);
}

void TestFrameworkProcess::lockNobodyHoldsIsTakenOver_data()
{
    // What the left-over velmora.lock holds; a null array: the lock of a copy that was killed.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a killed copy's") << QByteArray();
    QTest::newRow("empty, as a power cut leaves it") << QByteArray("");
    QTest::newRow("not a lock") << QByteArray("\x00\x7fnot a lock\n", 14);
    // A lock as QLockFile writes it, naming this test: a live process, but one that holds nothing.
    QTemporaryDir scratch;
    QLockFile named(scratch.filePath(QStringLiteral("named.lock")));
    QVERIFY(named.tryLock(0));
    QTest::newRow("names a live process") << readFile(scratch.filePath(QStringLiteral("named.lock"))).toUtf8();
}

void TestFrameworkProcess::lockNobodyHoldsIsTakenOver()
{
    QFETCH(QByteArray, content);
    QTemporaryDir data;
    const QString lock = data.filePath(QStringLiteral("velmora.lock"));
    const auto startsSeen = [&data] { return uiLogLines(data.path()).count(QStringLiteral("模块程序初始化结束")); };
    if (content.isNull()) {
        Program killed(m_keys.path(), { { "VELMORA_HOME", data.path() } });
        killed.start();
        QTRY_COMPARE_WITH_TIMEOUT(startsSeen(), 1, 60000);
        killed.process().kill();
        QVERIFY(killed.finish());
        QVERIFY(QFileInfo::exists(lock));
    } else {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    const int startsBefore = startsSeen();

    Program next(m_keys.path(), { { "VELMORA_HOME", data.path() } });
    next.start();
    QTRY_VERIFY_WITH_TIMEOUT(startsSeen() > startsBefore || next.refused() || next.process().state() == QProcess::NotRunning
                                 || next.standardError().contains(QStringLiteral("the data folder cannot be written")),
                             60000);
    QVERIFY2(startsSeen() == startsBefore + 1, qPrintable(next.standardError()));
    // The lock is the new copy's now, and goes with it.
    QCOMPARE(readFile(lock).section(QLatin1Char('\n'), 0, 0), QString::number(next.process().processId()));
    next.signal(SIGTERM);
    QVERIFY(next.finish());
    QCOMPARE(next.process().exitCode(), 0);
    QVERIFY(!QFileInfo::exists(lock));
}

void TestFrameworkProcess::lockThatCannotBeMadeIsNamed_data()
{
    // How the data folder refuses the lock; -1: its velmora.lock is itself a folder.
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("reason");
    QTest::newRow("velmora.lock is a folder") << -1 << false << QStringLiteral("其中的 velmora.lock 不是可读的锁文件。");
    QTest::newRow("velmora.lock is a folder, English") << -1 << true
                                                      << QStringLiteral("Its velmora.lock is not a readable lock file.");
    QTest::newRow("no write permission") << int(RefusingFolder::NoWritePermission) << false
                                         << QStringLiteral("没有在其中创建文件的权限。");
    QTest::newRow("no write permission, English") << int(RefusingFolder::NoWritePermission) << true
                                                  << QStringLiteral("No permission to create files in it.");
    QTest::newRow("immutable") << int(RefusingFolder::Immutable) << false << QStringLiteral("没有在其中创建文件的权限。");
    QTest::newRow("read-only file system") << int(RefusingFolder::ReadOnlyFileSystem) << false
                                           << QStringLiteral("其所在的文件系统为只读。");
    QTest::newRow("read-only file system, English") << int(RefusingFolder::ReadOnlyFileSystem) << true
                                                    << QStringLiteral("Its file system is read-only.");
    QTest::newRow("full disk") << int(RefusingFolder::Full) << false
                               << QStringLiteral("磁盘已满，无法创建锁文件 velmora.lock。");
}

void TestFrameworkProcess::lockThatCannotBeMadeIsNamed()
{
    QFETCH(int, way);
    QFETCH(bool, english);
    QFETCH(QString, reason);
    QTemporaryDir data;
    const QString folder = data.path();
    if (way < 0)
        QVERIFY(QDir(folder).mkpath(QStringLiteral("velmora.lock")));
    if (english) {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("translations")));
        QFile settings(folder + QStringLiteral("/translations/serverAddress.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Language]\nlanguage=1\n");
    }
    Program program(m_keys.path(), { { "VELMORA_HOME", folder } });
    std::unique_ptr<RefusingFolder> refusing;
    if (way >= 0) {
        refusing = std::make_unique<RefusingFolder>(RefusingFolder::Way(way), folder);
        if (!refusing->applied())
            QSKIP(refusing->whyNot().constData());
        if (way == RefusingFolder::NoWritePermission) {
            QVERIFY(program.runAsUser());
            if (program.dropsRoot() && !nobodyReaches(folder))
                QSKIP("nobody cannot reach the temporary folder");
        }
    }
    program.start();
    // Said with the folder and the reason, not as another copy, and the program waits in its box.
    QTRY_VERIFY_WITH_TIMEOUT(program.standardError().contains(reason), 60000);
    QVERIFY2(program.standardError().contains(folder), qPrintable(program.standardError()));
    QVERIFY(!program.refused());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/velmora.db")));
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 1);
}

void TestFrameworkProcess::keyFolderThatTakesNoFile_data()
{
    // How the temporary folder (TMPDIR) refuses the single-copy keys.
    QTest::addColumn<int>("way");
    QTest::newRow("no write permission") << int(RefusingFolder::NoWritePermission);
    QTest::newRow("read-only file system") << int(RefusingFolder::ReadOnlyFileSystem);
}

// Without keys the copy starts, says so, and the data folder's lock alone keeps a second copy out.
void TestFrameworkProcess::keyFolderThatTakesNoFile()
{
    QFETCH(int, way);
    QTemporaryDir keys;
    const QString keyFolder = QFileInfo(keys.path()).canonicalFilePath();
    const RefusingFolder refusing(RefusingFolder::Way(way), keyFolder);
    if (!refusing.applied())
        QSKIP(refusing.whyNot().constData());
    const bool asUser = way == RefusingFolder::NoWritePermission;
    Program first(keyFolder);
    if (asUser) {
        QVERIFY(first.runAsUser());
        if (first.dropsRoot() && !nobodyReaches(first.work()))
            QSKIP("nobody cannot reach the temporary folder");
    }
    first.start();
    QTRY_VERIFY_WITH_TIMEOUT(first.started() || first.process().state() == QProcess::NotRunning, 60000);
    QVERIFY2(first.started(), qPrintable(first.standardError()));
    QVERIFY2(first.standardError().contains(QStringLiteral("the single-copy keys cannot be made in the temporary folder ")
                                            + keyFolder),
             qPrintable(first.standardError()));
    QVERIFY(!first.refused());

    Program second(keyFolder, { { "VELMORA_HOME", first.work() } });
    if (asUser)
        QVERIFY(second.runAsUser());
    second.start();
    QTRY_VERIFY_WITH_TIMEOUT(second.refused(), 60000);
    second.signal(SIGTERM);
    QVERIFY(second.finish());
    QCOMPARE(second.process().exitCode(), 0);

    QCOMPARE(uiLogLines(first.work()), kStartLines);
    QCOMPARE(first.process().state(), QProcess::Running);
    first.signal(SIGTERM);
    QVERIFY(first.finish());
    QCOMPARE(first.process().exitCode(), 0);
}

void TestFrameworkProcess::worksInTheDataFolder_data()
{
    // Where the files must land, relative to a scratch folder, and the variables that lead there.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("VELMORA_HOME") << "velmora-home" << "xdg" << "velmora-home";
    QTest::newRow("XDG_DATA_HOME") << "" << "xdg" << "xdg/Velmora";
    QTest::newRow("neither: ~/.local/share") << "" << "" << "user/.local/share/Velmora";
}

void TestFrameworkProcess::worksInTheDataFolder()
{
    QFETCH(QString, home);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    const QDir root(scratch.path());
    const auto under = [&root](const QString& name) { return name.isEmpty() ? QString() : root.filePath(name); };
    Program program(m_keys.path(), { { "VELMORA_HOME", under(home) },
                                     { "XDG_DATA_HOME", under(xdgDataHome) },
                                     { "HOME", root.filePath(QStringLiteral("user")) } });
    program.start();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(root.filePath(expected + QStringLiteral("/log/UI.log"))), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(root.filePath(expected + QStringLiteral("/velmora.db"))), 60000);
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitCode(), 0);
    // Nothing lands in the folder it was started from.
    QCOMPARE(QDir(program.startFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestFrameworkProcess::debugLinesGoToTheLogFile_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("shown");
#ifdef QT_NO_DEBUG
    const bool releaseBuild = true;
#else
    const bool releaseBuild = false;
#endif
    // A release start is the file-only case; the program is built like this test.
    QTest::newRow("file only, chosen") << QStringLiteral("0") << false;
    QTest::newRow("terminal too, chosen") << QStringLiteral("1") << true;
    QTest::newRow(releaseBuild ? "release build default: file only" : "debug build default: terminal too")
        << QString() << !releaseBuild;
}

void TestFrameworkProcess::debugLinesGoToTheLogFile()
{
    QFETCH(QString, variable);
    QFETCH(bool, shown);
    Program program(m_keys.path(), { { QStringLiteral("VELMORA_DEBUG_TERMINAL"), variable } });
    program.start();
    QTRY_VERIFY_WITH_TIMEOUT(program.started(), 60000);
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitCode(), 0);

    // Every debug line of the run is in log/Debug.log, with its function and source file.
    QStringList debugTexts;
    const QString log = readFile(program.work() + QStringLiteral("/log/Debug.log"));
    for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String(" [DEBUG] ")))
            debugTexts << line.section(QLatin1String(" [DEBUG] "), 1).section(QLatin1Char('\t'), 0, 0);
    }
    QVERIFY2(debugTexts.size() >= 2, qPrintable(log));
    const QRegularExpression removalLine(QStringLiteral("删除临时文件夹.*\t\\(.*winMain::~winMain.*winmain\\.cpp:\\d+\\)"));
    QVERIFY2(log.contains(removalLine), qPrintable(log));

    // The terminal has them only when asked for.
    const QString terminal = program.standardError();
    for (const QString& text : debugTexts) {
        if (!text.trimmed().isEmpty())
            QVERIFY2(terminal.contains(text) == shown, qPrintable(text));
    }
}

// A database file overwritten with random bytes: the program says so, keeps the file beside the
// new one under a name that says what it is, and starts with a fresh database.
void TestFrameworkProcess::damagedDatabaseIsSetAside()
{
    Program program(m_keys.path());
    const QDir work(program.work());
    QByteArray damaged(20 * 1024, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(damaged.data()), damaged.size() / 4);
    {
        QFile file(work.filePath(QStringLiteral("velmora.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    program.start();
    QTRY_VERIFY_WITH_TIMEOUT(program.started(), 60000);

    const QStringList aside = work.entryList({ QStringLiteral("velmora-damaged-*.db") }, QDir::Files);
    QCOMPARE(aside.size(), 1);
    {
        QFile kept(work.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
    }
    // Both names are told.
    const QString told = program.standardError();
    QVERIFY2(told.contains(work.filePath(QStringLiteral("velmora.db"))) && told.contains(work.filePath(aside.first())),
             qPrintable(told));
    {
        QFile fresh(work.filePath(QStringLiteral("velmora.db")));
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QCOMPARE(fresh.read(16), QByteArray("SQLite format 3", 16));
    }
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitCode(), 0);
}

// A database the user may not read (left by a start as root) is not damaged: the program names
// the file and the reason, renames nothing, and does not start.
void TestFrameworkProcess::unreadableDatabaseIsNamedAndKept()
{
    // Root passes every permission check: its file is then read by the program running as nobody.
    const bool asRoot = ::geteuid() == 0;
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    Program program(keys.path());
    const QString database = QDir(program.work()).filePath(QStringLiteral("velmora.db"));
    const QByteArray content("SQLite format 3\0 and the rest of the user's settings", 52);
    {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    QVERIFY(QFile::setPermissions(database, asRoot ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   : QFile::Permissions()));
    QVERIFY(program.runAsUser());
    if (asRoot) {
        for (const QString& folder : { keys.path(), program.startFolder() })
            QVERIFY(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);
        if (!nobodyReaches(keys.path()))
            QSKIP("nobody cannot reach the temporary folder");
    }
    program.start();
    QTRY_VERIFY_WITH_TIMEOUT(program.standardError().contains(QStringLiteral("没有读取该文件的权限。")), 60000);
    QVERIFY2(program.standardError().contains(QStringLiteral("无法读取数据库文件 %1：").arg(database)),
             qPrintable(program.standardError()));
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitCode(), 1);
    QVERIFY(!program.started());

    QVERIFY(QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile kept(database);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    QCOMPARE(QDir(program.work()).entryList({ QStringLiteral("velmora*.db*") }, QDir::Files), QStringList{ "velmora.db" });
}

// A new, empty database another program holds at the first start: the tables could not be made,
// so the program names the file and does not start instead of running without them.
void TestFrameworkProcess::emptyDatabaseLockedElsewhereIsNamed()
{
    Program program(m_keys.path());
    const QString database = QDir(program.work()).filePath(QStringLiteral("velmora.db"));
    {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    OtherProgramLock lock(database);
    QVERIFY(lock.held());
    program.start();
    const QString told = QStringLiteral("数据库文件 %1 正被其他程序使用，无法在其中建立本程序的数据表。").arg(database);
    QTRY_VERIFY_WITH_TIMEOUT(program.standardError().contains(told), 60000);
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitCode(), 1);
    QVERIFY(!program.started());
    lock.release();
    QCOMPARE(QFileInfo(database).size(), 0);
}

QTEST_MAIN(TestFrameworkProcess)
#include "tst_framework_process.moc"
