// The connection's small helpers: serial-name resolution, the USB bridge scripts and the names
// given to received files.
#include "connection/bridgescript.h"
#include "connection/receivedfilename.h"
#include "comchannel.h"
#include "connection/serialportname.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes a script whose first line is the /bin/sh shebang, followed by body and a newline. The
// file is closed when it goes out of scope.
void writeScript(const QString& folder, const QString& name, const QByteArray& body)
{
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
}

} // namespace

class ConnectionHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void serialNameFollowsTheConfiguredLink()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // COM7 gets a link in the configured serial folder; COM8 gets none, so it takes the
        // fallback path.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("COM7"))));
        qputenv("VELMORA_SERIAL_DIR", dir.path().toLocal8Bit());
        QCOMPARE(SerialPortName::resolve(QStringLiteral("COM7")), QStringLiteral("COM7"));
        // Matching ignores case, and the result is the upper-case name of the link.
        QCOMPARE(SerialPortName::resolve(QStringLiteral("com7")), QStringLiteral("COM7"));
        // No link for COM8: the usual Linux devices, counted from 0, opened under /dev even
        // though the links live elsewhere.
        const QString fallback = SerialPortName::resolve(QStringLiteral("COM8"));
        // COM numbers count from 1 and the devices from 0, so COM8 resolves to a /dev/tty name
        // ending in 7.
        QVERIFY2(fallback.startsWith(QLatin1String("/dev/tty")) && fallback.endsWith(QLatin1Char('7')),
                 qPrintable(fallback));
        // A /dev device path comes back unchanged, while COM7 maps to its link inside the serial
        // folder.
        QCOMPARE(ComChannel::devicePathForPort(fallback), fallback);
        QCOMPARE(ComChannel::devicePathForPort(QStringLiteral("COM7")), dir.filePath(QStringLiteral("COM7")));
        // Paths that climb out of /dev, pseudo-terminals and paths outside /dev all give an empty
        // device path.
        for (const char* refused : { "/dev/../etc/passwd", "/dev/pts/0", "/etc/passwd" })
            QVERIFY2(ComChannel::devicePathForPort(QLatin1String(refused)).isEmpty(), refused);
        // Anything that is not COM<n> is passed on for the channel to accept or refuse.
        QCOMPARE(SerialPortName::resolve(QStringLiteral("ttyUSB3")), QStringLiteral("ttyUSB3"));
        // The name is not exactly COM<n>, so resolve passes it through unchanged and leaves
        // refusing it to the channel.
        QCOMPARE(SerialPortName::resolve(QStringLiteral("COM1/../../etc")), QStringLiteral("COM1/../../etc"));
        // Unset so later tests see the default serial folder.
        qunsetenv("VELMORA_SERIAL_DIR");
    }

    void bridgeScript_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<bool>("finished");
        // Success needs both markers in the output, matched case-sensitively. "never ends" sleeps
        // 30 seconds, so it must be cut off and report finished false.
        QTest::newRow("both markers") << QByteArray("echo 'Broadcast completed: result=0'; echo \"usbStart $1\"") << true << true;
        QTest::newRow("one marker") << QByteArray("echo 'Broadcast completed: result=0'") << false << true;
        QTest::newRow("marker case differs") << QByteArray("echo 'broadcast completed: result=0 usbstart'") << false << true;
        QTest::newRow("never ends") << QByteArray("echo usbStart; sleep 30") << false << false;
    }

    void bridgeScript()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeded);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeScript(dir.path(), QStringLiteral("openTcpConnect.sh"), body);
        qputenv("VELMORA_TOOL_DIR", dir.path().toLocal8Bit());
        QElapsedTimer clock;
        clock.start();
        // The run must return within 10 seconds even for the script that sleeps 30, so one of the
        // limits passed here has to stop it.
        const BridgeScript::Result result = BridgeScript::run(
            QStringLiteral("openTcpConnect.sh"), {QStringLiteral("4242")}, 30000, 1500,
            {QStringLiteral("Broadcast completed: result=0"), QStringLiteral("usbStart")});
        // Unset before the checks, because a failing QVERIFY returns at once and would leave the
        // variable set for later tests.
        qunsetenv("VELMORA_TOOL_DIR");
        QVERIFY(result.started);
        QCOMPARE(result.finished, finished);
        QCOMPARE(result.succeeded, succeeded);
        QVERIFY2(clock.elapsed() < 10000, "a hanging script must be cut off at its limit");
        // The script echoes $1, so "usbStart 4242" in the output shows the argument reached it.
        if (succeeded)
            QVERIFY(result.output.contains(QLatin1String("usbStart 4242")));
    }

    // The temporary folder is empty, so the named script does not exist and the run must not
    // report success.
    void missingScriptFails()
    {
        QTemporaryDir dir;
        qputenv("VELMORA_TOOL_DIR", dir.path().toLocal8Bit());
        const BridgeScript::Result result = BridgeScript::run(
            QStringLiteral("stopSendFile.sh"), {}, 30000, 5000, {QStringLiteral("usbStopSend")});
        qunsetenv("VELMORA_TOOL_DIR");
        QVERIFY(!result.succeeded);
    }

    void shippedScriptsFailPlainlyWithoutABridge()
    {
        // The shipped scripts need adb; with a PATH that has none they say so and fail.
        const QString shipped = QStringLiteral(VELMORA_SOURCE_DIR "/resources/tool/linux");
        qputenv("VELMORA_TOOL_DIR", shipped.toLocal8Bit());
        const QByteArray path = qgetenv("PATH");
        // With a PATH that points nowhere, no bridge tool can be found. PATH is restored before
        // the checks, which return early on failure.
        qputenv("PATH", "/nonexistent");
        const BridgeScript::Result result = BridgeScript::run(
            QStringLiteral("openTcpConnect.sh"), {QStringLiteral("12580")}, 30000, 30000,
            {QStringLiteral("Broadcast completed: result=0"), QStringLiteral("usbStart")});
        qputenv("PATH", path);
        qunsetenv("VELMORA_TOOL_DIR");
        QVERIFY(result.finished);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.output.contains(QLatin1String("no USB bridge installed")), qPrintable(result.output));
    }

    void folderPrefix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("prefix");
        // Worked cases: "/data/2024/P1/a.wav" with marker "data/" joins the folders after the
        // marker with '_' into "2024_P1". Without the marker, both "ab0001" and "abcd0001" still
        // give "0001". Climbing ".." segments are kept but their slashes become '_'. Control
        // characters are dropped. A file directly under the marker gives "".
        QTest::newRow("KVR8870") << "ms/0001/REC.wav" << "ms/" << "0001";
        QTest::newRow("file group") << "/data/2024/P1/a.wav" << "data/" << "2024_P1";
        QTest::newRow("no ms marker") << "ab0001/x.wav" << "ms/" << "0001";
        QTest::newRow("no data marker") << "abcd0001/x.wav" << "data/" << "0001";
        QTest::newRow("climbing out") << "data/../../etc/x.wav" << "data/" << ".._.._etc";
        QTest::newRow("control characters") << QString("data/a\nb\x01" "c/x.wav") << "data/" << "abc";
        QTest::newRow("no folder") << "data/x.wav" << "data/" << "";
    }

    void folderPrefix()
    {
        QFETCH(QString, path);
        QFETCH(QString, marker);
        QFETCH(QString, prefix);
        const QString result = ReceivedFileName::folderPrefix(path, marker);
        QCOMPARE(result, prefix);
        // Whatever the input, the prefix never holds '/', so it cannot move a file into another
        // folder.
        QVERIFY(!result.contains(QLatin1Char('/')));
    }

    void prefixedPath()
    {
        // The prefix and '_' go in front of the file name only, and the folder part is kept.
        QCOMPARE(ReceivedFileName::prefixedPath(QStringLiteral("D/a.wav"), QStringLiteral("F1")),
                 QStringLiteral("D/F1_a.wav"));
        QCOMPARE(ReceivedFileName::prefixedPath(QStringLiteral("a.wav"), QStringLiteral("F1")),
                 QStringLiteral("F1_a.wav"));
    }

    void renameStaysInItsFolder()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.wav"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        // Renames into a subfolder or into the parent are refused and leave the source where it
        // is.
        QVERIFY(!ReceivedFileName::renameWithinFolder(source, dir.filePath(QStringLiteral("sub/a.wav"))));
        QVERIFY(!ReceivedFileName::renameWithinFolder(source, dir.filePath(QStringLiteral("../a.wav"))));
        QVERIFY(QFile::exists(source));
        QVERIFY(ReceivedFileName::renameWithinFolder(source, dir.filePath(QStringLiteral("F_a.wav"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("F_a.wav"))));

        // A second fetch of the same file replaces the prefixed one; a folder in the way stays.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("second");
        file.close();
        // An existing file at the prefixed name is replaced by the newer fetch.
        QVERIFY(ReceivedFileName::renameWithinFolder(source, dir.filePath(QStringLiteral("F_a.wav"))));
        QVERIFY(!QFile::exists(source));
        QFile replaced(dir.filePath(QStringLiteral("F_a.wav")));
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), QByteArray("second"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A target that is a folder is refused, and the folder is left as it was.
        QVERIFY(!ReceivedFileName::renameWithinFolder(source, dir.filePath(QStringLiteral("sub"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
    }
};

// Runs without a GUI application, since these helpers need no widgets.
QTEST_GUILESS_MAIN(ConnectionHelpersTest)
#include "tst_connection_helpers.moc"
