// Messages to the pages, and the pages' own notices, while a question is open: they wait for its
// answer and then arrive in the order they were sent.
#include "noticehold.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

// Each test starts from a fresh NoticeHold made by init. Its delivery callback appends each
// message's comment to m_delivered, so the list shows both what got through and in what order.
class TestNoticeHold : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void messagesWaitForTheAnswer();
    void everyOpenQuestionHolds();
    void aPagesOwnNoticeWaitsInTurn();
    void aBoxGoneWithoutAnAnswerHoldsNothing_data();
    void aBoxGoneWithoutAnAnswerHoldsNothing();
    void aDeliveredMessageThatAsksHoldsTheRest();
    void theProgramsEndDropsWhatWaited();

private:
    // Builds a message from winMain to PluginMeasuer. Only the comment varies, and the comment is
    // what m_delivered records.
    static PluginMetaData message(const QString& comment);
    // A question's box, shown.
    std::unique_ptr<QWidget> openQuestion();

    QStringList m_delivered;
    std::unique_ptr<NoticeHold> m_hold;
};

PluginMetaData TestNoticeHold::message(const QString& comment)
{
    PluginMetaData md;
    md.src = QStringLiteral("winMain");
    md.dst = QStringLiteral("PluginMeasuer");
    md.comment = comment;
    return md;
}

std::unique_ptr<QWidget> TestNoticeHold::openQuestion()
{
    auto box = std::make_unique<QWidget>();
    box->show();
    // The box is shown before it is reported, so the hold gets a visible question.
    m_hold->questionOpened(box.get());
    // The caller owns the box. Deleting it is one of the ways a question can end, as
    // aBoxGoneWithoutAnAnswerHoldsNothing shows.
    return box;
}

void TestNoticeHold::init()
{
    m_delivered.clear();
    // Made again for each test, so no held message or open question carries over from the previous
    // test.
    m_hold = std::make_unique<NoticeHold>([this](const PluginMetaData& md) { m_delivered << md.comment; });
}

void TestNoticeHold::messagesWaitForTheAnswer()
{
    // No question is open yet, so this one is delivered at once.
    m_hold->send(message("connectInfo"));
    const auto question = openQuestion();
    m_hold->send(message("haveReadMeasureData"));
    m_hold->send(message("finishReadMeasureData"));
    m_hold->send(message("disConnect"));
    QCOMPARE(m_delivered, QStringList{"connectInfo"});
    QVERIFY(m_hold->holding());

    question->hide();
    // Answering the only open question releases the three held messages in the order they were
    // sent.
    m_hold->questionAnswered(question.get());
    QCOMPARE(m_delivered, (QStringList{"connectInfo", "haveReadMeasureData", "finishReadMeasureData", "disConnect"}));
    // With nothing open any more, later sends go straight through, which makes five deliveries in
    // all.
    m_hold->send(message("connectInfo"));
    QCOMPARE(m_delivered.size(), 5);
}

void TestNoticeHold::everyOpenQuestionHolds()
{
    // The host's close question over the page's disconnect question.
    const auto disconnect = openQuestion();
    // Held by the first question.
    m_hold->send(message("finishReadMeasureData"));
    const auto close = openQuestion();
    m_hold->send(message("disConnect"));

    close->hide();
    m_hold->questionAnswered(close.get());
    // Answering the newer question alone releases nothing, because the older one is still open.
    QCOMPARE(m_delivered, QStringList());
    disconnect->hide();
    m_hold->questionAnswered(disconnect.get());
    QCOMPARE(m_delivered, (QStringList{"finishReadMeasureData", "disConnect"}));
}

void TestNoticeHold::aPagesOwnNoticeWaitsInTurn()
{
    // Makes a notice that records its text, so notices and messages share one ordered log.
    const auto notice = [this](const QString& text) { return [this, text] { m_delivered << text; }; };
    // With no question open, a notice runs at once.
    m_hold->showNotice(notice("notice: none asked"));
    QCOMPARE(m_delivered, QStringList{"notice: none asked"});

    const auto question = openQuestion();
    m_hold->send(message("finishReadMeasureData"));
    m_hold->showNotice(notice("notice: complete"));
    m_hold->send(message("disConnect"));
    // The notice is queued between the two messages and waits with them.
    QCOMPARE(m_delivered, QStringList{"notice: none asked"});

    question->hide();
    m_hold->questionAnswered(question.get());
    QCOMPARE(m_delivered, (QStringList{"notice: none asked", "finishReadMeasureData", "notice: complete", "disConnect"}));
}

void TestNoticeHold::aBoxGoneWithoutAnAnswerHoldsNothing_data()
{
    // The two ways a question can end without questionAnswered: its box is hidden, or its box is
    // deleted.
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("hidden") << false;
    QTest::newRow("destroyed") << true;
}

void TestNoticeHold::aBoxGoneWithoutAnAnswerHoldsNothing()
{
    QFETCH(bool, destroyed);
    auto question = openQuestion();
    m_hold->send(message("finishReadMeasureData"));
    // No questionAnswered call follows in either case, so the next send has to find the question
    // gone by itself.
    if (destroyed)
        question.reset();
    else
        question->hide();
    // What waited goes first.
    m_hold->send(message("disConnect"));
    QCOMPARE(m_delivered, (QStringList{"finishReadMeasureData", "disConnect"}));
    // Nothing stays held once the released messages have gone out.
    QVERIFY(!m_hold->holding());
}

void TestNoticeHold::aDeliveredMessageThatAsksHoldsTheRest()
{
    std::unique_ptr<QWidget> asked;
    // This sink opens a new question while it is delivering "HomePage", the way a page that asks
    // on receipt would.
    m_hold = std::make_unique<NoticeHold>([this, &asked](const PluginMetaData& md) {
        m_delivered << md.comment;
        if (md.comment == QLatin1String("HomePage"))
            asked = openQuestion();
    });
    const auto question = openQuestion();
    m_hold->send(message("HomePage"));
    m_hold->send(message("disConnect"));
    question->hide();
    m_hold->questionAnswered(question.get());
    // The question opened during delivery stops the release partway, so "disConnect" stays held.
    QCOMPARE(m_delivered, QStringList{"HomePage"});
    // asked is set inside the callback, which shows "HomePage" was delivered during the release.
    QVERIFY(asked);

    asked->hide();
    m_hold->questionAnswered(asked.get());
    QCOMPARE(m_delivered, (QStringList{"HomePage", "disConnect"}));
}

void TestNoticeHold::theProgramsEndDropsWhatWaited()
{
    const auto question = openQuestion();
    m_hold->send(message("finishReadMeasureData"));
    // Drops what is held but leaves the question open, so answering it later releases nothing.
    m_hold->dropHeld();
    question->hide();
    m_hold->questionAnswered(question.get());
    QCOMPARE(m_delivered, QStringList());
    // The hold still works after dropping: with no question open, a send is delivered at once.
    m_hold->send(message("disConnect"));
    QCOMPARE(m_delivered, QStringList{"disConnect"});
}

QTEST_MAIN(TestNoticeHold)
#include "tst_noticehold.moc"
