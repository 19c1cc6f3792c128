// The browser pages with the real host and the simulated LX-48C over a pseudo-terminal: after a
// download the pages list the instant-data entries and recordings, fetch a file on a click through
// the host's "readFileFromDevice", draw the chart and hand the recording to the player.
#include "../../Framework/connectionfixture.h"

#include "browser/soundrecodeview.h"

#include "devicemanager.h"
#include "musicdialog.h"
#include "../../Ventix/playlog.h"
#include "musicwaveplot.h"
#include "myecharts.h"
#include "wke.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace connection_test;

namespace {

const QString kModel = QStringLiteral("LX-48C");
const QString kSerial = QStringLiteral("SN4821");
const QString kMeasure = QStringLiteral("PluginMeasuer");

// Stands in for the measurement page's relay: the page's request goes to the host as the page's
// plug-in sends it, and the host's answer (read from the probe's log) comes back to the page.
class HostRelay : public QObject
{
public:
    HostRelay(ProgramUnderTest& program, soundRecodeView* page) : m_program(program), m_page(page)
    {
        connect(page, &soundRecodeView::sigAskFileFromDevice, this, &HostRelay::ask);
        connect(&m_poll, &QTimer::timeout, this, &HostRelay::poll);
        m_poll.setInterval(50);
    }

    QStringList asked;

private:
    void ask(const QString& path)
    {
        asked << path;
        m_mark = m_program.mark();
        ProgramUnderTest::send(kMeasure, QStringLiteral("readFileFromDevice"), path);
        m_poll.start();
    }

    void poll()
    {
        const QList<Message> answers = m_program.messagesSince(m_mark, QStringLiteral("finishAskFileFromDevice"));
        if (answers.isEmpty() || !m_page)
            return;
        m_poll.stop();
        const QJsonObject answer = QJsonDocument::fromJson(answers.first().context.toUtf8()).object();
        m_page->setReadFileFromDeviceReplay(answer.value(QStringLiteral("isFail")).toBool(),
                                            answer.value(QStringLiteral("newFailPath")).toString());
    }

    ProgramUnderTest& m_program;
    QPointer<soundRecodeView> m_page;
    QTimer m_poll;
    qint64 m_mark = 0;
};

int count(const QString& sql)
{
    CDataBase db(QStringLiteral("sqlConn_browserEndToEnd"));
    QSqlQuery query = db.searchData(sql, {});
    return query.next() ? query.value(0).toInt() : -1;
}

QString text(const QString& sql)
{
    CDataBase db(QStringLiteral("sqlConn_browserEndToEnd"));
    QSqlQuery query = db.searchData(sql, {});
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

class TestBrowserEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void instantDataIsListedFetchedAndDrawn();
    void recordingIsListedFilteredFetchedAndPlayed();

private:
    ProgramUnderTest m_program;
    InstrumentSim m_sim;
};

void TestBrowserEndToEnd::initTestCase()
{
    QVERIFY(m_program.start());
    const QString tree = m_program.workPath(QStringLiteral("tree"));
    QVERIFY(generateTree(tree, {"--model", kModel, "--serial", kSerial, "--generate", "24", "--per-folder", "4"}));
    const QString link = m_program.workPath(QStringLiteral("serial/COM1"));
    QVERIFY2(m_sim.start({"--model", kModel, "--serial", kSerial, "--root", tree, "--pty", link}),
             m_sim.errors().constData());

    qint64 mark = m_program.mark();
    ProgramUnderTest::send(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), kModel);
    QVERIFY(m_program.waitFor(mark, QStringLiteral("connectInfo"), 20000, broadcastIds().size()));
    // The measurement page's device bar marks the connection on "connectInfo"; its stand-in here.
    DeviceManager::GetInstance()->m_isConnected = true;
    QCOMPARE(DeviceManager::GetInstance()->m_instrumentName, kModel);

    mark = m_program.mark();
    ProgramUnderTest::send(kMeasure, QStringLiteral("readData"), kModel + QStringLiteral(";readData"));
    QVERIFY(m_program.waitFor(mark, QStringLiteral("finishReadMeasureData"), 60000));
    QVERIFY(ProgramUnderTest::rowCount(QStringLiteral("instantTime")) > 0);
    QVERIFY(ProgramUnderTest::rowCount(QStringLiteral("soundRecord")) > 0);
}

void TestBrowserEndToEnd::cleanupTestCase()
{
    m_program.endConnection();
    m_sim.stop();
    m_program.stop();
}

void TestBrowserEndToEnd::instantDataIsListedFetchedAndDrawn()
{
    const int channel = DeviceManager::GetInstance()->m_currentChannel;
    soundRecodeView page(TolInInstantData);
    page.resize(806, 673);
    page.show();
    HostRelay relay(m_program, &page);

    const int stored = count(QStringLiteral("select count(*) from instantTime where dataType='TOTAL_DRE' and channel=%1")
                                 .arg(channel));
    QVERIFY(stored > 0);
    QCOMPARE(page.readDataFromDB(), stored);

    // The newest entry is fetched from the instrument, decoded, stored and drawn.
    auto* list = page.findChild<QListWidget*>(QStringLiteral("list_left"));
    QCOMPARE(list->currentRow(), 0);
    const QVariantMap entry = list->currentItem()->data(Qt::UserRole).toMap();
    const int id = entry.value(QStringLiteral("id")).toInt();
    QVERIFY(text(QStringLiteral("select dataJSon from instantTime where id_i=%1").arg(id)).size() < 101);
    QSignalSpy failed(&page, &soundRecodeView::fileOpenFail);
    page.on_list_left_clicked(list->currentIndex());
    QCOMPARE(relay.asked.first(), entry.value(QStringLiteral("filepath")).toString());
    QCOMPARE(failed.count(), 0);
    const QString json = text(QStringLiteral("select dataJSon from instantTime where id_i=%1").arg(id));
    QVERIFY2(json.size() >= 101, qPrintable(json));

    MyECharts* chart = page.chart();
    QVERIFY2(chart->webView(), qPrintable(chart->noticeText()));
    const auto seriesDrawn = [chart] {
        return wkeRunJSResult(chart->webView(),
                              "(function(){ var c = echarts.getInstanceByDom(document.getElementById('chart'));"
                              " return c ? (c.getOption().series || []).length : 0; })()",
                              30000)
            .toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT(seriesDrawn() > 0, 30000);

    // Its linked recordings were fetched too and wait in the player.
    const QStringList linked = entry.value(QStringLiteral("id_s")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(page.player()->recordings().size(), linked.size());
    QCOMPARE(relay.asked.size(), 1 + linked.size());

    // Opened again: stored now, so the instrument is not asked for it a second time.
    page.on_list_left_clicked(list->currentIndex());
    QCOMPARE(relay.asked.count(entry.value(QStringLiteral("filepath")).toString()), 1);
}

void TestBrowserEndToEnd::recordingIsListedFilteredFetchedAndPlayed()
{
    const int channel = DeviceManager::GetInstance()->m_currentChannel;
    soundRecodeView page(soundRecodData);
    page.resize(806, 673);
    page.show();
    HostRelay relay(m_program, &page);

    const int stored = count(QStringLiteral("select count(*) from soundRecord where channel=%1").arg(channel));
    QVERIFY(stored > 0);
    QCOMPARE(page.readDataFromDB(), stored);

    // Filtered by one entry's measuring point, the list holds the rows of that point only (the
    // simulator records every recording with the place of its folder).
    const QString point = text(QStringLiteral("select measurePoint from soundRecord where channel=%1 and measurePoint<>''"
                                              " order by measureTime desc").arg(channel));
    QVERIFY(!point.isEmpty());
    page.findChild<QLineEdit*>(QStringLiteral("lineEdit_2"))->setText(point);
    page.findChild<QPushButton*>(QStringLiteral("btn_screen_2"))->click();
    const int atPoint = count(QStringLiteral("select count(*) from soundRecord where channel=%1 and "
                                             "instr(measurePoint, '%2') > 0").arg(channel).arg(point));
    QVERIFY(atPoint > 0 && atPoint < stored);
    QCOMPARE(page.findChild<QListWidget*>(QStringLiteral("list_left"))->count(), atPoint);

    // A recording not fetched yet (the instant-data test fetched the ones linked to its entry).
    QCOMPARE(page.readDataFromDB(), stored);
    auto* list = page.findChild<QListWidget*>(QStringLiteral("list_left"));
    int row = 0;
    while (row < list->count()
           && !text(QStringLiteral("select soundInfo from soundRecord where id_s=%1")
                        .arg(list->item(row)->data(Qt::UserRole).toMap().value(QStringLiteral("id")).toInt()))
                   .isEmpty())
        ++row;
    QVERIFY(row < list->count());
    list->setCurrentRow(row);
    const QVariantMap entry = list->currentItem()->data(Qt::UserRole).toMap();
    const int id = entry.value(QStringLiteral("id")).toInt();
    page.on_list_left_clicked(list->currentIndex());
    QCOMPARE(relay.asked, QStringList{entry.value(QStringLiteral("filepath")).toString()});

    // The fetched copy lies in tempFile/, is stored, and is what the player was given.
    const QString local = text(QStringLiteral("select soundInfo from soundRecord where id_s=%1").arg(id));
    QVERIFY2(QFileInfo(local).isFile(), qPrintable(local));
    QCOMPARE(QFileInfo(local).canonicalPath(), QFileInfo(m_program.workPath(QStringLiteral("tempFile"))).canonicalFilePath());
    QCOMPARE(page.player()->recordings(), QStringList{local});
    QCOMPARE(page.player()->mediaPlayer()->media().request().url().toLocalFile(), local);
    // Its waveform is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(page.wavePlot()->graph(0)->dataCount() > 0, 10000);

    // The player's play button plays that recording without asking the instrument again.
    player_test::PlayLog log(page.player()->mediaPlayer());
    page.player()->findChild<QPushButton*>(QStringLiteral("btn_play"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(log.started, QStringList{local}, 10000);
    QCOMPARE(relay.asked.size(), 1);
    QCOMPARE(player_test::mediaOf(page.player()->mediaPlayer()), local);
}

QTEST_MAIN(TestBrowserEndToEnd)
#include "tst_morvel_browser_endtoend.moc"
