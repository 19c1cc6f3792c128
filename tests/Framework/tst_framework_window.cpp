/*
 * Runs the main window, reached through its winMain singleton, against probe plug-ins that
 * ProgramModule starts in a temporary work folder, and checks how the window drives them. Each
 * test acts on the window through clicks, navigation calls, menu actions or synthesized mouse
 * events. It then inspects which probe page is visible, the state of the buttons, the settings INI
 * file, or the lines the probes appended to probe-events.log. Log reads start at a byte offset
 * taken just before the action, so only lines caused by that action are compared. All slots share
 * one window and run in declaration order, so a slot can depend on what earlier slots left behind.
 */
#include "applicationtranslator.h"
#include "programmodule.h"
#include "rtmasklayer.h"

#include "pluginsmanager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Returns the root object of the plug-in the manager loaded under this id, or null when the
// manager has no loader for it.
QObject* probe(const QString& id)
{
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(id);
    return loader ? loader->instance() : nullptr;
}

// What the probe plug-ins received, "<id> <src>><dst>:<comment>=<context>", in delivery order.
QStringList receivedSince(qint64 offset)
{
    // Returns an empty list when the log cannot be opened or the offset cannot be reached, which
    // also satisfies a comparison with QStringList().
    QFile file(QStringLiteral("probe-events.log"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !file.seek(offset))
        return {};
    QStringList lines;
    // Binding lines such as "PluginChoose GetView" and the empty piece after the final newline
    // lack " recv " and are dropped. "PluginCorrect recv winMain>PluginCorrect:clearUI=clearUI"
    // becomes "PluginCorrect winMain>PluginCorrect:clearUI=clearUI".
    for (const QByteArray& line : file.readAll().split('\n')) {
        QString text = QString::fromUtf8(line);
        if (text.contains(QLatin1String(" recv ")))
            lines << text.replace(QLatin1String(" recv "), QLatin1String(" "));
    }
    return lines;
}

qint64 eventsMark()
{
    // The current size in bytes is the offset where the next appended event will begin; a missing
    // file gives 0.
    return QFileInfo(QStringLiteral("probe-events.log")).size();
}

void sendFromProbe(const QString& id, const QString& comment, const QVariant& context)
{
    // Makes the probe send a message to the host by calling its sendToHost method by name. A
    // QVERIFY failure here returns only from this helper, not from the calling test.
    QVERIFY(QMetaObject::invokeMethod(probe(id), "sendToHost", Q_ARG(QString, comment), Q_ARG(QVariant, context)));
}

QSettings settingsFile()
{
    // The path is relative, so it resolves against the working directory the test runs in.
    return QSettings(QStringLiteral("translations/serverAddress.ini"), QSettings::IniFormat);
}

} // namespace

// The private slots are the test cases; QTest runs them in the order they are declared, all
// against the single window opened in initTestCase.
class TestFrameworkWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void bindsThePresentPluginsInOrder();
    void moduleWithoutInitDoesNothing();
    void homeBeforeAnyChoiceReachesNoPlugin();
    void pageButtonsWaitForAModel();
    void choosingAModel_data();
    void choosingAModel();
    void returningToTheChooser();
    void homeGoesToTheCurrentPagesPlugin();
    void settingsMenu();
    void magnificationIsSaved();
    void pageWithoutPluginShowsTheEmptyArea();
    void helpWithoutManual();
    void readUrl_data();
    void readUrl();
    void languageSwitchReplacesTheTranslation();
    void qtOwnTextsFollowTheLanguage();
    void dragAndDoubleClick();
    void closeAsksFirst_data();
    void closeAsksFirst();
    void delDir_data();
    void delDir();

private:
    winMain* window() const { return winMain::getInstance().data(); }
    // Finds a button by object name anywhere under the window; returns null when no child has that
    // name.
    QPushButton* button(const char* name) const { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    // Each probe page carries the object name "probe_" followed by its plug-in id, for example
    // "probe_PluginChoose".
    QWidget* page(const QString& id) const { return window()->findChild<QWidget*>(QStringLiteral("probe_") + id); }
    QAction* menuAction(const char* name) const;
    void chooseModel(const QString& model);
    void sendMouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button);
    void drag(const QPoint& from, const QPoint& by);

    // The work folder handed to the program; it is removed when the test object is destroyed,
    // after cleanupTestCase.
    QTemporaryDir m_work;
    ProgramModule m_program;
};

// The program must start before the window is shown. Waiting for exposure makes later visibility
// checks and synthesized mouse events act on a window the platform actually displays.
void TestFrameworkWindow::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(m_program.start(m_work.path()));
    window()->Show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void TestFrameworkWindow::cleanupTestCase()
{
    m_program.stop();
}

// Searches every top-level QMenu, whether shown or not, and returns the first action with this
// object name, or null. Actions can be triggered without their menu being open.
QAction* TestFrameworkWindow::menuAction(const char* name) const
{
    // The settings menu is a window of its own.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            if (QAction* found = menu->findChild<QAction*>(QLatin1String(name)))
                return found;
        }
    }
    return nullptr;
}

// Sends "ChoseData" to the host through the chooser probe, with the model name as the context.
void TestFrameworkWindow::chooseModel(const QString& model)
{
    sendFromProbe(QStringLiteral("PluginChoose"), QStringLiteral("ChoseData"), model);
}

// Reads the log from its start, so this slot must run before any other slot adds lines. The
// expected list holds the first 20 lines: 5 ids times 4 steps, grouped by plug-in.
void TestFrameworkWindow::bindsThePresentPluginsInOrder()
{
    // Each present plug-in in the order of the page table: page made, built, wired, given the logger.
    QFile file(QStringLiteral("probe-events.log"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList bindings = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList expected;
    for (const char* id : { "PluginChoose", "PluginMeasuer", "PluginCorrect", "PluginFunctionTemplate", "PluginTransmission" }) {
        for (const char* step : { "GetView", "InitUI", "InitSignal", "SetLogger" })
            expected << QString::fromLatin1(id) + QLatin1Char(' ') + QLatin1String(step);
    }
    // Any later lines are ignored; a log shorter than 20 lines fails the comparison.
    QCOMPARE(bindings.mid(0, expected.size()), expected);

    // The pages live in the window and the chooser page is the one shown.
    for (const char* id : { "PluginChoose", "PluginMeasuer", "PluginCorrect", "PluginFunctionTemplate", "PluginTransmission" }) {
        QWidget* probePage = page(QLatin1String(id));
        QVERIFY2(probePage, id);
        QCOMPARE(probePage->window(), window());
        QCOMPARE(probePage->isVisible(), qstrcmp(id, "PluginChoose") == 0);
    }
}

// Constructing and destroying a Module that has the logger but was never initialised must leave
// log/UI.log byte for byte unchanged and must keep the count of loaded plug-ins at 5.
void TestFrameworkWindow::moduleWithoutInitDoesNothing()
{
    auto uiLog = [] {
        QFile file(QStringLiteral("log/UI.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = uiLog();
    // A non-empty log shows that logging is working, so an unchanged log is a meaningful result.
    QVERIFY(!before.isEmpty());
    { Module idle(&Singleton<RTLogger>::getInstance()); }
    QCOMPARE(uiLog(), before);
    QCOMPARE(PluginManager::instance()->loadedPluginIds().size(), 5);
}

// Runs before any model has been chosen. The home click reaches no probe, yet the home button
// still takes the highlight.
void TestFrameworkWindow::homeBeforeAnyChoiceReachesNoPlugin()
{
    const qint64 mark = eventsMark();
    QTest::mouseClick(button("btnHomePage"), Qt::LeftButton);
    QCOMPARE(receivedSince(mark), QStringList());
    QVERIFY(button("btnHomePage")->isChecked());
}

// Until a model is chosen, only the home button accepts clicks.
void TestFrameworkWindow::pageButtonsWaitForAModel()
{
    QVERIFY(button("btnHomePage")->isEnabled());
    for (const char* name : { "btnMeasure", "btnBaseInfo", "btnCorrect", "btnRealTime", "btn_setting" })
        QVERIFY2(!button(name)->isEnabled(), name);
}

void TestFrameworkWindow::choosingAModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("calibrationAndLive");
    QTest::newRow("LX-48C") << "LX-48C" << true;
    QTest::newRow("LX-803") << "LX-803" << true;
    // This row expects btnCorrect and btnRealTime to stay disabled, while the other page buttons
    // still open.
    QTest::newRow("KVR7730 has no calibration and live pages") << "KVR7730" << false;
}

void TestFrameworkWindow::choosingAModel()
{
    QFETCH(QString, model);
    QFETCH(bool, calibrationAndLive);
    // Returning to the chooser first makes every row start from the same state, with no model
    // chosen.
    window()->naviHomePage();
    chooseModel(model);

    QVERIFY(page(QStringLiteral("PluginMeasuer"))->isVisible());
    QVERIFY(!page(QStringLiteral("PluginChoose"))->isVisible());
    QVERIFY(button("btnMeasure")->isChecked());
    for (const char* name : { "btnMeasure", "btnBaseInfo", "btn_setting" })
        QVERIFY2(button(name)->isEnabled(), name);
    QCOMPARE(button("btnCorrect")->isEnabled(), calibrationAndLive);
    QCOMPARE(button("btnRealTime")->isEnabled(), calibrationAndLive);
}

void TestFrameworkWindow::returningToTheChooser()
{
    chooseModel(QStringLiteral("LX-48C"));
    // The mark is taken after the model is chosen, so the probes' own ChoseData traffic stays out
    // of the comparison.
    const qint64 mark = eventsMark();
    window()->naviHomePage();

    QVERIFY(page(QStringLiteral("PluginChoose"))->isVisible());
    QVERIFY(!page(QStringLiteral("PluginMeasuer"))->isVisible());
    QVERIFY(button("btnHomePage")->isChecked());
    for (const char* name : { "btnMeasure", "btnBaseInfo", "btnCorrect", "btnRealTime", "btn_setting" })
        QVERIFY2(!button(name)->isEnabled(), name);
    // "clearUI" goes down the broadcast list in its order; absent plug-ins are skipped.
    QCOMPARE(receivedSince(mark), QStringList({ "PluginCorrect winMain>PluginCorrect:clearUI=clearUI",
                                                "PluginMeasuer winMain>PluginMeasuer:clearUI=clearUI",
                                                "PluginChoose winMain>PluginChoose:clearUI=clearUI" }));
}

void TestFrameworkWindow::homeGoesToTheCurrentPagesPlugin()
{
    // LX-48C is chosen so that btnCorrect is enabled before it is clicked.
    window()->naviHomePage();
    chooseModel(QStringLiteral("LX-48C"));
    QTest::mouseClick(button("btnCorrect"), Qt::LeftButton);
    QVERIFY(page(QStringLiteral("PluginCorrect"))->isVisible());
    QVERIFY(button("btnCorrect")->isChecked());

    // The menu pages do not change the current plug-in: home still addresses the calibration page's.
    menuAction("optionDeviceManager")->trigger();
    QVERIFY(page(QStringLiteral("PluginFunctionTemplate"))->isVisible());
    qint64 mark = eventsMark();
    QTest::mouseClick(button("btnHomePage"), Qt::LeftButton);
    QCOMPARE(receivedSince(mark), QStringList({ "PluginCorrect winMain>PluginCorrect:HomePage=HomePage" }));
    // The page stays; the plug-in decides. The home button does not take the highlight.
    QVERIFY(page(QStringLiteral("PluginFunctionTemplate"))->isVisible());
    QVERIFY(!button("btnHomePage")->isChecked());

    // Back on the chooser page the chooser is the current plug-in.
    window()->naviHomePage();
    mark = eventsMark();
    // The chooser receives HomePage here, whereas the earlier click with no model chosen reached
    // no plug-in.
    QTest::mouseClick(button("btnHomePage"), Qt::LeftButton);
    QCOMPARE(receivedSince(mark), QStringList({ "PluginChoose winMain>PluginChoose:HomePage=HomePage" }));
}

void TestFrameworkWindow::settingsMenu()
{
    // Resets to the chooser and chooses LX-48C, because btn_setting stays disabled until a model
    // is chosen.
    window()->naviHomePage();
    chooseModel(QStringLiteral("LX-48C"));
    QTest::mouseClick(button("btn_setting"), Qt::LeftButton);

    QMenu* menu = nullptr;
    // The popup appears through the event loop, so the check is polled. The double parentheses
    // mark the assignment inside the condition as intended.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QStringList texts;
    for (QAction* entry : menu->actions())
        texts << entry->text();
    // Compares the entry texts in menu order. They match the Chinese interface that is in effect
    // at this point.
    QCOMPARE(texts, QStringList({ "功能模块", "传输方式", "录音文件" }));
    // The page button stays highlighted while the menu is open.
    QVERIFY(button("btnMeasure")->isChecked());
    QVERIFY(!button("btn_setting")->isChecked());

    // The menu is hidden by hand because trigger() does not close it. btn_setting takes the
    // highlight only once an entry has been chosen.
    menu->actions().at(0)->trigger();
    menu->hide();
    QVERIFY(page(QStringLiteral("PluginFunctionTemplate"))->isVisible());
    QVERIFY(button("btn_setting")->isChecked());

    menu->actions().at(1)->trigger();
    QVERIFY(page(QStringLiteral("PluginTransmission"))->isVisible());
    QVERIFY(!page(QStringLiteral("PluginFunctionTemplate"))->isVisible());
    QVERIFY(button("btn_setting")->isChecked());
}

void TestFrameworkWindow::magnificationIsSaved()
{
    // trigger() returns while the dialog is still visible, so the modal dialog does not block here
    // in a nested exec().
    menuAction("optionRecordingFileProcessing")->trigger();
    QWidget* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("myRecordingFileProcessDialog"))
            dialog = widget;
    }
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());

    const int chosen = 3;
    // Emits the dialog's signal by name, as choosing a magnification would. The window must write
    // the value under /magnification/magnification right away.
    QVERIFY(QMetaObject::invokeMethod(dialog, "sigSetMagnification", Q_ARG(int, chosen)));
    QCOMPARE(settingsFile().value(QStringLiteral("/magnification/magnification")).toInt(), chosen);
    dialog->hide();
}

void TestFrameworkWindow::pageWithoutPluginShowsTheEmptyArea()
{
    // No probe plug-in serves BaseInfo, so every probe page is hidden and emptyPageLabel is shown
    // instead. Navigating to Measure hides the label again.
    window()->NavigatePage(QStringLiteral("BaseInfo"));
    for (const char* id : { "PluginChoose", "PluginMeasuer", "PluginCorrect", "PluginFunctionTemplate", "PluginTransmission" })
        QVERIFY2(!page(QLatin1String(id))->isVisible(), id);
    QVERIFY(window()->findChild<QLabel*>(QStringLiteral("emptyPageLabel"))->isVisible());

    window()->NavigatePage(QStringLiteral("Measure"));
    QVERIFY(!window()->findChild<QLabel*>(QStringLiteral("emptyPageLabel"))->isVisible());
}

void TestFrameworkWindow::helpWithoutManual()
{
    // No manual lies beside the test program.
    const qint64 mark = eventsMark();
    // With no manual file present, the click results only in instructionsOpenFail being delivered
    // to PluginMeasuer.
    QTest::mouseClick(button("btnHelp"), Qt::LeftButton);
    QCOMPARE(receivedSince(mark),
             QStringList({ "PluginMeasuer winMain>PluginMeasuer:instructionsOpenFail=instructionsOpenFail" }));
}

void TestFrameworkWindow::readUrl_data()
{
    // The opener's exit code is what xdg-open answers; -1: no opener on the PATH at all.
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("openerExit");
    QTest::addColumn<bool>("toldFailed");
    QTest::newRow("opened by the desktop") << true << 0 << false;
    QTest::newRow("no method available") << true << 3 << true;
    QTest::newRow("no opener installed") << true << -1 << true;
    // The help button tells this one itself (helpWithoutManual).
    QTest::newRow("missing file, opener not asked") << false << 0 << false;
}

void TestFrameworkWindow::readUrl()
{
    QFETCH(bool, present);
    QFETCH(int, openerExit);
    QFETCH(bool, toldFailed);
    // Each row gets a fresh folder, so neither an earlier manual file nor an earlier "asked" note
    // can carry over.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString manual = dir.filePath(QStringLiteral("instructions_en.pdf"));
    if (present) {
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A stand-in xdg-open that notes its argument and answers with the row's exit code.
    const QString asked = dir.filePath(QStringLiteral("asked"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    if (openerExit >= 0) {
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes its first argument to the "asked" file and exits with the row's code.
        // For example, the second row yields "exit 3".
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(asked).arg(openerExit).toUtf8());
        opener.close();
        // Without the owner execute bit the script could not be run as a program.
        QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH now lists only the bin folder, so the script written above is the only opener that can
    // be found. PATH is restored only after the opener has finished.
    qputenv("PATH", QFile::encodeName(bin));

    const qint64 mark = eventsMark();
    const bool handedOver = window()->ReadUrl(QUrl::fromLocalFile(manual).toString());
    // The opener answers while the window goes on: wait until it has.
    QTRY_VERIFY_WITH_TIMEOUT(window()->findChildren<QProcess*>().isEmpty(), 10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qputenv("PATH", path);

    // ReadUrl reports success only when the file exists. In that case it hands the file to the
    // opener, whatever exit code the opener returns.
    QCOMPARE(handedOver, present);
    QCOMPARE(receivedSince(mark),
             toldFailed ? QStringList({ "PluginMeasuer winMain>PluginMeasuer:instructionsOpenFail=instructionsOpenFail" })
                        : QStringList());
    // The note exists only if the script ran, so its absence shows that the opener was never
    // called for a missing file.
    QFile note(asked);
    if (present && openerExit >= 0) {
        QVERIFY(note.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(note.readAll()), manual);
    } else {
        QVERIFY(!note.exists());
    }
}

void TestFrameworkWindow::languageSwitchReplacesTheTranslation()
{
    QAction* chinese = menuAction("cnAction");
    QAction* english = menuAction("enAction");
    QVERIFY(chinese && english);

    // Retranslation is polled because the new texts may arrive after trigger() returns. The INI
    // then stores 1 for English and, further down, 0 for Chinese.
    english->trigger();
    QTRY_COMPARE(button("btnMeasure")->text(), QStringLiteral("Data"));
    QCOMPARE(button("btnHomePage")->text(), QStringLiteral("Home"));
    QCOMPARE(chinese->text(), QStringLiteral("Chinese"));
    QCOMPARE(settingsFile().value(QStringLiteral("/Language/language")).toInt(), 1);

    // Choosing the language already shown changes nothing.
    english->trigger();
    // The short wait lets any queued work from the repeated choice run before the text is checked
    // again.
    QTest::qWait(50);
    QCOMPARE(button("btnMeasure")->text(), QStringLiteral("Data"));

    // Back to Chinese: the English translation must not answer any more.
    chinese->trigger();
    QTRY_COMPARE(button("btnMeasure")->text(), QStringLiteral("数据管理"));
    QCOMPARE(button("btnHomePage")->text(), QStringLiteral("首页"));
    QCOMPARE(english->text(), QStringLiteral("英文"));
    QCOMPARE(settingsFile().value(QStringLiteral("/Language/language")).toInt(), 0);
    // The window title stays the same in both languages.
    QCOMPARE(window()->windowTitle(), QStringLiteral("Velmora"));
}

void TestFrameworkWindow::qtOwnTextsFollowTheLanguage()
{
    // Qt's own texts, such as the Cancel button, come from Qt's catalogue, so the test cannot pass
    // without that file.
    QVERIFY2(QFileInfo::exists(ApplicationTranslator::qtCataloguePath()),
             "Qt's Chinese catalogue is missing (Debian package qttranslations5-l10n)");
    QAction* chinese = menuAction("cnAction");
    QAction* english = menuAction("enAction");
    QVERIFY(chinese && english);
    // A widget made before the switch, as the filter bars' date entries are.
    QDateTimeEdit entry;
    entry.setCalendarPopup(true);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    const auto cancelText = [&buttons] { return buttons.button(QDialogButtonBox::Cancel)->text(); };

    english->trigger();
    QTRY_COMPARE(button("btnMeasure")->text(), QStringLiteral("Data"));
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             QStringLiteral("Cancel"));
    // The language switch also changes the default QLocale, which newly made widgets and this
    // existing date entry take up.
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(entry.locale().language(), QLocale::English);

    chinese->trigger();
    QTRY_COMPARE(button("btnMeasure")->text(), QStringLiteral("数据管理"));
    QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
             QStringLiteral("取消"));
    QTRY_COMPARE(cancelText(), QStringLiteral("取消")); // a box already open follows too
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(entry.locale().language(), QLocale::Chinese); // month and day names of its calendar

    // A second round trip shows that the open box keeps following the language after more than one
    // switch.
    english->trigger();
    QTRY_COMPARE(cancelText(), QStringLiteral("Cancel"));
    chinese->trigger();
    QTRY_COMPARE(cancelText(), QStringLiteral("取消"));
}

void TestFrameworkWindow::dragAndDoubleClick()
{
    // Drags are ignored while the window is maximised, so it is restored and placed at 100,100
    // first.
    window()->showNormal();
    window()->move(100, 100);
    QWidget* titleBar = window()->findChild<QWidget*>(QStringLiteral("top_frame"));
    QWidget* navigationBar = window()->findChild<QWidget*>(QStringLiteral("directory_frame"));
    // Converts the point 300,10 inside top_frame to window coordinates, because sendMouse delivers
    // positions relative to the window.
    const QPoint grip = titleBar->mapTo(window(), QPoint(300, 10));
    const QPoint inPage(400, 500);

    // A left-button drag from a bar moves the window by the cursor's way; from the page area it does not.
    const QPoint start = window()->pos();
    drag(grip, QPoint(30, 20));
    // From 100,100, a drag by 30,20 must leave the window at 130,120. The same drag from inPage
    // must leave it where it is.
    QCOMPARE(window()->pos(), start + QPoint(30, 20));
    const QPoint moved = window()->pos();
    drag(inPage, QPoint(30, 20));
    QCOMPARE(window()->pos(), moved);

    // A double click on either bar toggles maximisation; a maximised window cannot be dragged.
    sendMouse(QEvent::MouseButtonDblClick, grip, Qt::LeftButton);
    QTRY_VERIFY(window()->isMaximized());
    const QPoint maximised = window()->pos();
    drag(grip, QPoint(30, 20));
    QCOMPARE(window()->pos(), maximised);
    // The double click that restores the window is made on directory_frame, showing that both bars
    // toggle maximisation.
    sendMouse(QEvent::MouseButtonDblClick, navigationBar->mapTo(window(), QPoint(700, 20)), Qt::LeftButton);
    QTRY_VERIFY(!window()->isMaximized());
}

void TestFrameworkWindow::sendMouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button)
{
    // The held-button state is LeftButton for press, move and double click, and NoButton only on
    // release, which is what a real drag reports.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, window()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // The event goes straight to the window, not to the child under the point, so the window's own
    // handling must sort bars from page by position.
    QApplication::sendEvent(window(), &event);
}

// Sends one press, a single move to the end point and a release there. The move reports no changed
// button, as Qt mouse-move events do.
void TestFrameworkWindow::drag(const QPoint& from, const QPoint& by)
{
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, from + by, Qt::NoButton);
    sendMouse(QEvent::MouseButtonRelease, from + by, Qt::LeftButton);
}

void TestFrameworkWindow::closeAsksFirst_data()
{
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("window manager close") << true;
    QTest::newRow("close button") << false;
}

void TestFrameworkWindow::closeAsksFirst()
{
    QFETCH(bool, byWindowManager);
    if (byWindowManager) {
        // The desktop's close (Alt+F4) arrives as a close event: the window stays.
        QVERIFY(!window()->close());
        QVERIFY(window()->isVisible());
    } else {
        QTest::mouseClick(button("btnClose"), Qt::LeftButton);
    }
    QWidget* dialog = nullptr;
    // Only a visible myMessageDialog counts, so a dialog hidden at the end of an earlier row is
    // not picked up.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("myMessageDialog") && widget->isVisible())
            dialog = widget;
    }
    QVERIFY(dialog);
    // The main window's mask follows the confirmation.
    QTRY_VERIFY(RtMaskLayer::Instance()->isVisible());
    QCOMPARE(RtMaskLayer::Instance()->parentWidget(), window());

    // The answer arrives while an event loop runs: "no" leaves it running, "yes" quits (asked
    // last: no event loop runs once the application quits).
    auto answer = [dialog](bool confirmed) {
        QEventLoop loop;
        QTimer::singleShot(0, dialog, [dialog, confirmed] {
            QMetaObject::invokeMethod(dialog, "sigCancelBtnCheck", Q_ARG(bool, confirmed));
        });
        QTimer::singleShot(300, &loop, [&loop] { loop.exit(1); });
        return loop.exec();
    };
    QCOMPARE(answer(false), 1);
    // Only the close-button row confirms; the window-manager row checks the refusal alone.
    if (!byWindowManager)
        QCOMPARE(answer(true), 0);
    // Hiding the dialog must also hide the mask.
    dialog->hide();
    QVERIFY(!RtMaskLayer::Instance()->isVisible());
}

void TestFrameworkWindow::delDir_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("remaining");
    // Layout entries: "d:path" folder, "f:path" file, "l:link=target" symbolic link.
    const QString outside = QStringLiteral("d:work;d:outside;f:outside/keep.bin");
    QTest::newRow("nested folders and hidden files")
        << "d:work/tempFile/a/b;f:work/tempFile/x.wav;f:work/tempFile/a/b/y.kvr;f:work/tempFile/.hidden;f:work/other.txt"
        << "work/tempFile" << true << QStringList({ "work", "work/other.txt" });
    QTest::newRow("parent left even when it becomes empty")
        << "d:work/tempFile;f:work/tempFile/x" << "work/tempFile" << true << QStringList({ "work" });
    QTest::newRow("links inside are removed, not followed")
        << outside + ";d:work/tempFile;l:work/tempFile/link=../../outside;l:work/tempFile/file=../../outside/keep.bin"
        << "work/tempFile" << true << QStringList({ "outside", "outside/keep.bin", "work" });
    QTest::newRow("the folder itself a link")
        << outside + ";l:work/tempFile=../outside" << "work/tempFile" << true
        << QStringList({ "outside", "outside/keep.bin", "work" });
    QTest::newRow("missing folder") << "d:work" << "work/tempFile" << true << QStringList({ "work" });
    // An empty path makes DelDir return false and delete nothing. A missing folder, by contrast,
    // counts as success.
    QTest::newRow("empty path") << "d:work" << "" << false << QStringList({ "work" });
}

void TestFrameworkWindow::delDir()
{
    QFETCH(QString, layout);
    QFETCH(QString, target);
    QFETCH(bool, result);
    QFETCH(QStringList, remaining);

    // Every row builds its layout under a fresh temporary root.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir base(root.path());
    for (const QString& entry : layout.split(QLatin1Char(';'))) {
        const QString path = entry.mid(2);
        if (entry.startsWith(QLatin1String("d:"))) {
            QVERIFY(base.mkpath(path));
        } else if (entry.startsWith(QLatin1String("f:"))) {
            QFile file(base.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
        } else {
            const QStringList link = path.split(QLatin1Char('='));
            // Link targets are relative to the link's own folder. work/tempFile/link pointing to
            // ../../outside therefore leads to root/outside.
            QVERIFY(QFile::link(link.at(1), base.filePath(link.at(0))));
        }
    }

    // An empty target is passed as a null QString rather than as the root folder's path.
    QCOMPARE(window()->DelDir(target.isEmpty() ? QString() : base.filePath(target)), result);

    QStringList present;
    // Hidden and System widen the listing so that dot files and special entries left behind are
    // counted. Every entry path is made relative and sorted before it is compared.
    QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        present << base.relativeFilePath(it.next());
    present.sort();
    QCOMPARE(present, remaining);
}

// Creates the QApplication the widgets need and runs the slots in declaration order.
QTEST_MAIN(TestFrameworkWindow)
#include "tst_framework_window.moc"
