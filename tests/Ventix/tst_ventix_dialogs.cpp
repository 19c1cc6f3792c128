// Question, notice and progress boxes, column chooser, gain dialog and date entry.
#include "datalistchoisebox.h"
#include "datetimeedit.h"
#include "mymessagedialog.h"
#include "myprogressbox.h"
#include "myrecordingfileprocessdialog.h"
#include "noticelabel.h"
#include "rtmessagebox.h"
#include "iview.h"
#include "pagewidget.h"
#include "maskedmainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWindow>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Finds a button by object name; the tests rely on the dialogs naming them btn_confirm, btn_cancel
// and so on, and a missing name gives null.
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Gives each row as "+" or "-" for checked or unchecked, followed by its text, so a whole list
// compares as one value.
QStringList checkedStates(QListWidget* list)
{
    QStringList states;
    for (int row = 0; row < list->count(); ++row)
        states << (list->item(row)->checkState() == Qt::Checked ? "+" : "-") + list->item(row)->text();
    return states;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies rows for the test of the same
// name.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageDialogShowsWithoutWaiting();
    void noticesShowLongPathsWhole_data();
    void noticesShowLongPathsWhole();
    void messageDialogLook_data();
    void messageDialogLook();
    void messageDialogAnswer_data();
    void messageDialogAnswer();
    void parentlessMessageDialogDisposesOfItself();
    void progressCancel_data();
    void progressCancel();
    void progressSurvivesTheDesktopClose();
    void progressBlocksAllButTheClose();
    void progressCounts();
    void progressTextInTheInterfaceLanguage_data();
    void progressTextInTheInterfaceLanguage();
    void maskFollowsDialogs_data();
    void maskFollowsDialogs();
    void columnChooser();
    void columnChooserMarksEitherLanguage_data();
    void columnChooserMarksEitherLanguage();
    void magnification();
    void dateTimeEntry();
    void languageSwitch();
};

void TestDialogs::messageDialogShowsWithoutWaiting()
{
    QWidget page;
    myMessageDialog box(&page);
    QSignalSpy confirm(&box, &myMessageDialog::sigCancelBtnCheck);
    // The box is configured before Show.
    box.setDialogStyle(type_redIconTwoBtn, type_other, "关闭软件", "确认关闭软件？");
    box.Show();
    // Still here, unanswered, as a window of its own above the page.
    QVERIFY(box.isVisible());
    // Although it has a parent page, the box is a top-level window and not a child drawn inside
    // the page.
    QVERIFY(box.isWindow());
    QCOMPARE(box.objectName(), QStringLiteral("myMessageDialog"));
    QCOMPARE(box.findChild<QLabel*>("lab_title")->text(), QStringLiteral("关闭软件"));
    QCOMPARE(box.findChild<QLabel*>("lab_text")->text(), QStringLiteral("确认关闭软件？"));
    // Nothing is emitted until the user answers.
    QCOMPARE(confirm.count(), 0);
}

void TestDialogs::messageDialogLook_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("cancelShown");
    // The style number picks the icon and whether Cancel shows; only style 0 has two buttons.
    QTest::newRow("question, two buttons") << 0 << ":/images/messagebox/answer.png" << true;
    QTest::newRow("red, one button") << 1 << ":/images/messagebox/warning.png" << false;
    QTest::newRow("blue, one button") << 2 << ":/images/messagebox/info.png" << false;
}

void TestDialogs::messageDialogLook()
{
    QFETCH(int, style);
    QFETCH(QString, icon);
    QFETCH(bool, cancelShown);
    myMessageDialog box;
    // The style is replaced before each showing.
    box.setDialogStyle(type_redIconTwoBtn, type_changeEquipment, "a", "b");
    // This second call replaces the icon, buttons and texts of the first; messageStyle() returns
    // the second argument.
    box.setDialogStyle(style, type_other, "提示", "保存成功。");
    box.show();
    QCOMPARE(button(&box, "btn_cancel")->isVisible(), cancelShown);
    QVERIFY(button(&box, "btn_confirm")->isVisible());
    const QPixmap shown = box.findChild<QLabel*>("lab_icon")->pixmap(Qt::ReturnByValue);
    QVERIFY(!shown.isNull());
    // The shown pixmap is compared pixel by pixel with the resource image.
    QCOMPARE(shown.toImage(), QPixmap(icon).toImage());
    QCOMPARE(box.messageStyle(), int(type_other));
}

void TestDialogs::messageDialogAnswer_data()
{
    QTest::addColumn<int>("messageStyle");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("changeEquipmentSignal");
    QTest::addColumn<bool>("value");
    // Rows with 3 expect sigCancelBtnCheck and rows with 1 expect sigChangeEquipment; in each
    // group only the confirm button answers true.
    QTest::newRow("other, confirm") << 3 << "btn_confirm" << false << true;
    QTest::newRow("other, cancel") << 3 << "btn_cancel" << false << false;
    QTest::newRow("other, close") << 3 << "btn_close" << false << false;
    QTest::newRow("other, window manager's close") << 3 << "window close" << false << false;
    QTest::newRow("other, Escape") << 3 << "Escape" << false << false;
    QTest::newRow("change equipment, confirm") << 1 << "btn_confirm" << true << true;
    QTest::newRow("change equipment, cancel") << 1 << "btn_cancel" << true << false;
    QTest::newRow("change equipment, close") << 1 << "btn_close" << true << false;
    QTest::newRow("change equipment, window manager's close") << 1 << "window close" << true << false;
    QTest::newRow("change equipment, Escape") << 1 << "Escape" << true << false;
}

void TestDialogs::messageDialogAnswer()
{
    QFETCH(int, messageStyle);
    QFETCH(QString, press);
    QFETCH(bool, changeEquipmentSignal);
    QFETCH(bool, value);
    QWidget page;
    myMessageDialog box(&page);
    // String-based spies catch the const bool& overloads; the other spy must stay silent.
    QSignalSpy other(&box, SIGNAL(sigCancelBtnCheck(const bool&)));
    QSignalSpy change(&box, SIGNAL(sigChangeEquipment(const bool&)));
    box.setDialogStyle(type_redIconTwoBtn, messageStyle, "操作提示", "断开连接将清空当前数据界面，是否继续?");
    box.Show();
    // However the box goes (Alt+F4 reaches it as a close event), it answers once.
    if (press == QLatin1String("window close"))
        QVERIFY(box.close());
    else if (press == QLatin1String("Escape"))
        QTest::keyClick(&box, Qt::Key_Escape);
    else
        box.findChild<QPushButton*>(press)->click();

    // Chooses which spy must have fired and which must not, from the row's flag.
    QSignalSpy& fired = changeEquipmentSignal ? change : other;
    QSignalSpy& silent = changeEquipmentSignal ? other : change;
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.at(0).at(0).toBool(), value);
    QCOMPARE(silent.count(), 0);
    QVERIFY(!box.isVisible());
}

void TestDialogs::parentlessMessageDialogDisposesOfItself()
{
    // QPointer turns null once the box is deleted, so a deferred delete can be observed without a
    // dangling pointer.
    QPointer<myMessageDialog> box = new myMessageDialog(nullptr);
    box->setDialogStyle(type_redIconOneBtn, type_other, "提示", "设备连接中，请稍等！");
    box->show();
    QSignalSpy answered(box.data(), &myMessageDialog::sigCancelBtnCheck);
    button(box, "btn_confirm")->click();
    QCOMPARE(answered.count(), 1);
    // The deletion is deferred, so QTRY spins the event loop until it happens.
    QTRY_VERIFY(box.isNull());

    // One owned by a page is shown many times.
    QWidget page;
    // A box with a parent must survive being answered, so it can be shown again.
    auto* owned = new myMessageDialog(&page);
    owned->show();
    button(owned, "btn_confirm")->click();
    // Delivers every pending deferred delete; had one been posted for the owned box, it would now
    // be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page still owns the same box after the flush.
    QCOMPARE(page.findChild<myMessageDialog*>(), owned);
}

void TestDialogs::progressCancel_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("signal");
    // Each style reports a cancel through its own signal.
    QTest::newRow("download") << 0 << QByteArray(SIGNAL(cancelRead(const bool&)));
    QTest::newRow("connect") << 1 << QByteArray(SIGNAL(cancelConnect(const bool&)));
    QTest::newRow("file") << 2 << QByteArray(SIGNAL(cancelReadFile(const bool&)));
}

void TestDialogs::progressCancel()
{
    QFETCH(int, style);
    QFETCH(QByteArray, signal);
    QWidget page;
    myProgressBox box(&page);
    // One spy built from the row's signature, plus one per signal, to prove exactly one signal
    // fires.
    QSignalSpy expected(&box, signal.constData());
    QSignalSpy read(&box, SIGNAL(cancelRead(const bool&)));
    QSignalSpy connecting(&box, SIGNAL(cancelConnect(const bool&)));
    QSignalSpy file(&box, SIGNAL(cancelReadFile(const bool&)));
    box.setDialogStyle(style);
    box.Show();
    QVERIFY(box.isWindow());
    button(&box, "btn_cancel")->click();
    QCOMPARE(expected.count(), 1);
    QCOMPARE(expected.at(0).at(0).toBool(), true);
    // The sum of all three spies shows that exactly one signal fired, carrying true.
    QCOMPARE(read.count() + connecting.count() + file.count(), 1);
    QVERIFY(!box.isVisible());
}

namespace {
// Stands for the program's window: counts the closes that reach it and refuses them.
class ProgramWindow : public QWidget
{
public:
    // Number of close events received.
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        // Ignoring the event keeps the window open, so the test can watch the close arrive without
        // anything being torn down.
        event->ignore();
    }
};
} // namespace

void TestDialogs::progressSurvivesTheDesktopClose()
{
    ProgramWindow programWindow;
    QWidget page(&programWindow);
    myProgressBox box(&page);
    QSignalSpy read(&box, SIGNAL(cancelRead(const bool&)));
    box.setDialogStyle(type_readStyle);
    box.Show();
    // Alt+F4 and the window manager's close reach the box as a close event.
    QVERIFY(!box.close());
    // close() returns false because the box refuses the close; it stays up and sends no cancel.
    QVERIFY(box.isVisible());
    QCOMPARE(read.count(), 0);
    // The close goes on to the program's window, whose own handling asks the user.
    QTRY_COMPARE(programWindow.closeRequests, 1);
    // Even after the window has handled the close, the box stays up.
    QVERIFY(box.isVisible());
}

namespace {
// A click as the desktop delivers it: through the window, where a blocked window drops it.
void clickInWindow(QWidget* target)
{
    // Mouse events go to the QWindow, so they take the normal delivery path in which a blocked
    // window can drop them; clicking the widget directly would skip it.
    QWidget* window = target->window();
    // The target's centre is mapped into the window's coordinates, because the event is addressed
    // to the window.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(window, target->rect().center()));
}
} // namespace

void TestDialogs::progressBlocksAllButTheClose()
{
    QWidget mainWindow;
    auto* layout = new QVBoxLayout(&mainWindow);
    auto* closeButton = new QPushButton("close", &mainWindow);
    auto* other = new QPushButton("other", &mainWindow);
    auto* page = new QWidget(&mainWindow);
    layout->addWidget(closeButton);
    layout->addWidget(other);
    layout->addWidget(page);
    mainWindow.resize(640, 480);
    // Binds a mask layer to the main window and returns it.
    RtMaskLayer* mask = bindMaskTo(&mainWindow);
    // The close button is cut out of the mask so it stays clickable while the rest is covered.
    RtMaskLayer::KeepUncovered(closeButton);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QSignalSpy closeClicks(closeButton, &QPushButton::clicked);
    QSignalSpy otherClicks(other, &QPushButton::clicked);

    auto* box = new myProgressBox(page);
    box->setDialogStyle(type_readStyle);
    box->Show();
    // Showing the progress box raises the mask over the window.
    QVERIFY(mask->isVisible());
    // No modal window stands between the desktop and the main window: its close still arrives.
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);

    // The rest of the window takes neither clicks nor keys, and a click brings the box forward.
    clickInWindow(other);
    // Focus and a Space press test that keys, not just clicks, are kept from the covered buttons.
    other->setFocus();
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_Space);
    QCOMPARE(otherClicks.count(), 0);
    // The click on the covered area brings the box forward as the active window.
    QTRY_COMPARE(QApplication::activeWindow(), box);
    // The close button is left uncovered and usable.
    clickInWindow(closeButton);
    // The uncovered close button is clicked normally.
    QCOMPARE(closeClicks.count(), 1);
    // It stays so where a larger window puts it.
    const QPoint before = closeButton->pos();
    // A stretch plus a new size moves the close button, so the uncovered area must follow it.
    layout->insertStretch(0);
    mainWindow.resize(800, 600);
    QTRY_VERIFY(closeButton->pos() != before);
    clickInWindow(closeButton);
    QCOMPARE(closeClicks.count(), 2);

    // Another dialog over the window (the close question) goes and takes the mask with it: the
    // window is dimmed again and stays blocked while the box is up.
    myMessageDialog question;
    // Showing and hiding another dialog hides the mask along with it; the mask must then return
    // because the box is still up.
    question.Show();
    question.hide();
    // QTRY is used because the mask comes back without the test triggering it.
    QTRY_VERIFY(mask->isVisible());
    clickInWindow(other);
    QCOMPARE(otherClicks.count(), 0);

    // Once the box is gone the window is usable again, by mouse and keyboard.
    box->hide();
    // Hiding the box hides the mask at once.
    QVERIFY(!mask->isVisible());
    clickInWindow(other);
    QCOMPARE(otherClicks.count(), 1);
    mainWindow.activateWindow();
    // The window must be active again before keys reach it.
    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);
    other->setFocus();
    QTest::keyClick(mainWindow.windowHandle(), Qt::Key_Space);
    QCOMPARE(otherClicks.count(), 2);

    // The box is deleted and the mask unbound while mainWindow still exists, since mainWindow is
    // destroyed when the test returns.
    delete box;
    mask->SetMainWidget(nullptr);
}

void TestDialogs::progressCounts()
{
    myProgressBox box;
    auto* bar = box.findChild<QProgressBar*>("progressBar");
    auto* info = box.findChild<QLabel*>("lab_info");
    box.setDialogStyle(type_readStyle);
    // The total count becomes the bar's maximum.
    box.setDataCount(10);
    QCOMPARE(bar->maximum(), 10);
    // The group number sets the bar value, and the text goes to the info label.
    box.slotUpdataProgress(3, "第3组数据");
    QCOMPARE(bar->value(), 3);
    QCOMPARE(info->text(), QStringLiteral("第3组数据"));
    // More groups than announced must not break the bar.
    box.slotUpdataProgress(12, "第12组数据");
    // 12 is past the announced 10, so the bar stops at its maximum.
    QCOMPARE(bar->value(), 10);

    // The file line shows both the count and the current file name.
    box.slotUpdateFileCount(4);
    box.slotUpdateProcessingFilename("REC_0004.wav");
    const QString fileLine = box.findChild<QLabel*>("lab_file")->text();
    QVERIFY(fileLine.contains("4"));
    QVERIFY(fileLine.contains("REC_0004.wav"));

    // A total of -1 or 0 is unknown: the bar only shows that work goes on.
    box.resetProgress();
    // A maximum of 0 with a minimum of 0 makes QProgressBar show a busy indicator instead of a
    // fraction.
    QCOMPARE(bar->maximum(), 0);
    box.setDataCount(0);
    // A total of 0 keeps the busy indicator, and an update that follows it must not fail.
    QCOMPARE(bar->maximum(), 0);
    box.slotUpdataProgress(1, "第1组数据");
    box.setInfo("TransmissionInfo");
    QCOMPARE(info->text(), QStringLiteral("TransmissionInfo"));
}

void TestDialogs::maskFollowsDialogs_data()
{
    QTest::addColumn<QString>("kind");
    // One row per dialog type that must raise and lower the mask.
    for (const char* kind : {"myMessageDialog", "myProgressBox", "dataListChoiseBox",
                             "myRecordingFileProcessDialog"})
        QTest::newRow(kind) << kind;
}

void TestDialogs::maskFollowsDialogs()
{
    QFETCH(QString, kind);
    QWidget mainWindow;
    mainWindow.resize(640, 480);
    RtMaskLayer* mask = bindMaskTo(&mainWindow);
    mainWindow.show();

    // The dialog is held by unique_ptr so the test can delete it before the mask is unbound.
    std::unique_ptr<QWidget> dialog;
    if (kind == "myMessageDialog")
        dialog.reset(new myMessageDialog(&mainWindow));
    else if (kind == "myProgressBox")
        dialog.reset(new myProgressBox(&mainWindow));
    else if (kind == "dataListChoiseBox")
        dialog.reset(new dataListChoiseBox({"a"}, &mainWindow));
    else
        dialog.reset(new myRecordingFileProcessDialog(&mainWindow));

    // Each type must be a top-level window even when given a parent.
    QVERIFY(dialog->isWindow());
    dialog->show();
    QVERIFY(mask->isVisible());
    dialog->hide();
    QVERIFY(!mask->isVisible());

    // The dialog is deleted first, then the mask is unbound, all before mainWindow leaves scope.
    dialog.reset();
    mask->SetMainWidget(nullptr);
}

void TestDialogs::columnChooser()
{
    QWidget table;
    // Built with three names; setHeaderList below replaces them with four.
    dataListChoiseBox box({"测量时间", "LAeq", "LCpeak"}, &table);
    QSignalSpy result(&box, SIGNAL(sigDataListChoiseResult(QStringList, QStringList)));
    auto* list = box.findChild<QListWidget*>();
    // The new header list sets the rows and their order.
    box.setHeaderList({"测量时间", "LAeq", "LCpeak", "LZmax"});
    // Names passed here are unchecked (hidden); every other row is checked.
    box.setDisplayAndHide({"LCpeak"});
    box.show();
    QCOMPARE(checkedStates(list), QStringList({"+测量时间", "+LAeq", "-LCpeak", "+LZmax"}));

    list->item(1)->setCheckState(Qt::Unchecked);
    // Confirm emits the checked names, then the unchecked names, each in row order, and hides the
    // box.
    button(&box, "btn_confirm")->click();
    QCOMPARE(result.count(), 1);
    // LAeq was unchecked by the user and LCpeak was already hidden, so both appear in the hidden
    // list.
    QCOMPARE(result.at(0).at(0).toStringList(), QStringList({"测量时间", "LZmax"}));
    QCOMPARE(result.at(0).at(1).toStringList(), QStringList({"LAeq", "LCpeak"}));
    QVERIFY(!box.isVisible());

    // Cancel drops what was not confirmed.
    box.show();
    // This change is discarded by Cancel, so no second result is emitted and the row comes back
    // checked.
    list->item(0)->setCheckState(Qt::Unchecked);
    button(&box, "btn_cancel")->click();
    // Cancel must not emit a result.
    QCOMPARE(result.count(), 1);
    box.show();
    QCOMPARE(checkedStates(list), QStringList({"+测量时间", "-LAeq", "-LCpeak", "+LZmax"}));

    // Select all then confirm gives a second result whose hidden list is empty.
    button(&box, "btn_selectAll")->click();
    button(&box, "btn_confirm")->click();
    QCOMPARE(result.at(1).at(1).toStringList(), QStringList());
}

void TestDialogs::columnChooserMarksEitherLanguage_data()
{
    // Each row gives a header, the hidden names to apply, and the expected row states.
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("states");
    // Hidden names in one language mark the matching columns in the other; the arrow suffix on a
    // header does not stop the match.
    QTest::newRow("Chinese names, English header")
        << QStringList{"Model", "Name   ▾", "Method", "Cal. Time", "LAFmax/dB"} << QStringList{"测点名   ▾", "校准时间"}
        << QStringList{"+Model", "-Name   ▾", "+Method", "-Cal. Time", "+LAFmax/dB"};
    // The reverse case, with hidden names in English and headers in Chinese.
    QTest::newRow("English names, Chinese header")
        << QStringList{"仪器型号", "测量方式", "校准声压级/dB"} << QStringList{"Method", "Cal.SPL/dB"}
        << QStringList{"+仪器型号", "-测量方式", "-校准声压级/dB"};
    // A hidden name without its "/dB" unit still matches, the arrow direction does not matter, and
    // an empty name marks nothing.
    QTest::newRow("without unit, other arrow")
        << QStringList{"LAFmax/dB", "Number   ▴", "Ts"} << QStringList{"LAFmax", "仪器机号   ▾", ""}
        << QStringList{"-LAFmax/dB", "-Number   ▴", "+Ts"};
    // Matching is on whole terms: "Latency" does not mark "Lat", and "LA" does not mark "LAeq".
    QTest::newRow("a term inside a longer name marks nothing")
        << QStringList{"Lat", "LAeq"} << QStringList{"Latency", "LA"} << QStringList{"+Lat", "+LAeq"};
}

// Hidden names handed over in the other language (a choice stored before a language switch) still
// mark their columns as hidden.
void TestDialogs::columnChooserMarksEitherLanguage()
{
    // The box is built without a parent.
    QFETCH(QStringList, header);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, states);
    dataListChoiseBox box(header);
    box.setDisplayAndHide(hidden);
    box.show();
    QCOMPARE(checkedStates(box.findChild<QListWidget*>()), states);
}

void TestDialogs::magnification()
{
    myRecordingFileProcessDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("myRecordingFileProcessDialog"));
    // The spinner value chosen is reported only through this signal.
    QSignalSpy chosen(&dialog, SIGNAL(sigSetMagnification(const int&)));
    auto* spin = dialog.findChild<QSpinBox*>();
    // The argument sets the spinner's starting value.
    dialog.setDialogStyle(3);
    QCOMPARE(spin->value(), 3);

    // Cancel must hide the box without sending the changed value.
    dialog.setModal(true);
    dialog.show();
    spin->setValue(5);
    button(&dialog, "btn_cancel")->click();
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!dialog.isVisible());

    // The style is set again before the second showing, resetting the spinner to 3.
    dialog.setDialogStyle(3);
    dialog.show();
    spin->setValue(5);
    // Confirm sends the value in the spinner once.
    button(&dialog, "btn_confirm")->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 5);
}

void TestDialogs::dateTimeEntry()
{
    DateTimeEdit edit;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0, 0));
    // Setting and reading the date and time must round-trip exactly.
    edit.setDateTime(start);
    QCOMPARE(edit.dateTime(), start);
    // The displayed format is year-month-day followed by a 24-hour time.
    QCOMPARE(edit.text(), QStringLiteral("2020-01-01 00:00:00"));
    // Only lower bounds of the minimum size are checked.
    QVERIFY(edit.minimumSize().width() >= 170 && edit.minimumSize().height() >= 32);
}

void TestDialogs::languageSwitch()
{
    myMessageDialog message;
    myProgressBox progress;
    progress.setDialogStyle(type_connectStyle);
    dataListChoiseBox columns({"LAeq"});
    PageWidget pages;
    // The page widget shows the total count in its label.
    pages.setTotalCount(5);

    QTranslator english;
    // The path to the English catalogue comes from the VELMORA_EN_QM environment variable; the
    // test fails if it is unset or the file does not load.
    QVERIFY(english.load(qEnvironmentVariable("VELMORA_EN_QM")));
    QCoreApplication::installTranslator(&english);
    // Installing a translator posts LanguageChange events; delivering them now lets the widgets
    // retranslate before the checks.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(button(&message, "btn_confirm")->text(), QStringLiteral("OK"));
    QCOMPARE(button(&message, "btn_cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(progress.findChild<QLabel*>("lab_title")->text(), QStringLiteral("Connecting"));
    QCOMPARE(button(&columns, "btn_selectAll")->text(), QStringLiteral("Select all"));
    QCOMPARE(pages.findChild<QLabel*>("label_total")->text(), QStringLiteral("Total 5"));
    QCOMPARE(pages.findChild<QLabel*>("label")->text(), QStringLiteral("Go to"));

    // Removing the translator restores the untranslated Chinese texts.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(button(&message, "btn_confirm")->text(), QStringLiteral("确定"));
    QCOMPARE(pages.findChild<QLabel*>("label_total")->text(), QStringLiteral("共5条"));
}

void TestDialogs::progressTextInTheInterfaceLanguage_data()
{
    // Each row gives a catalogue file, found in the same folder as the English catalogue, the
    // progress text set, and the text expected on screen.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // With the Chinese catalogue the text is shown as given.
    QTest::newRow("group, Chinese") << "cn.qm" << "第22组数据" << "第22组数据";
    QTest::newRow("group of a kind, Chinese") << "cn.qm" << "第3组TolData数据" << "第3组TolData数据";
    // The English catalogue rewrites a group text, keeping its number and any kind named in it.
    QTest::newRow("group, English") << "en.qm" << "第22组数据" << "Data group 22";
    QTest::newRow("group of a kind, English") << "en.qm" << "第3组TolData数据" << "Data group 3 (TolData)";
    // A text without a group number is shown unchanged.
    QTest::newRow("not a group text, English") << "en.qm" << "第组数据" << "第组数据";
}

void TestDialogs::progressTextInTheInterfaceLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    myProgressBox box;
    box.setDialogStyle(type_readStyle);
    box.setDataCount(30);
    // The text is set before any translator is installed, so the box must translate it again on
    // the language change.
    box.slotUpdataProgress(22, text);
    auto* info = box.findChild<QLabel*>("lab_info");

    // The box shows the page's text in the language switched to while it is up.
    QTranslator translation;
    // The catalogue is looked up next to the file named by VELMORA_EN_QM.
    QVERIFY(translation.load(QFileInfo(qEnvironmentVariable("VELMORA_EN_QM")).dir().filePath(catalogue)));
    QCoreApplication::installTranslator(&translation);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(info->text(), shown);
    // A new progress update during the switched language must show the same translated form.
    box.slotUpdataProgress(22, text);
    QCOMPARE(info->text(), shown);

    QCoreApplication::removeTranslator(&translation);
    QCoreApplication::sendPostedEvents();
    // Once the translator is gone, the original text returns.
    QCOMPARE(info->text(), text);
}

void TestDialogs::noticesShowLongPathsWhole_data()
{
    // The expected width is fixed, and the short-text height is a lower bound that a long text
    // must exceed.
    QTest::addColumn<bool>("pageBox");  // the pages' box, else the start's modal box
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shortHeight");  // the box's height for a short text
    // Each row gives the expected width and the height for a short text.
    QTest::newRow("page notice") << true << 420 << 210;
    QTest::newRow("start notice") << false << 360 << 167;
}

void TestDialogs::noticesShowLongPathsWhole()
{
    // A folder of about 70 characters and a file name of 255 bytes: every character shows,
    // the box keeps its width and grows in height.
    QFETCH(bool, pageBox);
    // The expected fixed width of this box.
    QFETCH(int, width);
    QFETCH(int, shortHeight);
    // About 70 characters of folder path.
    const QString folder = QStringLiteral("/home/engineer/measurements/site-survey-2026/north-gate/exports/day1");
    // 250 letters plus ".xlsx" gives a 255-byte file name.
    const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".xlsx");
    // CRLF separates the message from the path.
    const QString text = QStringLiteral("数据导出成功！\r\n") + folder + QLatin1Char('/') + name;
    QWidget page;
    std::unique_ptr<QWidget> box;
    if (pageBox) {
        auto* dialog = new myMessageDialog(&page);
        dialog->setDialogStyle(type_blueIconOneBtn, type_other, QStringLiteral("操作提示"), text);
        box.reset(dialog);
    } else {
        // The start's modal box, in its warning style.
        box.reset(new RTMessageBox(TOTAST_WARNING, text));
    }
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto* label = box->findChild<NoticeLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // lines() wraps the text at the given width, the same way it is drawn.
    const QStringList lines = label->lines(label->width());
    // Joining the wrapped lines must give the full text without the CRLF, so no character is lost
    // or elided.
    QCOMPARE(lines.join(QString()), QString(text).remove(QStringLiteral("\r\n")));
    const QFontMetricsF metrics(label->font());
    // Each line fits the content width, with half a pixel allowed for floating-point font
    // measurements.
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width() + 0.5, qPrintable(line));
    // The label is at least as tall as its wrapped text needs.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // The label ends inside the box.
    QVERIFY(label->geometry().bottom() < box->height());
    // The box keeps its width and grows only in height.
    QCOMPARE(box->width(), width);
    QVERIFY(box->height() > shortHeight);
}

QTEST_MAIN(TestDialogs)
#include "tst_ventix_dialogs.moc"
