/*
 * Tests the base-information panel plug-in on its own: messages go in through RecvMsg as the host
 * or another plug-in would send them, and the checks read the page's labels, edits and buttons,
 * its notice and progress boxes, the DeviceManager singleton and the comments the page sends back
 * through the recorder. initTestCase loads the plug-in once for the whole case, init puts the page
 * and the singleton back to a disconnected, empty state before every test function, and
 * cleanupTestCase unloads it. Each *_data function feeds the rows of the test of the same name,
 * and connectBar is the shared way to reach the connected state.
 */
#include "devicemanager.h"
#include "paneltestcase.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTranslator>

namespace {
// Both the id that send() addresses messages to and the src every message from the page must carry
// in sentComments.
const QString kPlugin = QStringLiteral("PluginBaseInfo");

// Compared by index against the info column of authInfo_data, so this order must match the order
// of the values in its rows.
const QStringList kInfoEdits { "edit_productVersion", "edit_productNum",    "edit_MicrophoneVersion",
                               "edit_MicrophoneNum",  "edit_SoftWareVeison", "edit_HardWareVeison" };
// All ten are expected to read 未授权 after clearing; the authorised column of authInfo_data names
// the ones that should read 已授权.
const QStringList kFunctionEdits { "edit_Ini_function",   "edit_Sta_function",      "edit_1Oct_function",
                                   "edit_3Oct_function",  "edit_FFT_function",      "edit_Rev_function",
                                   "edit_24H_function",   "edit_Personal_function", "edit_Indoor_function",
                                   "edit_Sti_function" };
// Compared as exact strings, so any change in spacing or order in the page's style sheets fails
// the tests; the authorised and unauthorised styles differ only in the text colour.
const QString kAuthorisedStyle = QStringLiteral("color: rgb(0, 0, 0);background-color: rgb(255, 255, 255);");
const QString kUnauthorisedStyle = QStringLiteral("color: rgb(193, 193, 193);background-color: rgb(255, 255, 255);");
// Unlike the unauthorised style this has no background part, so a cleared edit can be told apart
// from one filled with 未授权.
const QString kClearedStyle = QStringLiteral("color: rgb(193, 193, 193);");

// The singleton outlives each test function, so whatever a test leaves in it carries into the next
// one unless init resets it.
DeviceManager* device()
{
    return DeviceManager::GetInstance();
}
} // namespace

// Drives the page through PanelTestCase's loader, recorder and send().
class tst_Pellin : public PanelTestCase
{
    Q_OBJECT

public:
    // Passing kPlugin makes send() put this plug-in's id in dst.
    tst_Pellin()
        : PanelTestCase(kPlugin)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void identity();
    void connectInfo_data();
    void connectInfo();
    void untestedMessagesIgnored_data();
    void untestedMessagesIgnored();
    void connectFromSwitchButton();
    void cancelWhileConnecting();
    void disconnectQuestion_data();
    void disconnectQuestion();
    void disConnectWhileAsking();
    void failureNotices_data();
    void failureNotices();
    void homePage_data();
    void homePage();
    void readButton();
    void authInfo_data();
    void authInfo();
    void clearing();
    void newInstrumentEmptiesThePanel();
    void languageChange();

private:
    // The default gives model LX-48C and number 0012345 once the page splits the text at the
    // semicolon.
    void connectBar(const QString& info = QStringLiteral("LX-48C;0012345"));
    QStringList sentComments() const;
    void verifyNotice(int dialogStyle, int messageStyle, const QString& title, const QString& text) const;
    // Uses qFatal rather than QVERIFY because QVERIFY returns from the enclosing function, which
    // must be void, while this one returns the widget.
    template<typename T>
    T* child(const char* name) const
    {
        T* widget = m_panel.page->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
};

void tst_Pellin::initTestCase()
{
    // Fails the case when the plug-in does not load or gives no page; every later test needs
    // m_panel.page.
    QVERIFY(openPanel(QStringLiteral("Pellin")));
}

void tst_Pellin::init()
{
    // clearUI from winMain empties the panel and also turns the bar to disconnected (see
    // clearing), so each test starts with m_isConnected false.
    send("clearUI");
    // A test may end with the notice or the progress box still shown, and several tests check
    // isVisible.
    notice()->hide();
    progress()->hide();
    // languageChange writes the stored name and number directly.
    device()->m_instrumentName.clear();
    device()->m_instrumentNum.clear();
    // Drops what earlier tests and the clearUI above recorded; onMessage must go too because
    // connectFromSwitchButton's callback refers to a local of that test.
    m_recorder->messages.clear();
    m_recorder->onMessage = nullptr;
}

void tst_Pellin::cleanupTestCase()
{
    // closePanel deletes the recorder before unloading, so no signal connection outlives the
    // plug-in.
    QVERIFY(closePanel());
}

void tst_Pellin::connectBar(const QString& info)
{
    // The device bar string becomes the context, e.g. "LX-48C;0012345".
    send("connectInfo", info);
    QVERIFY(device()->m_isConnected);
    // Clears the messages so later sentComments calls see only what the test itself caused.
    m_recorder->messages.clear();
}

// Returns the comments the page sent, in order, after checking each message's addressing.
QStringList tst_Pellin::sentComments() const
{
    QStringList comments;
    for (const PluginMetaData& md : m_recorder->messages) {
        // Every page message goes to the host, from this plug-in, with its name as context.
        [&] {
            QCOMPARE(md.src, kPlugin);
            QVERIFY(md.dst.isEmpty());
            QCOMPARE(md.msgContext.toString(), md.comment);
        }();
        comments << md.comment;
    }
    return comments;
}

// Checks that the shared notice box is shown with the given dialog style, message style, title and
// body text.
void tst_Pellin::verifyNotice(int dialogStyle, int messageStyle, const QString& title, const QString& text) const
{
    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->dialogStyle(), dialogStyle);
    QCOMPARE(notice()->messageStyle(), messageStyle);
    QCOMPARE(notice()->windowTitle(), title);
    // The body text is read from the notice's child label lab_text, not from the dialog itself.
    QCOMPARE(notice()->findChild<QLabel*>("lab_text")->text(), text);
}

void tst_Pellin::identity()
{
    // Checks the IID BaseInfoModule, the id PluginBaseInfo and that the object casts to IBaseInfo.
    verifyPanelIdentity(m_loader, m_panel, "BaseInfoModule", kPlugin, "IBaseInfo");
    // The image must be reachable as a Qt resource while the plug-in is loaded.
    QVERIFY(QFile::exists(":/images/connect.png"));
}

void tst_Pellin::connectInfo_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QString>("context");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("number");

    // The text is split at the semicolon: "LX-48C;0012345" gives model LX-48C and number 0012345.
    QTest::newRow("model and number") << "winMain" << kPlugin << "LX-48C;0012345" << true << "LX-48C" << "0012345";
    QTest::newRow("empty number") << "winMain" << kPlugin << "LX-803;" << true << "LX-803" << "";
    // With no separator the whole text is the model and the number stays empty, yet the bar still
    // counts as connected.
    QTest::newRow("no separator") << "winMain" << kPlugin << "LX-803" << true << "LX-803" << "";
    // The page acts on connectInfo even when dst names another plug-in.
    QTest::newRow("dst of another plug-in") << "winMain" << "PluginRealTime" << "LX-48C;7" << true << "LX-48C" << "7";
    QTest::newRow("markup shown as text") << "winMain" << kPlugin << "<b>LX</b>;<i>9</i>" << true << "<b>LX</b>"
                                          << "<i>9</i>";
    // Only the host's connectInfo counts: from PluginChoose nothing changes and the bar stays
    // disconnected.
    QTest::newRow("other sender ignored") << "PluginChoose" << kPlugin << "LX-48C;1" << false << "" << "";
}

void tst_Pellin::connectInfo()
{
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QFETCH(QString, context);
    QFETCH(bool, connected);
    QFETCH(QString, model);
    QFETCH(QString, number);

    // Calls RecvMsg directly because send() fixes dst to kPlugin.
    m_panel.plugin->RecvMsg(panelMessage(src, dst, "connectInfo", context));

    QCOMPARE(device()->m_isConnected, connected);
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), connected ? QStringLiteral("已连接") : QStringLiteral("未连接"));
    QCOMPARE(child<QLabel>("lab_insType")->text(), model);
    // Markup rows must come out literally, e.g. "<b>LX</b>" with its tags shown, so both labels
    // must stay plain text.
    QCOMPARE(child<QLabel>("lab_insType")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>("lab_mgs2")->text(), connected ? QStringLiteral("机号:") : QString());
    QCOMPARE(child<QLabel>("lab_insNum")->text(), number);
    QCOMPARE(child<QLabel>("lab_insNum")->textFormat(), Qt::PlainText);
    QCOMPARE(child<QPushButton>("btn_switch")->text(), connected ? QStringLiteral("断开连接") : QStringLiteral("连接设备"));
    QCOMPARE(child<QPushButton>("btn_readData")->isEnabled(), connected);
    // Export stays disabled whether or not the bar is connected.
    QVERIFY(!child<QPushButton>("btn_export")->isEnabled());
    QVERIFY(m_recorder->messages.isEmpty());
}

// Rows that differ from handled messages only by letter case, by sender, or by a comment the page
// does not act on.
void tst_Pellin::untestedMessagesIgnored_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("comment");
    QTest::newRow("chooser's copy") << "PluginChoose" << "ChoseData";
    QTest::newRow("real-time record") << "winMain" << "realTime";
    QTest::newRow("host name in other case") << "winmain" << "clearUI";
    QTest::newRow("comment in other case") << "winMain" << "ClearUI";
    QTest::newRow("clearUI from a plug-in") << "PluginMeasuer" << "clearUI";
    QTest::newRow("disConnect from a plug-in") << "PluginRealTime" << "disConnect";
}

void tst_Pellin::untestedMessagesIgnored()
{
    QFETCH(QString, src);
    QFETCH(QString, comment);
    // Starts connected and filled, so any handling of the message below would show as a change.
    connectBar();
    send("authInfo", QJsonObject { { "instrumentSerialType", "LX-48C" }, { "total", true } });

    // QtTest fails the test when an ignored message never appears, so this also proves the message
    // reached the page and was logged.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("插件 %1 接收到消息： %2").arg(kPlugin, comment)));
    // The context "LX-803;1" would change the bar if the message were taken as connectInfo.
    send(comment, "LX-803;1", src);

    QVERIFY(device()->m_isConnected);
    QCOMPARE(child<QLabel>("lab_insType")->text(), QStringLiteral("LX-48C"));
    QCOMPARE(child<QLineEdit>("edit_productVersion")->text(), QStringLiteral("LX-48C"));
    QCOMPARE(child<QLineEdit>("edit_Ini_function")->text(), QStringLiteral("已授权"));
    QVERIFY(!notice()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Pellin::connectFromSwitchButton()
{
    // Set from inside the emit, so it shows whether the progress box was already up when
    // connectDevice was sent.
    bool progressShownWhenSent = false;
    m_recorder->onMessage = [&](const PluginMetaData&) { progressShownWhenSent = progress()->isVisible(); };

    child<QPushButton>("btn_switch")->click();

    QCOMPARE(sentComments(), QStringList { "connectDevice" });
    QVERIFY(progressShownWhenSent);
    // The progress box must be in its connecting style.
    QCOMPARE(progress()->dialogStyle(), int(type_connectStyle));
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    QVERIFY(!device()->m_isConnected);

    // The host's answer hides the progress box and turns the bar to connected.
    send("connectInfo", "LX-48C;0012345");
    QVERIFY(!progress()->isVisible());
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("已连接"));
}

// Covers both answers of the progress box's cancel slot while a connection is pending.
void tst_Pellin::cancelWhileConnecting()
{
    child<QPushButton>("btn_switch")->click();
    m_recorder->messages.clear();

    // Calls the slot by name; with false the box stays open and nothing is sent.
    QMetaObject::invokeMethod(progress(), "cancelConnect", Q_ARG(bool, false));
    QVERIFY(progress()->isVisible());
    QVERIFY(m_recorder->messages.isEmpty());

    // With true the box closes and the page asks the host to disconnect.
    QMetaObject::invokeMethod(progress(), "cancelConnect", Q_ARG(bool, true));
    QVERIFY(!progress()->isVisible());
    QCOMPARE(sentComments(), QStringList { "disconnectDevice" });
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    QVERIFY(!device()->m_isConnected);
}

void tst_Pellin::disconnectQuestion_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("refused") << false;
    QTest::newRow("confirmed") << true;
}

// Clicking the switch button while connected asks first; only the answer decides whether anything
// changes.
void tst_Pellin::disconnectQuestion()
{
    QFETCH(bool, confirmed);
    connectBar();
    send("authInfo", QJsonObject { { "instrumentSerialType", "LX-48C" }, { "total", true } });

    child<QPushButton>("btn_switch")->click();
    verifyNotice(type_redIconTwoBtn, type_changeEquipment, "操作提示", "断开连接将清空当前数据界面，是否继续?");
    // Nothing is sent while the question is open.
    QVERIFY(m_recorder->messages.isEmpty());

    // Emits the notice's answer signal by name as the dialog's buttons would.
    QMetaObject::invokeMethod(notice(), "sigChangeEquipment", Q_ARG(bool, confirmed));

    // A confirmed answer disconnects, empties the edits and sends switchDevice; a refused one
    // leaves everything as it was.
    QCOMPARE(device()->m_isConnected, !confirmed);
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), confirmed ? QStringLiteral("未连接") : QStringLiteral("已连接"));
    QCOMPARE(child<QLineEdit>("edit_productVersion")->text(), confirmed ? QString() : QStringLiteral("LX-48C"));
    QCOMPARE(sentComments(), confirmed ? QStringList { "switchDevice" } : QStringList());
}

// The host may report the disconnect while the question is still open.
void tst_Pellin::disConnectWhileAsking()
{
    connectBar();
    child<QPushButton>("btn_switch")->click();
    QVERIFY(notice()->isVisible());

    // The bar turns disconnected at once, without waiting for the answer.
    send("disConnect");
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    QVERIFY(!device()->m_isConnected);

    // A later yes still sends switchDevice even though the bar is already disconnected.
    QMetaObject::invokeMethod(notice(), "sigChangeEquipment", Q_ARG(bool, true));
    QCOMPARE(sentComments(), QStringList { "switchDevice" });
}

void tst_Pellin::failureNotices_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QVariant>("context");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("failed to connect") << "deviceFailToConnect" << QVariant() << "连接失败"
                                       << "尝试连接到设备时出错。\r\n请检查连接并重试。";
    // The page builds the text from the map: ports COM1, found LX-48C and chosen LX-803 give "COM1
    // 上的仪器是 LX-48C，不是所选的 LX-803。…请切换设备并选择 LX-48C。".
    QTest::newRow("another model answered")
        << "deviceOtherModel" << QVariant(QVariantMap{ { "found", "LX-48C" }, { "chosen", "LX-803" }, { "ports", "COM1" } })
        << "连接失败" << "COM1 上的仪器是 LX-48C，不是所选的 LX-803。\r\n请切换设备并选择 LX-48C。";
    QTest::newRow("reply time-out") << "waitForReplayTimeout" << QVariant() << "操作提示" << "仪器响应超时，请重试。";
}

void tst_Pellin::failureNotices()
{
    QFETCH(QString, comment);
    QFETCH(QVariant, context);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Starts a connection first so the progress box is up and the test can see the failure hide
    // it.
    child<QPushButton>("btn_switch")->click();
    m_recorder->messages.clear();

    // For rows with no context, send() passes the comment itself as the context.
    send(comment, context);

    QVERIFY(!progress()->isVisible());
    // All three failures use the red one-button box, and the bar stays disconnected.
    verifyNotice(type_redIconOneBtn, type_other, title, text);
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
    QVERIFY(m_recorder->messages.isEmpty());
}

void tst_Pellin::homePage_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("disconnected") << false;
    QTest::newRow("connected") << true;
}

void tst_Pellin::homePage()
{
    QFETCH(bool, connected);
    if (connected)
        connectBar();

    // HomePage from the host: connected, the page asks first and sends nothing; disconnected, it
    // sends switchDevice at once.
    send("HomePage");

    // Only a connected instrument needs the user's consent before the host leaves it.
    QCOMPARE(notice()->isVisible(), connected);
    QCOMPARE(sentComments(), connected ? QStringList() : QStringList { "switchDevice" });
    QCOMPARE(device()->m_isConnected, connected);
}

void tst_Pellin::readButton()
{
    QVERIFY(!child<QPushButton>("btn_readData")->isEnabled());
    // The button is disabled, so a click would do nothing; the slot is called by name to reach the
    // page's own check.
    QMetaObject::invokeMethod(m_panel.page, "slotReadData");
    // Reading without a connection shows a notice and sends nothing.
    verifyNotice(type_redIconOneBtn, type_other, "操作提示", "请先连接仪器。");
    QVERIFY(m_recorder->messages.isEmpty());

    notice()->hide();
    connectBar();
    child<QPushButton>("btn_readData")->click();
    // Once connected, the click sends readAuthInfo and shows no notice.
    QCOMPARE(sentComments(), QStringList { "readAuthInfo" });
    QVERIFY(!notice()->isVisible());
}

void tst_Pellin::authInfo_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("info");        // expected texts of kInfoEdits, in that order
    QTest::addColumn<QStringList>("authorised");  // function edits that read 已授权

    const QStringList empty { "", "", "", "", "", "" };
    QTest::newRow("empty object") << QJsonObject() << empty << QStringList();
    // Only the key total is set, so only edit_Ini_function reads 已授权 and the six info edits stay
    // empty.
    QTest::newRow("total only") << QJsonObject { { "total", true } } << empty << QStringList { "edit_Ini_function" };
    // Keys map to edits by name: OCT1 to edit_1Oct_function, Expose to edit_Personal_function, H24
    // to edit_24H_function, reverberation to edit_Rev_function; false values stay 未授权 and the
    // unknown key extra is ignored.
    QTest::newRow("every key") << QJsonObject { { "instrumentSerialType", "LX-48C" },
                                                { "instrumentSerialNumber", "0012345" },
                                                { "microphoneSerialType", "MP231" },
                                                { "microphoneSerialNumber", "M-778" },
                                                { "softwareVersion", "V2.1" },
                                                { "hardwareVersion", "H1.0" },
                                                { "total", true },
                                                { "sta", true },
                                                { "OCT1", true },
                                                { "OCT3", false },
                                                { "FFT", true },
                                                { "Expose", true },
                                                { "Sti", false },
                                                { "H24", true },
                                                { "indoor", false },
                                                { "reverberation", true },
                                                { "extra", true } }
                               << QStringList { "LX-48C", "0012345", "MP231", "M-778", "V2.1", "H1.0" }
                               << QStringList { "edit_Ini_function", "edit_Sta_function", "edit_1Oct_function",
                                                "edit_FFT_function", "edit_Personal_function", "edit_24H_function",
                                                "edit_Rev_function" };
    QTest::newRow("rows of renamed keys") << QJsonObject { { "Expose", true }, { "reverberation", true }, { "indoor", true } }
                                          << empty
                                          << QStringList { "edit_Personal_function", "edit_Rev_function",
                                                           "edit_Indoor_function" };
    // Only a JSON string fills an info edit and only a JSON true authorises: 48, 1, "true" and
    // null all leave the defaults.
    QTest::newRow("values of other types") << QJsonObject { { "instrumentSerialType", 48 },
                                                            { "total", 1 },
                                                            { "sta", "true" },
                                                            { "FFT", QJsonValue::Null } }
                                           << empty << QStringList();
}

void tst_Pellin::authInfo()
{
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, info);
    QFETCH(QStringList, authorised);

    // Sent while disconnected (init leaves the bar so); the page fills the edits anyway.
    send("authInfo", json);

    for (int i = 0; i < kInfoEdits.size(); ++i)
        QCOMPARE(child<QLineEdit>(qPrintable(kInfoEdits[i]))->text(), info[i]);
    for (const QString& name : kFunctionEdits) {
        const QLineEdit* edit = child<QLineEdit>(qPrintable(name));
        const bool expected = authorised.contains(name);
        // Uses QVERIFY2 so a failure names the edit that was wrong.
        QVERIFY2(edit->text() == (expected ? QStringLiteral("已授权") : QStringLiteral("未授权")), qPrintable(name));
        QCOMPARE(edit->styleSheet(), expected ? kAuthorisedStyle : kUnauthorisedStyle);
    }
}

void tst_Pellin::clearing()
{
    const QJsonObject json { { "instrumentSerialType", "LX-803" }, { "total", true }, { "H24", true } };
    // After clearing, every info edit is empty and every function edit reads 未授权 with the cleared
    // style.
    const auto verifyCleared = [this] {
        for (const QString& name : kInfoEdits)
            QVERIFY2(child<QLineEdit>(qPrintable(name))->text().isEmpty(), qPrintable(name));
        for (const QString& name : kFunctionEdits) {
            QCOMPARE(child<QLineEdit>(qPrintable(name))->text(), QStringLiteral("未授权"));
            QCOMPARE(child<QLineEdit>(qPrintable(name))->styleSheet(), kClearedStyle);
        }
    };

    send("authInfo", json);
    // The page's own clear button empties the data panel.
    child<QPushButton>("btn_clearData")->click();
    verifyCleared();

    // The host's clearUI also turns the bar to disconnected.
    connectBar();
    send("authInfo", json);
    send("clearUI");
    verifyCleared();
    QVERIFY(!device()->m_isConnected);
    QCOMPARE(child<QLabel>("lab_mgs1")->text(), QStringLiteral("未连接"));
}

// Checks that the panel's data is kept for the same instrument and dropped when the bar names
// another one.
void tst_Pellin::newInstrumentEmptiesThePanel()
{
    const QJsonObject json { { "instrumentSerialType", "LX-803" }, { "instrumentSerialNumber", "0080301" }, { "total", true } };
    const auto productNum = [this] { return child<QLineEdit>("edit_productNum")->text(); };
    connectBar("LX-803;0080301");
    send("authInfo", json);
    QCOMPARE(productNum(), QStringLiteral("0080301"));

    // The keep-alive repeats the same instrument's "connectInfo": what was read stays.
    connectBar("LX-803;0080301");
    QCOMPARE(productNum(), QStringLiteral("0080301"));

    // Another instrument: the bar and the panel never show two different ones.
    connectBar("LX-48C;0012345");
    QCOMPARE(child<QLabel>("lab_insNum")->text(), QStringLiteral("0012345"));
    QVERIFY(productNum().isEmpty());
    QCOMPARE(child<QLineEdit>("edit_Ini_function")->text(), QStringLiteral("未授权"));
}

void tst_Pellin::languageChange()
{
    QTranslator english;
    // Needs en.qm in the folder named by VELMORA_LANGUAGE_DIR.
    QVERIFY(english.load(QDir(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")).filePath("en.qm")));

    connectBar("KVR3380;0012345");
    send("authInfo", QJsonObject { { "instrumentSerialNumber", "0012345" }, { "total", true } });
    // Set after connectBar so the page's retranslation reads these stored values.
    device()->m_instrumentName = QStringLiteral("KVR3380");
    device()->m_instrumentNum = QStringLiteral("0012345");

    // The application posts the language change to every top-level widget.
    qApp->installTranslator(&english);
    // Installing a translator posts LanguageChange events; this delivers them now instead of
    // waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // With the stored name KVR3380 the retranslated label is expected to read LX-48C (checked
    // below).
    const QString kvr3380Model = child<QLabel>("lab_insType")->text();
    device()->m_instrumentName = QStringLiteral("LX-803");
    // Sent straight to the page after changing the stored name, to show the model label is rebuilt
    // from DeviceManager's name, not from its last text.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_panel.page, &languageChange);
    const QString otherModel = child<QLabel>("lab_insType")->text();
    // Every value is captured while English is active and compared only after the translator is
    // removed, so a failed QCOMPARE, which returns early, cannot leave English installed for other
    // tests.
    const QString authorisedText = child<QLineEdit>("edit_Ini_function")->text();
    const QString numberText = child<QLineEdit>("edit_productNum")->text();
    const QString statusText = child<QLabel>("lab_mgs1")->text();
    const QString insNum = child<QLabel>("lab_insNum")->text();
    // The longer English captions move every value field of a section alike.
    const auto valueColumns = [this](const QStringList& edits) {
        QSet<int> columns;
        for (const QString& name : edits) {
            QLineEdit* edit = child<QLineEdit>(qPrintable(name));
            // Activating the layout applies the new caption widths before the position is read.
            edit->parentWidget()->layout()->activate();
            columns.insert(edit->mapTo(m_panel.page, QPoint(0, 0)).x());
        }
        return columns.size();
    };
    const int infoColumns = valueColumns(kInfoEdits);
    const int functionColumns = valueColumns(kFunctionEdits);
    qApp->removeTranslator(&english);
    // Back to the untranslated texts, so the last two checks expect 已授权 again with the style
    // unchanged.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

    QCOMPARE(kvr3380Model, QStringLiteral("LX-48C"));
    QCOMPARE(otherModel, QStringLiteral("LX-803"));
    QCOMPARE(insNum, QStringLiteral("0012345"));
    QCOMPARE(statusText, QStringLiteral("Connected"));
    QCOMPARE(authorisedText, QStringLiteral("Authorised"));
    QCOMPARE(numberText, QStringLiteral("0012345"));
    QCOMPARE(infoColumns, 1);
    QCOMPARE(functionColumns, 1);
    QCOMPARE(child<QLineEdit>("edit_Ini_function")->styleSheet(), kAuthorisedStyle);
    QCOMPARE(child<QLineEdit>("edit_Ini_function")->text(), QStringLiteral("已授权"));
}

QTEST_MAIN(tst_Pellin)
#include "tst_pellin.moc"
