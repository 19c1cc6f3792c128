/*
 * Tests the Fennor function-template panel plugin against a database in a temporary directory. Two
 * rows are seeded, LX-48C with every flag set and LX-803 with every flag cleared. The tests then
 * drive the model tree and the per-model editors as a user would, and check the dataInfo rows, the
 * messages the plugin sends and the notice dialog. initTestCase must point VELMORA_DB at the
 * temporary file before it creates the database object and loads the panel. init restores both
 * rows before each test, and helpers find each model's editor by its dataType property.
 */
#include "cdatabase.h"
#include "dialogstyles.h"
#include "mymessagedialog.h"
#include "mytreewidget.h"
#include "panelplugin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {
// The plugin name, checked as the source of outgoing messages and in the identity test.
const QString kPlugin = QStringLiteral("PluginFunctionTemplate");
using Row = QMap<QString, QVariant>;
} // namespace

class tst_Fennor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void identity();
    void receivedMessagesOnlyLogged_data();
    void receivedMessagesOnlyLogged();
    void editorsShowTheStoredRows();
    void eachBoxSavesItsOwnColumn_data();
    void eachBoxSavesItsOwnColumn();
    void hiddenIndoorFlagsPassThrough();
    void unsavedEditsDiscardedOnReselect();
    void saveWithoutRowReportsFailure();
    void languageSwitchKeepsChoiceAndBoxes();

private:
    QWidget* editor(const QString& model) const;
    QCheckBox* box(const QString& model, const char* name) const;
    myTreeWidget* tree() const { return m_panel.page->findChild<myTreeWidget*>(); }
    myMessageDialog* notice() const { return m_panel.page->findChild<myMessageDialog*>(); }
    // Clicks the row-th child of the first tree item, where child 0 shows the LX-48C editor and
    // child 1 shows the LX-803 editor.
    void chooseModel(int row) { tree()->slotClicked(tree()->topLevelItem(0)->child(row), 0); }
    Row storedRow(const QString& model) const;
    void seedRow(const QString& model, bool value);

    QTemporaryDir m_work;
    std::unique_ptr<CDataBase> m_db;
    QPluginLoader m_loader;
    LoadedPanel m_panel;
};

QWidget* tst_Fennor::editor(const QString& model) const
{
    for (QWidget* candidate : m_panel.page->findChildren<QWidget*>("functiontemplateDialog")) {
        if (candidate->property("dataType").toString() == model)
            return candidate;
    }
    return nullptr;
}

QCheckBox* tst_Fennor::box(const QString& model, const char* name) const
{
    QWidget* page = editor(model);
    // A missing editor gives null instead of searching a null page.
    return page ? page->findChild<QCheckBox*>(QLatin1String(name)) : nullptr;
}

Row tst_Fennor::storedRow(const QString& model) const
{
    // Only the first matching row is read, and a missing row gives an empty map, which
    // saveWithoutRowReportsFailure relies on.
    QSqlQuery query = m_db->searchData("select * from dataInfo where instrumentType=:m", { { ":m", model } });
    Row row;
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
    }
    return row;
}

// Every flag of a model's row set to value.
void tst_Fennor::seedRow(const QString& model, bool value)
{
    QStringList sets;
    // The columns come from the stored row itself, so every flag column is set without naming
    // them, and the row must already exist.
    for (const QString& column : storedRow(model).keys()) {
        if (column != QLatin1String("instrumentType"))
            sets << column + "=:v";
    }
    // A failing QVERIFY here returns only from seedRow, not from its caller.
    QVERIFY(m_db->ExecuteSql("update dataInfo set " + sets.join(',') + " where instrumentType=:m",
                             { { ":v", value }, { ":m", model } }));
}

void tst_Fennor::initTestCase()
{
    QVERIFY(m_work.isValid());
    qputenv("VELMORA_DB", m_work.filePath("velmora.db").toLocal8Bit());
    m_db = std::make_unique<CDataBase>(QStringLiteral("tst_fennor"));
    // The rows are seeded before the panel loads, so its first read sees all-set and all-clear
    // models.
    seedRow("LX-48C", true);
    seedRow("LX-803", false);
    m_panel = loadPanel(m_loader, QStringLiteral("Fennor"));
    QVERIFY(m_panel.page);
    // Editors reload when they leave the screen, so the page is on screen as for the user.
    m_panel.page->show();
}

void tst_Fennor::init()
{
    // Tests click boxes and save, so both rows are put back to the seeded values first.
    seedRow("LX-48C", true);
    seedRow("LX-803", false);
    chooseModel(0);
    chooseModel(1);
    chooseModel(0); // both editors reload when one is hidden
    // Hidden so that a notice left by an earlier save cannot satisfy a visibility check.
    notice()->hide();
}

void tst_Fennor::cleanupTestCase()
{
    // The plugin is unloaded before the database object is destroyed.
    QVERIFY(m_loader.unload());
    m_db.reset();
}

void tst_Fennor::identity()
{
    verifyPanelIdentity(m_loader, m_panel, "FunctionTemplateModule", kPlugin, "IFunctionTemplate");
}

void tst_Fennor::receivedMessagesOnlyLogged_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("dst");
    QTest::addColumn<QString>("comment");
    // The first two messages are addressed to the plugin and the third to another plugin, and in
    // every case the plugin must only log and never reply.
    QTest::newRow("host broadcast") << "winMain" << kPlugin << "clearUI";
    QTest::newRow("chooser copy") << "PluginChoose" << kPlugin << "ChoseData";
    QTest::newRow("other dst") << "winMain" << "PluginRealTime" << "connectInfo";
}

void tst_Fennor::receivedMessagesOnlyLogged()
{
    QFETCH(QString, src);
    QFETCH(QString, dst);
    QFETCH(QString, comment);
    MessageRecorder recorder(m_panel.object);

    // ignoreMessage also fails the test if this exact log line, with dst and comment filled in, is
    // never printed.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("插件 %1 接收到消息： %2").arg(dst, comment)));
    m_panel.plugin->RecvMsg(panelMessage(src, dst, comment, "LX-48C"));

    QVERIFY(recorder.messages.isEmpty());
}

void tst_Fennor::editorsShowTheStoredRows()
{
    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("功能模块"));
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 2);
    QVERIFY(editor("LX-48C")->isVisibleTo(m_panel.page));
    QVERIFY(!editor("LX-803")->isVisibleTo(m_panel.page));
    const auto all48 = editor("LX-48C")->findChildren<QCheckBox*>();
    const auto all803 = editor("LX-803")->findChildren<QCheckBox*>();
    // There are 19 boxes: the 17 bound in eachBoxSavesItsOwnColumn_data plus the two hidden indoor
    // ones. Both editors are compared index by index, which relies on the same child order.
    QCOMPARE(all48.size(), 19);
    for (int i = 0; i < all48.size(); ++i) {
        QVERIFY(all48.at(i)->isChecked());
        QVERIFY(!all803.at(i)->isChecked());
    }
    // Indoor data is not offered.
    QVERIFY(box("LX-48C", "check_INDOOR")->isHidden());
    QVERIFY(box("LX-48C", "check_INDOOR_2")->isHidden());
    // The visible label differs from the object name.
    QCOMPARE(box("LX-48C", "check_FFT")->text(), QStringLiteral("Statistics_log"));

    chooseModel(1);
    QVERIFY(!editor("LX-48C")->isVisibleTo(m_panel.page));
    QVERIFY(editor("LX-803")->isVisibleTo(m_panel.page));
}

void tst_Fennor::eachBoxSavesItsOwnColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("column");
    // Each pair maps a box's object name to its dataInfo column. The indoor boxes are left out
    // because they are hidden.
    const char* const bindings[][2] = {
        { "check_all_1", "measureAll" },      { "check_sta_1", "measureSta" },
        { "check_FFT", "measureFFT" },        { "check_export", "measureExport" },
        { "check_1OCT_1", "measure1OCT" },    { "check_3OCT_1", "measure3OCT" },
        { "check_h24", "measure24H" },        { "check_all_2", "instantAll" },
        { "check_sta_2", "instantSta" },      { "check_export_2", "instantIExport" },
        { "check_1OCT_2", "instant1OCT" },    { "check_3OCT_2", "instant3OCT" },
        { "check_1OCT_3", "realTime1OCT" },   { "check_3OCT_3", "realTime3OCT" },
        { "check_sta_3", "realTimeSta" },     { "check_all_3", "realTimeAll" },
        { "check_sound", "sound" },
    };
    for (const auto& binding : bindings)
        QTest::newRow(binding[0]) << binding[0] << binding[1];
}

void tst_Fennor::eachBoxSavesItsOwnColumn()
{
    QFETCH(QString, name);
    QFETCH(QString, column);
    MessageRecorder recorder(m_panel.object);
    // Both messages go out before the notice.
    recorder.onMessage = [this](const PluginMetaData&) { QVERIFY(!notice()->isVisible()); };
    const Row before48 = storedRow("LX-48C");
    const Row before803 = storedRow("LX-803");

    // LX-48C starts all set, so the click clears the box, and for example check_FFT turns
    // measureFFT from 1 to 0. No other column of either row may change.
    box("LX-48C", qPrintable(name))->click();
    editor("LX-48C")->findChild<QPushButton*>("btn_save")->click();

    Row expected = before48;
    expected[column] = 0;
    QCOMPARE(storedRow("LX-48C"), expected);
    QCOMPARE(storedRow("LX-803"), before803);
    QCOMPARE(recorder.messages.size(), 2);
    // The two FlashData messages must arrive in this order, with the saved model as their context.
    const QStringList receivers{ "PluginRealTime", "PluginMeasuer" };
    for (int i = 0; i < 2; ++i) {
        const PluginMetaData& md = recorder.messages.at(i);
        QCOMPARE(md.src, kPlugin);
        QCOMPARE(md.dst, receivers.at(i));
        QCOMPARE(md.comment, QStringLiteral("FlashData"));
        QCOMPARE(md.msgContext.toString(), QStringLiteral("LX-48C"));
    }
    QVERIFY(notice()->isVisible());
    // The blue one-button style and this text are expected for a successful save, and the red
    // style for a failed one.
    QCOMPARE(notice()->dialogStyle(), int(type_blueIconOneBtn));
    QCOMPARE(notice()->findChild<QLabel*>("lab_text")->text(), QStringLiteral("保存成功。"));
}

void tst_Fennor::hiddenIndoorFlagsPassThrough()
{
    // The indoor boxes are hidden, so the flags are set directly. The save must keep measureINDOOR
    // at 1 even though the rest of the LX-803 row is 0.
    QVERIFY(m_db->ExecuteSql("update dataInfo set measureINDOOR=1,instantINDOOR=0 where instrumentType='LX-803'"));
    chooseModel(1);
    // sound goes from 0 to 1, which shows the save did write the row.
    box("LX-803", "check_sound")->click();

    editor("LX-803")->findChild<QPushButton*>("btn_save")->click();

    const Row row = storedRow("LX-803");
    QCOMPARE(row.value("measureINDOOR").toInt(), 1);
    QCOMPARE(row.value("instantINDOOR").toInt(), 0);
    QCOMPARE(row.value("sound").toInt(), 1);
}

void tst_Fennor::unsavedEditsDiscardedOnReselect()
{
    MessageRecorder recorder(m_panel.object);
    // This clears a box that was seeded as set, without saving.
    box("LX-48C", "check_sta_3")->click();
    QVERIFY(!box("LX-48C", "check_sta_3")->isChecked());

    // Choosing away and back reloads the editor from the database, so the unsaved change is lost.
    chooseModel(1);
    chooseModel(0);

    QVERIFY(box("LX-48C", "check_sta_3")->isChecked());
    QCOMPARE(storedRow("LX-48C").value("realTimeSta").toInt(), 1);
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Fennor::saveWithoutRowReportsFailure()
{
    const Row stored = storedRow("LX-803");
    // The row is deleted and the model is reselected, so the editor reloads with no stored row.
    QVERIFY(m_db->ExecuteSql("delete from dataInfo where instrumentType='LX-803'"));
    chooseModel(1);
    MessageRecorder recorder(m_panel.object);

    editor("LX-803")->findChild<QPushButton*>("btn_save")->click();

    // The failed save must not create the row.
    QVERIFY(storedRow("LX-803").isEmpty());
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(notice()->isVisible());
    QCOMPARE(notice()->dialogStyle(), int(type_redIconOneBtn));
    QCOMPARE(notice()->findChild<QLabel*>("lab_text")->text(), QStringLiteral("保存失败。"));

    // The deleted row is reinserted with one named bind per column, so that later tests' init and
    // seedRow find it again.
    QStringList columns = stored.keys();
    QStringList placeholders;
    QMap<QVariant, QVariant> binds;
    for (const QString& column : columns) {
        placeholders << ":" + column;
        binds.insert(":" + column, stored.value(column));
    }
    QVERIFY(m_db->ExecuteSql(QString("insert into dataInfo(%1) values(%2)").arg(columns.join(','), placeholders.join(',')),
                             binds));
}

void tst_Fennor::languageSwitchKeepsChoiceAndBoxes()
{
    chooseModel(1);
    // LX-803 starts all clear, so this checks the box, and the change stays unsaved.
    box("LX-803", "check_all_1")->click();
    QTranslator english;
    QVERIFY(english.load(QDir(qEnvironmentVariable("VELMORA_LANGUAGE_DIR")).filePath("en.qm")));
    qApp->installTranslator(&english);
    QEvent languageChange(QEvent::LanguageChange);
    // The LanguageChange event is sent straight to the page, which is where it is handled.
    QCoreApplication::sendEvent(m_panel.page, &languageChange);

    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("Function modules"));
    // The checked-item map is keyed by the top item's text, so after translation the selection
    // must sit under the English key.
    QCOMPARE(tree()->m_checkedItemMap.value("Function modules"), QStringLiteral("LX-803"));
    QVERIFY(box("LX-803", "check_all_1")->isChecked());
    QCOMPARE(box("LX-803", "check_sound")->text(), QStringLiteral("Recording"));
    QVERIFY(editor("LX-803")->isVisibleTo(m_panel.page));

    // Removing the translator and resending the event puts the page back in its first language for
    // later tests. The selection is then found under the original key again.
    qApp->removeTranslator(&english);
    QCoreApplication::sendEvent(m_panel.page, &languageChange);
    QCOMPARE(tree()->m_checkedItemMap.value("功能模块"), QStringLiteral("LX-803"));
}

QTEST_MAIN(tst_Fennor)
#include "tst_fennor.moc"
