#include "common/filerequestwait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// The shared wait for a file asked of the instrument: every way a wait can end.
class TestFileRequestWait : public QObject
{
    Q_OBJECT
private slots:
    void answerEndsTheWait_data();
    void answerEndsTheWait();
    void answerDuringSendEndsAtOnce();
    void timeoutIsAFailure();
    void cancelIsAFailure();
    void secondRequestWhileWaitingIsRefused();
    void destroyedWhileWaitingReturnsAbandoned();
    void answerWithoutWaitIsIgnored();
    // Last: once the application is quitting, every later wait ends at once.
    void applicationExitEndsTheWait();
};

void TestFileRequestWait::answerEndsTheWait_data()
{
    QTest::addColumn<bool>("isFail");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("file") << false << "/tmp/a.kvr" << true;
    QTest::newRow("failed") << true << "" << false;
    QTest::newRow("empty answer") << false << "" << false;
}

void TestFileRequestWait::answerEndsTheWait()
{
    QFETCH(bool, isFail);
    QFETCH(QString, path);
    QFETCH(bool, succeeded);
    FileRequestWait wait;
    int sent = 0;
    const FileRequestOutcome outcome = wait.request([&] {
        ++sent;
        QTimer::singleShot(20, &wait, [&] { wait.answer(isFail, path); });
    });
    QCOMPARE(sent, 1);
    QCOMPARE(outcome.status, FileRequestOutcome::Answered);
    QCOMPARE(outcome.isFail, isFail);
    QCOMPARE(outcome.path, path);
    QCOMPARE(outcome.succeeded(), succeeded);
    QVERIFY(!wait.isWaiting());
}

void TestFileRequestWait::answerDuringSendEndsAtOnce()
{
    FileRequestWait wait;
    QElapsedTimer clock;
    clock.start();
    const FileRequestOutcome outcome = wait.request([&] { wait.answer(false, "x.wav"); });
    QVERIFY(outcome.succeeded());
    QVERIFY(clock.elapsed() < 1000);
}

void TestFileRequestWait::timeoutIsAFailure()
{
    FileRequestWait wait;
    wait.setTimeoutMs(50);
    const FileRequestOutcome outcome = wait.request([] {});
    QCOMPARE(outcome.status, FileRequestOutcome::TimedOut);
    QVERIFY(outcome.isFail);
    QVERIFY(!wait.isWaiting());
}

void TestFileRequestWait::cancelIsAFailure()
{
    FileRequestWait wait;
    const FileRequestOutcome outcome =
        wait.request([&] { QTimer::singleShot(10, &wait, &FileRequestWait::cancel); });
    QCOMPARE(outcome.status, FileRequestOutcome::Cancelled);
    QVERIFY(!outcome.succeeded());
    // The wait can be used again.
    QVERIFY(wait.request([&] { wait.answer(false, "b"); }).succeeded());
}

void TestFileRequestWait::secondRequestWhileWaitingIsRefused()
{
    FileRequestWait wait;
    FileRequestOutcome inner;
    int innerSends = 0;
    const FileRequestOutcome outer = wait.request([&] {
        QTimer::singleShot(10, &wait, [&] {
            inner = wait.request([&] { ++innerSends; });
            wait.answer(false, "first");
        });
    });
    QCOMPARE(inner.status, FileRequestOutcome::Refused);
    QCOMPARE(innerSends, 0);
    QCOMPARE(outer.path, QString("first"));
}

void TestFileRequestWait::destroyedWhileWaitingReturnsAbandoned()
{
    auto* owner = new QObject;
    auto* wait = new FileRequestWait(owner);
    const FileRequestOutcome outcome = wait->request([&] { QTimer::singleShot(10, [owner] { delete owner; }); });
    QCOMPARE(outcome.status, FileRequestOutcome::Abandoned);
    QVERIFY(outcome.isFail);
}

void TestFileRequestWait::applicationExitEndsTheWait()
{
    FileRequestWait wait;
    QElapsedTimer clock;
    clock.start();
    const FileRequestOutcome outcome = wait.request([] { QTimer::singleShot(10, [] { QCoreApplication::exit(0); }); });
    QCOMPARE(outcome.status, FileRequestOutcome::Abandoned);
    QVERIFY(clock.elapsed() < 5000);
}

void TestFileRequestWait::answerWithoutWaitIsIgnored()
{
    FileRequestWait wait;
    wait.answer(false, "stale");
    wait.setTimeoutMs(30);
    QCOMPARE(wait.request([] {}).status, FileRequestOutcome::TimedOut);
}

QTEST_MAIN(TestFileRequestWait)
#include "tst_morvel_filewait.moc"
