// The real program, started headless in temporary folders with the probe plug-ins.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "otherprogramlock.h"

#include <csignal>
#include <memory>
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

private:
    QTemporaryDir m_work;
    QTemporaryDir m_start;
    QProcess m_process;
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
    void lockOfKilledCopyIsTakenOver();
    void lockThatCannotBeMadeIsNamed_data();
    void lockThatCannotBeMadeIsNamed();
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

void TestFrameworkProcess::lockOfKilledCopyIsTakenOver()
{
    QTemporaryDir otherKeys;
    Program killed(m_keys.path());
    killed.start();
    QTRY_VERIFY_WITH_TIMEOUT(killed.started(), 60000);
    killed.process().kill();
    QVERIFY(killed.finish());
    QVERIFY(QFileInfo::exists(killed.work() + QStringLiteral("/velmora.lock")));

    Program next(otherKeys.path(), { { "VELMORA_HOME", killed.work() } });
    next.start();
    QTRY_VERIFY_WITH_TIMEOUT(uiLogLines(killed.work()).count(QStringLiteral("模块程序初始化结束")) == 2
                                 || next.refused(), 60000);
    QVERIFY(!next.refused());
    next.signal(SIGTERM);
    QVERIFY(next.finish());
    QCOMPARE(next.process().exitCode(), 0);
}

void TestFrameworkProcess::lockThatCannotBeMadeIsNamed_data()
{
    // Folders where the lock fails for root too.
    QTest::addColumn<QString>("folder");  // empty: a folder whose velmora.lock is itself a folder
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("reason");
    QTest::newRow("velmora.lock is a folder") << QString() << false << QStringLiteral("其中的 velmora.lock 不是可读的锁文件。");
    QTest::newRow("velmora.lock is a folder, English") << QString() << true
                                                      << QStringLiteral("Its velmora.lock is not a readable lock file.");
    QTest::newRow("the folder takes no new file") << QStringLiteral("/sys") << false
                                                  << QStringLiteral("没有写入权限，或文件系统为只读。");
}

void TestFrameworkProcess::lockThatCannotBeMadeIsNamed()
{
    QFETCH(QString, folder);
    QFETCH(bool, english);
    QFETCH(QString, reason);
    QTemporaryDir data;
    if (folder.isEmpty()) {
        folder = data.path();
        QVERIFY(QDir(folder).mkpath(QStringLiteral("velmora.lock")));
    } else if (!QFileInfo(folder).isDir()) {
        QSKIP("no such folder here");
    }
    if (english) {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("translations")));
        QFile settings(folder + QStringLiteral("/translations/serverAddress.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Language]\nlanguage=1\n");
    }
    Program program(m_keys.path(), { { "VELMORA_HOME", folder } });
    program.start();
    // Said with the folder and the reason, not as another copy, and the program waits in its box.
    QTRY_VERIFY_WITH_TIMEOUT(program.standardError().contains(reason), 60000);
    QVERIFY2(program.standardError().contains(folder), qPrintable(program.standardError()));
    QVERIFY(!program.refused());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/velmora.db")));
    program.signal(SIGTERM);
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY(program.process().exitCode() != 0);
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
    if (asRoot) {
        for (const QString& folder : { keys.path(), program.work(), program.startFolder() })
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        const QString velmora = program.process().program();
        program.process().setProgram(QStringLiteral("setpriv"));
        program.process().setArguments({ "--reuid=65534", "--regid=65534", "--clear-groups", "--", velmora });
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
