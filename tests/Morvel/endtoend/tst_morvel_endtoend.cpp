// The measurement page in the real main window against the simulated instrument: choose, connect,
// download, browse every kind with its count, open what was downloaded and a file from disk, switch
// the language and back, clear.

#include "../../Framework/programmodule.h"
#include "../../Linnet/instrumentsim.h"

#include "applicationtranslator.h"
#include "cdatabase.h"
#include "devicemanager.h"
#include "measuretype.h"
#include "mymessagedialog.h"
#include "pluginsmanager.h"

#include "iview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDir>
#include <QGuiApplication>
#include <QWindow>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

namespace {
const char* const kSerial48 = "SN048777";
const char* const kSerial8870 = "SN887001";
// Places of the pages in the measurement page: the total-value category page, the instant-data
// total page and the recordings page.
const int kTotalCategoryPage = 0;
const int kOctave3CategoryPage = 3;
const int kInstantTotalPage = 0;
const int kRecordingsPage = 6;
// The record tables' start-time column.
const int kStartTimeColumn = 4;

// Tree item of each stored kind code, by title.
struct KindItem
{
    QString code;
    int title;
    QString item;
};

const QList<KindItem>& kindItems()
{
    static const QList<KindItem> items{
        { LinnetKind::TolData, 0, "总值数据" },   { LinnetKind::StaData, 0, "统计数据" },
        { LinnetKind::OCT1, 0, "1/1 octave" },    { LinnetKind::OCT3, 0, "1/3 octave" },
        { LinnetKind::FFT, 0, "Statistics_log" }, { LinnetKind::Expose, 0, "声暴露级数据" },
        { LinnetKind::H24, 0, "24小时数据" },     { LinnetKind::INDOOR, 0, "室内测量数据" },
        { "TOTAL_DRE", 1, "总值数据" },           { "STATS_DRE", 1, "统计数据" },
        { "1/1OCT_DRE", 1, "1/1 octave" },        { "1/3OCT_DRE", 1, "1/3 octave" },
        { "INDOOR_DRE", 1, "室内测量数据" },      { "Expose_DRE", 1, "声暴露级数据" },
    };
    return items;
}
} // namespace

class tst_MorvelEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void lx48cOverASerialLink();
    void closingDuringADownloadAsks();
    void downloadEndingUnderTheCloseQuestion_data();
    void downloadEndingUnderTheCloseQuestion();
    void disconnectWhileADownloadStarts_data();
    void disconnectWhileADownloadStarts();
    void kvr8870BehindTheUsbBridge();

private:
    QWidget* page(const char* pluginId) const;
    QWidget* measurePage() const { return page("PluginMeasuer"); }
    template<typename T>
    T* find(const char* pluginId, const char* name) const
    {
        QWidget* view = page(pluginId);
        return view ? view->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QTreeWidget* tree() const { return measurePage()->findChild<QTreeWidget*>(); }
    QString treeCount(int title, const QString& item) const;
    QStringList treeItems(int title) const;
    QString noticeText() const;
    QWidget* closeQuestion() const;
    void dismissNotice();
    // Answers the page's question before disconnecting with yes.
    void confirmDisconnect();
    // Plays an LX-48C on COM1 (a generated tree, made once) with the extra switches and connects to
    // it through the chooser page.
    void connectLx48c(InstrumentSim& sim, const QStringList& extra);
    // Connects so, each reply delayed by delayMs, and starts a download: its progress box, once
    // the box is up and the download runs (null on failure).
    QWidget* startDownload(InstrumentSim& sim, int delayMs);
    bool generate(const QString& root, const QString& model, const QString& serial);
    int storedRows(const QString& sql);
    void downloadAndCompareCounts();
    QList<QWidget*> pagesOf(const char* className) const;
    void openFirstRecordWithItsFiles();
    void openNewestInstantData();
    void openRecording();
    void switchLanguage(const char* action);
    QWidget* totalRecordTable() const;
    void chooseHiddenColumns(const QList<int>& rows);
    void compareHiddenColumns(const QStringList& names);

    QTemporaryDir m_work;
    ProgramModule m_program;
    std::unique_ptr<CDataBase> m_db;
};

QWidget* tst_MorvelEndToEnd::page(const char* pluginId) const
{
    QPluginLoader* loader = PluginManager::instance()->GetPlugin(QLatin1String(pluginId));
    IPlugin* plugin = loader ? qobject_cast<IPlugin*>(loader->instance()) : nullptr;
    return plugin ? plugin->GetView()->GetQWidget() : nullptr;
}

bool tst_MorvelEndToEnd::generate(const QString& root, const QString& model, const QString& serial)
{
    QProcess generator;
    generator.start(InstrumentSim::program(), { "--model", model, "--serial", serial, "--generate", "44",
                                                "--per-folder", "4", "--root", root, "--generate-only" });
    return generator.waitForFinished(20000) && generator.exitCode() == 0;
}

void tst_MorvelEndToEnd::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QDir work(m_work.path());
    QVERIFY(work.mkpath("serial") && work.mkpath("plugins") && work.mkpath("tool"));
    for (const char* name : { "Quenby", "Morvel" }) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        QVERIFY(QFile::copy(QDir(qEnvironmentVariable("VELMORA_BUILT_PLUGIN_DIR")).filePath(file),
                            work.filePath("plugins/" + file)));
    }
    qputenv("VELMORA_PLUGIN_DIR", work.filePath("plugins").toLocal8Bit());
    qputenv("VELMORA_SERIAL_DIR", work.filePath("serial").toLocal8Bit());
    qputenv("VELMORA_HOME", m_work.path().toLocal8Bit());
    qputenv("VELMORA_TOOL_DIR", work.filePath("tool").toLocal8Bit());
    // The USB bridge's scripts, answering as a working bridge does.
    for (const auto& script : { std::make_pair("openTcpConnect.sh", "usbStart"), std::make_pair("closeTcpConnect.sh", "usbStop"),
                                std::make_pair("stopSendFile.sh", "usbStopSend") }) {
        QFile file(work.filePath(QStringLiteral("tool/") + script.first));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\nprintf 'Broadcast completed: result=0\\n") + script.second + "\\n'\n");
    }

    // Started in Chinese, with its catalogue, as the program starts.
    QVERIFY(ApplicationTranslator::install(ApplicationTranslator::filePath(false)));
    QVERIFY(m_program.start(m_work.path()));
    QVERIFY(measurePage());
    measurePage()->window()->show();
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_endToEnd"));
}

void tst_MorvelEndToEnd::cleanupTestCase()
{
    m_db.reset();
    m_program.stop();
    ApplicationTranslator::remove();
}

void tst_MorvelEndToEnd::cleanup()
{
    // Each function starts as the program does: nothing connected, no connection task, no notice.
    dismissNotice();
    if (DeviceManager::GetInstance()->m_isConnected) {
        find<QPushButton>("PluginMeasuer", "btn_switch")->click();
        confirmDisconnect();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::GetInstance()->m_isConnected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->connectionTaskRunning(), 10000);
    dismissNotice();
}

QStringList tst_MorvelEndToEnd::treeItems(int title) const
{
    QStringList items;
    QTreeWidgetItem* top = tree()->topLevelItem(title);
    for (int r = 0; top && r < top->childCount(); ++r)
        items << tree()->itemWidget(top->child(r), 0)->findChild<QLabel*>("labDateName")->text();
    return items;
}

QString tst_MorvelEndToEnd::treeCount(int title, const QString& item) const
{
    QTreeWidgetItem* top = tree()->topLevelItem(title);
    for (int r = 0; top && r < top->childCount(); ++r) {
        QWidget* row = tree()->itemWidget(top->child(r), 0);
        if (row->findChild<QLabel*>("labDateName")->text() == item)
            return row->findChild<QLabel*>("labDateCount")->text();
    }
    return QStringLiteral("absent");
}

QString tst_MorvelEndToEnd::noticeText() const
{
    for (QWidget* dialog : measurePage()->findChildren<QWidget*>()) {
        if (dialog->inherits("myMessageDialog") && dialog->isVisible())
            return dialog->findChild<QLabel*>("lab_text")->text();
    }
    return QString();
}

// The main window's close question while it is up.
QWidget* tst_MorvelEndToEnd::closeQuestion() const
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* text = widget->findChild<QLabel*>("lab_text");
        if (widget->objectName() == QLatin1String("myMessageDialog") && widget->isVisible() && text
            && text->text().contains(QStringLiteral("确认关闭软件")))
            return widget;
    }
    return nullptr;
}

void tst_MorvelEndToEnd::dismissNotice()
{
    for (QWidget* dialog : measurePage()->findChildren<QWidget*>()) {
        if (dialog->inherits("myMessageDialog"))
            dialog->hide();
    }
}

void tst_MorvelEndToEnd::confirmDisconnect()
{
    for (QWidget* dialog : measurePage()->findChildren<QWidget*>()) {
        if (dialog->inherits("myMessageDialog"))
            QVERIFY(QMetaObject::invokeMethod(dialog, "sigChangeEquipment", Q_ARG(bool, true)));
    }
}

int tst_MorvelEndToEnd::storedRows(const QString& sql)
{
    QSqlQuery query = m_db->searchData(sql, {});
    return query.next() ? query.value(0).toInt() : -1;
}

void tst_MorvelEndToEnd::switchLanguage(const char* action)
{
    // The language actions sit in the settings menu, a window of its own.
    QAction* choice = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && !choice)
            choice = menu->findChild<QAction*>(QLatin1String(action));
    }
    QVERIFY(choice);
    choice->trigger();
    QCoreApplication::processEvents();
}

QWidget* tst_MorvelEndToEnd::totalRecordTable() const
{
    QWidget* totals = pagesOf("dataTabPage").value(kTotalCategoryPage);
    return totals ? totals->findChild<QWidget*>(QStringLiteral("measureDataTable")) : nullptr;
}

// The total table's chooser, opened by its settings button: the given rows unticked, the rest
// ticked, then OK.
void tst_MorvelEndToEnd::chooseHiddenColumns(const QList<int>& rows)
{
    QWidget* table = totalRecordTable();
    QVERIFY(table);
    table->findChild<QPushButton*>(QStringLiteral("btn_setting"))->click();
    auto* list = table->findChild<QListWidget*>(QStringLiteral("listWidget_columns"));
    QVERIFY(list && list->isVisible());
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(rows.contains(row) ? Qt::Unchecked : Qt::Checked);
    table->findChild<QPushButton*>(QStringLiteral("btn_confirm"))->click();
    QVERIFY(!list->isVisible());
}

// The total table hides exactly these columns, its chooser opens with exactly these unticked, OK
// there keeps them, and the stored row names them as the table shows them.
void tst_MorvelEndToEnd::compareHiddenColumns(const QStringList& names)
{
    QWidget* table = totalRecordTable();
    QVERIFY(table);
    auto* data = table->findChild<QTableWidget*>(QStringLiteral("tableWidget_left"));
    const auto hiddenHeaders = [data] {
        QStringList hidden;
        for (int column = 0; column < data->columnCount(); ++column) {
            if (data->isColumnHidden(column))
                hidden << data->horizontalHeaderItem(column)->text();
        }
        return hidden;
    };
    QCOMPARE(hiddenHeaders(), names);
    table->findChild<QPushButton*>(QStringLiteral("btn_setting"))->click();
    auto* list = table->findChild<QListWidget*>(QStringLiteral("listWidget_columns"));
    QStringList unticked;
    QList<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Unchecked) {
            unticked << list->item(row)->text();
            rows << row;
        }
    }
    QCOMPARE(unticked, names);
    table->findChild<QPushButton*>(QStringLiteral("btn_confirm"))->click();
    QCOMPARE(hiddenHeaders(), names);
    QSqlQuery stored = m_db->searchData(QStringLiteral("SELECT hideList FROM functionChoiseData WHERE functionType=0"), {});
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), names.join(QLatin1Char(';')));
}

void tst_MorvelEndToEnd::downloadAndCompareCounts()
{
    QPushButton* read = find<QPushButton>("PluginMeasuer", "btn_readData");
    QVERIFY(read->isEnabled());
    read->click();
    QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("数据读取完成。"), 120000);
    QVERIFY(read->isEnabled());

    // Every kind the tree offers shows what the download stored for it on the current channel.
    const int channel = DeviceManager::GetInstance()->m_currentChannel;
    int shown = 0;
    for (const KindItem& kind : kindItems()) {
        if (!treeItems(kind.title).contains(kind.item))
            continue;
        const QString table = kind.title == 0 ? QStringLiteral("measureData") : QStringLiteral("instantTime");
        const int stored = storedRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE dataType='%2' AND channel=%3")
                                          .arg(table, kind.code).arg(channel));
        QCOMPARE(treeCount(kind.title, kind.item), QStringLiteral("(%1)").arg(stored));
        shown += stored;
    }
    QVERIFY(shown > 0);
    const int sounds = storedRows(QStringLiteral("SELECT COUNT(*) FROM soundRecord WHERE channel=%1").arg(channel));
    QVERIFY(sounds > 0);
    QCOMPARE(treeCount(2, "录音"), QStringLiteral("(%1)").arg(sounds));
}

QList<QWidget*> tst_MorvelEndToEnd::pagesOf(const char* className) const
{
    // In creation order: index = kind (category pages) or page type (browser pages).
    QList<QWidget*> pages;
    for (QWidget* widget : measurePage()->findChildren<QWidget*>()) {
        if (widget->inherits(className))
            pages << widget;
    }
    return pages;
}

void tst_MorvelEndToEnd::openFirstRecordWithItsFiles()
{
    // The oldest total-value record refers to its folder's instant-data file and recording; the
    // View button fetches both from the instrument through the page. Each read of the table
    // turns its start-time order round, so the oldest row is found by its start time.
    QWidget* totals = pagesOf("dataTabPage").value(kTotalCategoryPage);
    QVERIFY(totals);
    QTabWidget* tabs = totals->findChild<QTabWidget*>();
    QVERIFY(tabs);
    const int tabsBefore = tabs->count();
    QList<QPushButton*> viewButtons;  // one per table row, in row order
    for (QPushButton* button : totals->findChildren<QPushButton*>()) {
        if (button->text() == QCoreApplication::translate("measureDataTable", "View"))
            viewButtons << button;
    }
    const int records = storedRows(QStringLiteral("SELECT COUNT(*) FROM measureData WHERE dataType='%1' AND channel=1")
                                       .arg(LinnetKind::TolData));
    QVERIFY(records > 0 && records <= viewButtons.size());
    auto* rows = totals->findChild<QTableWidget*>(QStringLiteral("tableWidget_left"));
    QVERIFY(rows && rows->rowCount() >= records);
    int oldest = 0;
    for (int row = 1; row < records; ++row) {
        if (rows->item(row, kStartTimeColumn)->text() < rows->item(oldest, kStartTimeColumn)->text())
            oldest = row;
    }
    QPushButton* view = viewButtons.at(oldest);
    view->click();
    dismissNotice();
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), tabsBefore + 1, 60000);
    QVERIFY(storedRows("SELECT COUNT(*) FROM instantTime WHERE length(dataJSon) > 19") > 0);
    QVERIFY(storedRows("SELECT COUNT(*) FROM soundRecord WHERE length(soundInfo) > 4") > 0);
    QCOMPARE(noticeText(), QString());
}

void tst_MorvelEndToEnd::openNewestInstantData()
{
    // The newest instant-data file was not part of the record opened before: a click fetches it.
    const char* const fetched = "SELECT COUNT(*) FROM instantTime WHERE length(dataJSon) > 19";
    const int fetchedBefore = storedRows(QString::fromLatin1(fetched));
    QWidget* browser = pagesOf("soundRecodeView").value(kInstantTotalPage);
    QListWidget* list = browser->findChild<QListWidget*>(QStringLiteral("list_left"));
    QVERIFY(list && list->count() > 0);
    list->setCurrentRow(0);
    dismissNotice();
    QVERIFY(QMetaObject::invokeMethod(browser, "on_list_left_clicked", Q_ARG(QModelIndex, list->currentIndex())));
    QTRY_COMPARE_WITH_TIMEOUT(storedRows(QString::fromLatin1(fetched)), fetchedBefore + 1, 60000);
    QCOMPARE(noticeText(), QString());
}

void tst_MorvelEndToEnd::openRecording()
{
    // A recording that is not stored yet: the record and the instant-data entry opened before
    // fetched theirs.
    const char* const fetched = "SELECT COUNT(*) FROM soundRecord WHERE length(soundInfo) > 4";
    const int fetchedBefore = storedRows(QString::fromLatin1(fetched));
    QWidget* browser = pagesOf("soundRecodeView").value(kRecordingsPage);
    QListWidget* list = browser->findChild<QListWidget*>(QStringLiteral("list_left"));
    QVERIFY(list && list->count() > 0);
    int row = -1;
    for (int r = 0; r < list->count() && row < 0; ++r) {
        const int id = list->item(r)->data(Qt::UserRole).value<QMap<QString, QString>>().value(QStringLiteral("id")).toInt();
        if (storedRows(QStringLiteral("SELECT COUNT(*) FROM soundRecord WHERE id_s=%1 AND IFNULL(length(soundInfo), 0) <= 4").arg(id)) == 1)
            row = r;
    }
    QVERIFY2(row >= 0, "every recording is stored already");
    const int id = list->item(row)->data(Qt::UserRole).value<QMap<QString, QString>>().value(QStringLiteral("id")).toInt();
    list->setCurrentRow(row);
    dismissNotice();
    QVERIFY(QMetaObject::invokeMethod(browser, "on_list_left_clicked", Q_ARG(QModelIndex, list->currentIndex())));
    QTRY_COMPARE_WITH_TIMEOUT(storedRows(QString::fromLatin1(fetched)), fetchedBefore + 1, 60000);
    QSqlQuery query = m_db->searchData(QStringLiteral("SELECT soundInfo FROM soundRecord WHERE id_s=%1").arg(id), {});
    QVERIFY(query.next());
    QVERIFY2(QFileInfo::exists(query.value(0).toString()), qPrintable(query.value(0).toString()));
    QCOMPARE(noticeText(), QString());
}

void tst_MorvelEndToEnd::connectLx48c(InstrumentSim& sim, const QStringList& extra)
{
    const QString root = QDir(m_work.path()).filePath("tree48slow");
    if (!QFileInfo::exists(root))
        QVERIFY(generate(root, "LX-48C", kSerial48));
    const QString port = QDir(m_work.path()).filePath("serial/COM1");
    QFile::remove(port);
    QVERIFY2(sim.start(QStringList{ "--model", "LX-48C", "--serial", kSerial48, "--root", root, "--pty", port } + extra),
             sim.errors().constData());
    find<QPushButton>("PluginChoose", "btn_LX_48C")->click();
    find<QPushButton>("PluginChoose", "btn_confirm_device")->click();
    // The bar may still show an instrument an earlier test left connected: this one's model counts.
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("PluginMeasuer", "lab_insType")->text(), QStringLiteral("LX-48C"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("已连接"), 20000);
}

QWidget* tst_MorvelEndToEnd::startDownload(InstrumentSim& sim, int delayMs)
{
    dismissNotice();
    connectLx48c(sim, { "--delay", QString::number(delayMs) });
    if (QTest::currentTestFailed())
        return nullptr;
    QWidget* progress = measurePage()->findChild<QWidget*>(QStringLiteral("myProgressBox"));
    find<QPushButton>("PluginMeasuer", "btn_readData")->click();
    if (!QTest::qWaitFor([progress] { return progress->isVisible() && winMain::getInstance()->downloadRunning(); }, 30000))
        return nullptr;
    return progress;
}

void tst_MorvelEndToEnd::lx48cOverASerialLink()
{
    const QString root = QDir(m_work.path()).filePath("tree48");
    QVERIFY(generate(root, "LX-48C", kSerial48));
    InstrumentSim sim;
    QVERIFY2(sim.start({ "--model", "LX-48C", "--serial", kSerial48, "--root", root, "--pty",
                         QDir(m_work.path()).filePath("serial/COM1") }),
             sim.errors().constData());

    find<QPushButton>("PluginChoose", "btn_LX_48C")->click();
    find<QPushButton>("PluginChoose", "btn_confirm_device")->click();
    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("PluginMeasuer", "lab_insNum")->text(), QString::fromLatin1(kSerial48), 20000);
    QCOMPARE(find<QLabel>("PluginMeasuer", "lab_insType")->text(), QStringLiteral("LX-48C"));
    QCOMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("已连接"));
    // LX-48C offers no FFT page.
    QVERIFY(!treeItems(0).contains("Statistics_log"));

    downloadAndCompareCounts();

    // Browse every kind the tree offers: each click shows exactly one page.
    for (int title = 0; title < 3; ++title) {
        for (int row = 0; row < tree()->topLevelItem(title)->childCount(); ++row) {
            QVERIFY(QMetaObject::invokeMethod(tree(), "slotClicked", Q_ARG(QTreeWidgetItem*, tree()->topLevelItem(title)->child(row)),
                                              Q_ARG(int, 0)));
            int shown = 0;
            for (const char* kind : { "dataTabPage", "soundRecodeView" }) {
                for (QWidget* page : pagesOf(kind))
                    shown += page->isHidden() ? 0 : 1;
            }
            QCOMPARE(shown, 1);
        }
    }

    openFirstRecordWithItsFiles();
    openNewestInstantData();
    openRecording();

    // A measurement file from disk opens as a detail tab of its kind's page.
    QDirIterator files(root, { "Octave13_*.KVR" }, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(files.hasNext());
    QTabWidget* octaveTabs = pagesOf("dataTabPage").value(kOctave3CategoryPage)->findChild<QTabWidget*>();
    QVERIFY(octaveTabs);
    const int tabsBefore = octaveTabs->count();
    dismissNotice();
    QVERIFY(QMetaObject::invokeMethod(measurePage(), "openFile", Q_ARG(QString, files.next())));
    QCOMPARE(tree()->currentItem()->parent()->text(0), QStringLiteral("积分数据"));
    QTRY_COMPARE(octaveTabs->count(), tabsBefore + 1);
    QCOMPARE(noticeText(), QString());

    // Place and method hidden in Chinese stay hidden through the language actions and back.
    QVERIFY(QMetaObject::invokeMethod(tree(), "slotClicked", Q_ARG(QTreeWidgetItem*, tree()->topLevelItem(0)->child(0)),
                                      Q_ARG(int, 0)));
    chooseHiddenColumns({ 2, 3 });
    compareHiddenColumns({ "测点名   ▾", "测量方式" });

    // Both languages and back, without losing the counts.
    const QString totalCount = treeCount(0, "总值数据");
    switchLanguage("enAction");
    compareHiddenColumns({ "Name   ▾", "Method" });
    QTRY_COMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("Connected"));
    QCOMPARE(tree()->topLevelItem(0)->text(0), QStringLiteral("Historical record"));
    QCOMPARE(treeItems(1).value(0), QStringLiteral("Integrating"));
    QCOMPARE(treeCount(0, "Integral"), totalCount);
    QCOMPARE(find<QPushButton>("PluginMeasuer", "btn_readData")->text(), QStringLiteral("Read Data"));
    switchLanguage("cnAction");
    compareHiddenColumns({ "测点名   ▾", "测量方式" });
    chooseHiddenColumns({});
    QTRY_COMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("已连接"));
    QCOMPARE(tree()->topLevelItem(1)->text(0), QStringLiteral("瞬时数据"));
    QCOMPARE(treeCount(0, "总值数据"), totalCount);

    // Clear: the pages and the three tables are empty.
    find<QPushButton>("PluginMeasuer", "btn_clearData")->click();
    QCOMPARE(treeCount(0, "总值数据"), QStringLiteral("(0)"));
    for (const char* table : { "measureData", "instantTime", "soundRecord" })
        QCOMPARE(storedRows(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0);

    // Disconnect through the switch button and its question.
    find<QPushButton>("PluginMeasuer", "btn_switch")->click();
    confirmDisconnect();
    QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::GetInstance()->m_isConnected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->connectionTaskRunning(), 10000);
}

void tst_MorvelEndToEnd::closingDuringADownloadAsks()
{
    // Slow replies keep the download, and its progress box, up while the closes are tried.
    InstrumentSim sim;
    QWidget* progress = startDownload(sim, 300);
    QVERIFY(progress);
    QWidget* window = winMain::getInstance().data();
    // Clicks as the desktop delivers them, through the window, where a blocked window drops them.
    const auto clickInWindow = [window](QWidget* target) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(window, target->rect().center()));
    };
    const auto answerNo = [this] {
        QWidget* question = closeQuestion();
        QVERIFY(question);
        QVERIFY2(question->findChild<QLabel*>("lab_text")->text().startsWith(QStringLiteral("数据读取正在进行")),
                 qPrintable(question->findChild<QLabel*>("lab_text")->text()));
        question->findChild<QPushButton*>("btn_cancel")->click();
        QVERIFY(!closeQuestion());
    };

    // The title bar's close button asks, naming the download.
    clickInWindow(window->findChild<QPushButton*>(QStringLiteral("btnClose")));
    answerNo();
    if (QTest::currentTestFailed())
        return;
    // Nothing modal keeps the window manager's close from the window; that close asks too.
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
    QVERIFY(!window->close());
    answerNo();
    if (QTest::currentTestFailed())
        return;
    // The progress box's own close (Alt+F4 on it) leaves it up and asks.
    QVERIFY(!progress->close());
    QTRY_VERIFY(closeQuestion());
    QVERIFY(progress->isVisible());
    answerNo();
    if (QTest::currentTestFailed())
        return;

    // The rest of the window stays unusable: the disconnect button does nothing.
    clickInWindow(find<QPushButton>("PluginMeasuer", "btn_switch"));
    QCOMPARE(noticeText(), QString());
    QVERIFY(winMain::getInstance()->downloadRunning());
    QVERIFY(progress->isVisible());

    // Only the box's Cancel ends it; then the window is usable again.
    progress->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click();
    QVERIFY(!progress->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->downloadRunning(), 30000);
    dismissNotice();
    clickInWindow(find<QPushButton>("PluginMeasuer", "btn_switch"));
    QTRY_COMPARE(noticeText(), QStringLiteral("断开连接将清空当前数据界面，是否继续?"));
    confirmDisconnect();
    dismissNotice();
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->connectionTaskRunning(), 10000);
}

void tst_MorvelEndToEnd::downloadEndingUnderTheCloseQuestion_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<bool>("linkDrops");
    QTest::addColumn<QString>("notice");
    QTest::newRow("its Cancel, the download completes") << "btn_cancel" << false << "数据读取完成。";
    const QString lost = QStringLiteral("数据读取未完成。\r\n与仪器的连接已断开。");
    QTest::newRow("the window manager's close, the link drops") << "window close" << true << lost;
    QTest::newRow("Escape, the link drops") << "Escape" << true << lost;
}

void tst_MorvelEndToEnd::downloadEndingUnderTheCloseQuestion()
{
    QFETCH(QString, closedBy);
    QFETCH(bool, linkDrops);
    QFETCH(QString, notice);
    InstrumentSim sim;
    QWidget* progress = startDownload(sim, 20);
    QVERIFY(progress);

    // The question is asked while the download runs; the download ends while it is open.
    QVERIFY(!winMain::getInstance()->close());
    QWidget* question = closeQuestion();
    QVERIFY(question);
    if (linkDrops)
        sim.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->downloadRunning(), 60000);

    // No notice sits under it: the page has not yet heard of the end (its progress box is still
    // up), the question is the one modal box, and it still takes a click.
    QCOMPARE(question->findChild<QLabel*>("lab_text")->text(), QStringLiteral("确认关闭软件？"));
    QVERIFY(progress->isVisible());
    QCOMPARE(noticeText(), QString());
    QCOMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("已连接"));
    QCOMPARE(QGuiApplication::modalWindow(), question->windowHandle());
    // However it is closed, the question is answered "cancel".
    if (closedBy == QLatin1String("window close")) {
        QVERIFY(question->close());
    } else if (closedBy == QLatin1String("Escape")) {
        // The press answers, and the box disposes of itself: no release is sent to it.
        QTest::keyPress(question->windowHandle(), Qt::Key_Escape);
    } else {
        auto* cancel = question->findChild<QPushButton*>(closedBy);
        QTest::mouseClick(question->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          cancel->mapTo(question, cancel->rect().center()));
    }
    QVERIFY(!closeQuestion());

    // Then the page hears what waited: how the download ended, and a link that dropped.
    QTRY_COMPARE_WITH_TIMEOUT(noticeText(), notice, 10000);
    QVERIFY(!progress->isVisible());
    QCOMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), linkDrops ? QStringLiteral("未连接") : QStringLiteral("已连接"));
    dismissNotice();
    if (!linkDrops) {
        find<QPushButton>("PluginMeasuer", "btn_switch")->click();
        confirmDisconnect();
        dismissNotice();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->connectionTaskRunning(), 10000);
}

void tst_MorvelEndToEnd::disconnectWhileADownloadStarts_data()
{
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("notice");
    const QString cancelled = QStringLiteral("数据读取未完成。\r\n数据读取已取消。");
    QTest::newRow("confirmed before the first reply") << "before the first reply" << cancelled;
    QTest::newRow("confirmed once the download runs") << "once the download runs" << cancelled;
    QTest::newRow("confirmed after the link dropped") << "after the link dropped"
                                                      << "数据读取未完成。\r\n与仪器的连接已断开。";
}

// The question before disconnecting, asked while a download starts, is never replaced or buried:
// what the download tells the page waits for the answer, and a confirmed disconnect is done.
void tst_MorvelEndToEnd::disconnectWhileADownloadStarts()
{
    QFETCH(QString, answered);
    QFETCH(QString, notice);
    dismissNotice();
    // An instrument slow to give its first reply: the download is still starting when the user disconnects.
    InstrumentSim sim;
    connectLx48c(sim, { "--delay", "1500" });
    if (QTest::currentTestFailed())
        return;

    const QString question = QStringLiteral("断开连接将清空当前数据界面，是否继续?");
    QWidget* progress = measurePage()->findChild<QWidget*>(QStringLiteral("myProgressBox"));
    QVERIFY(progress);
    // The host asks for the authorisation inside the click; the switch is pressed while it waits.
    QTimer::singleShot(0, this, [&] {
        find<QPushButton>("PluginMeasuer", "btn_switch")->click();
        QCOMPARE(noticeText(), question);
        if (answered == QLatin1String("before the first reply"))
            confirmDisconnect();
    });
    find<QPushButton>("PluginMeasuer", "btn_readData")->click();
    if (answered != QLatin1String("before the first reply")) {
        QTRY_VERIFY_WITH_TIMEOUT(winMain::getInstance()->downloadRunning(), 20000);
        if (answered == QLatin1String("after the link dropped")) {
            sim.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->downloadRunning(), 20000);
        }
        // The progress box and the download's end wait: the question stays, and stays a question.
        QVERIFY(!progress->isVisible());
        QCOMPARE(noticeText(), question);
        QCOMPARE(measurePage()->findChild<myMessageDialog*>()->messageStyle(), int(type_changeEquipment));
        QPushButton* yes = measurePage()->findChild<myMessageDialog*>()->findChild<QPushButton*>("btn_confirm");
        QTest::mouseClick(yes->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          yes->mapTo(yes->window(), yes->rect().center()));
    }

    // Told how it ended, the box gone, and the chooser the only page shown.
    QTRY_COMPARE_WITH_TIMEOUT(noticeText(), notice, 10000);
    QVERIFY(!winMain::getInstance()->downloadRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!winMain::getInstance()->connectionTaskRunning(), 10000);
    // The task's end, reported to the window after it, changes nothing either.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!progress->isVisible());
    QCOMPARE(noticeText(), notice);
    QCOMPARE(find<QLabel>("PluginMeasuer", "lab_mgs1")->text(), QStringLiteral("未连接"));
    // A download cancelled before its first record stored none.
    if (answered != QLatin1String("after the link dropped")) {
        for (const char* table : { "measureData", "instantTime", "soundRecord" })
            QCOMPARE(storedRows(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0);
    }
    QVERIFY(page("PluginChoose")->isVisible());
    QVERIFY(!measurePage()->isVisible());
    dismissNotice();
}

void tst_MorvelEndToEnd::kvr8870BehindTheUsbBridge()
{
    const QString root = QDir(m_work.path()).filePath("tree8870");
    QVERIFY(generate(root, "KVR8870", kSerial8870));
    InstrumentSim sim;
    QVERIFY2(sim.start({ "--model", "KVR8870", "--serial", kSerial8870, "--root", root, "--tcp", "127.0.0.1:0" }),
             sim.errors().constData());
    qputenv("VELMORA_USB_PORT", QByteArray::number(sim.port()));

    // The chooser has no KVR8870 button: its choice as the chooser sends it, to the host and the page.
    PluginMetaData choice;
    choice.src = QStringLiteral("PluginChoose");
    choice.comment = QStringLiteral("ChoseData");
    choice.msgContext = QStringLiteral("KVR8870");
    winMain::getInstance()->RecvMsg(choice);
    choice.dst = QStringLiteral("PluginMeasuer");
    PluginManager::instance()->RecvMsg(choice);

    QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>("PluginMeasuer", "lab_insNum")->text(), QString::fromLatin1(kSerial8870),
                              20000);
    QVERIFY(treeItems(0).contains("Statistics_log"));
    downloadAndCompareCounts();
}

QTEST_MAIN(tst_MorvelEndToEnd)
#include "tst_morvel_endtoend.moc"
