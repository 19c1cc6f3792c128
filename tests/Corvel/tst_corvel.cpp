/*
 * Qt Test cases for the shared utilities. They check that Buffer keeps appended bytes through
 * growth and reuses space freed by reads, and that myTool::Sleep waits the right time with and
 * without an event loop. They also check myTool::timeFormat output, that RTLogger writes whole
 * lines from two threads and keeps format characters literal, and that Singleton constructs once
 * under concurrent first use. Data-driven tests pair a _data slot that defines the rows with a
 * test slot that fetches them, and the logger tests each switch the working directory to their own
 * temporary folder.
 */
#include "memory/buffer.h"
#include "mytool.h"
#include "rtlogger.h"
#include "singleton.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts constructions across all threads. singletonConstructsOnce expects exactly one.
std::atomic<int> g_constructions { 0 };

struct Counted
{
    // The sleep keeps the constructor running while other threads reach getInstance.
    Counted()
    {
        ++g_constructions;
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // widen the race window
    }
};

// Byte i is (i × 31 + seed) mod 256, so seed 1 at i = 2 gives 63. Different seeds make chunks in
// the wrong order detectable.
QByteArray pattern(size_t len, int seed)
{
    QByteArray bytes;
    bytes.resize(static_cast<int>(len));
    for (size_t i = 0; i < len; ++i)
        bytes[static_cast<int>(i)] = static_cast<char>((i * 31 + static_cast<size_t>(seed)) & 0xff);
    return bytes;
}

} // namespace

class TestCorvel : public QObject
{
    Q_OBJECT
private slots:
    void bufferGrowth_data();
    void bufferGrowth();
    void bufferAfterPartialRead();
    void sleepRunsQueuedSlotAndReturnsOnTime();
    void sleepWithoutEventLoop();
    void timeFormat_data();
    void timeFormat();
    void loggerWholeLinesFromTwoThreads();
    void loggerKeepsFormatCharactersLiteral();
    void singletonConstructsOnce();
};

void TestCorvel::bufferGrowth_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<QList<int>>("appends");
    // 16 bytes exactly fill the writable space, and the next row's 17 bytes force growth.
    QTest::newRow("exactly the writable size") << 16 << QList<int> { 16 };
    QTest::newRow("one more than writable") << 16 << QList<int> { 17 };
    QTest::newRow("several times the capacity") << 16 << QList<int> { 100 };
    // Nine appends of 3 bytes (27 in all) into an initial size of 4.
    QTest::newRow("many small appends") << 4 << QList<int> { 3, 3, 3, 3, 3, 3, 3, 3, 3 };
    // Zero-length appends must leave the content unchanged.
    QTest::newRow("empty append") << 8 << QList<int> { 0, 5, 0 };
}

void TestCorvel::bufferGrowth()
{
    QFETCH(int, initial);
    QFETCH(QList<int>, appends);
    Buffer buffer(static_cast<size_t>(initial), Buffer::kCheapPrependSize);
    QCOMPARE(buffer.length(), size_t(0));
    QCOMPARE(buffer.PrependableBytes(), Buffer::kCheapPrependSize);
    QByteArray expected;
    int seed = 0;
    for (int len : appends) {
        const QByteArray chunk = pattern(static_cast<size_t>(len), seed++);
        buffer.Append(chunk.constData(), chunk.size());
        expected += chunk;
    }
    // The readable bytes must equal the concatenation of every chunk appended.
    QCOMPARE(QByteArray(buffer.data(), static_cast<int>(buffer.length())), expected);
}

void TestCorvel::bufferAfterPartialRead()
{
    // After a read the free prefix is reused by moving the readable bytes down (they overlap).
    Buffer buffer(32, 8);
    const QByteArray first = pattern(30, 1);
    buffer.Append(first.constData(), first.size());
    buffer.Skip(20);
    const size_t capacity = buffer.capacity();
    const QByteArray second = pattern(15, 2);
    buffer.Append(second.constData(), second.size());
    QCOMPARE(buffer.capacity(), capacity); // moved, not grown
    QCOMPARE(QByteArray(buffer.data(), static_cast<int>(buffer.length())), first.mid(20) + second);
    const QByteArray third = pattern(200, 3);
    buffer.Append(third.constData(), third.size());
    QVERIFY(buffer.capacity() > capacity);
    QCOMPARE(QByteArray(buffer.data(), static_cast<int>(buffer.length())), first.mid(20) + second + third);
}

void TestCorvel::sleepRunsQueuedSlotAndReturnsOnTime()
{
    bool ran = false;
    // A queued call runs only when events are processed, so ran shows that Sleep processes events.
    QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    myTool::Sleep(50);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(ran);
    // The lower bound allows 5 ms of timer slack, and the upper bound catches a hang.
    QVERIFY2(elapsed >= 45 && elapsed < 1000, qPrintable(QString::number(elapsed)));
}

void TestCorvel::sleepWithoutEventLoop()
{
    qint64 elapsed = -1;
    // A plain std::thread has no Qt event loop, yet Sleep must still wait the full time.
    std::thread worker([&elapsed] {
        QElapsedTimer clock;
        clock.start();
        myTool::Sleep(30);
        elapsed = clock.elapsed();
    });
    worker.join();
    QVERIFY2(elapsed >= 25 && elapsed < 1000, qPrintable(QString::number(elapsed)));
}

void TestCorvel::timeFormat_data()
{
    QTest::addColumn<long long>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "00:00:00";
    QTest::newRow("minutes") << 125LL << "00:02:05";
    QTest::newRow("hours") << 3661LL << "01:01:01";
    // Hours are not wrapped at 24, and negative input gives zero.
    QTest::newRow("over a day") << 90000LL << "25:00:00";
    QTest::newRow("negative") << -5LL << "00:00:00";
}

void TestCorvel::timeFormat()
{
    QFETCH(long long, seconds);
    QFETCH(QString, text);
    QCOMPARE(myTool::timeFormat(seconds), text);
}

void TestCorvel::loggerWholeLinesFromTwoThreads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
    RTLogger logger;
    logger.Init("Threads");
    const int perThread = 2000;
    auto writer = [&logger, perThread](char tag) {
        const std::string payload(60, tag);
        for (int i = 0; i < perThread; ++i)
            logger.LoggerWrite(LevelTrace, payload);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    QFile file(logger.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    int count = 0;
    // A line must hold a timestamp, the level and one thread's 60 characters. Text from the two
    // threads mixed within a line fails the match.
    const QRegularExpression whole(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[TRACE\\] (a{60}|b{60})$"));
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        QVERIFY2(whole.match(QString::fromUtf8(line)).hasMatch(), line.constData());
        ++count;
    }
    // The exact count also shows that no line was lost.
    QCOMPARE(count, 2 * perThread);
}

void TestCorvel::loggerKeepsFormatCharactersLiteral()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir::setCurrent(dir.path());
    RTLogger logger;
    logger.Init("Format");
    // Text from outside must never be treated as a format, so it has to appear verbatim through
    // both the QString and the std::string overloads.
    const QString outside = QStringLiteral("name %s%n%x from the instrument");
    logger.LoggerWrite(LevelInfo, outside);
    logger.LoggerWrite(LevelInfo, outside.toStdString());
    // The variadic overload does apply formatting.
    logger.LoggerWrite(LevelTrace, "sent %d bytes to %s", 12, "COM3");
    // Once the level is raised to Info, the Trace line must not be written.
    logger.SetLogLevel(LevelInfo);
    logger.LoggerWrite(LevelTrace, std::string("filtered out"));
    QFile file(logger.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(text.count("[INFO] name %s%n%x from the instrument\n"), 2);
    QVERIFY(text.contains("[TRACE] sent 12 bytes to COM3\n"));
    QVERIFY(!text.contains("filtered out"));
}

void TestCorvel::singletonConstructsOnce()
{
    std::vector<std::thread> threads;
    // Each thread writes only its own slot.
    std::vector<Counted*> seen(16, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Singleton<Counted>::getInstance(); });
    for (auto& thread : threads)
        thread.join();
    QCOMPARE(g_constructions.load(), 1);
    // Every thread must have received the same instance.
    for (Counted* p : seen)
        QCOMPARE(p, seen.front());
}

QTEST_GUILESS_MAIN(TestCorvel)
#include "tst_corvel.moc"
