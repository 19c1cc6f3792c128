// View framework, mask layer and message box.
#include "baseview.h"
#include "childview.h"
#include "popupview.h"
#include "maskedmainwindow.h"
#include "rtmessagebox.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the modal box as soon as it is up (exec() blocks the test otherwise).
void whenModalBoxOpens(std::function<void(QWidget*)> act)
{
    // The timer has no parent and frees itself through deleteLater once it finds a modal widget.
    // Stopping it first keeps act from running a second time on the same box.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Polled every 10 ms because exec() of the box only returns after act answers it, so
        // nothing else in the test can run meanwhile.
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

// "esc" sends Escape to the box. Any other value must be the object name of a QPushButton inside
// the box.
void answer(QWidget* box, const QString& how)
{
    if (how == QLatin1String("esc"))
        QTest::keyClick(box, Qt::Key_Escape);
    else
        box->findChild<QPushButton*>(how)->click();
}

RtMaskLayer* maskOf(QWidget* view)
{
    // Only direct children are searched, so the mask layer the view puts on itself is found, but
    // one inside a child widget would not be.
    return view->findChild<RtMaskLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Parented to the watched widget, so it is deleted with it. The filter returns false, so every
    // paint still reaches the widget.
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// What the window shows at pos, as its backing store holds it.
QRgb shownAt(QWidget* window, QPoint pos)
{
    // Grabs the window's pixels from the screen, so the result includes the mask's dimming.
    // Painting is asynchronous, which is why callers retry with QTRY.
    return window->screen()->grabWindow(window->winId()).toImage().pixel(pos);
}

} // namespace

class TestView : public QObject
{
    Q_OBJECT

private slots:
    void framesFollowParent();
    void escapeNeverCloses();
    void slotMaxToggles();
    void titleIsKept();
    void showTotastResult_data();
    void showTotastResult();
    void showTotastOutlivedByTheBox();
    void popupDragsByTitleOnly();
    void popupCloseButtonOnlySignals();
    void messageBoxLayout_data();
    void messageBoxLayout();
    void messageBoxDescription();
    void messageBoxGrowsToLongTexts();
    void messageBoxDragsByTitleOnly();
    void maskFollowsNamedDialogs();
    void maskNamesAndInstance();
    void maskDimsShadowedPanelRepaints_data();
    void maskDimsShadowedPanelRepaints();
};

void TestView::framesFollowParent()
{
    QWidget parent;
    ChildView embedded(&parent);
    QVERIFY(!embedded.isWindow());
    // Both embedded and top-level ChildViews get the frameless flag; GetQWidget returns the view
    // itself.
    QVERIFY(embedded.windowFlags() & Qt::FramelessWindowHint);

    ChildView topLevel;
    QVERIFY(topLevel.isWindow());
    QVERIFY(topLevel.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(topLevel.GetQWidget(), &topLevel);
}

void TestView::escapeNeverCloses()
{
    BaseView parent;
    ChildView child(&parent);
    // QDialog normally answers Escape with reject(). Here no rejected signal fires and both views
    // stay visible after Escape.
    QSignalSpy parentRejected(&parent, &QDialog::rejected);
    parent.show();
    child.show();
    QTest::keyClick(&child, Qt::Key_Escape);
    QTest::keyClick(&parent, Qt::Key_Escape);
    QVERIFY(child.isVisible());
    QVERIFY(parent.isVisible());
    QCOMPARE(parentRejected.count(), 0);
}

void TestView::slotMaxToggles()
{
    BaseView view;
    view.show();
    // Each SlotMax call flips between maximized and normal.
    view.SlotMax();
    QVERIFY(view.isMaximized());
    view.SlotMax();
    QVERIFY(!view.isMaximized());
}

void TestView::titleIsKept()
{
    BaseView view;
    QCOMPARE(view.GetTitle(), QString());
    // A later SetTitle replaces the earlier title.
    view.SetTitle(QStringLiteral("测量"));
    view.SetTitle(QStringLiteral("Measure"));
    QCOMPARE(view.GetTitle(), QStringLiteral("Measure"));
}

void TestView::showTotastResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    // Only the OK button yields 1; the cancel button, the title bar close button and Escape all
    // yield 0.
    QTest::newRow("ok") << "_btnOK" << 1;
    QTest::newRow("cancel") << "_btnCancel" << 0;
    QTest::newRow("close button") << "_btnClose" << 0;
    QTest::newRow("esc") << "esc" << 0;
}

void TestView::showTotastResult()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    BaseView view;
    view.resize(400, 300);
    view.show();
    bool maskShownMeanwhile = false;
    // Runs while ShowTotast's box is modal. The view's mask must then be visible and cover the
    // whole view rect, and after ShowTotast returns it must be hidden again.
    whenModalBoxOpens([&](QWidget* box) {
        RtMaskLayer* mask = maskOf(&view);
        maskShownMeanwhile = mask && mask->isVisible() && mask->geometry() == view.rect();
        answer(box, how);
    });
    QCOMPARE(view.ShowTotast(TOTAST_ANSWER, "t", "m", "d"), expected);
    QVERIFY(maskShownMeanwhile);
    QVERIFY(!maskOf(&view)->isVisible());
}

void TestView::showTotastOutlivedByTheBox()
{
    // The view goes away while its box is open (its page was closed meanwhile).
    auto* view = new BaseView;
    view->resize(400, 300);
    view->show();
    // Captures view by reference, so the null written here is what the check after the call sees.
    whenModalBoxOpens([&view](QWidget* box) {
        delete view;
        view = nullptr;
        answer(box, "_btnOK");
    });
    // view is read before the box opens and deleted while it is open. Passing requires ShowTotast
    // to return the box's answer of 1 without reaching the view after exec() ends.
    QCOMPARE(view->ShowTotast(TOTAST_ANSWER, "t", "m", "d"), 1);
    QVERIFY(!view);
}

void TestView::popupDragsByTitleOnly()
{
    PopupView popup;
    popup.SetSize(400, 300);
    popup.move(100, 100);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));

    // Below the 40-pixel title bar nothing moves.
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(50, 100));
    // A real drag move has NoButton as its trigger button and LeftButton among the held buttons.
    // It is sent straight to the popup, so no real cursor movement is needed.
    QMouseEvent move1(QEvent::MouseMove, QPoint(80, 130), popup.mapToGlobal(QPoint(80, 130)),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&popup, &move1);
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(80, 130));
    QCOMPARE(popup.pos(), QPoint(100, 100));

    // The title-bar press at y 20 is inside the 40-pixel bar. A pointer delta of (30,30) must move
    // the frame by the same (30,30).
    const QPoint before = popup.frameGeometry().topLeft();
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(50, 20));
    const QPoint start = popup.mapToGlobal(QPoint(50, 20));
    QMouseEvent move2(QEvent::MouseMove, QPoint(80, 50), start + QPoint(30, 30), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&popup, &move2);
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(80, 50));
    QCOMPARE(popup.frameGeometry().topLeft(), before + QPoint(30, 30));
}

void TestView::popupCloseButtonOnlySignals()
{
    PopupView popup;
    // The default size is 1166 by 765. findChild takes the first QLabel and QPushButton found, so
    // these must be the title label and the close button.
    QCOMPARE(popup.size(), QSize(1166, 765));
    popup.SetTitle(QStringLiteral("标题"));
    QCOMPARE(popup.findChild<QLabel*>()->text(), QStringLiteral("标题"));
    popup.show();
    QSignalSpy closed(&popup, &PopupView::CloseSignals);
    popup.findChild<QPushButton*>()->click();
    QCOMPARE(closed.count(), 1);
    // The close button emits CloseSignals once and leaves the popup visible; closing is left to
    // whoever listens.
    QVERIFY(popup.isVisible());
}

void TestView::messageBoxLayout_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("ok");
    QTest::addColumn<bool>("cancelShown");
    // Style 1 uses a centred layout 197 high: a 60-pixel icon at x 150, centred in the 360-wide
    // box since 150 + 30 = 180, with the text at full width below it.
    QTest::newRow("info") << 1 << QSize(360, 197) << QRect(150, 45, 60, 60)
                          << ":/images/messagebox/info.png" << QRect(0, 110, 360, 50)
                          << QRect(265, 159, 85, 30) << false;
    // Styles 2 and 3 and unknown style 7 share a side layout 167 high with a 44-pixel icon at the
    // left and the text beside it. Only style 3 shows Cancel, and it moves OK right from x 135 to
    // 187.
    QTest::newRow("warning") << 2 << QSize(360, 167) << QRect(40, 56, 44, 44)
                             << ":/images/messagebox/warning.png" << QRect(123, 36, 230, 50)
                             << QRect(135, 119, 85, 30) << false;
    QTest::newRow("question") << 3 << QSize(360, 167) << QRect(40, 56, 44, 44)
                              << ":/images/messagebox/answer.png" << QRect(123, 36, 230, 50)
                              << QRect(187, 119, 85, 30) << true;
    QTest::newRow("other") << 7 << QSize(360, 167) << QRect(40, 56, 44, 44) << QString()
                           << QRect(123, 36, 230, 50) << QRect(135, 119, 85, 30) << false;
}

void TestView::messageBoxLayout()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(QRect, icon);
    QFETCH(QString, iconPath);
    QFETCH(QRect, text);
    QFETCH(QRect, ok);
    QFETCH(bool, cancelShown);

    RTMessageBox box(style, QStringLiteral("程序已运行"));
    box.show();
    QCOMPARE(box.size(), size);
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    // Without a title argument, the title label carries a default text padded with two spaces on
    // each side.
    QCOMPARE(box.findChild<QLabel*>("_lbTitle")->text(), QStringLiteral("  提示  "));
    auto* pic = box.findChild<QPushButton*>("_picMsg");
    QCOMPARE(pic->geometry(), icon);
    // The icon path is kept as a property. When it is not empty, the resource must load as a
    // pixmap. Style 7 has no icon path.
    QCOMPARE(pic->property("iconPath").toString(), iconPath);
    if (!iconPath.isEmpty())
        QVERIFY(!QPixmap(iconPath).isNull());
    QCOMPARE(box.findChild<QLabel*>("_lbContext")->geometry(), text);
    QCOMPARE(box.findChild<QLabel*>("_lbContext")->text(), QStringLiteral("程序已运行"));
    // No description label is created when no description is given.
    QVERIFY(!box.findChild<QLabel*>("_lbDesc"));
    QCOMPARE(box.findChild<QPushButton*>("_btnOK")->geometry(), ok);
    QCOMPARE(box.findChild<QPushButton*>("_btnOK")->text(), QStringLiteral("确定"));
    QCOMPARE(box.findChild<QPushButton*>("_btnCancel")->isVisible(), cancelShown);

    box.hide();
    // exec() shows the hidden box again, this time modally; the poller presses OK so exec()
    // returns 1.
    whenModalBoxOpens([](QWidget* b) { answer(b, "_btnOK"); });
    QCOMPARE(box.exec(), 1);
}

void TestView::messageBoxDescription()
{
    RTMessageBox box(TOTAST_WARNING, QStringLiteral("连接失败"), QStringLiteral("text"),
                     QStringLiteral("detail"));
    // A given title gets two leading spaces only. With a description, the text moves up 10 pixels,
    // from y 36 to 26, and the description sits 40 pixels below it in a red style.
    QCOMPARE(box.findChild<QLabel*>("_lbTitle")->text(), QStringLiteral("  连接失败"));
    QCOMPARE(box.findChild<QLabel*>("_lbContext")->geometry(), QRect(123, 26, 230, 50));
    QLabel* desc = box.findChild<QLabel*>("_lbDesc");
    QVERIFY(desc);
    QCOMPARE(desc->geometry(), QRect(123, 66, 230, 50));
    QCOMPARE(desc->text(), QStringLiteral("detail"));
    QVERIFY(desc->styleSheet().contains("rgb(237,28,36)"));
}

void TestView::messageBoxGrowsToLongTexts()
{
    // Full file names are part of some notices: the box grows so every line shows.
    const QString text = QStringLiteral("数据库文件 /home/user/.local/share/Velmora/velmora.db 已损坏或不是本程序的数据库，"
                                        "已将其移到 /home/user/.local/share/Velmora/velmora-damaged-20261217-101500.db。"
                                        "程序将使用新的数据库和默认设置启动。");
    const QString desc = QStringLiteral("没有写入权限，或文件系统为只读。/home/user/.local/share/Velmora");
    RTMessageBox box(TOTAST_WARNING, QString(), text, desc);
    box.show();
    auto* context = box.findChild<QLabel*>("_lbContext");
    auto* description = box.findChild<QLabel*>("_lbDesc");
    auto* ok = box.findChild<QPushButton*>("_btnOK");
    // 167 is the height of the side layout with short texts. Long texts make each label at least
    // as tall as heightForWidth needs, and text, description and OK stack in that order inside the
    // box.
    QVERIFY(box.height() > 167);
    QVERIFY(context->height() >= context->heightForWidth(context->width()));
    QVERIFY(description->height() >= description->heightForWidth(description->width()));
    QVERIFY(description->geometry().top() >= context->geometry().bottom());
    QVERIFY(ok->geometry().top() > description->geometry().bottom());
    QVERIFY(ok->geometry().bottom() < box.height());
}

void TestView::messageBoxDragsByTitleOnly()
{
    RTMessageBox box(TOTAST_INFO, QStringLiteral("text"));
    box.move(200, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Presses at from, moves the pointer (40,25) in global coordinates and releases there. After a
    // title-bar drag the box goes from (200,200) to (240,225).
    const auto drag = [&box](QPoint from) {
        QTest::mousePress(&box, Qt::LeftButton, {}, from);
        const QPoint to = box.mapToGlobal(from) + QPoint(40, 25);
        QMouseEvent move(QEvent::MouseMove, box.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&box, &move);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, box.mapFromGlobal(to));
    };
    drag(QPoint(100, 150)); // body
    QCOMPARE(box.pos(), QPoint(200, 200));
    drag(QPoint(100, 15)); // title bar
    QCOMPARE(box.pos(), QPoint(240, 225));
}

void TestView::maskFollowsNamedDialogs()
{
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    // After binding, the mask shows and hides as dialogs with followed object names show and hide.
    RtMaskLayer* mask = bindMaskTo(&mainWindow);
    mainWindow.show();

    QDialog followed, second, stranger, otherCase;
    followed.setObjectName("myMessageDialog");
    second.setObjectName("myProgressBox");
    stranger.setObjectName("someDialog");
    // Name matching is case-sensitive: this name differs from the followed one only in its first
    // letter, and it does not raise the mask.
    otherCase.setObjectName("MyMessageDialog");

    stranger.show();
    otherCase.show();
    QVERIFY(!mask->isVisible());

    followed.show();
    QVERIFY(mask->isVisible());
    second.show();
    QVERIFY(mask->isVisible());
    // No count is kept: hiding either followed dialog lifts the mask.
    second.hide();
    QVERIFY(!mask->isVisible());

    followed.hide();
    followed.show();
    QVERIFY(mask->isVisible());
    stranger.hide();
    QVERIFY(mask->isVisible());
    followed.hide();
    QVERIFY(!mask->isVisible());

    // Unbinds the mask before the local window is destroyed at the end of the test.
    mask->SetMainWidget(nullptr);
}

void TestView::maskNamesAndInstance()
{
    // Instance() returns the same layer on every call until that layer is deleted.
    QCOMPARE(RtMaskLayer::Instance(), RtMaskLayer::Instance());
    RtMaskLayer layer;
    const QStringList names{"a", "b"};
    layer.SetDialogNames(names);
    // Setting an equal list again leaves DialogName returning that list.
    layer.SetDialogNames(QStringList{"a", "b"});
    QCOMPARE(layer.DialogName(), names);

    // The main window deletes the shared layer with itself; a later Instance() gives a fresh one.
    auto* window = new QWidget;
    RtMaskLayer::Instance()->SetMainWidget(window);
    delete window;
    RtMaskLayer* fresh = RtMaskLayer::Instance();
    QVERIFY(fresh);
    // The fresh layer has no parent until a main widget is set again.
    QCOMPARE(fresh->parentWidget(), nullptr);
}

void TestView::maskDimsShadowedPanelRepaints_data()
{
    QTest::addColumn<bool>("shownUnderMask");
    QTest::newRow("panel up before the mask") << false;
    QTest::newRow("panel shown under the mask") << true;
}

// A panel with a drop shadow, like the recording player's, whose far corners change while the mask
// is up (time labels of a playing recording): all of it stays dimmed, not only what changed.
void TestView::maskDimsShadowedPanelRepaints()
{
    QFETCH(bool, shownUnderMask);
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    auto* panel = new QWidget(&mainWindow);
    panel->setGeometry(50, 50, 500, 300);
    panel->setAutoFillBackground(true);
    QPalette dark = panel->palette();
    dark.setColor(QPalette::Window, QColor(45, 49, 68));
    panel->setPalette(dark);
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setOffset(5, 5);
    shadow->setBlurRadius(10);
    panel->setGraphicsEffect(shadow);
    auto* topLeft = new QLabel(QStringLiteral("00:00:00"), panel);
    topLeft->setGeometry(10, 10, 80, 20);
    auto* bottomRight = new QLabel(QStringLiteral("00:00:00"), panel);
    bottomRight->setGeometry(410, 270, 80, 20);
    const QPoint between(300, 200); // the panel's middle, inside neither label
    RtMaskLayer* mask = bindMaskTo(&mainWindow);
    panel->setVisible(!shownUnderMask);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    // Counts paints of the bottom-right label, the corner farthest from the top-left one, to know
    // that a repaint has really happened before sampling.
    PaintCounter painted(bottomRight);
    mask->show();
    if (shownUnderMask)
        panel->show();
    QTRY_VERIFY_WITH_TIMEOUT(painted.count() > 0, 10000);
    const QRgb clear = QColor(45, 49, 68).rgb();
    // The panel's middle differs from the panel colour only once the mask's dimming is on screen.
    // That dimmed value is then the reference.
    QTRY_VERIFY_WITH_TIMEOUT(shownAt(&mainWindow, between) != clear, 10000);
    const QRgb dimmed = shownAt(&mainWindow, between);

    const int paintsBefore = painted.count();
    topLeft->setText(QStringLiteral("00:00:01"));
    bottomRight->setText(QStringLiteral("00:00:02"));
    QTRY_VERIFY_WITH_TIMEOUT(painted.count() > paintsBefore, 10000);
    // Only the two labels changed, yet the middle pixel, inside neither label, must keep the
    // dimmed colour: the whole shadowed panel stays under the mask.
    QCOMPARE(QColor(shownAt(&mainWindow, between)), QColor(dimmed));

    // The shadow is back once the mask goes.
    mask->hide();
    // The shadow effect must be enabled again once the mask hides, and the middle returns to the
    // plain panel colour.
    QVERIFY(shadow->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(QColor(shownAt(&mainWindow, between)), QColor(clear), 10000);
    mask->SetMainWidget(nullptr);
}

QTEST_MAIN(TestView)
#include "tst_ventix_view.moc"
