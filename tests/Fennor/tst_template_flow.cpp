// The function-template and real-time plug-ins loaded by the plug-in manager, as the program loads
// them: a save on the function-template page reaches the real-time page through the manager.

#include "cdatabase.h"
#include "datawidget.h"
#include "devicemanager.h"
#include "mytreewidget.h"
#include "panelplugin.h"
#include "pluginsmanager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// The four real-time pages expected when every realTime flag is set: the rows before any save, and
// still the rows for LX-48C afterwards, since the save below changes only the LX-803 editor.
const QStringList kAllPages{ "1/1 octave", "1/3 octave", "Integrating", "Statistics" };
}

class tst_TemplateFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void savedFlagsRebuildTheRealTimeTree_data();
    void savedFlagsRebuildTheRealTimeTree();

private:
    static QWidget* page(const QString& id);
    static QStringList realTimeRows();

    // Holds the copied plug-ins and the database for the whole test case, because the environment
    // set in initTestCase points into it.
    QTemporaryDir m_work;
};

// Returns null when no plug-in with that id is loaded or its instance is not an IPlugin, so
// callers can QVERIFY the result.
QWidget* tst_TemplateFlow::page(const QString& id)
{
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(id);
    IPlugin* plugin = loader ? qobject_cast<IPlugin*>(loader->instance()) : nullptr;
    return plugin ? plugin->GetView()->GetQWidget() : nullptr;
}

// Reads the data names of the widgets under the first top-level item of the real-time tree, in
// tree order; the list is empty when the tree has no title item.
QStringList tst_TemplateFlow::realTimeRows()
{
    auto* tree = page("PluginRealTime")->findChild<myTreeWidget*>();
    QStringList rows;
    QTreeWidgetItem* title = tree->topLevelItem(0);
    for (int i = 0; title && i < title->childCount(); ++i)
        rows << qobject_cast<dataWidget*>(tree->itemWidget(title->child(i), 0))->getDataName();
    return rows;
}

void tst_TemplateFlow::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QDir work(m_work.path());
    QVERIFY(work.mkpath("plugins"));
    // Copies the two built panel plug-ins into the temporary plugins folder under lib<name>.so
    // names.
    for (const char* name : { "Dastrel", "Fennor" })
        QVERIFY(QFile::copy(panelPluginPath(name), work.filePath(QStringLiteral("plugins/lib%1.so").arg(name))));
    // Both variables are set before LoadAllPlugins, so the plug-ins load with the test's folder
    // and database.
    qputenv("VELMORA_PLUGIN_DIR", work.filePath("plugins").toLocal8Bit());
    qputenv("VELMORA_DB", work.filePath("velmora.db").toLocal8Bit());
    PluginManager::instance()->LoadAllPlugins();
    QVERIFY(page("PluginRealTime"));
    QVERIFY(page("PluginFunctionTemplate"));
    // The editor found later must be visible, which needs its page shown.
    page("PluginFunctionTemplate")->show();
}

void tst_TemplateFlow::cleanupTestCase()
{
    PluginManager::instance()->UnloadAllPlugins();
}

void tst_TemplateFlow::savedFlagsRebuildTheRealTimeTree_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("rows");
    // Only the LX-803 editor's two octave boxes are clicked, so LX-803 drops to its last two pages
    // while LX-48C keeps all four.
    QTest::newRow("LX-803 chosen") << "LX-803" << QStringList{ "Integrating", "Statistics" };
    QTest::newRow("LX-48C chosen") << "LX-48C" << kAllPages;
}

void tst_TemplateFlow::savedFlagsRebuildTheRealTimeTree()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, rows);
    CDataBase db(QStringLiteral("tst_template_flow"));
    // Every dataInfo row gets all four flags again, so each data row starts from four pages and
    // undoes the previous row's save.
    QVERIFY(db.ExecuteSql("update dataInfo set realTime1OCT=1,realTime3OCT=1,realTimeAll=1,realTimeSta=1"));
    // What the host and the chooser do when the user picks a model.
    DeviceManager::GetInstance()->setInstrumentName(chosen);
    // Before the save, either model shows all four pages.
    PluginManager::instance()->RecvMsg(panelMessage("PluginChoose", "PluginRealTime", "ChoseData", chosen));
    QCOMPARE(realTimeRows(), kAllPages);

    // On the function-template page: LX-803 without its two octave pages.
    QWidget* templates = page("PluginFunctionTemplate");
    auto* tree = templates->findChild<myTreeWidget*>();
    // Through LX-48C, so that both editors show the stored rows.
    tree->slotClicked(tree->topLevelItem(0)->child(0), 0);
    tree->slotClicked(tree->topLevelItem(0)->child(1), 0);
    QWidget* editor = nullptr;
    // Among all dialogs with this object name, the one whose dataType is LX-803 is kept; if
    // several match, the last one wins.
    for (QWidget* candidate : templates->findChildren<QWidget*>("functiontemplateDialog")) {
        if (candidate->property("dataType").toString() == QLatin1String("LX-803"))
            editor = candidate;
    }
    QVERIFY(editor && editor->isVisible());
    // Each click toggles a box. The flags were all set to 1 above, so these two clicks uncheck the
    // two octave boxes before saving.
    editor->findChild<QCheckBox*>("check_1OCT_3")->click();
    editor->findChild<QCheckBox*>("check_3OCT_3")->click();
    editor->findChild<QPushButton*>("btn_save")->click();

    // Nothing waits here, so the save has to rebuild the real-time tree before the click returns.
    QCOMPARE(realTimeRows(), rows);
    // The current page becomes the first remaining row: "Integrating" for LX-803, "1/1 octave" for
    // LX-48C.
    QCOMPARE(page("PluginRealTime")->property("dataPage").toString(), rows.first());
}

QTEST_MAIN(tst_TemplateFlow)
#include "tst_template_flow.moc"
