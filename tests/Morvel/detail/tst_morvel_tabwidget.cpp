/*
 * Tests the detail tab widget: a fixed first tab with no close button, a cap of ten normal pages
 * beyond it, removal and clearing that destroy the pages, tab widths taken from the last appended
 * title, and a drag that signals once when it leaves the bar. Each test builds a widget with one
 * fixed tab through withFixedTab. Tests that check page destruction call flushDeletes first,
 * because the pages are only deleted once deferred-delete events are processed.
 */
#include "detail/mytabwidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// The detail tabs: the fixed first tab, the tab limit, closing that destroys the page, the widths
// and the drag that ends outside the bar.
class TestMyTabWidget : public QObject
{
    Q_OBJECT
private slots:
    void limitCountsTheFixedTab();
    void nullPageIsRefused();
    void fixedTabStaysAndClosedPagesGo();
    void clearLeavesOnlyFixedTabs();
    void widthsFollowTheLastTitle_data();
    void widthsFollowTheLastTitle();
    void longTitleKeepsItsStart();
    void dragOutEndsTheDrag();

private:
    // Adds one page and marks index 0 as fixed, so every later normal page starts at index 1.
    static void withFixedTab(MyTabWidget& tabs)
    {
        tabs.addTab(new QWidget, QStringLiteral("数据列表"));
        tabs.setFixedIndex(0);
    }
    // Delivers only pending deleteLater events, so QPointer checks right after it see destroyed
    // pages as null.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

void TestMyTabWidget::limitCountsTheFixedTab()
{
    MyTabWidget tabs;
    withFixedTab(tabs);
    // Each append returns the new tab's index and makes it current: indexes 1 to 10 follow the
    // fixed tab at 0, giving 11 tabs.
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(tabs.appendNormalPage(new QWidget, QStringLiteral("t%1").arg(i)), i);
        QCOMPARE(tabs.currentIndex(), i);
    }
    // The page lives on the stack, so a refused page must be left alone; the test checks it was
    // never marked to delete itself on close.
    QWidget refused;
    QCOMPARE(tabs.appendNormalPage(&refused, QStringLiteral("t11")), -1);
    QCOMPARE(tabs.count(), 11);
    QVERIFY(!refused.testAttribute(Qt::WA_DeleteOnClose));

    // Removing one normal tab leaves 10 tabs, so the next append lands at index 10 again.
    tabs.removeNormalIndex(3);
    flushDeletes();
    QCOMPARE(tabs.appendNormalPage(new QWidget, QStringLiteral("again")), 10);
}

void TestMyTabWidget::nullPageIsRefused()
{
    MyTabWidget tabs;
    QCOMPARE(tabs.appendNormalPage(nullptr, QStringLiteral("x")), -1);
    QCOMPARE(tabs.count(), 0);
    // Out-of-range indexes and a fixed index past the end must do nothing on an empty widget.
    tabs.removeNormalIndex(-1);
    tabs.removeNormalIndex(5);
    tabs.setFixedIndex(2);
    QVERIFY(!tabs.indexValid(0));
}

void TestMyTabWidget::fixedTabStaysAndClosedPagesGo()
{
    MyTabWidget tabs;
    withFixedTab(tabs);
    QPointer<QWidget> page = new QWidget;
    tabs.appendNormalPage(page, QStringLiteral("detail"));

    QCOMPARE(tabs.myTabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    QVERIFY(tabs.myTabBar()->tabButton(1, QTabBar::RightSide) != nullptr);

    // The fixed tab cannot be removed, so the count stays at 2.
    tabs.removeNormalIndex(0);
    QCOMPARE(tabs.count(), 2);

    // Emitting the bar's signal directly acts as a click on tab 1's close button.
    emit tabs.myTabBar()->tabCloseRequested(1); // the close button
    flushDeletes();
    QCOMPARE(tabs.count(), 1);
    QVERIFY(page.isNull());
}

void TestMyTabWidget::clearLeavesOnlyFixedTabs()
{
    MyTabWidget tabs;
    withFixedTab(tabs);
    // With only the fixed tab present, clearing removes nothing.
    tabs.clearNormalPage();
    QCOMPARE(tabs.count(), 1);

    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.append(new QWidget);
        tabs.appendNormalPage(pages.last(), QStringLiteral("p"));
    }
    tabs.clearNormalPage();
    flushDeletes();
    QCOMPARE(tabs.count(), 1);
    for (const auto& page : pages)
        QVERIFY(page.isNull());
}

void TestMyTabWidget::widthsFollowTheLastTitle_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("width");
    // A plain or empty title gives 210, "octave" gives 220, and "Statistics_log" gives 230, even
    // when "octave" is present too. Only the last title counts: "b_1/1 octave" after
    // "a_Statistics_log" gives 220.
    QTest::newRow("plain") << QStringList { "20230102153000_统计数据" } << 210;
    QTest::newRow("empty") << QStringList { "" } << 210;
    QTest::newRow("octave") << QStringList { "x_1/3 octave" } << 220;
    QTest::newRow("statistics log") << QStringList { "x_Statistics_log" } << 230;
    QTest::newRow("both words") << QStringList { "octave Statistics_log" } << 230;
    QTest::newRow("last one counts") << QStringList { "a_Statistics_log", "b_1/1 octave" } << 220;
}

void TestMyTabWidget::widthsFollowTheLastTitle()
{
    QFETCH(QStringList, titles);
    QFETCH(int, width);
    MyTabWidget tabs;
    withFixedTab(tabs);
    for (const QString& title : titles)
        tabs.appendNormalPage(new QWidget, title);
    QCOMPARE(tabs.myTabBar()->tabWidth(), width);
    // The fixed tab keeps its own width whatever the normal tabs use.
    QCOMPARE(tabs.myTabBar()->tabRect(0).width(), MyTabBar::kFirstTabWidth);
    for (int i = 1; i < tabs.count(); ++i)
        QCOMPARE(tabs.myTabBar()->tabRect(i).width(), width);
}

void TestMyTabWidget::longTitleKeepsItsStart()
{
    MyTabWidget tabs;
    withFixedTab(tabs);
    const QString title = QStringLiteral("20240102120000_Integrating sound level data of a long kind name");
    const int index = tabs.appendNormalPage(new QWidget, title);
    MyTabBar* bar = tabs.myTabBar();
    // The width stays the fixed one; the text is shortened at its end, never cut at both ends,
    // and the whole title is still there to read.
    QCOMPARE(bar->tabRect(index).width(), 210);
    QCOMPARE(bar->elideMode(), Qt::ElideRight);
    QCOMPARE(bar->tabText(index), title);
    QCOMPARE(bar->tabToolTip(index), title);
}

void TestMyTabWidget::dragOutEndsTheDrag()
{
    MyTabWidget tabs;
    withFixedTab(tabs);
    tabs.appendNormalPage(new QWidget, QStringLiteral("detail"));
    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    MyTabBar* bar = tabs.myTabBar();
    QSignalSpy dragOut(bar, &MyTabBar::beginDragOut);

    // A press on tab 1's centre starts the drag, and a 5-pixel move still inside the bar emits
    // nothing.
    const QPoint onTab = bar->tabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, onTab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QVERIFY(bar->isDragPressed());

    const QPoint inside = onTab + QPoint(5, 0);
    QMouseEvent moveInside(QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &moveInside);
    QCOMPARE(dragOut.count(), 0);

    // A point 40 pixels below the bar's bottom is outside it, so the signal fires, carrying the
    // dragged tab's index, 1.
    const QPoint outside(onTab.x(), bar->height() + 40);
    QMouseEvent moveOut(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &moveOut);
    QCOMPARE(dragOut.count(), 1);
    QCOMPARE(dragOut.first().first().toInt(), 1);
    QVERIFY(bar->isDraggedOut());
    QApplication::sendEvent(bar, &moveOut); // once per press
    QCOMPARE(dragOut.count(), 1);

    // Once the release is delivered, both drag flags are reset, ready for the next press.
    QCoreApplication::processEvents(); // the posted release
    QVERIFY(!bar->isDragPressed());
    QVERIFY(!bar->isDraggedOut());
}

QTEST_MAIN(TestMyTabWidget)
#include "tst_morvel_tabwidget.moc"
