// Where the program's Qt messages go: the debug log file always, the terminal by kind and choice.
#include "debugoutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands for the terminal: DebugOutput hands what the terminal gets to the handler it replaced.
QStringList g_terminal;

// Installed as the message handler in init(), so it is the handler DebugOutput replaces and passes
// terminal lines on to; it keeps only the text, dropping the kind and the source context.
void keepTerminalLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_terminal << text;
}

QString readFile(const QString& path)
{
    QFile file(path);
    // An unopenable or missing file reads as an empty string, so the later contains() checks fail
    // rather than crash.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void emitDebugLine()
{
    // Emitted from its own function so the message context carries a function name for
    // linesNameFunctionAndFile() to find.
    qDebug() << "a line from a named function";
}

} // namespace

class TestDebugOutput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void terminalChoice_data();
    void terminalChoice();
    void routing_data();
    void routing();
    void linesNameFunctionAndFile();

private:
    std::unique_ptr<QTemporaryDir> m_folder; // a fresh one per test function
    QString m_previousFolder;
    // The handler that was active before init(); cleanup() puts it back after each test function.
    QtMessageHandler m_testHandler = nullptr;
};

void TestDebugOutput::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_previousFolder = QDir::currentPath();
    // DebugOutput is expected to write log/Debug.log under the current folder, so each test
    // function gets a fresh empty one here.
    QVERIFY(QDir::setCurrent(m_folder->path()));
    g_terminal.clear();
    // g_terminal is cleared before the handler goes in, so it holds only lines from the current
    // test function.
    m_testHandler = qInstallMessageHandler(keepTerminalLine);
}

void TestDebugOutput::cleanup()
{
    qInstallMessageHandler(m_testHandler);
    QDir::setCurrent(m_previousFolder);
}

void TestDebugOutput::terminalChoice_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("releaseBuild");
    QTest::addColumn<bool>("shown");

    QTest::newRow("release build, unset: file only") << QByteArray() << true << false;
    QTest::newRow("debug build, unset: terminal too") << QByteArray() << false << true;
    QTest::newRow("release build, 1: terminal too") << QByteArray("1") << true << true;
    QTest::newRow("debug build, 0: file only") << QByteArray("0") << false << false;
    // "yes" is neither "1" nor "0", so the build default applies: a release build keeps debug
    // lines in the file only.
    QTest::newRow("release build, other value: build default") << QByteArray("yes") << true << false;
}

void TestDebugOutput::terminalChoice()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, releaseBuild);
    QFETCH(bool, shown);
    QCOMPARE(DebugOutput::terminalFor(variable, releaseBuild) == DebugOutput::Terminal::DebugShown, shown);
}

void TestDebugOutput::routing_data()
{
    QTest::addColumn<bool>("debugShown");
    QTest::newRow("debug lines kept in the file") << false;
    QTest::newRow("debug lines shown on the terminal") << true;
}

void TestDebugOutput::routing()
{
    QFETCH(bool, debugShown);
    {
        // The inner scope ends the DebugOutput before the checks, so everything it took is written
        // and its handler is gone.
        DebugOutput output(debugShown ? DebugOutput::Terminal::DebugShown : DebugOutput::Terminal::DebugHidden);
        QCOMPARE(output.filePath(), QDir(m_folder->path()).absoluteFilePath(QStringLiteral("log/Debug.log")));
        qDebug("a debug line");
        qInfo("an info line");
        qWarning("a warning");
        qCritical("an error");
    }
    // Sent after the output ended, this line must reach g_terminal in both rows and never appear
    // in the file.
    qDebug("after the output ended");

    // Warnings and errors always reach the terminal; debug and info lines only when chosen.
    QStringList expected;
    if (debugShown)
        expected << "a debug line" << "an info line";
    expected << "a warning" << "an error" << "after the output ended";
    QCOMPARE(g_terminal, expected);

    // The file has every line of its time, each with its level.
    const QString log = readFile(m_folder->filePath(QStringLiteral("log/Debug.log")));
    // For example, qWarning("a warning") must appear in the file as "[WARN] a warning", whichever
    // terminal choice was made.
    for (const char* line : { "[DEBUG] a debug line", "[INFO] an info line", "[WARN] a warning", "[ERROR] an error" })
        QVERIFY2(log.contains(QLatin1String(line)), line);
    QVERIFY(!log.contains(QLatin1String("after the output ended")));
}

void TestDebugOutput::linesNameFunctionAndFile()
{
    {
        DebugOutput output(DebugOutput::Terminal::DebugHidden);
        emitDebugLine();
    }
    QVERIFY(g_terminal.isEmpty());
    const QStringList lines = readFile(m_folder->filePath(QStringLiteral("log/Debug.log"))).split(QLatin1Char('\n'));
    const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                   [](const QString& l) { return l.contains(QLatin1String("a line from a named function")); });
    QVERIFY(line != lines.cend());
    QVERIFY2(line->contains(QLatin1String("emitDebugLine")), qPrintable(*line));
    // The file name followed by a colon shows that a line number follows it.
    QVERIFY2(line->contains(QLatin1String("tst_debug_output.cpp:")), qPrintable(*line));
}

QTEST_GUILESS_MAIN(TestDebugOutput)
#include "tst_debug_output.moc"
