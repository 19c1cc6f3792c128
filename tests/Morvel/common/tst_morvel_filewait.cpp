/*
 * Drives FileRequestWait through each way a request can end. The send callback given to request()
 * runs once, and request() keeps the event loop turning until an answer, the silence limit, a
 * cancel, a fetch stop, the owner's deletion or application exit settles a FileRequestOutcome.
 * Answers come from single-shot timers or from inside the send callback itself, so each test picks
 * which path ends the wait. Requests are numbered: pendingRequest() read inside the send callback
 * gives the number that answerRequest() and stillReceiving() must match. FileFetchScope holds the
 * one fetch allowed at a time.
 */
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
    void onlyTheAnswerToTheWaitingRequestEndsIt_data();
    void onlyTheAnswerToTheWaitingRequestEndsIt();
    void lateAnswerAfterTheLimitReachesNoLaterRequest();
    void reportsOfItsBytesKeepTheWaitAlive_data();
    void reportsOfItsBytesKeepTheWaitAlive();
    void ownerDeletedInTheSamePassAsTheAnswer_data();
    void ownerDeletedInTheSamePassAsTheAnswer();
    void oneFetchAtATimeAndItsStop();
    // Last: once the application is quitting, every later wait ends at once.
    void applicationExitEndsTheWait();
};

void TestFileRequestWait::answerEndsTheWait_data()
{
    QTest::addColumn<bool>("isFail");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("succeeded");
    // Every row ends as Answered, even a failed or empty one; succeeded() also needs isFail false
    // and a non-empty path, so only the first row succeeds.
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
        // The answer is queued 20 ms out with the wait as context, so only the event loop that
        // request() runs can deliver it.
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
    // The answer lands before request() starts waiting, yet it still ends the wait; the 1 s bound
    // shows the wait does not linger once answered.
    const FileRequestOutcome outcome = wait.request([&] { wait.answer(false, "x.wav"); });
    QVERIFY(outcome.succeeded());
    QVERIFY(clock.elapsed() < 1000);
}

void TestFileRequestWait::timeoutIsAFailure()
{
    FileRequestWait wait;
    // A 50 ms limit and a send that never answers force the timeout path, whose outcome also sets
    // isFail so callers can treat it like a failed answer.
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
            // This request is made while the outer one still waits, so it is refused without
            // running its send, and the outer wait still takes the answer that follows.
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
    // The timer has no context object, so it fires and deletes owner, and with it the child wait,
    // while request() is still running; the outcome still comes back as Abandoned with isFail set.
    const FileRequestOutcome outcome = wait->request([&] { QTimer::singleShot(10, [owner] { delete owner; }); });
    QCOMPARE(outcome.status, FileRequestOutcome::Abandoned);
    QVERIFY(outcome.isFail);
}

void TestFileRequestWait::applicationExitEndsTheWait()
{
    FileRequestWait wait;
    QElapsedTimer clock;
    clock.start();
    // QCoreApplication::exit makes the running wait give up as Abandoned well inside 5 s; because
    // it quits the application, this test is declared last.
    const FileRequestOutcome outcome = wait.request([] { QTimer::singleShot(10, [] { QCoreApplication::exit(0); }); });
    QCOMPARE(outcome.status, FileRequestOutcome::Abandoned);
    QVERIFY(clock.elapsed() < 5000);
}

void TestFileRequestWait::answerWithoutWaitIsIgnored()
{
    FileRequestWait wait;
    // An answer with nothing waiting is dropped, not kept for the next request, which therefore
    // runs into its 30 ms limit.
    wait.answer(false, "stale");
    wait.setTimeoutMs(30);
    QCOMPARE(wait.request([] {}).status, FileRequestOutcome::TimedOut);
}

void TestFileRequestWait::onlyTheAnswerToTheWaitingRequestEndsIt_data()
{
    QTest::addColumn<int>("offset"); // from the waiting request's number
    QTest::addColumn<bool>("taken");
    // Offset 0 answers the pending number; -1 names an earlier number and 7 one never issued, and
    // answerRequest rejects both, so the 300 ms limit ends the wait.
    QTest::newRow("its own") << 0 << true;
    QTest::newRow("an earlier request") << -1 << false;
    QTest::newRow("a request never made") << 7 << false;
}

void TestFileRequestWait::onlyTheAnswerToTheWaitingRequestEndsIt()
{
    QFETCH(int, offset);
    QFETCH(bool, taken);
    FileRequestWait wait;
    wait.setTimeoutMs(300);
    int number = 0;
    bool accepted = !taken;
    const FileRequestOutcome outcome = wait.request([&] {
        // Read inside the send callback, while this request is the pending one; it must be
        // positive and equal to outcome.request.
        number = wait.pendingRequest();
        QTimer::singleShot(10, &wait, [&] { accepted = wait.answerRequest(number + offset, false, "a.wav"); });
    });
    QVERIFY(number > 0);
    QCOMPARE(outcome.request, number);
    QCOMPARE(accepted, taken);
    QCOMPARE(outcome.status, taken ? FileRequestOutcome::Answered : FileRequestOutcome::TimedOut);
}

void TestFileRequestWait::lateAnswerAfterTheLimitReachesNoLaterRequest()
{
    FileRequestWait wait;
    wait.setTimeoutMs(300);
    // The signal carries the number of the request given up, which is what lets a late host answer
    // be told apart from the next request.
    QSignalSpy givenUp(&wait, &FileRequestWait::requestTimedOut);
    int first = 0;
    const FileRequestOutcome timedOut = wait.request([&] { first = wait.pendingRequest(); });
    QCOMPARE(timedOut.status, FileRequestOutcome::TimedOut);
    QCOMPARE(givenUp.count(), 1);
    QCOMPARE(givenUp.at(0).at(0).toInt(), first);

    // The first file's answer comes while the second one waits: it is not the second's.
    int second = 0;
    const FileRequestOutcome outcome = wait.request([&] {
        second = wait.pendingRequest();
        // At 150 ms the first request's late answer arrives while the second waits and must be
        // rejected; the second's own answer at 250 ms, inside its 300 ms limit, ends the wait.
        QTimer::singleShot(150, &wait, [&] { wait.answerRequest(first, false, "first.wav"); });
        QTimer::singleShot(250, &wait, [&] { wait.answerRequest(second, false, "second.wav"); });
    });
    QVERIFY(second != first);
    QCOMPARE(outcome.status, FileRequestOutcome::Answered);
    QCOMPARE(outcome.path, QStringLiteral("second.wav"));
}

void TestFileRequestWait::reportsOfItsBytesKeepTheWaitAlive_data()
{
    QTest::addColumn<int>("offset"); // of the reported request from the waiting one
    QTest::addColumn<int>("status");
    // Eight 250 ms ticks send seven reports and then an answer at about 2000 ms. Reports for the
    // waiting number reset the 1000 ms silence count; reports for number+1 do not, so that row
    // times out first.
    QTest::newRow("its own transfer: answered after twice the limit") << 0 << int(FileRequestOutcome::Answered);
    QTest::newRow("another request's transfer: the limit passes") << 1 << int(FileRequestOutcome::TimedOut);
}

// The limit counts silence: a recording that takes minutes on a slow line is waited for while
// the host keeps reporting its bytes.
void TestFileRequestWait::reportsOfItsBytesKeepTheWaitAlive()
{
    QFETCH(int, offset);
    QFETCH(int, status);
    FileRequestWait wait;
    wait.setTimeoutMs(1000);
    QTimer reports;
    reports.setInterval(250);
    int told = 0;
    connect(&reports, &QTimer::timeout, &wait, [&] {
        if (++told < 8)
            wait.stillReceiving(wait.pendingRequest() + offset);
        else
            wait.answerRequest(wait.pendingRequest(), false, QStringLiteral("/tmp/REC_0001.wav"));
    });
    const FileRequestOutcome outcome = wait.request([&] { reports.start(); });
    QCOMPARE(int(outcome.status), status);
}

void TestFileRequestWait::ownerDeletedInTheSamePassAsTheAnswer_data()
{
    QTest::addColumn<bool>("answerFirst");
    QTest::newRow("answer, then deletion") << true;
    QTest::newRow("deletion, then answer") << false;
}

void TestFileRequestWait::ownerDeletedInTheSamePassAsTheAnswer()
{
    QFETCH(bool, answerFirst);
    auto* owner = new QObject;
    // QPointer clears when deleting owner takes its child wait with it, so the checks inside the
    // timer and after request() can see whether the wait is gone.
    QPointer<FileRequestWait> wait = new FileRequestWait(owner);
    // Both happen in one event pass, before the wait's loop returns; under ASan any read of the
    // freed wait fails the test.
    const FileRequestOutcome outcome = wait->request([&] {
        // In the answer-first row the answer arrives just before the deletion in the same pass,
        // and the outcome is still Abandoned rather than Answered.
        QTimer::singleShot(10, [&] {
            if (answerFirst && wait)
                wait->answer(false, "a.wav");
            delete owner;
            if (!answerFirst && wait)
                wait->answer(false, "a.wav");
        });
    });
    QVERIFY(wait.isNull());
    QCOMPARE(outcome.status, FileRequestOutcome::Abandoned);
    QVERIFY(!outcome.succeeded());
}

void TestFileRequestWait::oneFetchAtATimeAndItsStop()
{
    FileRequestWait wait;
    {
        // The first scope takes the fetch; a second scope on the same wait while it is held does
        // not start.
        FileFetchScope first(&wait);
        QVERIFY(first.started());
        FileFetchScope second(&wait);
        QVERIFY(!second.started());

        // The user's cancel ends the waiting request and every later one of the same fetch.
        const FileRequestOutcome stopped = wait.request([&] { QTimer::singleShot(10, &wait, &FileRequestWait::stopFetch); });
        QCOMPARE(stopped.status, FileRequestOutcome::Cancelled);
        QVERIFY(wait.fetchStopped());
        int sent = 0;
        // After stopFetch, a later request in the same fetch returns Cancelled at once without
        // running its send.
        const FileRequestOutcome next = wait.request([&] { ++sent; });
        QCOMPARE(next.status, FileRequestOutcome::Cancelled);
        QCOMPARE(sent, 0);
    }
    // The next click asks again.
    QCOMPARE(wait.fetchState(), FileRequestWait::FetchState::Idle);
    FileFetchScope again(&wait);
    QVERIFY(again.started());
    const FileRequestOutcome outcome = wait.request([&] { wait.answer(false, "b.wav"); });
    QVERIFY(outcome.succeeded());
}

QTEST_MAIN(TestFileRequestWait)
#include "tst_morvel_filewait.moc"
