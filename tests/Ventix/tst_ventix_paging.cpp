// Paging widget: block rounding, the window of page labels, clamping and signals.
#include "pagewidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// The bar as the user sees it, e.g. "1 2 3 .. 5 [6] 7 .. 18 19 20".
QString shownPages(PageWidget& pages)
{
    // The lambdas walk the three label groups left to right, with the two separators between them,
    // so the parts come out in screen order. Only labels visible to the widget count, because each
    // group keeps a fixed number of labels and hides the ones it does not need.
    QStringList parts;
    const auto addGroup = [&](const char* name) {
        const QList<QLabel*> labels = pages.findChild<QWidget*>(name)->findChildren<QLabel*>();
        for (QLabel* label : labels) {
            if (!label->isVisibleTo(&pages))
                continue;
            // A label counts as the current page when its dynamic property currentPage reads as
            // the string true, and only that one is wrapped in brackets.
            parts << (label->property("currentPage").toString() == "true" ? "[" + label->text() + "]"
                                                                          : label->text());
        }
    };
    const auto addSeparator = [&](const char* name) {
        if (pages.findChild<QLabel*>(name)->isVisibleTo(&pages))
            parts << "..";
    };
    addGroup("leftPagesWidget");
    addSeparator("leftSeparateLabel");
    addGroup("centerPagesWidget");
    addSeparator("rightSeparateLabel");
    addGroup("rightPagesWidget");
    return parts.join(' ');
}

// Sends only a release, with no press, at the widget's centre, so the tests rely on the page and
// arrow labels acting on the release alone.
void releaseOn(QWidget* widget)
{
    QTest::mouseRelease(widget, Qt::LeftButton);
}

} // namespace

class TestPaging : public QObject
{
    Q_OBJECT

private slots:
    void blockSizeRounding_data();
    void blockSizeRounding();
    void labelWindow_data();
    void labelWindow();
    void maxPage();
    void currentPageClampsAndSignalsOnChange();
    void userInput();
    void totalCount();
};

// Requested block sizes below 3 come out as 3, and even sizes are raised to the next odd number: 4
// gives 5 and 6 gives 7.
void TestPaging::blockSizeRounding_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("block");
    for (int asked : {-1, 0, 1, 2, 3})
        QTest::addRow("%d", asked) << asked << 3;
    QTest::newRow("4") << 4 << 5;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("6") << 6 << 7;
}

void TestPaging::blockSizeRounding()
{
    QFETCH(int, asked);
    QFETCH(int, block);
    PageWidget pages(asked);
    QCOMPARE(pages.getBlockSize(), block);
    // Each of the three groups holds exactly one block of labels, whatever the page count.
    for (const char* group : {"leftPagesWidget", "centerPagesWidget", "rightPagesWidget"})
        QCOMPARE(pages.findChild<QWidget*>(group)->findChildren<QLabel*>().count(), block);
}

// With block size 3, up to nine pages fit in the groups with no separator. Beyond that, the left
// group holds the first block and the right group the last. The centre holds a block centred on
// the current page, clamped so it never overlaps them, and a separator shows only over a gap. For
// 20 pages on page 6 this gives left 1-3, centre 5-7 and right 18-20, with gaps at 4 and 8-17, so
// both separators show.
void TestPaging::labelWindow_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("maxPage");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1 page") << 3 << 1 << 1 << "[1]";
    QTest::newRow("7 pages") << 3 << 7 << 4 << "1 2 3 [4] 5 6 7";
    QTest::newRow("9 pages") << 3 << 9 << 9 << "1 2 3 4 5 6 7 8 [9]";
    QTest::newRow("10 pages, first") << 3 << 10 << 1 << "[1] 2 3 4 5 6 .. 8 9 10";
    QTest::newRow("10 pages, 5") << 3 << 10 << 5 << "1 2 3 4 [5] 6 .. 8 9 10";
    QTest::newRow("10 pages, 6") << 3 << 10 << 6 << "1 2 3 .. 5 [6] 7 8 9 10";
    QTest::newRow("10 pages, last") << 3 << 10 << 10 << "1 2 3 .. 5 6 7 8 9 [10]";
    QTest::newRow("20 pages, 5") << 3 << 20 << 5 << "1 2 3 4 [5] 6 .. 18 19 20";
    QTest::newRow("20 pages, 6") << 3 << 20 << 6 << "1 2 3 .. 5 [6] 7 .. 18 19 20";
    QTest::newRow("20 pages, 15") << 3 << 20 << 15 << "1 2 3 .. 14 [15] 16 .. 18 19 20";
    QTest::newRow("20 pages, 16") << 3 << 20 << 16 << "1 2 3 .. 15 [16] 17 18 19 20";
    QTest::newRow("block 5, 40 pages, 20")
        << 5 << 40 << 20 << "1 2 3 4 5 .. 18 19 [20] 21 22 .. 36 37 38 39 40";
}

void TestPaging::labelWindow()
{
    QFETCH(int, blockSize);
    QFETCH(int, maxPage);
    QFETCH(int, current);
    QFETCH(QString, shown);
    PageWidget pages(blockSize);
    pages.setMaxPage(maxPage);
    pages.setCurrentPage(current);
    QCOMPARE(shownPages(pages), shown);
}

void TestPaging::maxPage()
{
    PageWidget pages;
    QCOMPARE(pages.getMaxPage(), 1);
    QCOMPARE(pages.getCurrentPage(), 1);
    QSignalSpy changed(&pages, &PageWidget::currentPageChanged);

    // Counts of zero or less are held at 1, so there is always a page to show.
    pages.setMaxPage(0);
    QCOMPARE(pages.getMaxPage(), 1);
    pages.setMaxPage(-5);
    QCOMPARE(pages.getMaxPage(), 1);

    pages.setMaxPage(12);
    pages.setCurrentPage(7);
    pages.setMaxPage(12); // same count: stays on page 7
    QCOMPARE(pages.getCurrentPage(), 7);
    pages.setMaxPage(13); // another count: back to page 1, silently
    QCOMPARE(pages.getCurrentPage(), 1);
    // Back on page 1, the centre block cannot overlap the left one, so it is pushed to 4-6.
    QCOMPARE(shownPages(pages), QStringLiteral("[1] 2 3 4 5 6 .. 11 12 13"));
    QCOMPARE(changed.count(), 0);
}

void TestPaging::currentPageClampsAndSignalsOnChange()
{
    PageWidget pages;
    pages.setMaxPage(12);
    QSignalSpy changed(&pages, &PageWidget::currentPageChanged);

    // With the second argument true, an out-of-range page is clamped to 1..max. The signal fires
    // only if the clamped page differs from the current one, so the repeated 100 stays silent.
    pages.setCurrentPage(100, true);
    QCOMPARE(pages.getCurrentPage(), 12);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 12);
    pages.setCurrentPage(100, true);
    QCOMPARE(changed.count(), 1);

    pages.setCurrentPage(-3, true);
    QCOMPARE(pages.getCurrentPage(), 1);
    QCOMPARE(changed.count(), 2);

    // With false, the page still changes and the labels are redrawn, but no signal is emitted.
    pages.setCurrentPage(5, false);
    QCOMPARE(pages.getCurrentPage(), 5);
    QVERIFY(shownPages(pages).contains("[5]"));
    QCOMPARE(changed.count(), 2);
}

void TestPaging::userInput()
{
    PageWidget pages;
    pages.setMaxPage(20);
    pages.show();
    QSignalSpy changed(&pages, &PageWidget::currentPageChanged);
    auto* previous = pages.findChild<QLabel*>("previousPageLabel");
    auto* next = pages.findChild<QLabel*>("nextPageLabel");
    auto* jump = pages.findChild<QLineEdit*>("pageLineEdit");

    releaseOn(previous); // already on page 1
    QCOMPARE(changed.count(), 0);
    releaseOn(next);
    QCOMPARE(pages.getCurrentPage(), 2);

    // The label showing 20 sits at the right end.
    releaseOn(pages.findChild<QWidget*>("rightPagesWidget")->findChildren<QLabel*>().last());
    QCOMPARE(pages.getCurrentPage(), 20);
    releaseOn(next); // already on the last page
    releaseOn(pages.findChild<QWidget*>("rightPagesWidget")->findChildren<QLabel*>().last());
    // Only the moves to 2 and 20 counted, because pressing next on the last page or clicking the
    // already current label emits nothing.
    QCOMPARE(changed.count(), 2);

    // The line edit rejects non-digits, so the x never lands, and Return or Enter jumps to the
    // typed page.
    QTest::keyClicks(jump, "15x");
    QCOMPARE(jump->text(), QStringLiteral("15"));
    QTest::keyClick(jump, Qt::Key_Return);
    QCOMPARE(pages.getCurrentPage(), 15);

    jump->setText("999");
    QTest::keyClick(jump, Qt::Key_Enter);
    // 999 is clamped to the last page.
    QCOMPARE(pages.getCurrentPage(), 20);

    jump->clear();
    QTest::keyClick(jump, Qt::Key_Return);
    QCOMPARE(pages.getCurrentPage(), 1);
    // An empty entry lands on page 1; after the moves to 2, 20, 15 and 20, this is the fifth
    // signal.
    QCOMPARE(changed.count(), 5);
    QCOMPARE(changed.last().at(0).toInt(), 1);
}

void TestPaging::totalCount()
{
    PageWidget pages;
    auto* total = pages.findChild<QLabel*>("label_total");
    // The total label reads 0 before any count is set and shows the number inside the same fixed
    // text.
    QCOMPARE(total->text(), QStringLiteral("共0条"));
    pages.setTotalCount(125);
    QCOMPARE(total->text(), QStringLiteral("共125条"));
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestPaging)
#include "tst_ventix_paging.moc"
