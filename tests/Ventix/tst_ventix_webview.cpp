/*
 * Exercises the embedded web layer and the pages built on it, reading each page's state back by
 * evaluating script in it. The wke functions create a web window inside a Qt widget and run
 * scripts, queuing those sent before the page has loaded. PageCalls turns JSON into the setSize
 * and init calls sent to pages. Decoders of instrument files produce JSON that MyECharts draws on
 * a local chart page, while miniBlinkDialog hosts an HTML file and tells it its size. The engine
 * starts once in initTestCase; when an environment variable switches it off, only the notice test
 * runs.
 */
#include "kvr3380protocal.h"
#include "kvr8870protocal.h"
#include "miniblinkdialog.h"
#include "musicdialog.h"
#include "myecharts.h"
#include "pagecalls.h"
#include "wke.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

QVariant evaluate(wkeWebView view, const QString& script)
{
    // Waits up to 30000 ms for the script's value. Scripts sent while the page is still loading
    // wait for the load.
    return wkeRunJSResult(view, script.toUtf8().constData(), 30000);
}

// What the chart page shows: legend names, the number of x-axis labels and the y-axis names.
QJsonObject chartState(wkeWebView view)
{
    // Packs the needed parts of the chart option into one JSON string, since a single value comes
    // back. Missing series or axes give empty lists, 0 points or null instead of a script error.
    const QVariant state = evaluate(view, QStringLiteral(
        "(function(){ var c = echarts.getInstanceByDom(document.getElementById('chart'));"
        " var o = c.getOption();"
        " return JSON.stringify({ series: (o.series||[]).map(function(s){ return s.name; }),"
        "   points: o.xAxis && o.xAxis.length ? o.xAxis[0].data.length : 0,"
        "   first: o.series && o.series.length ? o.series[0].data[0] : null,"
        "   label: o.xAxis && o.xAxis.length ? o.xAxis[0].data[0] : null,"
        "   units: (o.yAxis||[]).map(function(a){ return a.name; }),"
        "   notice: document.getElementById('notice').textContent }); })()"));
    return QJsonDocument::fromJson(state.toString().toUtf8()).object();
}

bool engineSwitchedOff()
{
    // Only the presence of the variable counts, not its value.
    return qEnvironmentVariableIsSet("VELMORA_DISABLE_WEBENGINE");
}

// Records the scripts the dialog runs, then runs them.
class RecordingDialog : public miniBlinkDialog
{
public:
    using miniBlinkDialog::miniBlinkDialog;
    // Records before forwarding. The base class also calls runJS for its own calls, so scripts
    // holds the setSize sent on resize too.
    void runJS(QString& js) override
    {
        scripts << js;
        miniBlinkDialog::runJS(js);
    }
    QStringList scripts;
};

// An instant-data file as the instrument writes it, with its texts in both languages.
QString writeInstantFile(const QTemporaryDir& dir, bool englishTexts)
{
    // Returns an empty path when the file cannot be created. The head always holds the Chinese
    // point and title, and adds the English ones only when englishTexts is set. The samples give
    // two time rows with two readings each.
    const QString path = dir.filePath("Integral_dre.KVR");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString head = "KVRFILE 1\n[Head]\nKind=TOTAL_DRE\nModel=LX-48C\nSerial=12345\nStartTime=2024/01/02 10:00:00\n"
                   "Point=测点49\nTitle=总值积分瞬时数据\n";
    if (englishTexts)
        head += "PointEn=Point 49\nTitleEn=TOTAL logging\n";
    file.write((head + "[Samples]\nTime;LAFp;LAeq\n10:00:00;55.5;50\n10:00:01;56;51\n").toUtf8());
    return path;
}

QString writePage(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("page.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The page's setSize appends each size as "WxH" to sizes, so a test can read back what the
    // dialog sent.
    file.write("<html><body><script>var sizes = [];"
               "function setSize(size) { sizes.push(size.width + 'x' + size.height); }</script></body></html>");
    return path;
}

void press(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // The trigger button is LeftButton for a press or release and NoButton for a move, while
    // buttons gives what is held. The local position is mapped from the given global point.
    QMouseEvent event(type, w->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TestWebView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void layerRunsScriptsQueuedBeforeLoad();
    void setSizeCallCarriesIndentedSize();
    void initCallIsReserializedJson_data();
    void initCallIsReserializedJson();
    void chartPageDrawsInstantDataOffline_data();
    void chartPageDrawsInstantDataOffline();
    void decodedInstantFileIsDrawn();
    void instantTextsOfTheInterfaceLanguage_data();
    void instantTextsOfTheInterfaceLanguage();
    void chartRedrawsItsTitleInTheNewLanguage();
    void textThatIsNotJsonIsRefused();
    void clearEmptiesTheChart();
    void chartLoadsBesideAPlayer();
    void dialogHostsThePageAndTellsItsSize();
    void dialogWithUnreadableFileLoadsEmptyPage();
    void dialogDrags_data();
    void dialogDrags();
    void noticeWithoutEngine();
    void problemTexts_data();
    void problemTexts();
};

void TestWebView::initTestCase()
{
    if (engineSwitchedOff()) {
        // With the engine switched off, initialization must report failure instead of starting.
        QVERIFY(!wkeInitialize());
        return;
    }
    QVERIFY2(wkeInitialize(), "the web engine must start headless in the test environment");
}

void TestWebView::init()
{
    // The engine-less run covers only the notice.
    if (engineSwitchedOff() && QByteArray(QTest::currentTestFunction()) != "noticeWithoutEngine")
        QSKIP("web engine switched off for this run");
}

void TestWebView::layerRunsScriptsQueuedBeforeLoad()
{
    QWidget host;
    host.resize(300, 200);
    wkeWebView view = wkeCreateWebWindow(WKE_WINDOW_TYPE_CONTROL, &host, 0, 30, 300, 200);
    QVERIFY(view);
    QCOMPARE(wkeGetWindowWidget(view)->parentWidget(), &host);
    wkeShowWindow(view, true);
    wkeLoadHTML(view, "<html><body><script>var calls = [];</script></body></html>");
    // Loading inline HTML has not completed right after wkeLoadHTML, so the two scripts below are
    // queued. "first,second" shows they run in order once the page exists, and after evaluate the
    // load is complete.
    QVERIFY(!wkeIsLoadComplete(view));
    wkeRunJS(view, "calls.push('first')");
    wkeRunJS(view, "calls.push('second')");
    QCOMPARE(evaluate(view, "calls.join(',')").toString(), QString("first,second"));
    QVERIFY(wkeIsLoadComplete(view));

    // Moving sets the web widget's geometry in its parent's coordinates, here (0,0) with size 320
    // by 240.
    wkeMoveWindow(view, 0, 0, 320, 240);
    QCOMPARE(wkeGetWindowWidget(view)->geometry(), QRect(0, 0, 320, 240));
}

void TestWebView::setSizeCallCarriesIndentedSize()
{
    // The size goes out as an indented QJsonDocument: keys sorted, four spaces of indent, and a
    // newline before the closing parenthesis.
    QCOMPARE(PageCalls::setSize(1024, 768),
             QString("setSize({\n    \"height\": 768,\n    \"width\": 1024\n}\n)"));
}

void TestWebView::initCallIsReserializedJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("script");

    QTest::newRow("whitespace removed") << "{ \"LAeq\" : [ 50.5 , 51 ] }" << "init({\"LAeq\":[50.5,51]})";
    QTest::newRow("markup stays a string") << "{\"n\":\"</script><img src=x onerror=alert(1)>\"}"
                                           << "init({\"n\":\"</script><img src=x onerror=alert(1)>\"})";
    QTest::newRow("line separator escaped") << QString("{\"n\":\"a%1b\"}").arg(QChar(0x2028))
                                            << "init({\"n\":\"a\\u2028b\"})";
}

void TestWebView::initCallIsReserializedJson()
{
    QFETCH(QString, json);
    QFETCH(QString, script);
    QCOMPARE(PageCalls::init(json), script);
}

void TestWebView::chartPageDrawsInstantDataOffline_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("first");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("units");

    // Four shapes the chart accepts. The first is the decoder format with xAxis and series, whose
    // null point is kept. The second is columns keyed by name with a time column. The third is an
    // array of row objects, and the fourth is series with a start time and interval from which the
    // labels are built.
    QTest::newRow("decoder format")
        << R"({"format":"velmora-instant/1","kind":"TOTAL_DRE","title":"Total","language":"en",
              "model":"KVR8870","serialNumber":"A1","measurePoint":"P1","channel":1,
              "startTime":"2023-01-02 15:30:00","interval":1,"unit":"dB",
              "xAxis":["15:30:00","15:30:01","15:30:02"],
              "series":[{"name":"LAFp","data":[55.1,54.9,null]},{"name":"LAeq","data":[50,50.5,51]}]})"
        << QStringList{"LAFp", "LAeq"} << 3 << 55.1 << "15:30:00" << QStringList{"(dB)"};
    QTest::newRow("columns with times")
        << R"({"time":["2024-01-02 10:00:00","2024-01-02 10:00:01","2024-01-02 10:00:02"],
              "LAeq":[50.5,51.0,52.5],"LCpeak":["90.1dB","91.2dB","92.3dB"]})"
        << QStringList{"LAeq", "LCpeak"} << 3 << 50.5 << "2024-01-02 10:00:00" << QStringList{"(dB)"};
    // In the row form the series come out sorted by key, DOSE before LAeq. Unit suffixes in the
    // values are stripped to numbers, such as 1.5 from "1.5%", and each unit becomes a y-axis name
    // in parentheses.
    QTest::newRow("rows of readings")
        << R"([{"time":"10:00:00","LAeq":"50.1dB","DOSE":"1.5%"},{"time":"10:00:01","LAeq":"50.2dB","DOSE":"1.6%"}])"
        << QStringList{"DOSE", "LAeq"} << 2 << 1.5 << "10:00:00" << QStringList{"(dB)", "(%)"};
    QTest::newRow("series with start and interval")
        << R"({"title":"TOTAL_DRE","startTime":"2024-01-02 23:59:59","interval":1,
              "series":[{"name":"LAF","unit":"dB","data":[40,41]}]})"
        << QStringList{"LAF"} << 2 << 40.0 << "2024-01-02 23:59:59" << QStringList{"(dB)"};
}

void TestWebView::chartPageDrawsInstantDataOffline()
{
    QFETCH(QString, json);
    QFETCH(QStringList, series);
    QFETCH(int, points);
    QFETCH(double, first);
    QFETCH(QString, label);
    QFETCH(QStringList, units);

    // The chart page is read from a local file; the failure message names the path that was looked
    // up.
    QVERIFY2(QFileInfo::exists(MyECharts::pagePath()), qPrintable(MyECharts::pagePath()));
    MyECharts chart;
    chart.resize(640, 300);
    chart.show();
    QVERIFY(!chart.webView()); // nothing is created before the first drawing
    chart.setDataJson(json);
    QVERIFY(chart.webView());

    const QJsonObject state = chartState(chart.webView());
    QVERIFY2(!state.isEmpty(), "the chart page did not answer");
    QCOMPARE(state.value("series").toVariant().toStringList(), series);
    QCOMPARE(state.value("points").toInt(), points);
    QCOMPARE(state.value("first").toDouble(), first);
    QCOMPARE(state.value("label").toString(), label);
    QCOMPARE(state.value("units").toVariant().toStringList(), units);
    // An empty notice means the chart drew the data.
    QCOMPARE(state.value("notice").toString(), QString());

    // The same web window draws the next file.
    const wkeWebView view = chart.webView();
    chart.setDataJson(R"({"LAeq":[1,2,3,4]})");
    QCOMPARE(chart.webView(), view);
    // The second drawing of four values replaces the first, so the axis holds 4 points.
    QCOMPARE(chartState(view).value("points").toInt(), 4);

    // Resizing keeps the web window over the whole chart and tells the page.
    chart.resize(500, 260);
    QCOMPARE(wkeGetWindowWidget(view)->geometry(), QRect(0, 0, 500, 260));
    // The page learns the new width later, so the check retries until the chart reads 500.
    QTRY_COMPARE(evaluate(view, "echarts.getInstanceByDom(document.getElementById('chart')).getWidth()").toInt(), 500);
}

void TestWebView::decodedInstantFileIsDrawn()
{
    // An instant-data file of the instrument, decoded by the communication library, then drawn.
    QTemporaryDir dir;
    QFile file(dir.filePath("Octave11_dre.KVR"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString::fromUtf8("KVRFILE 1\n[Head]\nKind=1/1OCT_DRE\nModel=LX-48C\nStartTime=2024/01/02 10:00:00\n"
                                 "Point=P1\nTitle=1/1 OCT\n[Samples]\nTime;31.5Hz;63Hz;125Hz\n"
                                 "10:00:00;40.5;41;42\n10:00:01;43;44;45\n10:00:02;46;47;48\n").toUtf8());
    file.close();
    QString json;
    // The decoder returns true and fills json. The band columns of the samples header become the
    // series in file order.
    QVERIFY(KVR3380Protocal::analyInstantFile(file.fileName(), json));

    MyECharts chart;
    chart.resize(640, 300);
    chart.setDataJson(json);
    const QJsonObject state = chartState(chart.webView());
    QCOMPARE(state.value("series").toVariant().toStringList(), (QStringList{"31.5Hz", "63Hz", "125Hz"}));
    QCOMPARE(state.value("points").toInt(), 3);
    QCOMPARE(state.value("first").toDouble(), 40.5);
    QCOMPARE(state.value("label").toString(), QString("10:00:00"));
    // The values carry no unit, so the decibel axis name comes from the decoder's output.
    QCOMPARE(state.value("units").toVariant().toStringList(), QStringList{"(dB)"});
}

void TestWebView::instantTextsOfTheInterfaceLanguage_data()
{
    QTest::addColumn<bool>("englishTexts");
    QTest::addColumn<bool>("englishDecoder");
    QTest::addColumn<bool>("englishInterface");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("point");
    // The file's English texts are used only for an English interface, whichever decoder read the
    // file. Without them, the Chinese texts stay even for an English interface.
    QTest::newRow("Chinese interface") << true << false << false << "总值积分瞬时数据" << "测点49";
    QTest::newRow("English interface") << true << false << true << "TOTAL logging" << "Point 49";
    QTest::newRow("English decoder, Chinese interface") << true << true << false << "总值积分瞬时数据" << "测点49";
    QTest::newRow("English decoder, English interface") << true << true << true << "TOTAL logging" << "Point 49";
    QTest::newRow("file without English texts") << false << false << true << "总值积分瞬时数据" << "测点49";
}

void TestWebView::instantTextsOfTheInterfaceLanguage()
{
    QFETCH(bool, englishTexts);
    QFETCH(bool, englishDecoder);
    QFETCH(bool, englishInterface);
    QFETCH(QString, title);
    QFETCH(QString, point);
    QTemporaryDir dir;
    const QString path = writeInstantFile(dir, englishTexts);
    QString json;
    QVERIFY(englishDecoder ? KVR8870Protocal::analyInstantFileForEnglish(path, json)
                           : KVR3380Protocal::analyInstantFile(path, json));

    // The interface flag chooses the texts. Cutting "init(" (5 characters) and the closing
    // parenthesis leaves the JSON argument, size minus 6 characters.
    QString script = PageCalls::init(json, englishInterface);
    QVERIFY(script.startsWith("init(") && script.endsWith(")"));
    script = script.mid(5, script.size() - 6);
    const QJsonObject shown = QJsonDocument::fromJson(script.toUtf8()).object();
    QCOMPARE(shown.value("title").toString(), title);
    QCOMPARE(shown.value("measurePoint").toString(), point);
}

void TestWebView::chartRedrawsItsTitleInTheNewLanguage()
{
    QTemporaryDir dir;
    QString json;
    QVERIFY(KVR3380Protocal::analyInstantFile(writeInstantFile(dir, true), json));
    // The default locale in force before the test, restored after the redraw.
    const QLocale before;
    const auto heading = [](wkeWebView view) {
        return evaluate(view, QStringLiteral(
            "(function(){ var t = echarts.getInstanceByDom(document.getElementById('chart')).getOption().title[0];"
            " return t.text + '|' + t.subtext; })()")).toString();
    };

    // The chart picks its texts from the default QLocale when it draws. The subtitle joins model,
    // serial, point and start time with two spaces, with dashes where the file had slashes.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MyECharts chart;
    chart.resize(640, 480);  // tall enough for the title and its subtitle on two lines
    chart.setDataJson(json);
    QCOMPARE(heading(chart.webView()), QStringLiteral("TOTAL logging|LX-48C  12345  Point 49  2024-01-02 10:00:00"));

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QEvent languageChange(QEvent::LanguageChange);
    // The event makes the chart redraw from the data it already has, with no new setDataJson. The
    // locale is restored right after, so the redraw must happen within sendEvent.
    QCoreApplication::sendEvent(&chart, &languageChange);
    QLocale::setDefault(before);
    QCOMPARE(heading(chart.webView()), QStringLiteral("总值积分瞬时数据|LX-48C  12345  测点49  2024-01-02 10:00:00"));
}

void TestWebView::textThatIsNotJsonIsRefused()
{
    MyECharts chart;
    chart.resize(400, 300);
    chart.setDataJson(R"({"LAeq":[1,2]})");
    // A text that would break out of the call if pasted into the script is refused as a whole.
    QVERIFY_EXCEPTION_THROWN(chart.setDataJson(R"({"a":[1]});window.injected=true;({"b":1})"),
                             std::invalid_argument);
    // "undefined" shows that no part of the refused text ran, and the chart still shows the
    // earlier series.
    QCOMPARE(evaluate(chart.webView(), "typeof window.injected").toString(), QString("undefined"));
    QCOMPARE(chartState(chart.webView()).value("series").toVariant().toStringList(), QStringList{"LAeq"});
}

void TestWebView::clearEmptiesTheChart()
{
    MyECharts chart;
    chart.resize(400, 300);
    chart.clear(); // before any drawing: nothing to clear, nothing created
    QVERIFY(!chart.webView());
    chart.setDataJson(R"({"LAeq":[1,2]})");
    chart.clear();
    const QJsonObject state = chartState(chart.webView());
    QVERIFY(state.value("series").toArray().isEmpty());
    // After clear the series list is empty and the page shows its no-data notice. This text
    // differs from the one for data without series.
    QCOMPARE(state.value("notice").toString(), QString::fromUtf8("暂无数据"));

    // Data without any series draws nothing and says so.
    chart.setDataJson(R"({"name":"x"})");
    QCOMPARE(chartState(chart.webView()).value("notice").toString(), QString::fromUtf8("无法绘制瞬时数据"));
}

void TestWebView::chartLoadsBesideAPlayer()
{
    // The record detail holds a player and an instant chart side by side; its player exists before
    // the chart draws. (In the single-process mode of these tests a page still loading while the
    // process makes its very first media player can stall; the program runs the engine in its own
    // processes, where it does not.)
    musicDialog player;
    MyECharts chart;
    chart.resize(400, 300);
    chart.show();
    chart.setDataJson(R"({"LAeq":[1,2]})");
    // The chart must still finish loading within 10 s with a player already made.
    QTRY_VERIFY_WITH_TIMEOUT(wkeIsLoadComplete(chart.webView()), 10000);
    QCOMPARE(chartState(chart.webView()).value("series").toVariant().toStringList(), QStringList{"LAeq"});
}

void TestWebView::dialogHostsThePageAndTellsItsSize()
{
    QTemporaryDir dir;
    RecordingDialog dialog(writePage(dir));
    QWidget* web = wkeGetWindowWidget(dialog.getWebView());
    QVERIFY(web);
    QCOMPARE(web->parentWidget(), &dialog);
    // Before the dialog is shown, the web widget sits at (0,30) with 800 by 600. After a resize it
    // fills the dialog from (0,0).
    QCOMPARE(web->geometry(), QRect(0, 30, 800, 600));
    QCOMPARE(dialog.windowTitle(), QString("miniBlinkDialog"));
    QCOMPARE(dialog.styleSheet(), QString("QDialog{border:1px solid black;}"));

    dialog.show();
    dialog.resize(1024, 768);
    QCOMPARE(web->geometry(), QRect(0, 0, 1024, 768));
    // The last recorded script is exactly what PageCalls::setSize gives for 1024 by 768.
    QCOMPARE(dialog.scripts.last(), QString("setSize({\n    \"height\": 768,\n    \"width\": 1024\n}\n)"));
    QTRY_VERIFY(dialog.iswkeIsLoadComplete());
    // The page received the size through the engine (calls made during loading wait for the page).
    QTRY_VERIFY(evaluate(dialog.getWebView(), "sizes.join(',')").toString().endsWith("1024x768"));

    QString script = QStringLiteral("document.title = 'changed'");
    // runJS takes a non-const reference, so the script has to be a named variable.
    dialog.runJS(script);
    QTRY_COMPARE(evaluate(dialog.getWebView(), "document.title").toString(), QString("changed"));
}

void TestWebView::dialogWithUnreadableFileLoadsEmptyPage()
{
    QTemporaryDir dir;
    miniBlinkDialog dialog(dir.filePath("absent.html"));
    QTRY_VERIFY(dialog.iswkeIsLoadComplete());
    // A missing file still ends in a complete load, with an empty body.
    QCOMPARE(evaluate(dialog.getWebView(), "document.body ? document.body.innerHTML : ''").toString(), QString());
}

void TestWebView::dialogDrags_data()
{
    // The press is at global (500,500) with the dialog at (100,100). A move by (30,20) puts it at
    // (130,120), and a move of exactly the drag distance leaves it at (100,100).
    const int drag = QApplication::startDragDistance();
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("follows the pointer") << QPoint(530, 520) << QPoint(130, 120);
    QTest::newRow("not to the screen origin") << QPoint(400 + drag, 400) << QPoint(100, 100);
    QTest::newRow("just beyond the drag distance") << QPoint(400 + drag + 1, 400) << QPoint(drag + 1, 0);
}

void TestWebView::dialogDrags()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, position);

    QTemporaryDir dir;
    miniBlinkDialog dialog(writePage(dir));
    dialog.move(100, 100);
    press(&dialog, QEvent::MouseButtonPress, QPoint(500, 500), Qt::LeftButton);
    press(&dialog, QEvent::MouseMove, pointer, Qt::LeftButton);
    QCOMPARE(dialog.pos(), position);

    // After the release the pointer no longer drags.
    press(&dialog, QEvent::MouseButtonRelease, pointer, Qt::NoButton);
    press(&dialog, QEvent::MouseMove, pointer + QPoint(50, 50), Qt::LeftButton);
    QCOMPARE(dialog.pos(), position);
}

void TestWebView::noticeWithoutEngine()
{
    if (!engineSwitchedOff())
        QSKIP("runs in the engine-less run (VELMORA_DISABLE_WEBENGINE)");
    QTemporaryDir dir;
    miniBlinkDialog dialog(writePage(dir));
    // With the engine off no web view exists, and the dialog shows a notice instead.
    QVERIFY(!dialog.getWebView());
    // What failed, then why.
    const QString why = QString::fromUtf8("网页引擎已被环境变量 VELMORA_DISABLE_WEBENGINE 关闭。");
    // The reason is reported as SwitchedOff, and its text is the second line of the notice.
    QCOMPARE(wkeInitializeProblem(), wkeProblem::SwitchedOff);
    QCOMPARE(dialog.noticeText(), QString::fromUtf8("无法启动网页引擎，不能显示网页\n") + why);
    dialog.resize(400, 300); // no web window to fit, no page to tell

    MyECharts chart;
    chart.setDataJson(R"({"LAeq":[1,2]})");
    // The chart also creates no view. Its notice has a different first line and the same reason
    // line.
    QVERIFY(!chart.webView());
    QCOMPARE(chart.noticeText(), QString::fromUtf8("无法启动网页引擎，不能显示瞬时数据图\n") + why);
}

void TestWebView::problemTexts_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("root without --no-sandbox: why and how")
        << int(wkeProblem::RootWithoutNoSandbox) << QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox");
    QTest::newRow("root: names root") << int(wkeProblem::RootWithoutNoSandbox) << QStringLiteral("root");
    QTest::newRow("switched off") << int(wkeProblem::SwitchedOff) << QStringLiteral("VELMORA_DISABLE_WEBENGINE");
    QTest::newRow("helper missing") << int(wkeProblem::HelperMissing) << QStringLiteral("QtWebEngineProcess");
}

void TestWebView::problemTexts()
{
    QFETCH(int, problem);
    QFETCH(QString, mentions);
    QVERIFY2(wkeProblemText(wkeProblem(problem)).contains(mentions), qPrintable(wkeProblemText(wkeProblem(problem))));
    // No problem gives an empty text.
    QVERIFY(wkeProblemText(wkeProblem::None).isEmpty());
}

QTEST_MAIN(TestWebView)
#include "tst_ventix_webview.moc"
