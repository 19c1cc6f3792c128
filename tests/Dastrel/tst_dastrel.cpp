/*
 * Tests the real-time panel, loaded through PanelTestCase, by sending it messages with send() or
 * RecvMsg and then reading its widgets, its dynamic properties ("dataPage", "polling",
 * "instrumentType"), the notice and progress dialogs and the messages the recorder captured.
 * initTestCase points VELMORA_DB at a file in a temporary directory and opens a CDataBase there,
 * so setRealTimeFlags can edit the dataInfo flags that decide which pages the tree offers. init
 * brings every test back to LX-48C with all four pages, cleared charts, hidden dialogs and an
 * empty recorder. Helpers find widgets by object name or type below the page.
 */
#include "cdatabase.h"
#include "datahistogram.h"
#include "datawidget.h"
#include "devicemanager.h"
#include "linechart.h"
#include "mycustomplot.h"
#include "mytreewidget.h"
#include "paneltestcase.h"
#include "zelcustomplot.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {
// Id under which the panel is loaded and which it puts in src on every message it sends.
const QString kPlugin = QStringLiteral("PluginRealTime");
// Tree rows, in order, when all four flags are set; the same untranslated names are the charts'
// data types and the "dataPage" values.
const QStringList kAllPages{ "1/1 octave", "1/3 octave", "Integrating", "Statistics" };
// The twelve bar labels of the Integrating chart in tick order; for the three ",t" entries the
// record key is built differently, as in baseRecordGivesTwelveBars.
const QStringList kBaseBars{ "LAFp", "LASp", "LAIp", "LCFp", "LCSp", "LCIp",
                             "LZFp", "LZSp", "LZIp", "LAeq,t", "LCeq,t", "LZeq,t" };

using Record = QMap<QVariant, QVariant>;

// Builds a realTime payload with dataType and haveData=true, then inserts the given pairs;
// QMap::insert replaces, so a pair can override either default, e.g. record("Base",
// {{"LAFp","60"}}) holds three entries.
Record record(const QString& type, std::initializer_list<std::pair<QString, QVariant>> values = {})
{
    Record r{ { QStringLiteral("dataType"), type }, { QStringLiteral("haveData"), true } };
    for (const auto& value : values)
        r.insert(value.first, value.second);
    return r;
}
} // namespace

class tst_Dastrel : public PanelTestCase
{
    Q_OBJECT

public:
    tst_Dastrel()
        : PanelTestCase(kPlugin)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void identity();
    void choseData_data();
    void choseData();
    void untestedMessagesIgnored_data();
    void untestedMessagesIgnored();
    void barDrivesStartAndStop();
    void startWhileDisconnected_data();
    void startWhileDisconnected();
    void hidingThePageStopsPolling();
    void connectedFlagIsSharedWithOtherPages();

    void treeFollowsDataInfo_data();
    void treeFollowsDataInfo();
    void flashDataRebuildsForTheCurrentModel_data();
    void flashDataRebuildsForTheCurrentModel();
    void pollAsksForTheShownPage_data();
    void pollAsksForTheShownPage();
    void startRefusedForTheDosimeter();
    void pollEndsWithTheConnection_data();
    void pollEndsWithTheConnection();
    void recordWithoutDataStopsPolling_data();
    void recordWithoutDataStopsPolling();
    void baseRecordGivesTwelveBars_data();
    void baseRecordGivesTwelveBars();
    void octaveRecordGivesBands_data();
    void octaveRecordGivesBands();
    void statisticsWithinOneSecond();
    void clearUIGivesEmptyCharts();
    void languageSwitchKeepsThePageDrawing();
    void chartsTitledWithTheirPage_data();
    void chartsTitledWithTheirPage();

private:
    // findChild returns the first match or nullptr, and callers dereference the result directly,
    // so a wrong name crashes the test rather than failing it.
    QPushButton* button(const char* name) const { return m_panel.page->findChild<QPushButton*>(QLatin1String(name)); }
    QLabel* label(const char* name) const { return m_panel.page->findChild<QLabel*>(QLatin1String(name)); }
    myTreeWidget* tree() const { return m_panel.page->findChild<myTreeWidget*>(); }
    QStringList treeRows() const;
    void choosePage(const QString& shownName);
    dataHistogram* barChart(const QString& page) const;
    lineChart* statisticsChart() const { return m_panel.page->findChild<lineChart*>(); }
    // Relies on the notice having a QLabel named lab_text.
    QString noticeText() const { return notice()->findChild<QLabel*>("lab_text")->text(); }
    // A property the page never set reads as an invalid QVariant, giving an empty string here and
    // false in polling().
    QString dataPage() const { return m_panel.page->property("dataPage").toString(); }
    bool polling() const { return m_panel.page->property("polling").toBool(); }
    QString chartTitle(const QString& page) const;
    void setRealTimeFlags(const QString& model, const QList<bool>& flags);
    void startPolling();

    // Holds the database file for the whole run, so the path given to VELMORA_DB stays valid until
    // the object is destroyed.
    QTemporaryDir m_work;
    // Connection named tst_dastrel; it is reset in cleanupTestCase only after the panel has been
    // closed.
    std::unique_ptr<CDataBase> m_db;
};

QStringList tst_Dastrel::treeRows() const
{
    // Names come from the dataWidget embedded in column 0 of each child of the first top-level
    // item; with no top-level item the loop does not run and the list is empty.
    QStringList rows;
    QTreeWidgetItem* title = tree()->topLevelItem(0);
    for (int i = 0; title && i < title->childCount(); ++i)
        rows << qobject_cast<dataWidget*>(tree()->itemWidget(title->child(i), 0))->getDataName();
    return rows;
}

void tst_Dastrel::choosePage(const QString& shownName)
{
    // Looks the row up by the shown, possibly translated, name; when it is missing QVERIFY2
    // records the name as the failure and returns from this helper.
    const int row = treeRows().indexOf(shownName);
    QVERIFY2(row >= 0, qPrintable(shownName));
    // Calls the tree's click slot directly, as a mouse click on column 0 would.
    tree()->slotClicked(tree()->topLevelItem(0)->child(row), 0);
}

dataHistogram* tst_Dastrel::barChart(const QString& page) const
{
    // Matches on the untranslated data type, so "Statistics", which is a lineChart, yields
    // nullptr.
    for (dataHistogram* chart : m_panel.page->findChildren<dataHistogram*>()) {
        if (chart->getDataType() == page)
            return chart;
    }
    return nullptr;
}

// The four real-time flags of a model, in the pages' order.
void tst_Dastrel::setRealTimeFlags(const QString& model, const QList<bool>& flags)
{
    // The binds a..d follow kAllPages' order; QList::value returns false past the end, so a
    // shorter list clears the remaining flags.
    QVERIFY(m_db->ExecuteSql("update dataInfo set realTime1OCT=:a,realTime3OCT=:b,realTimeAll=:c,realTimeSta=:d "
                             "where instrumentType=:m",
                             { { ":a", flags.value(0) }, { ":b", flags.value(1) }, { ":c", flags.value(2) },
                               { ":d", flags.value(3) }, { ":m", model } }));
}

void tst_Dastrel::startPolling()
{
    // The context is "model;serial", the same form the other connectInfo messages use.
    send("connectInfo", "LX-48C;0012345");
    button("btn_start")->click();
    QVERIFY(button("btn_stop")->isEnabled());
    // Clears what was recorded during setup so callers count only the polls that follow.
    m_recorder->messages.clear();
}

void tst_Dastrel::initTestCase()
{
    // The variable is set before the database and the panel are created, so both are started after
    // the temporary path is in place.
    QVERIFY(m_work.isValid());
    qputenv("VELMORA_DB", m_work.filePath("velmora.db").toLocal8Bit());
    m_db = std::make_unique<CDataBase>(QStringLiteral("tst_dastrel"));
    QVERIFY(openPanel(QStringLiteral("Dastrel")));
}

void tst_Dastrel::init()
{
    // Tests change these flags, so each one starts again from all four pages for LX-48C.
    setRealTimeFlags("LX-48C", { true, true, true, true });
    // Only ChoseData from PluginChoose changes the model (see choseData), and doing so rebuilds
    // the tree from the flags just written.
    send("ChoseData", "LX-48C", "PluginChoose");
    // clearUI leaves the page with empty charts and Start disabled, as clearUIGivesEmptyCharts
    // checks.
    send("clearUI");
    notice()->hide();
    progress()->hide();
    m_recorder->messages.clear();
}

void tst_Dastrel::cleanupTestCase()
{
    // The panel is closed while the database object still exists.
    QVERIFY(closePanel());
    m_db.reset();
}

void tst_Dastrel::identity()
{
    verifyPanelIdentity(m_loader, m_panel, "RealTimeModule", kPlugin, "IRealTime");
}

void tst_Dastrel::choseData_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QString>("expected");
    // Rows pair a message source and destination with the model the page must show afterwards:
    // only PluginChoose as source switches it, whatever dst says.
    QTest::newRow("from the chooser") << "PluginChoose" << kPlugin << "LX-803";
    QTest::newRow("dst is not read") << "PluginChoose" << "PluginBaseInfo" << "LX-803";
    QTest::newRow("from the host") << "winMain" << kPlugin << "LX-48C";
    QTest::newRow("from another plug-in") << "PluginMeasuer" << kPlugin << "LX-48C";
}

void tst_Dastrel::choseData()
{
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QFETCH(QString, expected);
    // Sets LX-48C first so a row expecting "LX-48C" proves that LX-803 was ignored rather than
    // never set.
    send("ChoseData", "LX-48C", "PluginChoose");

    // Built by hand so that both src and dst come from the row.
    m_panel.plugin->RecvMsg(panelMessage(src, dst, "ChoseData", "LX-803"));

    QCOMPARE(m_panel.page->property("instrumentType").toString(), expected);
}

void tst_Dastrel::untestedMessagesIgnored_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("comment");
    // Each row pairs a message with a source it is not accepted from, or with a comment in the
    // wrong case; none may change anything.
    QTest::newRow("authorisation for the base-information page") << "winMain" << "authInfo";
    QTest::newRow("clearUI from a plug-in") << "PluginMeasuer" << "clearUI";
    QTest::newRow("disConnect from a plug-in") << "PluginBaseInfo" << "disConnect";
    QTest::newRow("comment in other case") << "winMain" << "DisConnect";
    QTest::newRow("connectInfo from the chooser") << "PluginChoose" << "connectInfo";
}

void tst_Dastrel::untestedMessagesIgnored()
{
    QFETCH(QString, src);
    QFETCH(QString, comment);
    // Connects first so that a wrongly handled disConnect, clearUI or connectInfo would show in
    // the checks below.
    send("connectInfo", "LX-48C;0012345");
    m_recorder->messages.clear();

    // Had this been handled as connectInfo, lab_insType would read LX-803.
    send(comment, "LX-803;1", src);

    QVERIFY(DeviceManager::GetInstance()->m_isConnected);
    QCOMPARE(label("lab_insType")->text(), QStringLiteral("LX-48C"));
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!notice()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::barDrivesStartAndStop()
{
    // After init the page is disconnected, so both buttons start disabled.
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());

    send("connectInfo", "LX-48C;0012345");
    QCOMPARE(label("lab_mgs2")->text(), QStringLiteral("机号:"));
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());

    button("btn_start")->click();
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(button("btn_stop")->isEnabled());
    // Polling is timer driven, so the first request can take a while; up to 3 s is allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->messages.isEmpty(), 3000);
    QCOMPARE(m_recorder->messages.first().comment, QStringLiteral("askRealTimeData"));
    QCOMPARE(m_recorder->messages.first().src, kPlugin);

    // A time-out stops polling and leaves the bar as it was.
    send("waitForReplayTimeout");
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    QVERIFY(notice()->isVisible());
    QCOMPARE(label("lab_mgs1")->text(), QStringLiteral("已连接"));
    m_recorder->messages.clear();
    // Waits and checks that no further request follows the time-out.
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());

    // Disconnecting disables both buttons and changes the status label.
    send("disConnect");
    QVERIFY(!button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    QCOMPARE(label("lab_mgs1")->text(), QStringLiteral("未连接"));
}

void tst_Dastrel::startWhileDisconnected_data()
{
    // Both rows reach Start while disconnected: one by calling the slot, one through a button that
    // hiding the page has enabled.
    QTest::addColumn<bool>("leavePageFirst");
    QTest::newRow("Start called while its button is disabled") << false;
    QTest::newRow("Start enabled by leaving the page") << true;
}

void tst_Dastrel::startWhileDisconnected()
{
    QFETCH(bool, leavePageFirst);
    if (leavePageFirst) {
        // Leaving the page enables Start whatever the connection; Start then guards itself.
        m_panel.page->show();
        m_panel.page->hide();
        QVERIFY(button("btn_start")->isEnabled());
        button("btn_start")->click();
    } else {
        // Calls the slot by name, bypassing the disabled button; a slot that did not exist would
        // leave the notice hidden and fail the check below.
        QMetaObject::invokeMethod(m_panel.page, "slotStart");
    }

    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->windowTitle(), QStringLiteral("操作提示"));
    QCOMPARE(noticeText(), QStringLiteral("请先连接仪器。"));
    QVERIFY(!button("btn_stop")->isEnabled());
    // Start must refuse without setting the polling flag or enabling Stop.
    QVERIFY(!polling());
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::hidingThePageStopsPolling()
{
    send("connectInfo", "LX-48C;0012345");
    // Shown first because hide() on a widget that was never shown does nothing, and the test needs
    // a real hide.
    m_panel.page->show();
    button("btn_start")->click();
    QVERIFY(button("btn_stop")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->messages.isEmpty(), 3000); // the page is asking

    m_panel.page->hide();
    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    // Hiding the page clears "polling" and restores the buttons as Stop would.
    QVERIFY(!polling());
    m_recorder->messages.clear();
    QTest::qWait(1200); // more than two poll intervals
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::connectedFlagIsSharedWithOtherPages()
{
    QPluginLoader baseInfoLoader;
    // A second panel in the same process, loaded with its own loader.
    LoadedPanel baseInfo = loadPanel(baseInfoLoader, QStringLiteral("Pellin"));
    QVERIFY(baseInfo.plugin);

    // The connection is reported only to the other panel; the flag it sets in DeviceManager is
    // what this page's switch button reads.
    baseInfo.plugin->RecvMsg(panelMessage("winMain", "PluginBaseInfo", "connectInfo", "LX-48C;1"));
    button("btn_switch")->click();
    // Already connected: the switch shows a notice and sends nothing.
    QVERIFY(notice()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());

    notice()->hide();
    // After the other panel is disconnected, the same click asks to connect once and shows the
    // progress dialog.
    baseInfo.plugin->RecvMsg(panelMessage("winMain", "PluginBaseInfo", "disConnect", "disConnect"));
    button("btn_switch")->click();
    QCOMPARE(m_recorder->messages.size(), 1);
    QCOMPARE(m_recorder->messages.first().comment, QStringLiteral("connectDevice"));
    QVERIFY(progress()->isVisible());

    // The bar's icon is registered once in the process, by the first page that needs it.
    QVERIFY(baseInfoLoader.unload());
    QVERIFY(QFile::exists(":/images/connect.png"));
}

void tst_Dastrel::treeFollowsDataInfo_data()
{
    // The four flags follow kAllPages' order; each row gives the rows the tree must then list.
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("all four, fixed order") << QList<bool>{ true, true, true, true } << kAllPages;
    QTest::newRow("statistics alone") << QList<bool>{ false, false, false, true } << QStringList{ "Statistics" };
    QTest::newRow("1/3 octave and integrating")
        << QList<bool>{ false, true, true, false } << QStringList{ "1/3 octave", "Integrating" };
    QTest::newRow("none") << QList<bool>{ false, false, false, false } << QStringList{};
}

void tst_Dastrel::treeFollowsDataInfo()
{
    QFETCH(QList<bool>, flags);
    QFETCH(QStringList, pages);
    // Flags are written for LX-803 while LX-48C, with all pages, is still current, so Integrating
    // can be shown first as a known prior page.
    setRealTimeFlags("LX-803", flags);
    choosePage("Integrating");

    // Switching model rebuilds the tree from LX-803's flags.
    send("ChoseData", "LX-803", "PluginChoose");

    QCOMPARE(treeRows(), pages);
    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("实时模块"));
    // The first page is shown and checked; with none, the chart shown before stays.
    const QString shown = pages.isEmpty() ? QStringLiteral("Integrating") : pages.first();
    QCOMPARE(dataPage(), shown);
    if (!pages.isEmpty()) {
        QCOMPARE(tree()->m_checkedItemMap.value(QStringLiteral("实时模块")), shown);
        QWidget* chart = shown == QLatin1String("Statistics") ? static_cast<QWidget*>(statisticsChart())
                                                               : barChart(shown);
        QVERIFY(chart->isVisibleTo(m_panel.page));
    }
    // Counts the bar and line charts visible within the page, each bool adding 0 or 1; exactly one
    // must be shown in every row, including "none".
    const auto charts = m_panel.page->findChildren<ChildView*>();
    int visible = 0;
    for (ChildView* chart : charts)
        visible += (qobject_cast<dataHistogram*>(chart) || qobject_cast<lineChart*>(chart)) && chart->isVisibleTo(m_panel.page);
    QCOMPARE(visible, 1);
}

void tst_Dastrel::flashDataRebuildsForTheCurrentModel_data()
{
    // The context names a model; per the rows, blanks around it still match but a different case
    // does not.
    QTest::addColumn<QString>("context");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("current model") << "LX-48C" << true;
    QTest::newRow("blanks around it") << "  LX-48C " << true;
    QTest::newRow("other case") << "lx-48c" << false;
    QTest::newRow("other model") << "LX-803" << false;
}

void tst_Dastrel::flashDataRebuildsForTheCurrentModel()
{
    QFETCH(QString, context);
    QFETCH(bool, rebuilt);
    // Sets the current model directly on the shared DeviceManager, which is what the context is
    // compared with.
    DeviceManager::GetInstance()->m_instrumentName = QStringLiteral("LX-48C");
    // Both models get the same flags, so the result depends only on whether the context matched;
    // unmatched, the tree keeps init's four rows.
    setRealTimeFlags("LX-48C", { false, false, true, true });
    setRealTimeFlags("LX-803", { false, false, true, true });

    send("FlashData", context, "PluginFunctionTemplate");

    QCOMPARE(treeRows(), rebuilt ? QStringList({ "Integrating", "Statistics" }) : kAllPages);
}

void tst_Dastrel::pollAsksForTheShownPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("type");
    // Each page maps to the msgContext its polls carry.
    QTest::newRow("1/1 octave") << "1/1 octave" << "Oct1";
    QTest::newRow("1/3 octave") << "1/3 octave" << "Oct3";
    QTest::newRow("integrating") << "Integrating" << "Base";
    QTest::newRow("statistics") << "Statistics" << "Sta";
}

void tst_Dastrel::pollAsksForTheShownPage()
{
    QFETCH(QString, page);
    QFETCH(QString, type);
    choosePage(page);
    startPolling();
    // Started after Start, so the elapsed time covers the two polls only.
    QElapsedTimer clock;
    clock.start();

    // Waits for exactly two recorded requests, up to 3 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->messages.size(), 2, 3000);
    // Two polls take at least one interval after Start.
    QVERIFY(clock.elapsed() >= 900);
    for (const PluginMetaData& md : m_recorder->messages) {
        QCOMPARE(md.src, kPlugin);
        // Polls are sent with no destination.
        QVERIFY(md.dst.isEmpty());
        QCOMPARE(md.comment, QStringLiteral("askRealTimeData"));
        QCOMPARE(md.msgContext.toString(), type);
    }
    button("btn_stop")->click();
}

void tst_Dastrel::startRefusedForTheDosimeter()
{
    // Connecting a KVR7730 enables Start, but clicking it must only show a notice naming the
    // model.
    send("connectInfo", "KVR7730;0012345");
    m_recorder->messages.clear();

    button("btn_start")->click();

    QVERIFY(notice()->isVisible());
    QCOMPARE(noticeText(), QStringLiteral("KVR7730不支持实时功能"));
    QVERIFY(!button("btn_stop")->isEnabled());
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::pollEndsWithTheConnection_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("host reports the loss") << "disConnect";
    QTest::newRow("another page clears the flag") << "flag";
}

void tst_Dastrel::pollEndsWithTheConnection()
{
    QFETCH(QString, how);
    startPolling();

    // The "flag" row clears the shared flag the way another page would, with no message to this
    // page.
    if (how == QLatin1String("flag"))
        DeviceManager::GetInstance()->m_isConnected = false;
    else
        send(how);
    // The page must notice on its own and send nothing during the wait.
    QTest::qWait(1200);

    QVERIFY(m_recorder->messages.isEmpty());
    QVERIFY(!button("btn_stop")->isEnabled());
    // Unlike a time-out, a lost connection ends polling without a notice.
    QVERIFY(!notice()->isVisible());
}

void tst_Dastrel::recordWithoutDataStopsPolling_data()
{
    // An invalid QVariant marks the row whose record has no haveData key at all.
    QTest::addColumn<QVariant>("haveData");
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("missing") << QVariant();
}

void tst_Dastrel::recordWithoutDataStopsPolling()
{
    QFETCH(QVariant, haveData);
    choosePage("Integrating");
    startPolling();
    // A first, valid record draws 60 for LAFp.
    send("realTime", QVariant::fromValue(record("Base", { { "LAFp", "60" } })));
    // The second record carries 90 but must not be drawn; its haveData is removed, then put back
    // only for the "false" row.
    Record empty = record("Base", { { "LAFp", "90" } });
    empty.remove(QStringLiteral("haveData"));
    if (haveData.isValid())
        empty.insert(QStringLiteral("haveData"), haveData);

    send("realTime", QVariant::fromValue(empty));

    QVERIFY(button("btn_start")->isEnabled());
    QVERIFY(!button("btn_stop")->isEnabled());
    QVERIFY(notice()->isVisible());
    QCOMPARE(noticeText(), QStringLiteral("请先开启仪器当前功能的授权。"));
    // The chart's first plottable is its bar series.
    auto* bars = qobject_cast<QCPBars*>(barChart("Integrating")->plot()->plottable(0));
    QCOMPARE(bars->data()->at(0)->value, 60.0); // the chart keeps the last values
    m_recorder->messages.clear();
    QTest::qWait(700);
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Dastrel::baseRecordGivesTwelveBars_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("on its page") << "Integrating" << true;
    QTest::newRow("on the 1/1 octave page") << "1/1 octave" << false;
}

void tst_Dastrel::baseRecordGivesTwelveBars()
{
    QFETCH(QString, page);
    QFETCH(bool, drawn);
    choosePage(page);
    // Builds one value per label, 50+i; a ",t" label becomes "L" + its second letter + "eq1s",
    // e.g. "LAeq,t" at i=9 gives key LAeq1s with value 59.
    Record base = record("Base");
    for (int i = 0; i < 12; ++i)
        base.insert(kBaseBars.at(i).contains(',') ? "L" + kBaseBars.at(i).mid(1, 1) + "eq1s" : kBaseBars.at(i),
                    QString::number(50 + i));
    // LASp is bar 1 and LCIp bar 5; both are expected to draw 0.
    base.remove("LASp");             // missing: 0
    base.insert("LCIp", "overload"); // not a number: 0

    send("realTime", QVariant::fromValue(base));

    auto* bars = qobject_cast<QCPBars*>(barChart("Integrating")->plot()->plottable(0));
    auto* other = qobject_cast<QCPBars*>(barChart("1/1 octave")->plot()->plottable(0));
    // On another page the Base record is drawn nowhere, not even on the page that is shown.
    if (!drawn) {
        // Nothing drawn: only the hover outline of an empty chart.
        QCOMPARE(bars->data()->size(), 0);
        QCOMPARE(other->data()->size(), 0);
        return;
    }
    QCOMPARE(bars->data()->size(), 12);
    // QCPAxisTickerText keeps ticks in a map keyed by x, so values() lists the labels from left to
    // right.
    const QMap<double, QString> ticks =
        barChart("Integrating")->plot()->xAxis->ticker().dynamicCast<QCPAxisTickerText>()->ticks();
    QCOMPARE(QStringList(ticks.values()), kBaseBars);
    for (int i = 0; i < 12; ++i) {
        const double expected = (i == 1 || i == 5) ? 0 : 50 + i;
        QCOMPARE(bars->data()->at(i)->value, expected);
    }
}

void tst_Dastrel::octaveRecordGivesBands_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("ticks");
    // Numeric bands are shown with "Hz" added, SPL names unchanged; when band and value lists
    // differ in length the record is dropped and the first record's ticks remain, and with neither
    // list the series is empty.
    QTest::newRow("1/1 octave") << "1/1 octave" << "Oct1" << QStringList{ "SPL(A)", "31.5", "1000" }
                                << QStringList{ "70.1", "40", "65.5" }
                                << QStringList{ "SPL(A)", "31.5Hz", "1000Hz" };
    QTest::newRow("1/3 octave") << "1/3 octave" << "Oct3" << QStringList{ "25", "SPL(Z)" }
                                << QStringList{ "30", "72" } << QStringList{ "25Hz", "SPL(Z)" };
    QTest::newRow("unequal lists dropped") << "1/1 octave" << "Oct1" << QStringList{ "63", "125" }
                                           << QStringList{ "30" } << QStringList{ "SPL(A)", "31.5Hz", "1000Hz" };
    QTest::newRow("no lists: an empty series") << "1/3 octave" << "Oct3" << QStringList{} << QStringList{}
                                               << QStringList{};
}

void tst_Dastrel::octaveRecordGivesBands()
{
    QFETCH(QString, page);
    QFETCH(QString, type);
    QFETCH(QStringList, bands);
    QFETCH(QStringList, values);
    QFETCH(QStringList, ticks);
    choosePage(page);
    // A first record, which the dropped one must leave in place.
    send("realTime", QVariant::fromValue(record(type, { { "Freq" + type, QStringList{ "SPL(A)", "31.5", "1000" } },
                                                        { "Data" + type, QStringList{ "70.1", "40", "65.5" } } })));

    Record octave = record(type);
    // An empty list in the row means the key is left out of the record.
    if (!bands.isEmpty())
        octave.insert("Freq" + type, bands);
    if (!values.isEmpty())
        octave.insert("Data" + type, values);
    send("realTime", QVariant::fromValue(octave));

    dataHistogram* chart = barChart(page);
    const QMap<double, QString> shown = chart->plot()->xAxis->ticker().dynamicCast<QCPAxisTickerText>()->ticks();
    QCOMPARE(QStringList(shown.values()), ticks);
    auto* bars = qobject_cast<QCPBars*>(chart->plot()->plottable(0));
    QCOMPARE(bars->data()->size(), ticks.size());
    // Values are checked only for records that are drawn.
    if (bands.size() == values.size() && !values.isEmpty())
        QCOMPARE(bars->data()->at(0)->value, values.first().toDouble()); // 70.1 stays 70.1, not 70.0999985
}

void tst_Dastrel::statisticsWithinOneSecond()
{
    choosePage("Statistics");
    // Start early in a second so that the three records share it.
    while (QDateTime::currentMSecsSinceEpoch() % 1000 > 300)
        QTest::qWait(20);
    const double t = static_cast<double>(QDateTime::currentSecsSinceEpoch());

    for (const char* level : { "61.5", "62", "63" })
        send("realTime", QVariant::fromValue(record("Sta", { { "StaValue", level } })));

    // The chart keeps its points sorted by x: t, t (the third record), t + 0.5 (the second).
    QCPGraph* graph = statisticsChart()->plot()->graph(0);
    QCOMPARE(graph->data()->size(), 3);
    QList<double> keys;
    for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point)
        keys << point->key;
    QCOMPARE(keys, (QList<double>{ t, t, t + 0.5 }));
    // The last point by key is t + 0.5, which holds the second record's 62.
    QCOMPARE((graph->data()->constEnd() - 1)->value, 62.0);
}

void tst_Dastrel::clearUIGivesEmptyCharts()
{
    choosePage("1/3 octave");
    send("realTime", QVariant::fromValue(record("Oct3", { { "FreqOct3", QStringList{ "25" } }, { "DataOct3", QStringList{ "30" } } })));
    QCOMPARE(qobject_cast<QCPBars*>(barChart("1/3 octave")->plot()->plottable(0))->data()->size(), 1);
    // A QPointer turns null when its widget is deleted, which proves clearUI replaces the chart
    // instead of emptying it.
    const QPointer<dataHistogram> before = barChart("1/3 octave");

    send("clearUI");

    QVERIFY(!before);
    // After clearUI there are again three bar charts and one line chart.
    QCOMPARE(m_panel.page->findChildren<dataHistogram*>().size(), 3);
    QCOMPARE(m_panel.page->findChildren<lineChart*>().size(), 1);
    QCOMPARE(qobject_cast<QCPBars*>(barChart("1/3 octave")->plot()->plottable(0))->data()->size(), 0);
    // The chosen page, its visibility and the tree's check mark survive the rebuild.
    QCOMPARE(dataPage(), QStringLiteral("1/3 octave"));
    QVERIFY(barChart("1/3 octave")->isVisibleTo(m_panel.page));
    QVERIFY(!barChart("Integrating")->isVisibleTo(m_panel.page));
    QCOMPARE(tree()->m_checkedItemMap.value(QStringLiteral("实时模块")), QStringLiteral("1/3 octave"));
    QVERIFY(!button("btn_start")->isEnabled());
}

void tst_Dastrel::languageSwitchKeepsThePageDrawing()
{
    choosePage("Integrating");
    QTranslator english;
    // Catalogues are read from the directory VELMORA_LANGUAGE_DIR names.
    QVERIFY(english.load(QDir(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")).filePath("en.qm")));
    qApp->installTranslator(&english);
    QEvent languageChange(QEvent::LanguageChange);
    // Sent straight to the page so it retranslates before the checks below.
    QCoreApplication::sendEvent(m_panel.page, &languageChange);

    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("Real-time"));
    QCOMPARE(treeRows(), (QStringList{ "1/1 Octave", "1/3 Octave", "Integrating", "Statistics" }));
    // The check map is keyed by the translated title but still holds the untranslated page name.
    QCOMPARE(tree()->m_checkedItemMap.value(QStringLiteral("Real-time")), QStringLiteral("Integrating"));

    // Chosen by its English name, yet "dataPage" and the poll context stay untranslated.
    choosePage("1/1 Octave");
    QCOMPARE(dataPage(), QStringLiteral("1/1 octave"));
    send("realTime", QVariant::fromValue(record("Oct1", { { "FreqOct1", QStringList{ "63" } }, { "DataOct1", QStringList{ "44" } } })));
    QCOMPARE(qobject_cast<QCPBars*>(barChart("1/1 octave")->plot()->plottable(0))->data()->size(), 1);
    startPolling();
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->messages.isEmpty(), 3000);
    QCOMPARE(m_recorder->messages.first().msgContext.toString(), QStringLiteral("Oct1"));
    button("btn_stop")->click();

    qApp->removeTranslator(&english);
    // Without the translator the tree returns to the untranslated names, keeping the page chosen
    // in English.
    QCoreApplication::sendEvent(m_panel.page, &languageChange);
    QCOMPARE(treeRows(), kAllPages);
    QCOMPARE(tree()->m_checkedItemMap.value(QStringLiteral("实时模块")), QStringLiteral("1/1 octave"));
}
// Statistics is read from the line chart, every other page from its bar chart; an unknown page
// gives an empty string.
QString tst_Dastrel::chartTitle(const QString& page) const
{
    if (page == QLatin1String("Statistics"))
        return statisticsChart()->getTitle();
    dataHistogram* chart = barChart(page);
    return chart ? chart->getTitle() : QString();
}

void tst_Dastrel::chartsTitledWithTheirPage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    // Each row gives a catalogue, a page and the title its chart must show.
    QTest::newRow("1/1 octave, Chinese") << "cn.qm" << "1/1 octave" << "1/1倍频程";
    QTest::newRow("1/3 octave, Chinese") << "cn.qm" << "1/3 octave" << "1/3倍频程";
    QTest::newRow("integrating, Chinese") << "cn.qm" << "Integrating" << "积分声级";
    QTest::newRow("statistics trend, Chinese") << "cn.qm" << "Statistics" << "统计趋势";
    QTest::newRow("1/1 octave, English") << "en.qm" << "1/1 octave" << "1/1 Octave";
    QTest::newRow("1/3 octave, English") << "en.qm" << "1/3 octave" << "1/3 Octave";
    QTest::newRow("integrating, English") << "en.qm" << "Integrating" << "Integrating";
    QTest::newRow("statistics trend, English") << "en.qm" << "Statistics" << "Statistics";
}

void tst_Dastrel::chartsTitledWithTheirPage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QTranslator translation;
    QVERIFY(translation.load(QDir(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")).filePath(catalogue)));
    qApp->installTranslator(&translation);
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_panel.page, &languageChange);

    QCOMPARE(chartTitle(page), title);
    // The empty charts that replace them after a disconnection are titled the same way.
    send("clearUI");
    QCOMPARE(chartTitle(page), title);

    qApp->removeTranslator(&translation);
    QCoreApplication::sendEvent(m_panel.page, &languageChange);
    // With no translator loaded a chart's title is its page name.
    QCOMPARE(chartTitle(page), page);
}

QTEST_MAIN(tst_Dastrel)
#include "tst_dastrel.moc"
