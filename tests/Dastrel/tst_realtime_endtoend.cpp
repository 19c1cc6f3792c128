// The real-time and function-template pages in the real main window, connected to the simulated
// LX-48C over a pseudo-terminal: the four kinds of live readings drawn after Start, and a saved
// function choice changing what the real-time page offers.

#include "../Framework/programmodule.h"
#include "../Linnet/instrumentsim.h"

#include "datahistogram.h"
#include "datawidget.h"
#include "devicemanager.h"
#include "linechart.h"
#include "mycustomplot.h"
#include "mytreewidget.h"
#include "pluginsmanager.h"
#include "zelcustomplot.h"

#include "iview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPluginLoader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Runs the whole program against InstrumentSim, a simulated LX-48C on a pseudo-terminal;
// initTestCase connects and opens the real-time page, and both tests rely on that state and on the
// program staying connected between them.
class tst_RealTimeEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void liveReadingsOfEachPage_data();
    void liveReadingsOfEachPage();
    void savedFunctionsChangeTheRealTimePages();

private:
    static QWidget* page(const char* pluginId);
    static QWidget* realTime() { return page("PluginRealTime"); }
    static QPushButton* realTimeButton(const char* name) { return realTime()->findChild<QPushButton*>(name); }
    static myTreeWidget* realTimeTree() { return realTime()->findChild<myTreeWidget*>(); }
    static void chooseRealTimePage(int row);
    static QVector<double> drawnValues(const QString& pageName);

    QTemporaryDir m_work;
    InstrumentSim m_sim;
    ProgramModule m_program;
};

QWidget* tst_RealTimeEndToEnd::page(const char* pluginId)
{
    // Finds the plugin by id through the program's plugin manager; a plugin that did not load
    // gives nullptr instead of a widget.
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(QLatin1String(pluginId));
    IPlugin* plugin = loader ? qobject_cast<IPlugin*>(loader->instance()) : nullptr;
    return plugin ? plugin->GetView()->GetQWidget() : nullptr;
}

void tst_RealTimeEndToEnd::chooseRealTimePage(int row)
{
    // Picks by row, so rows 0 to 3 mean the four pages in their usual order while all of them are
    // offered.
    realTimeTree()->slotClicked(realTimeTree()->topLevelItem(0)->child(row), 0);
}

// The values the page's chart shows now: the bars of a bar-chart page, the points of the trend.
QVector<double> tst_RealTimeEndToEnd::drawnValues(const QString& pageName)
{
    QVector<double> values;
    // The trend's points are read in key order.
    if (pageName == QLatin1String("Statistics")) {
        QCPGraph* graph = realTime()->findChild<lineChart*>()->plot()->graph(0);
        for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point)
            values << point->value;
        return values;
    }
    // Bars come only from the chart whose data type matches; a chart without a bar series adds
    // nothing.
    for (dataHistogram* chart : realTime()->findChildren<dataHistogram*>()) {
        if (chart->getDataType() != pageName)
            continue;
        auto* bars = qobject_cast<QCPBars*>(chart->plot()->plottable(0));
        for (int i = 0; bars && i < bars->data()->size(); ++i)
            values << bars->data()->at(i)->value;
    }
    return values;
}

void tst_RealTimeEndToEnd::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QDir work(m_work.path());
    QVERIFY(work.mkpath("serial") && work.mkpath("plugins"));
    // Copies three built plugins into a private directory; VELMORA_PLUGIN_DIR then sends the
    // program there.
    for (const char* name : { "Quenby", "Dastrel", "Fennor" }) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("VELMORA_BUILT_PLUGIN_DIR")).filePath(file),
                            work.filePath("plugins/" + file)));
    }
    qputenv("VELMORA_PLUGIN_DIR", work.filePath("plugins").toLocal8Bit());
    qputenv("VELMORA_SERIAL_DIR", work.filePath("serial").toLocal8Bit());
    // The simulator listens on serial/COM1 inside the directory given to the program as
    // VELMORA_SERIAL_DIR; its errors become the failure message.
    QVERIFY2(m_sim.start({ "--model", "LX-48C", "--serial", "SN048777", "--pty", work.filePath("serial/COM1") }),
             m_sim.errors().constData());
    QVERIFY(m_program.start(m_work.path()));
    // On screen as for the user: leaving a page hides it, which ends its polling.
    winMain::getInstance()->show();
    QVERIFY(realTime());
    QVERIFY(page("PluginFunctionTemplate"));

    // Chooses LX-48C and confirms; connecting over the serial line can be slow, so the serial
    // number is awaited for up to 20 s.
    page("PluginChoose")->findChild<QPushButton*>("btn_LX_48C")->click();
    page("PluginChoose")->findChild<QPushButton*>("btn_confirm_device")->click();
    QTRY_COMPARE_WITH_TIMEOUT(realTime()->findChild<QLabel*>("lab_insNum")->text(), QStringLiteral("SN048777"), 20000);
    winMain::getInstance()->findChild<QPushButton*>("btnRealTime")->click();
    QTRY_VERIFY(realTime()->isVisible());
}

void tst_RealTimeEndToEnd::cleanupTestCase()
{
    // The program is stopped first, while the simulator still runs.
    m_program.stop();
    m_sim.stop();
}

void tst_RealTimeEndToEnd::liveReadingsOfEachPage_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("count");
    // count is the exact number of bars for bar pages but only a minimum number of points for the
    // trend.
    QTest::newRow("1/1 octave: SPL(A) and nine octaves") << 0 << "1/1 octave" << 10;
    QTest::newRow("1/3 octave: SPL(A) and seventeen bands") << 1 << "1/3 octave" << 18;
    QTest::newRow("integrating: twelve levels") << 2 << "Integrating" << 12;
    QTest::newRow("statistics: a moving trend") << 3 << "Statistics" << 3;
}

void tst_RealTimeEndToEnd::liveReadingsOfEachPage()
{
    QFETCH(int, row);
    QFETCH(QString, pageName);
    QFETCH(int, count);
    chooseRealTimePage(row);
    QCOMPARE(realTime()->property("dataPage").toString(), pageName);

    realTimeButton("btn_start")->click();
    QVERIFY(realTimeButton("btn_stop")->isEnabled());
    // Waits until a full set of readings has been drawn.
    QTRY_VERIFY_WITH_TIMEOUT(drawnValues(pageName).size() >= count, 10000);
    const QVector<double> first = drawnValues(pageName);
    // Later readings differ: the instrument's levels move.
    QTRY_VERIFY_WITH_TIMEOUT(drawnValues(pageName) != first && drawnValues(pageName).size() >= count, 10000);
    realTimeButton("btn_stop")->click();

    for (double level : drawnValues(pageName))
        QVERIFY2(level > 20 && level < 100, qPrintable(QString::number(level)));
    // Bar counts are exact; the trend keeps growing, so only its minimum was checked.
    if (pageName != QLatin1String("Statistics"))
        QCOMPARE(drawnValues(pageName).size(), count);
    // Stopping polling leaves the connection up for the next row.
    QVERIFY(DeviceManager::GetInstance()->m_isConnected);
}

void tst_RealTimeEndToEnd::savedFunctionsChangeTheRealTimePages()
{
    // The settings menu leads to the function-template page.
    winMain::getInstance()->findChild<QPushButton*>("btn_setting")->click();
    QAction* functions = nullptr;
    // The settings menu is found among the top-level widgets; if several actions match, the last
    // one found is kept.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            for (QAction* action : menu->actions())
                functions = action->objectName() == QLatin1String("optionDeviceManager") ? action : functions;
        }
    }
    QVERIFY(functions);
    functions->trigger();
    QWidget* templates = page("PluginFunctionTemplate");
    QTRY_VERIFY(templates->isVisible());
    QVERIFY(!realTime()->isVisible());

    QWidget* editor = nullptr;
    // Takes the editor whose "dataType" is LX-48C among the dialogs of that object name.
    for (QWidget* candidate : templates->findChildren<QWidget*>("functiontemplateDialog"))
        editor = candidate->property("dataType").toString() == QLatin1String("LX-48C") ? candidate : editor;
    QVERIFY(editor && editor->isVisible());
    // Toggles a function check box, and saving must reach the real-time page without it being
    // shown.
    editor->findChild<QCheckBox*>("check_1OCT_3")->click();
    editor->findChild<QPushButton*>("btn_save")->click();

    QTreeWidgetItem* title = realTimeTree()->topLevelItem(0);
    // Three rows remain and "1/3 octave" is now the first page shown, so the 1/1 octave page is no
    // longer offered.
    QCOMPARE(title->childCount(), 3);
    QCOMPARE(realTime()->property("dataPage").toString(), QStringLiteral("1/3 octave"));
}

QTEST_MAIN(tst_RealTimeEndToEnd)
#include "tst_realtime_endtoend.moc"
