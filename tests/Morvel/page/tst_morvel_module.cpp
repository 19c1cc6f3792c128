// The built measurement plug-in as the host loads it: its identity and the table that turns each
// message addressed to "PluginMeasuer" into one page call.

#include "paneltestcase.h"

#include "cdatabase.h"
#include "devicemanager.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

// Drives the loaded plug-in only through messages: each case sends a message with send() and reads
// the outcome back through probe(), so that one data row names one message and one observable. The
// name passed to PanelTestCase is the one identity() expects the plug-in to report.
class tst_MorvelModule : public PanelTestCase
{
    Q_OBJECT
public:
    tst_MorvelModule()
        : PanelTestCase(QStringLiteral("PluginMeasuer"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void identity();
    void dispatch_data();
    void dispatch();
    void fileAnswerReachesTheAskingPage_data();
    void fileAnswerReachesTheAskingPage();
    void flashDataOnlyForTheCurrentModel_data();
    void flashDataOnlyForTheCurrentModel();

private:
    // What a message may have changed, read the same way before and after it.
    QString probe(const QString& what);
    // Row count of measureData read through this fixture's own connection, or -1 when the COUNT
    // query yields no row.
    int storedRows();

    // Lives for the whole run: it holds the database file named by VELMORA_DB and is the working
    // directory, so relative paths resolve inside it.
    QTemporaryDir m_dir;
    // A second connection to the same database file; clearUI's effect ("stored" probe) is counted
    // through it.
    std::unique_ptr<CDataBase> m_db;
    // The spies can only be made once openPanel has produced the page, so they are held by
    // pointer, created in initTestCase and dropped before the panel closes.
    std::unique_ptr<QSignalSpy> m_progress;
    std::unique_ptr<QSignalSpy> m_fileCount;
    std::unique_ptr<QSignalSpy> m_fileName;
};

void tst_MorvelModule::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Must be set before CDataBase and openPanel below, so that both open the file in the
    // temporary directory rather than a default location.
    qputenv("VELMORA_DB", m_dir.filePath("velmora.db").toLocal8Bit());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_test"));
    // Fills m_panel; every page lookup below goes through m_panel.page, so nothing else in this
    // method may run before this succeeds.
    QVERIFY(openPanel(QStringLiteral("Morvel")));
    QWidget* page = m_panel.page;
    m_progress = std::make_unique<QSignalSpy>(page, SIGNAL(sigUpdateProgress(int, QString)));
    m_fileCount = std::make_unique<QSignalSpy>(page, SIGNAL(sigUpdateFileCount(int)));
    m_fileName = std::make_unique<QSignalSpy>(page, SIGNAL(sigUpdateFilename(QString)));
    page->show();
}

// Reverse order of initTestCase: the spies, which watch the page's signals, go first, then the
// panel, and the database connection last.
void tst_MorvelModule::cleanupTestCase()
{
    m_progress.reset();
    m_fileCount.reset();
    m_fileName.reset();
    QVERIFY(closePanel());
    m_db.reset();
}

// DeviceManager is a process-wide singleton, so connection state and the chosen model left by one
// row would leak into the next without this reset.
void tst_MorvelModule::init()
{
    DeviceManager::GetInstance()->m_isConnected = false;
    DeviceManager::GetInstance()->setInstrumentName(QStringLiteral("LX-48C"));
    notice()->hide();
    progress()->hide();
    // Every observable probe() reads is emptied here, so a row's "before" value does not depend on
    // which rows ran earlier.
    m_recorder->messages.clear();
    m_progress->clear();
    m_fileCount->clear();
    m_fileName->clear();
    // Rebuilds the tree for LX-48C as the chooser would, giving each row the same starting tree;
    // the ChoseData row then uses another model so its tree differs.
    send(QStringLiteral("ChoseData"), QStringLiteral("LX-48C"), QStringLiteral("PluginChoose"));
    // One row for clearUI to remove: the "stored" probe reads "1" before that message and "0"
    // after it, which also keeps dispatch's before != expected check true.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d,channel,dataType) VALUES(1,1,'TolData')")));
}

int tst_MorvelModule::storedRows()
{
    QSqlQuery query = m_db->searchData(QStringLiteral("SELECT COUNT(*) FROM measureData"), {});
    return query.next() ? query.value(0).toInt() : -1;
}

// Turns a probe name into one comparable string; an unknown name yields "unknown probe", which
// matches no expected value, so a mistyped probe fails instead of passing.
QString tst_MorvelModule::probe(const QString& what)
{
    // Arguments of the spy's most recent emission joined with '|', or an empty string if it never
    // fired; sigUpdateProgress(4, "第4组数据") reads as "4|第4组数据".
    const auto last = [](QSignalSpy& spy) {
        QStringList args;
        for (const QVariant& arg : spy.isEmpty() ? QList<QVariant>() : spy.last())
            args << arg.toString();
        return args.join('|');
    };
    const auto label = [this](const char* name) { return m_panel.page->findChild<QLabel*>(QLatin1String(name))->text(); };
    // A hidden notice reads as empty, so stale text from an earlier message is not mistaken for
    // this one's.
    if (what == "notice")
        return notice()->isVisible() ? notice()->findChild<QLabel*>("lab_text")->text() : QString();
    if (what == "progress")
        return last(*m_progress);
    if (what == "fileCount")
        return last(*m_fileCount);
    if (what == "fileName")
        return last(*m_fileName);
    if (what == "info")
        return progress()->findChild<QLabel*>("lab_info")->text();
    // Status, model and serial labels joined with '|'; connectInfo with "LX-48C;SN77" reads
    // "已连接|LX-48C|SN77", and without a serial the last field stays empty.
    if (what == "bar")
        return label("lab_mgs1") + '|' + label("lab_insType") + '|' + label("lab_insNum");
    if (what == "stored")
        return QString::number(storedRows());
    // Comments of every message the page sent, in sending order; init clears the recorder, so only
    // this case's messages appear.
    if (what == "sent") {
        QStringList comments;
        for (const PluginMetaData& md : m_recorder->messages)
            comments << md.comment;
        return comments.join('|');
    }
    // Texts of all second-level items in tree order; each text is read from the labDateName label
    // inside the item's widget, not from the item itself.
    if (what == "tree") {
        QStringList items;
        QTreeWidget* tree = m_panel.page->findChild<QTreeWidget*>();
        for (int t = 0; t < tree->topLevelItemCount(); ++t) {
            for (int r = 0; r < tree->topLevelItem(t)->childCount(); ++r)
                items << tree->itemWidget(tree->topLevelItem(t)->child(r), 0)->findChild<QLabel*>("labDateName")->text();
        }
        return items.join('|');
    }
    return QStringLiteral("unknown probe");
}

void tst_MorvelModule::identity()
{
    // Checks the plug-in's reported names against the three expected strings before anything about
    // its page.
    verifyPanelIdentity(m_loader, m_panel, "MeasureModule", QStringLiteral("PluginMeasuer"), "IMeasure");
    QCOMPARE(m_panel.page->objectName(), QStringLiteral("MeasuerView"));
    // One module per process: a second instance call gives the same module and page.
    QCOMPARE(m_loader.instance(), m_panel.object);
    // The view the plug-in hands out wraps exactly the page the panel already holds.
    QCOMPARE(m_panel.plugin->GetView()->GetQWidget(), m_panel.page);
    // No descendant reuses the page's object name, so a lookup by "MeasuerView" can only find the
    // page.
    QCOMPARE(m_panel.page->findChildren<QWidget*>(QStringLiteral("MeasuerView")).size(), 0);
}

// Each row: the sender, the message comment, its context, the probe to read and the value that
// probe must read once the message from that sender has been handled.
void tst_MorvelModule::dispatch_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QVariant>("context");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    const QString host = QStringLiteral("winMain");
    // Uses KVR8870, not the LX-48C init chose, so the tree must change; the expected list is that
    // model's items across all top-level groups in order.
    QTest::newRow("ChoseData") << "PluginChoose" << "ChoseData" << QVariant("KVR8870") << "tree"
                               << "总值数据|统计数据|1/1 octave|1/3 octave|Statistics_log|声暴露级数据|24小时数据|"
                                  "室内测量数据|总值数据|统计数据|1/1 octave|1/3 octave|室内测量数据|声暴露级数据|录音";
    QTest::newRow("connectInfo") << host << "connectInfo" << QVariant("LX-48C;SN77") << "bar" << "已连接|LX-48C|SN77";
    QTest::newRow("connectInfo without number") << host << "connectInfo" << QVariant("LX-48C") << "bar"
                                                << "已连接|LX-48C|";
    QTest::newRow("disConnect") << host << "disConnect" << QVariant() << "bar" << "未连接||";
    QTest::newRow("deviceFailToConnect") << host << "deviceFailToConnect" << QVariant() << "notice"
                                         << "尝试连接到设备时出错。\r\n请检查连接并重试。";
    QTest::newRow("deviceOtherModel")
        << host << "deviceOtherModel"
        << QVariant(QVariantMap{ { "found", "LX-48C" }, { "chosen", "LX-803" }, { "ports", "COM1 → /dev/ttyUSB0" } })
        << "notice" << "COM1 → /dev/ttyUSB0 上的仪器是 LX-48C，不是所选的 LX-803。\r\n请切换设备并选择 LX-48C。";
    // A total of 0 means the instrument holds nothing: the page answers with the empty notice
    // rather than a progress box.
    QTest::newRow("startToReadMeasureData 0") << host << "startToReadMeasureData" << QVariant(0) << "notice"
                                              << "设备数据为空！";
    QTest::newRow("haveReadMeasureData") << host << "haveReadMeasureData" << QVariant(4) << "progress" << "4|第4组数据";
    // "3;Audio" is split at ';' into the count 3 and the name inserted into the group text.
    QTest::newRow("haveReadMeasureDataFolloeMessage") << host << "haveReadMeasureDataFolloeMessage"
                                                      << QVariant("3;Audio") << "progress" << "3|第3组Audio数据";
    QTest::newRow("ScannedFilesCount as text") << host << "ScannedFilesCount" << QVariant("17") << "fileCount" << "17";
    // A count that is not a number is reported as 0 rather than dropped.
    QTest::newRow("ScannedFilesCount not a number") << host << "ScannedFilesCount" << QVariant("many") << "fileCount"
                                                    << "0";
    QTest::newRow("ProcessingFilename") << host << "ProcessingFilename" << QVariant("Integral_0001.KVR") << "fileName"
                                        << "Integral_0001.KVR";
    // A string context carries no count, so no "records not stored" line follows; the next row's
    // int 2 adds that line.
    QTest::newRow("finishReadMeasureData") << host << "finishReadMeasureData" << QVariant("finishReadMeasureData")
                                           << "notice" << "Process complete. ";
    QTest::newRow("finishReadMeasureData with records not stored") << host << "finishReadMeasureData" << QVariant(2)
                                                                   << "notice" << "Process complete. \r\n2 条记录未能保存。";
    QTest::newRow("finishExportData") << host << "finishExportData" << QVariant(true) << "notice" << "数据导出成功！";
    // Saved files are listed one per line after the success text, with quotes in the path kept
    // verbatim.
    QTest::newRow("finishExportData naming the files")
        << host << "finishExportData"
        << QVariant(QVariantMap{ { "saved", true }, { "files", QStringList{ "/home/me/site \"B\" noise.xlsx" } } })
        << "notice" << "数据导出成功！\r\n/home/me/site \"B\" noise.xlsx";
    QTest::newRow("finishExportData with its reason")
        << host << "finishExportData" << QVariant(QVariantMap{ { "saved", false }, { "reason", "noPermission" } }) << "notice"
        << "数据导出失败！\r\n没有在该位置写入文件的权限。";
    QTest::newRow("clearUI") << host << "clearUI" << QVariant() << "stored" << "0";
    QTest::newRow("waitForReplayTimeout") << host << "waitForReplayTimeout" << QVariant() << "notice"
                                          << "仪器响应超时，请重试。";
    QTest::newRow("InsufficientStorageSpace") << host << "InsufficientStorageSpace" << QVariant() << "notice"
                                              << "磁盘控件不足10GB，可能会影响数据读取。";
    QTest::newRow("TransmissionInfo") << host << "TransmissionInfo" << QVariant("12/40") << "info" << "12/40";
    QTest::newRow("instructionsOpenFail") << host << "instructionsOpenFail" << QVariant() << "notice"
                                          << "说明书开启失败！\n找不到说明书文件，或没有能打开 PDF 说明书的程序（需要 xdg-open 和 PDF 阅读器）。";
    // While disconnected the page's answer to HomePage is to send switchDevice out, seen through
    // the recorder.
    QTest::newRow("HomePage while disconnected") << host << "HomePage" << QVariant() << "sent" << "switchDevice";
}

// Every row is sent twice: first from PluginRealTime, which must leave the probe unchanged, then
// from its real sender, which must produce the expected value.
void tst_MorvelModule::dispatch()
{
    QFETCH(QString, src);
    QFETCH(QString, comment);
    QFETCH(QVariant, context);
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // From any other sender the message changes nothing.
    const QString before = this->probe(probe);
    // Without this, a row whose state already matched would pass without the message doing
    // anything.
    QVERIFY(before != expected);
    send(comment, context, QStringLiteral("PluginRealTime"));
    // Lets work the message posted to the event loop run before the probe is read again.
    QCoreApplication::processEvents();
    QCOMPARE(this->probe(probe), before);

    send(comment, context, src);
    QCoreApplication::processEvents();
    QCOMPARE(this->probe(probe), expected);
}

// Three host answers: a fetched file with its path, a failure with no path, and an empty map,
// which must read as not failed with an empty path.
void tst_MorvelModule::fileAnswerReachesTheAskingPage_data()
{
    QTest::addColumn<QVariant>("context");
    QTest::addColumn<bool>("isFail");
    QTest::addColumn<QString>("path");

    QVariantMap fetched{ { "isFail", false }, { "newFailPath", "tempFile/Integral_dre1.KVR" } };
    QTest::newRow("fetched") << QVariant(fetched) << false << "tempFile/Integral_dre1.KVR";
    QTest::newRow("failed") << QVariant(QVariantMap{ { "isFail", true } }) << true << QString();
    QTest::newRow("empty map") << QVariant(QVariantMap()) << false << QString();
}

void tst_MorvelModule::fileAnswerReachesTheAskingPage()
{
    QFETCH(QVariant, context);
    QFETCH(bool, isFail);
    QFETCH(QString, path);

    // Connected first: while disconnected the page fails a file request at once and sends nothing.
    send(QStringLiteral("connectInfo"), QStringLiteral("LX-48C;SN1"));
    QWidget* asker = nullptr;
    // The first dataTabPage under the page, picked by class name through inherits().
    for (QWidget* page : m_panel.page->findChildren<QWidget*>()) {
        if (page->inherits("dataTabPage") && !asker)
            asker = page;
    }
    QVERIFY(asker);
    QSignalSpy answers(asker, SIGNAL(sigAskFileResult(bool, QString)));
    // Emits the tab's request signal as the tab itself would when it needs a file from the
    // instrument.
    QVERIFY(QMetaObject::invokeMethod(asker, "sigAskFileFromDevice", Q_ARG(QString, "/d/Integral_dre1.KVR")));
    QCOMPARE(probe("sent"), QStringLiteral("readFileFromDevice"));
    // The requested path travels in the "path" key of the message's map context.
    QCOMPARE(m_recorder->messages.last().msgContext.toMap().value("path").toString(), QStringLiteral("/d/Integral_dre1.KVR"));

    send(QStringLiteral("finishAskFileFromDevice"), context);
    // Exactly one answer reaches the asking tab, carrying the fail flag and path from the host's
    // map.
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers[0][0].toBool(), isFail);
    QCOMPARE(answers[0][1].toString(), path);
}

// The saved model must equal the current one after trimming surrounding blanks; letter case is not
// ignored, so "lx-48c" is treated as another model.
void tst_MorvelModule::flashDataOnlyForTheCurrentModel_data()
{
    QTest::addColumn<QString>("savedModel");
    QTest::addColumn<bool>("rebuilt");

    QTest::newRow("current model") << "LX-48C" << true;
    QTest::newRow("surrounding blanks") << "  LX-48C \n" << true;
    QTest::newRow("letter case differs") << "lx-48c" << false;
    QTest::newRow("another model") << "LX-803" << false;
}

void tst_MorvelModule::flashDataOnlyForTheCurrentModel()
{
    QFETCH(QString, savedModel);
    QFETCH(bool, rebuilt);

    // The expected counts rely on this re-choice leaving measureData empty, so only the row
    // inserted next remains: 1 if FlashData keeps the data, 0 if it rebuilds.
    send(QStringLiteral("ChoseData"), QStringLiteral("LX-48C"), QStringLiteral("PluginChoose"));
    QVERIFY(m_db->ExecuteSql(QStringLiteral("INSERT INTO measureData(id_d,channel,dataType) VALUES(2,1,'TolData')")));
    // The saved list drops the statistics pages.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("UPDATE dataInfo SET measureSta=0 WHERE instrumentType='LX-48C'")));
    send(QStringLiteral("FlashData"), savedModel, QStringLiteral("PluginFunctionTemplate"));
    QCOMPARE(storedRows(), rebuilt ? 0 : 1);
    // A rebuilt tree follows the edited dataInfo row, so the statistics item is gone and "1/1
    // octave" follows the total item directly.
    QCOMPARE(probe("tree").startsWith(QStringLiteral("总值数据|1/1 octave")), rebuilt);
    // dataInfo lives in the shared database file for the whole run, so the flag is switched back
    // for the cases that follow.
    QVERIFY(m_db->ExecuteSql(QStringLiteral("UPDATE dataInfo SET measureSta=1 WHERE instrumentType='LX-48C'")));
}

QTEST_MAIN(tst_MorvelModule)
#include "tst_morvel_module.moc"
