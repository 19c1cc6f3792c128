/*
 * Runs a measurement page that reads records from an instrument, shows them, exports them to a
 * workbook and opens files the instrument stored. A tree lists three titles whose items come from
 * the instrument type's row in the dataInfo table, and each item maps to one stacked page (a
 * dataTabPage or a soundRecodeView) found by pageAt. A download runs in this order: slotReadData
 * clears the pages and the stored tables, marks the DownloadOutcome started and sends readData;
 * the host then drives startToReadData and haveReadData, and finally readMeasureDataFromDB reloads
 * every page from the database. When a page asks for an instrument file, the view keeps that page
 * in m_askingPage and tags the request with the shared FileRequestWait's number, so only the
 * matching answer gets back to that page. A language change rebuilds the tree's titles and items
 * in the other language and keeps the checked item and the counts.
 */
#include "measuerview.h"

#include "downloadoutcome.h"
#include "filedialogs.h"
#include "imeasure.h"
#include "measuretreetexts.h"
#include "openfileroutes.h"
#include "ui_measuerview.h"

#include "browser/soundrecodeview.h"
#include "common/filerequestwait.h"
#include "detail/datatabpage.h"
#include "recordtable/recordtypes.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "listmember.h"
#include "mymessagedialog.h"
#include "myprogressbox.h"
#include "mytreewidget.h"
#include "sqlstatements.h"

#include <QDateTime>
#include <QDir>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariantMap>

#include <utility>

namespace {
// The device bar looks these up in this page's context at run time; listed here for lupdate.
[[maybe_unused]] const char* const kDeviceBarTexts[] = {
    QT_TRANSLATE_NOOP("MeasuerView", "操作提示"),
    QT_TRANSLATE_NOOP("MeasuerView", "断开连接将清空当前数据界面，是否继续?"),
    QT_TRANSLATE_NOOP("MeasuerView", "连接失败"),
    QT_TRANSLATE_NOOP("MeasuerView", "尝试连接到设备时出错。"),
    QT_TRANSLATE_NOOP("MeasuerView", "请检查连接并重试。"),
    QT_TRANSLATE_NOOP("MeasuerView", "%1 上的仪器是 %2，不是所选的 %3。"),
    QT_TRANSLATE_NOOP("MeasuerView", "请切换设备并选择 %1。"),
    QT_TRANSLATE_NOOP("MeasuerView", "仪器响应超时，请重试。"),
};

// The asker kind recorded for a page whose objectName contains "sound"; slotAskFileResult shows
// its parse-failure notice only for this kind.
const char* const kSoundAsker = "soundrecodeView";
const char* const kMeasureAsker = "measureData";

// Every connection check in this view reads m_isConnected through this shorthand for the manager
// singleton.
DeviceManager* device()
{
    return DeviceManager::GetInstance();
}
} // namespace

// The system dialogs are the default, and setFileDialogs can replace them. The download outcome
// and the file wait are children of this view, so Qt deletes them with it.
MeasuerView::MeasuerView(QWidget* parent)
    : DeviceBarView(parent)
    , ui(new Ui::MeasuerView)
    , m_fileDialogs(std::make_unique<SystemFileDialogs>())
    , m_download(new DownloadOutcome(this))
    , m_fileWait(new FileRequestWait(this))
{
    ui->setupUi(this);
    // Hands the bar's image, labels and switch button to the base class, which fills them on
    // connect and disconnect.
    attachDeviceBar({ ui->lab_image, ui->lab_mgs1, ui->lab_insType, ui->lab_mgs2, ui->lab_insNum, ui->btn_switch });
    initUI();
    // Must follow initUI, because the connections need m_treeWidget, which initUI creates.
    connectSlots();
}

MeasuerView::~MeasuerView()
{
    // The pages go first, while every slot they are wired to still has its whole object.
    qDeleteAll(m_categoryPages);
    // The remaining objects have no Qt parent tied to this view's lifetime, so they are deleted by
    // hand after the pages.
    qDeleteAll(m_browserPages);
    delete m_treeWidget;
    delete m_listMember;
    delete m_pDB;
    delete ui;
    qDebug() << "~MeasuerView";
}

void MeasuerView::SetModule(IMeasure* module)
{
    m_measure = module;
}

// Takes ownership of the new dialogs; the old ones are destroyed here.
void MeasuerView::setFileDialogs(std::unique_ptr<MeasureFileDialogs> dialogs)
{
    m_fileDialogs = std::move(dialogs);
}

IPlugin* MeasuerView::pluginInterface() const
{
    return m_measure;
}

// Matches the translation context of kDeviceBarTexts, so the base class finds those texts in this
// class's context.
const char* MeasuerView::numberCaptionContext() const
{
    return "MeasuerView";
}

// Only reading and exporting depend on the connection; opening a file and clearing stay available.
void MeasuerView::enableConnectedActions()
{
    ui->btn_readData->setEnabled(true);
    ui->btn_export->setEnabled(true);
}

void MeasuerView::disableActions()
{
    ui->btn_readData->setEnabled(false);
    ui->btn_export->setEnabled(false);
}

// Only a running download is ended. It goes through the user's cancel path, which also sends
// giveUpReadMeasureData to the host.
void MeasuerView::endRunningWork()
{
    // Told as cancelled, not as complete.
    if (m_download->running())
        slotCancelRead(true);
}

void MeasuerView::onConfirmedDisconnect()
{
    slotClearData();
}

// ---------------------------------------------------------------- set-up

void MeasuerView::initUI()
{
    // Fills m_Chinese and m_English before anything else, because updateLanguage uses m_Chinese.
    initLanguage();

    // Holds the title list and each title's item list under the name "measureView". It starts with
    // every item of every title, and setTreeList later narrows it to what the instrument offers.
    m_listMember = new listMember(QStringLiteral("measureView"));
    m_titleName = MeasureTree::translatedTitles();
    m_dataName = MeasureTree::translatedItems(MeasureTree::IntegralTitle);
    m_dataName1 = MeasureTree::translatedItems(MeasureTree::InstantTitle);
    m_dataName2 = MeasureTree::translatedItems(MeasureTree::RecordingTitle);
    m_listMember->setTitleNameList(m_titleName);
    for (int t = 0; t < MeasureTree::TitleCount; ++t)
        m_listMember->setStringList(m_titleName[t], fullItemsOf(t));

    // The tree sits in the left widget's grid layout and reads its titles and items from
    // m_listMember.
    m_treeWidget = new myTreeWidget(ui->widget_Left);
    m_treeWidget->m_listType = myTreeWidget::Measure;
    m_treeWidget->initItemList();
    ui->left_Layout->addWidget(m_treeWidget, 0, 0);
    m_treeWidget->setInstrument(m_listMember);

    // Needs m_dataName and m_dataName1 filled first, because their sizes decide how many pages are
    // created.
    createPages();

    // Must exist before setTreeList, which returns early without a database.
    m_pDB = new CDataBase(QStringLiteral("sqlConn_MeasureView"));
    setTreeList();
    slotDisconnectInstrument();
}

void MeasuerView::createPages()
{
    // Creates one category page per integral item, passing the item's index as its kind. All pages
    // go into the same grid cell, so they stack, and showWidget picks the one that is visible.
    for (int kind = 0; kind < m_dataName.size(); ++kind) {
        auto* page = new dataTabPage(kind, ui->widget_Bottom);
        m_intDataPage = page;
        m_categoryPages << page;
        ui->gridLayout_3->addWidget(page, 0, 0);
        page->setFileWait(m_fileWait);
        connect(page, &dataTabPage::sigAskFileFromDevice, this, &MeasuerView::slotAskFileFromDevice);
        connect(page, &dataTabPage::sigShowPeogressDialog, this, &MeasuerView::slotShowPeogressDialog);
        connect(page, &dataTabPage::reflashDataCount, this, &MeasuerView::slotReflashDataCount);
        connect(page, &dataTabPage::sigPageCountEnough, this, &MeasuerView::slotPageCountEnough);
        // After this loop, m_intDataPage points at the last category page created, until
        // findWidget changes it.
        connect(page, &dataTabPage::sigUpdateProcessingFileCount, this, &MeasuerView::handleScannedFileCount);
    }
    // Uses <= on purpose, so there is one more browser page than instant items: with 3 instant
    // items it creates types 0 to 3, four pages in all. pageAt falls back to the page at
    // soundRecodData for the recording title.
    for (int type = 0; type <= m_dataName1.size(); ++type) {
        auto* page = new soundRecodeView(type, ui->widget_Bottom);
        m_soundRecodeView = page;
        m_browserPages << page;
        ui->gridLayout_3->addWidget(page, 0, 0);
        // Every page shares the view's single FileRequestWait, whose pendingRequest number the
        // view checks each answer against.
        page->setFileWait(m_fileWait);
        connect(page, &soundRecodeView::sigAskFileFromDevice, this, &MeasuerView::slotAskFileFromDevice);
        connect(page, &soundRecodeView::sigShowPeogressDialog, this, &MeasuerView::slotShowPeogressDialog);
        connect(page, &soundRecodeView::fileOpenFail, this, &MeasuerView::slotFileOpenFail);
        connect(page, &soundRecodeView::sigUpdateProcessingFileCount, this, &MeasuerView::handleScannedFileCount);
    }
}

void MeasuerView::connectSlots()
{
    connect(m_treeWidget, &myTreeWidget::sigTreeWidgetChoseMsg, this, &MeasuerView::slotTreeWidgetChoseMsg);
    connect(ui->btn_readData, &QPushButton::clicked, this, &MeasuerView::slotReadData);
    connect(ui->btn_export, &QPushButton::clicked, this, &MeasuerView::slotExportData);
    connect(ui->btn_openFile, &QPushButton::clicked, this, &MeasuerView::slotOpenFile);
    connect(ui->btn_clearData, &QPushButton::clicked, this, &MeasuerView::slotClearData);
    // The progress box is driven only through these signals; its two cancel signals come back to
    // the read cancel and the file cancel.
    connect(this, &MeasuerView::sigUpdateProgress, m_progressDialog, &myProgressBox::slotUpdataProgress);
    connect(m_progressDialog, &myProgressBox::cancelRead, this, &MeasuerView::slotCancelRead);
    connect(m_progressDialog, &myProgressBox::cancelReadFile, this, &MeasuerView::slotCancelReadFile);
    connect(this, &MeasuerView::sigUpdateFileCount, m_progressDialog, &myProgressBox::slotUpdateFileCount);
    connect(this, &MeasuerView::sigUpdateFilename, m_progressDialog, &myProgressBox::slotUpdateProcessingFilename);
    // A channel change is handled as a finished reload: see slotChannelChanged.
    connect(device(), &DeviceManager::sigChannelChanged, this, &MeasuerView::slotChannelChanged);
    connect(device(), &DeviceManager::sigDeviceOffline, this, &MeasuerView::slotDeviceOffline);
    // The outcome decides which notice ends a download; the view only shows it.
    connect(m_download, &DownloadOutcome::complete, this, &MeasuerView::showCompletionNotice);
    connect(m_download, &DownloadOutcome::cutShort, this, &MeasuerView::showInterruptedNotice);
    // A request the wait gave up on: the host stops its transfer, and its late answer is dropped.
    connect(m_fileWait, &FileRequestWait::requestTimedOut, this, [this](int request) {
        // Clearing the asker first makes slotAskFileResult drop any answer that arrives for the
        // abandoned request.
        qWarning() << "instrument file request" << request << "given up";
        m_askingPage.clear();
        sendRequest(QStringLiteral("cancelReadFile"), QStringLiteral("cancelReadFile"));
    });
}

// ---------------------------------------------------------------- tree and pages

QStringList MeasuerView::fullItemsOf(int title) const
{
    // Returns the full translated list whatever the instrument offers. An unknown title gives an
    // empty list, so callers' indexOf on it yields -1.
    switch (title) {
    case MeasureTree::IntegralTitle: return m_dataName;
    case MeasureTree::InstantTitle: return m_dataName1;
    case MeasureTree::RecordingTitle: return m_dataName2;
    default: return {};
    }
}

// Returns only the items the tree offers now (after setTreeList, those enabled in the instrument's
// row). A title index out of range looks up an empty name.
QStringList MeasuerView::itemsOf(int title) const
{
    return m_listMember->getStringList(m_titleName.value(title));
}

// A page matches when its getDataType equals the title and item joined end to end: title "A" and
// item "B" give the key "AB".
QWidget* MeasuerView::pageAt(const QString& title, const QString& item) const
{
    const QString key = title + item;
    for (dataTabPage* page : m_categoryPages) {
        if (page->getDataType() == key)
            return page;
    }
    for (soundRecodeView* page : m_browserPages) {
        if (page->getDataType() == key)
            return page;
    }
    // A key the catalogue does not carry: the page at the item's place in the tree's lists.
    const int titleIndex = m_titleName.indexOf(title);
    // An unknown title gives index -1 and an empty list, so itemIndex is -1 and no page is
    // returned.
    const int itemIndex = fullItemsOf(titleIndex).indexOf(item);
    if (itemIndex < 0)
        return nullptr;
    switch (titleIndex) {
    // QList::value returns nullptr for an index past the end, so a missing page gives no page
    // rather than a crash.
    case MeasureTree::IntegralTitle: return m_categoryPages.value(itemIndex);
    case MeasureTree::InstantTitle: return m_browserPages.value(itemIndex);
    case MeasureTree::RecordingTitle: return m_browserPages.value(soundRecodData);
    default: return nullptr;
    }
}

void MeasuerView::showWidget(QString title, QString item)
{
    // Shows only the matching page. When pageAt finds nothing, every page is hidden.
    QWidget* shown = pageAt(title, item);
    for (dataTabPage* page : m_categoryPages)
        page->setVisible(page == shown);
    for (soundRecodeView* page : m_browserPages)
        page->setVisible(page == shown);
    findWidget(title, item);
}

// Only the pointer of the kind found is updated; the other keeps its last page. A null page
// changes neither.
void MeasuerView::findWidget(QString title, QString item)
{
    QWidget* page = pageAt(title, item);
    if (auto* category = qobject_cast<dataTabPage*>(page))
        m_intDataPage = category;
    else if (auto* browser = qobject_cast<soundRecodeView*>(page))
        m_soundRecodeView = browser;
}

void MeasuerView::slotTreeWidgetChoseMsg(QString title, QString item)
{
    qDebug() << "点击的是：" << title << "项目下的" << item;
    showWidget(title, item);
}

void MeasuerView::setInstrumentType(QString type)
{
    m_instrumentType = type;
}

// Rebuilds the tree only when the given type is the current one.
void MeasuerView::setTreeList(QString type, QString current)
{
    if (type == current)
        setTreeList();
}

void MeasuerView::setTreeList()
{
    // The pages and stored tables are cleared before the tree changes, so no page keeps records of
    // an item the tree may drop.
    slotClearData();
    if (!m_pDB)
        return;

    QSqlQuery query = m_pDB->searchData(QStringLiteral("select * from dataInfo where instrumentType=:instrumentType"),
                                        { { QStringLiteral(":instrumentType"), m_instrumentType } });
    bool found = false;
    QStringList offered[MeasureTree::TitleCount];
    // Each row found rebuilds the lists from scratch, so when several rows match, the last one
    // wins. A true column selects the translated item at the same index: a true second integral
    // column adds m_dataName[1].
    while (query.next()) {
        found = true;
        for (QStringList& list : offered)
            list.clear();
        for (std::size_t i = 0; i < MeasureTree::kIntegralColumns.size(); ++i) {
            if (query.value(QLatin1String(MeasureTree::kIntegralColumns[i])).toBool())
                offered[MeasureTree::IntegralTitle] << m_dataName.value(int(i));
        }
        for (std::size_t i = 0; i < MeasureTree::kInstantColumns.size(); ++i) {
            if (query.value(QLatin1String(MeasureTree::kInstantColumns[i])).toBool())
                offered[MeasureTree::InstantTitle] << m_dataName1.value(int(i));
        }
        // The recording title has a single column and a single item.
        if (query.value(QLatin1String(MeasureTree::kRecordingColumn)).toBool())
            offered[MeasureTree::RecordingTitle] << m_dataName2.value(0);
        for (int t = 0; t < MeasureTree::TitleCount; ++t)
            m_listMember->setStringList(m_titleName[t], offered[t]);
        m_treeWidget->setInstrument(m_listMember);
    }
    // When no row matches, the tree keeps the lists it had and nothing new is shown or checked.
    if (!found)
        return;
    // Drops the counts kept for the earlier lists; restoreCounts would otherwise write them back
    // for items no longer offered.
    m_counts.clear();
    // Shows and checks the first item of the first title that offers any.
    for (int t = 0; t < MeasureTree::TitleCount; ++t) {
        if (!offered[t].isEmpty()) {
            showWidget(m_titleName[t], offered[t].first());
            m_treeWidget->setItemChecked(m_titleName[t], offered[t].first());
            break;
        }
    }
}

// Keys the count by title and the item's index in the full list, not by the item's text, so it
// survives a language change. restoreCounts uses that index to find the item's new name.
void MeasuerView::setCount(int title, const QString& item, int count)
{
    m_counts.insert({ title, fullItemsOf(title).indexOf(item) }, count);
    m_treeWidget->setDateNum(m_titleName.value(title), item, count);
}

void MeasuerView::restoreCounts()
{
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        const int title = it.key().first;
        // An index of -1 (item not in the full list) looks up an empty item name.
        m_treeWidget->setDateNum(m_titleName.value(title), fullItemsOf(title).value(it.key().second), it.value());
    }
}

void MeasuerView::slotClearData()
{
    qDebug() << "数据清除响应槽函数";
    clearPages();
    // A failed clear is only reported; the pages have already been emptied.
    const QString fault = clearStoredRecords();
    if (!fault.isEmpty())
        showNoticeStyled(type_redIconOneBtn, "操作提示",
                         tr("无法清空上次读取的数据。") + QStringLiteral("\r\n") + databaseFaultText(fault));
}

void MeasuerView::clearPages()
{
    // Empties every page, sets every offered item's count to 0, then shows the first integral
    // item, or the first instant item when no integral item is offered. The recording title is not
    // tried here.
    for (soundRecodeView* page : m_browserPages) {
        page->clearData();
        page->clearJsonData();
    }
    for (dataTabPage* page : m_categoryPages) {
        page->clearNormalPage();
        page->clearMainPageData();
    }
    for (int t = 0; t < MeasureTree::TitleCount; ++t) {
        for (const QString& item : itemsOf(t))
            setCount(t, item, 0);
    }
    for (int t : { MeasureTree::IntegralTitle, MeasureTree::InstantTitle }) {
        const QStringList items = itemsOf(t);
        if (!items.isEmpty()) {
            showWidget(m_titleName[t], items.first());
            m_treeWidget->setItemChecked(m_titleName[t], items.first());
            break;
        }
    }
}

QString MeasuerView::clearStoredRecords()
{
    if (!m_pDB)
        return QString();
    // The three tables are emptied in this order with one delete each.
    for (const char* table : { "measureData", "instantTime", "soundRecord" }) {
        // The first refusal stops the rest: each further statement would meet it again.
        if (!m_pDB->ExecuteSql(SqlStatements::deleteAllRowsOf(QLatin1String(table)))) {
            // Marking the rows LeftOver makes reloadPages skip them, so records from an earlier
            // session are never shown as this download's.
            m_storedRecords = StoredRecords::LeftOver;
            return CDataBase::faultName(m_pDB->lastFault());
        }
    }
    // Current is set only after all three deletions succeed.
    m_storedRecords = StoredRecords::Current;
    return QString();
}

QString MeasuerView::databaseFaultText(const QString& reason) const
{
    // Every text names the database file's absolute path. "locked", "readOnly" and "diskFull" get
    // their own wording; any other fault name gets the general one.
    const QString file = QFileInfo(CDataBase::databaseFilePath()).absoluteFilePath();
    if (reason == QLatin1String("locked"))
        return tr("数据库文件正被其他程序使用：%1").arg(file);
    if (reason == QLatin1String("readOnly"))
        return tr("数据库文件是只读的：%1").arg(file);
    if (reason == QLatin1String("diskFull"))
        return tr("磁盘已满，无法写入数据库文件：%1").arg(file);
    return tr("数据库拒绝写入：%1").arg(file);
}

void MeasuerView::reloadPages()
{
    // Needs all three titles and a database; otherwise nothing is reloaded.
    if (m_titleName.size() != MeasureTree::TitleCount || !m_pDB)
        return;
    // Rows an earlier session left behind are not this download's.
    if (m_storedRecords == StoredRecords::LeftOver)
        return;
    // Each offered item's page reads its records from the database, and the count it returns goes
    // to the tree.
    for (int t = 0; t < MeasureTree::TitleCount; ++t) {
        for (const QString& item : itemsOf(t)) {
            QWidget* page = pageAt(m_titleName[t], item);
            int count = 0;
            if (auto* category = qobject_cast<dataTabPage*>(page))
                count = category->readDataFromDB();
            else if (auto* browser = qobject_cast<soundRecodeView*>(page))
                count = browser->readDataFromDB();
            // Makes each reloaded page the current one of its kind, so after the loop
            // m_intDataPage and m_soundRecodeView hold the last page reloaded of each kind.
            findWidget(m_titleName[t], item);
            setCount(t, item, count);
        }
    }
    // Shows the page of the item the tree had checked, if any.
    const QMap<QString, QString> checked = m_treeWidget->recoverTreeListState();
    if (!checked.isEmpty())
        showWidget(checked.firstKey(), checked.first());
}

// Runs at the end of a download with the number of records not stored. The box is hidden and the
// pages reloaded before the outcome hears of it, so its notice appears over filled pages.
void MeasuerView::readMeasureDataFromDB(int notStored)
{
    ui->btn_readData->setEnabled(true);
    if (m_progressDialog) {
        m_progressDialog->setDialogStyle(type_analyStyle);
        m_progressDialog->hide();
    }
    reloadPages();
    activeWindow();
    // The outcome's signals, wired in connectSlots, bring the completion or interruption notice.
    m_download->finished(notStored);
}

// ---------------------------------------------------------------- notices

void MeasuerView::showNoticeStyled(int dialogStyle, const char* title, const QString& text)
{
    // The title is a source text translated in this class's context when the notice is shown, so
    // callers pass literals.
    showInBox(dialogStyle, tr(title), text);
}

QString MeasuerView::notStoredText(int notStored) const
{
    // Zero or fewer gives an empty text. A positive count gives a line break and a plural-aware
    // sentence; for example, 3 gives "\r\n" plus the text for 3 records.
    return notStored > 0 ? QStringLiteral("\r\n") + tr("%n 条记录未能保存。", nullptr, notStored) : QString();
}

void MeasuerView::showCompletionNotice(int notStored)
{
    // Uses the red icon whenever any record was not stored.
    showNoticeStyled(notStored > 0 ? type_redIconOneBtn : type_blueIconOneBtn, "Data retrieval complete",
                     tr("Process complete. ") + notStoredText(notStored));
}

void MeasuerView::showInterruptedNotice(const QString& reason, int notStored)
{
    showNoticeStyled(type_redIconOneBtn, "数据读取中断",
                     tr("数据读取未完成。") + QStringLiteral("\r\n") + reason + notStoredText(notStored));
}

void MeasuerView::showDataMismatchDialog()
{
    showNoticeStyled(type_redIconOneBtn, "操作提示", tr("请在设置中开启相应功能模块或切换设备型号！"));
}

void MeasuerView::slotDeviceOffline()
{
    showNoticeStyled(type_redIconOneBtn, "操作提示", tr("请先连接仪器。"));
}

void MeasuerView::slotFileOpenFail()
{
    showNoticeStyled(type_redIconOneBtn, "操作提示", tr("解析数据文件失败。"));
}

void MeasuerView::slotPageCountEnough()
{
    qDebug() << "详情界面数量已达开启上限";
    showNoticeStyled(type_redIconOneBtn, "操作提示", tr("详情界面数量已达开启上限！"));
}

void MeasuerView::InsufficientStorageSpace()
{
    showNoticeStyled(type_redIconOneBtn, "操作提示", tr("磁盘控件不足10GB，可能会影响数据读取。"));
}

void MeasuerView::storageWriteFailed(const QString& fault)
{
    // A download refused at its start has shown no end: its box goes and reading is offered again.
    hideProgress();
    ui->btn_readData->setEnabled(true);
    QString reason;
    // "diskFull" and "refused" have texts of their own; any other fault name is worded by
    // databaseFaultText.
    if (fault == QLatin1String("diskFull"))
        reason = tr("磁盘已满，数据无法写入数据库。");
    else if (fault == QLatin1String("refused"))
        reason = tr("数据库拒绝写入数据。");
    else
        reason = databaseFaultText(fault);
    m_download->stopped(reason);
}

void MeasuerView::recordsLost(const QString& reason)
{
    // The reason has the form word;details. "incomplete;120;118" tells that 120 records were
    // listed and 118 saved. For the folder words, section from field 1 to the end keeps a folder
    // name that contains ';' whole.
    const QString word = reason.section(QLatin1Char(';'), 0, 0);
    const QString folder = reason.section(QLatin1Char(';'), 1);
    QString text;
    if (word == QLatin1String("damaged"))
        text = tr("仪器传来的数据已损坏。");
    else if (word == QLatin1String("workFolderFull"))
        text = tr("工作文件夹已满：%1").arg(folder);
    else if (word == QLatin1String("workFolderUnwritable"))
        text = tr("无法写入工作文件夹：%1").arg(folder);
    else if (word == QLatin1String("incomplete"))
        text = tr("仪器列出 %1 条记录，保存了 %2 条。")
                   .arg(reason.section(QLatin1Char(';'), 1, 1), reason.section(QLatin1Char(';'), 2, 2));
    else
        text = tr("仪器发送的记录均未能保存。");
    m_download->stopped(text);
}

void MeasuerView::instructionsOpenFail()
{
    // Say why: the manual is missing, or nothing on this desktop opens a PDF file.
    showNoticeStyled(type_redIconOneBtn, "操作提示",
                     tr("说明书开启失败！") + QLatin1Char('\n') + tr("找不到说明书文件，或没有能打开 PDF 说明书的程序（需要 xdg-open 和 PDF 阅读器）。"));
}

void MeasuerView::finishExportData(const QVariant& answer)
{
    // The answer is either a plain boolean or a map with "saved", "files", "failed", "reason",
    // "folder" and "copy". An empty map means the plain boolean decides.
    const QVariantMap details = answer.toMap();
    if (details.isEmpty() ? answer.toBool() : details.value(QStringLiteral("saved")).toBool()) {
        QString text = tr("数据导出成功！");
        // Lists every workbook written, with native separators.
        for (const QString& file : details.value(QStringLiteral("files")).toStringList())
            text += QStringLiteral("\r\n") + QDir::toNativeSeparators(file);
        showNoticeStyled(type_blueIconOneBtn, "操作提示", text);
        return;
    }
    const QString reason = details.value(QStringLiteral("reason")).toString();
    // The user chose not to replace the files there: nothing was written, nothing to tell.
    if (reason == QLatin1String("notReplaced"))
        return;
    // A reason not listed here leaves why empty, so only the general failure line is shown.
    QString why;
    if (reason == QLatin1String("folderMissing"))
        why = tr("所选文件夹不存在。");
    else if (reason == QLatin1String("noPermission"))
        why = tr("没有在该位置写入文件的权限。");
    else if (reason == QLatin1String("diskFull"))
        why = tr("磁盘已满。");
    else if (reason == QLatin1String("pathIsFolder"))
        why = tr("所选路径是一个文件夹。");
    else if (reason == QLatin1String("nameTooLong"))
        why = tr("文件名过长。");
    else if (reason == QLatin1String("tempFolderFull"))
        why = tr("临时文件夹空间不足，无法生成完整的工作簿：%1")
                  .arg(QDir::toNativeSeparators(details.value(QStringLiteral("folder")).toString()));
    else if (reason == QLatin1String("readBackFailed"))
        why = tr("生成的工作簿读回时不完整，未保存。");
    else if (reason == QLatin1String("oldWorkbookDamaged"))
        why = tr("原有的工作簿已损坏，未能恢复。其原内容的副本在：%1")
                  .arg(QDir::toNativeSeparators(details.value(QStringLiteral("copy")).toString()));
    QString text = tr("数据导出失败！");
    // A two-channel export may have written one workbook before the other failed.
    const QStringList written = details.value(QStringLiteral("files")).toStringList();
    // The failed files are listed only when at least one file was written.
    if (!written.isEmpty()) {
        for (const QString& file : written)
            text += QStringLiteral("\r\n") + tr("已写入：%1").arg(QDir::toNativeSeparators(file));
        for (const QString& file : details.value(QStringLiteral("failed")).toStringList())
            text += QStringLiteral("\r\n") + tr("未能写入：%1").arg(QDir::toNativeSeparators(file));
    }
    showNoticeStyled(type_redIconOneBtn, "操作提示", why.isEmpty() ? text : text + QStringLiteral("\r\n") + why);
}

void MeasuerView::slotReflashDataCount(int count)
{
    qDebug() << "筛选后的数据条数：" << count;
}

// ---------------------------------------------------------------- connection

void MeasuerView::setDeviceConnectionInfo(QString instrumenType, QString instrumenNum)
{
    // The keep-alive's repeated answer for the instrument already shown changes nothing (it would
    // hide a download's progress box and rebuild every table's channel box).
    if (showsInstrument(instrumenType, instrumenNum) && device()->m_isConnected)
        return;
    // The base class updates the bar first. The manager then takes the instrument's name and
    // number, and its sigDeviceConnected is emitted from here.
    DeviceBarView::setDeviceConnectionInfo(instrumenType, instrumenNum);
    DeviceManager* manager = device();
    manager->setInstrumentName(instrumenType);
    manager->setInstrumentNum(instrumenNum);
    emit manager->sigDeviceConnected();
}

void MeasuerView::setDeviceDisconnection()
{
    DeviceBarView::setDeviceDisconnection();
    ui->btn_readData->setEnabled(true);
    // Any running download ends as interrupted, with the disconnect as its reason.
    m_download->stopped(tr("与仪器的连接已断开。"));
    // The page waiting for an instrument file will get none.
    QWidget* asker = m_askingPage.data();
    answerAsker(true, QString());
    m_fileWait->cancel();
    if (auto* category = qobject_cast<dataTabPage*>(asker))
        category->setStopReadFile();
    else if (auto* browser = qobject_cast<soundRecodeView*>(asker))
        browser->setStopReadFile();
}

void MeasuerView::setDeviceFailToConnect(const QString& port)
{
    hideProgress();
    // The text comes from the base class and names the port that failed.
    showNoticeStyled(type_redIconTwoBtn, "连接失败", failedConnectText(port));
    // Nothing is connected: reading stays off, as the bar's "未连接" says.
    ui->btn_readData->setEnabled(device()->m_isConnected);
}

void MeasuerView::setDeviceOtherModel(const QVariantMap& context)
{
    DeviceBarView::setDeviceOtherModel(context);
    ui->btn_readData->setEnabled(device()->m_isConnected);
}

void MeasuerView::setReplayTimeout()
{
    // A page's fetch keeps its box until the page has finished the whole entry.
    if (m_fileWait->fetchState() == FileRequestWait::FetchState::Idle)
        hideProgress();
    activeWindow();
    ui->btn_readData->setEnabled(true);
    // stopped returns false when the outcome does not report the timeout itself; in that case the
    // notice is shown here.
    if (!m_download->stopped(tr("仪器响应超时，请重试。")))
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("仪器响应超时，请重试。"));
}

void MeasuerView::clearUI()
{
    // Puts the bar into its disconnected state, then empties the pages and stored tables.
    slotDisconnectInstrument();
    slotClearData();
}

// ---------------------------------------------------------------- download

void MeasuerView::sendRequest(const QString& comment, const QVariant& context)
{
    // Without a module, nothing is sent and the caller is not told.
    if (!m_measure)
        return;
    PluginMetaData md;
    md.src = m_measure->GetName();
    md.comment = comment;
    md.msgContext = context;
    m_measure->SendMsg(md);
}

void MeasuerView::slotReadData()
{
    qDebug() << "数据读取按钮响应槽函数";
    // Disabled at once so a second click cannot start a second download. Every early return
    // enables it again.
    ui->btn_readData->setEnabled(false);
    if (!device()->m_isConnected) {
        slotDeviceOffline();
        ui->btn_readData->setEnabled(true);
        return;
    }
    clearPages();
    const QString fault = clearStoredRecords();
    // A failed clear stops the download before anything is sent.
    if (!fault.isEmpty()) {
        // A download on top of the earlier one's records would list both as this one's.
        showNoticeStyled(type_redIconOneBtn, "操作提示",
                         tr("无法清空上次读取的数据，数据读取未开始。") + QStringLiteral("\r\n")
                             + databaseFaultText(fault));
        ui->btn_readData->setEnabled(true);
        return;
    }
    // The request's context is the model taken from the label, then ";readData". One model
    // spelling is rewritten to its hyphenated form.
    QString model = ui->lab_insType->text();
    if (model == QLatin1String("LX803"))
        model = QStringLiteral("LX-803");
    // Marked started before the request goes out, because startToReadData shows its box only while
    // the outcome reports a running download.
    m_download->started();
    sendRequest(QStringLiteral("readData"), model + QStringLiteral(";readData"));
}

void MeasuerView::startToReadData(int total)
{
    if (!m_progressDialog)
        return;
    // A total of 0 ends the download as empty. A total of -1 starts the box without a known total,
    // and any other total sets the count the box counts toward.
    if (total == 0) {
        m_download->foundEmpty();
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("设备数据为空！"));
        ui->btn_readData->setEnabled(true);
        m_progressDialog->hide();
        return;
    }
    // A start for a download this page no longer runs (a disconnect or a cancel ended it) shows
    // no box.
    if (!m_download->running()) {
        qDebug() << "数据读取已结束，不再显示进度框";
        return;
    }
    m_progressDialog->setDialogStyle(type_readStyle);
    if (total == -1)
        m_progressDialog->resetProgress();
    else
        m_progressDialog->setDataCount(total);
    m_progressDialog->show();
}

void MeasuerView::haveReadData(int group)
{
    // Group 5 gives the text "第5组数据" with progress value 5.
    const QString text = QStringLiteral("第") + QString::number(group) + QStringLiteral("组数据");
    qDebug() << text;
    emit sigUpdateProgress(group, text);
}

void MeasuerView::haveReadData(QString groupAndName)
{
    // "3;name" gives group 3 and the text "第3组name数据". A missing part is empty, and a group that
    // is not a number gives progress 0.
    const QStringList parts = groupAndName.split(QLatin1Char(';'));
    const QString group = parts.value(0);
    const QString text = QStringLiteral("第") + group + QStringLiteral("组") + parts.value(1) + QStringLiteral("数据");
    emit sigUpdateProgress(group.toInt(), text);
}

void MeasuerView::handleScannedFileCount(int count)
{
    emit sigUpdateFileCount(count);
}

void MeasuerView::handleProcessingFilename(QString name)
{
    emit sigUpdateFilename(name);
}

void MeasuerView::TransmissionInfo(QString text)
{
    if (m_progressDialog)
        m_progressDialog->setInfo(text);
}

void MeasuerView::slotCancelRead(const bool& isCancel)
{
    // Only a true value cancels; false is ignored.
    if (!isCancel)
        return;
    qDebug() << "用户取消数据读取";
    // Raises the manager's give-up flag. The outcome records the cancel before the host is asked
    // to stop, so the user sees the cancel notice rather than an interruption.
    device()->m_isGiveUpRead = true;
    ui->btn_readData->setEnabled(true);
    hideProgress();
    activeWindow();
    m_download->cancelled(tr("数据读取已取消。"));
    giveUpReadMeasureData();
}

void MeasuerView::giveUpReadMeasureData()
{
    sendRequest(QStringLiteral("giveUpReadMeasureData"), QVariant());
}

void MeasuerView::slotChannelChanged(int channel)
{
    // Reloads the pages as at a download's end, but shows the completion notice directly, with no
    // records unstored, without going through the outcome.
    qDebug() << "channel changed:" << channel;
    ui->btn_readData->setEnabled(true);
    if (m_progressDialog) {
        m_progressDialog->setDialogStyle(type_analyStyle);
        m_progressDialog->hide();
    }
    reloadPages();
    activeWindow();
    showCompletionNotice(0);
}

// ---------------------------------------------------------------- export

void MeasuerView::slotExportData()
{
    qDebug() << "导出数据响应槽函数";
    // Exporting needs a connected instrument; without one, no dialog opens.
    if (!device()->m_isConnected) {
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("请先连接仪器读取数据。"));
        return;
    }
    // The suggested name is the current time as fourteen digits, year to second, placed in the
    // dialog's start folder.
    const QString defaultName = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    exportTo(m_fileDialogs->saveFileName(this, tr("导出excel"), QDir(m_dialogFolder.start()).filePath(defaultName),
                                         tr("*.xlsx")));
}

void MeasuerView::exportTo(QString path)
{
    // An empty path (the dialog was cancelled) only gets a notice.
    if (path.isEmpty()) {
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("请输入导出文件名!"));
        return;
    }
    // The folder is remembered before the suffix is added. The suffix check ignores case, so
    // "A.XLSX" is kept, "report" becomes "report.xlsx" and "a.xls" becomes "a.xls.xlsx".
    m_dialogFolder.remember(path);
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // The host receives the instrument type and the path, separated by ';'.
    sendRequest(QStringLiteral("exportData"), ui->lab_insType->text() + QLatin1Char(';') + path);
}

// ---------------------------------------------------------------- instrument files of the pages

void MeasuerView::slotAskFileFromDevice(QString path)
{
    qDebug() << "请求仪器文件：" << path;
    // sender is null when this is called directly; the kind then falls back to the measure asker.
    QObject* asker = sender();
    m_askFileDialogType = QLatin1String(asker && asker->objectName().contains(QLatin1String("sound")) ? kSoundAsker
                                                                                                      : kMeasureAsker);
    // Holds the page weakly through QPointer, so a page deleted while waiting leaves a null asker
    // instead of a dangling pointer.
    m_askingPage = qobject_cast<QWidget*>(asker);
    // When offline, the page gets a failed answer at once, through the same path as a real answer.
    if (!device()->m_isConnected) {
        slotAskFileResult(true, QString());
        return;
    }
    // The request's number travels with it and comes back with its answer.
    QVariantMap request;
    request.insert(QStringLiteral("path"), path);
    request.insert(QStringLiteral("request"), m_fileWait->pendingRequest());
    sendRequest(QStringLiteral("readFileFromDevice"), request);
}

void MeasuerView::setReadFileFromDeviceReplay(bool isFail, QString path, int request)
{
    // Only the answer to the request now waiting reaches a page; a late one (its wait ended on
    // the limit, a cancel or a disconnect) is dropped.
    if (request != 0 && request != m_fileWait->pendingRequest()) {
        qWarning() << "finishAskFileFromDevice for request" << request << "dropped: not the one waiting ("
                   << m_fileWait->pendingRequest() << ")";
        return;
    }
    slotAskFileResult(isFail, path);
}

void MeasuerView::fileTransferProgress(int request)
{
    // The request number goes to the wait's stillReceiving, so the wait can match it against the
    // request pending.
    m_fileWait->stillReceiving(request);
}

void MeasuerView::slotAskFileResult(bool isFail, QString path)
{
    // The progress box stays up until the asking page has finished its whole entry (all its
    // files); the page hides it.
    if (!m_askingPage) {
        qWarning() << "file answer with no page waiting dropped";
        return;
    }
    const bool fromBrowser = m_askFileDialogType == QLatin1String(kSoundAsker);
    // For a browser page, a failure or a path of four characters or fewer counts as no file and
    // gets a notice. Category pages get the answer with no notice.
    if ((isFail || path.size() <= 4) && fromBrowser)
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("解析数据文件失败，请重试。"));
    answerAsker(isFail, path);
}

void MeasuerView::answerAsker(bool isFail, const QString& path)
{
    // The answer belongs to the page that asked, whichever page shows now; through it, to the
    // shared wait.
    QWidget* asker = std::exchange(m_askingPage, QPointer<QWidget>()).data();
    if (auto* category = qobject_cast<dataTabPage*>(asker))
        category->setReadFileFromDeviceReplay(isFail, path);
    else if (auto* browser = qobject_cast<soundRecodeView*>(asker))
        browser->setReadFileFromDeviceReplay(isFail, path);
}

void MeasuerView::slotCancelReadFile(const bool& isCancel)
{
    // As with slotCancelRead, only a true value cancels.
    if (!isCancel)
        return;
    qDebug() << "用户取消文件读取";
    // Raises the same give-up flag as a cancelled download, but the download outcome is left
    // untouched.
    device()->m_isGiveUpRead = true;
    hideProgress();
    activeWindow();
    // The whole click ends: the waiting request fails now and no further file is asked for.
    m_askingPage.clear();
    m_fileWait->stopFetch();
    sendRequest(QStringLiteral("cancelReadFile"), QStringLiteral("cancelReadFile"));
}

void MeasuerView::slotShowPeogressDialog(bool isShow)
{
    qDebug() << "进度框显示：" << isShow;
    if (!m_progressDialog)
        return;
    if (isShow) {
        // Showing uses the analysis style; hiding keeps whatever style the box had.
        m_progressDialog->setDialogStyle(type_analyStyle);
        m_progressDialog->show();
    } else {
        m_progressDialog->hide();
    }
}

// ---------------------------------------------------------------- local files

void MeasuerView::slotOpenFile()
{
    qDebug() << "打开文件响应槽函数";
    // The dialog starts in the remembered folder, never in the program's working folder.
    openFile(m_fileDialogs->openFileName(this, QCoreApplication::translate("文件选择窗口", "选择文件"), m_dialogFolder.start(),
                                         QStringLiteral("All files (*.*);;Video files (*.wav);;KVR files (*.KVR)")));
}

void MeasuerView::openFile(QString path)
{
    // m_filePath is set even when the path is empty.
    m_filePath = path;
    if (path.isEmpty()) {
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("没有选择文件 !"));
        return;
    }
    const QFileInfo info(path);
    // Remembered before any check, so the next dialog opens in this folder even when the file is
    // refused.
    m_dialogFolder.remember(path);
    const QString name = info.fileName();
    qDebug() << path;
    // A folder, pipe or device would be read as a file, or block the window until written to.
    if (info.exists() && !info.isFile()) {
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("只能打开普通文件：所选项是文件夹或特殊文件。"));
        return;
    }

    // Recordings are recognised by file name and need the tree to offer a recording item; their
    // content is checked separately.
    if (OpenFileRoutes::isRecording(name)) {
        const QStringList recordings = itemsOf(MeasureTree::RecordingTitle);
        if (recordings.isEmpty()) {
            showDataMismatchDialog();
            return;
        }
        if (!OpenFileRoutes::isReadableRecording(path)) {
            showNoticeStyled(type_redIconOneBtn, "操作提示", tr("无法读取该录音文件：文件已损坏或不是 WAV 录音。"));
            return;
        }
        const QString title = m_titleName[MeasureTree::RecordingTitle];
        showWidget(title, recordings.first());
        m_treeWidget->setItemChecked(title, recordings.first());
        // The file is added to the page of the first recording item, which is the one just shown.
        if (auto* page = qobject_cast<soundRecodeView*>(pageAt(title, recordings.first())))
            page->musicAddMusic(path);
        return;
    }

    QFile file;
    // A file that cannot be opened is only logged; the user gets no notice.
    if (!OpenFileRoutes::openRegularFile(path, file)) {
        qDebug() << "open file for Open File failed" << path;
        return;
    }
    // The whole file is read into memory for the checks that follow.
    const QByteArray content = file.readAll();
    // A file of no supported model is told as such; "switch the model" would send the user astray.
    if (!OpenFileRoutes::isStoredFile(content)) {
        showNoticeStyled(type_redIconOneBtn, "操作提示", tr("该文件不是受支持型号的测量文件。"));
        return;
    }
    // The content must mention the instrument the manager names; otherwise it belongs to another
    // model.
    if (!QString::fromUtf8(content).contains(device()->m_instrumentName)) {
        showDataMismatchDialog();
        return;
    }
    // The item is looked up before the title is checked. fullItemsOf returns an empty list for a
    // negative title, so that lookup is harmless.
    const OpenFileRoutes::Route route = OpenFileRoutes::routeFor(name);
    const QString item = fullItemsOf(route.title).value(route.item);
    if (route.title < 0 || !itemsOf(route.title).contains(item)) {
        showDataMismatchDialog();
        return;
    }
    const QString title = m_titleName[route.title];
    showWidget(title, item);
    m_treeWidget->setItemChecked(title, item);
    // English when the route says so, or when the route defers to the text and the content reads
    // as English.
    const bool isEnglish = route.language == OpenFileRoutes::FileLanguage::English
        || (route.language == OpenFileRoutes::FileLanguage::FromText && OpenFileRoutes::textIsEnglish(content));
    QWidget* page = pageAt(title, item);
    if (auto* browser = qobject_cast<soundRecodeView*>(page))
        browser->setFilePath(path, isEnglish);
    else if (auto* category = qobject_cast<dataTabPage*>(page))
        category->appendNormalPage(path, isEnglish);
}

bool MeasuerView::getFileLanguage(QString filePath)
{
    QFile file(filePath);
    // An unreadable file is reported as not English.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Open file error for getFileLanguage";
        return false;
    }
    const bool english = OpenFileRoutes::textIsEnglish(file.readAll());
    qDebug() << (english ? "English file" : "Chinese file");
    return english;
}

// ---------------------------------------------------------------- language

void MeasuerView::initLanguage()
{
    m_Chinese = MeasureTree::chineseByEnglish();
    m_English = MeasureTree::englishByChinese();
}

void MeasuerView::changeEvent(QEvent* event)
{
    // A language change is handled here and not passed to the base class; every other event goes
    // to the base class.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        DeviceBarView::changeEvent(event);
}

void MeasuerView::updateLanguage()
{
    ui->retranslateUi(this);
    retranslateDeviceBar(device()->m_instrumentName);
    // While disconnected, the instrument labels are shrunk to nothing after retranslation.
    if (!device()->m_isConnected) {
        for (QLabel* label : { ui->lab_insType, ui->lab_mgs2, ui->lab_insNum })
            label->resize(0, 0);
    }

    const QStringList oldTitles = m_listMember->getTitleNameList();
    // The tree tells which language it shows; a change flips it.
    const bool toEnglish = !oldTitles.value(0).contains(QLatin1String("Historical"));
    const auto translate = [this, toEnglish](const QString& text, int title) {
        // Item texts use their title's index and title texts use -1. Chinese comes from the
        // m_Chinese map, where a text the map lacks becomes an empty string.
        return toEnglish ? MeasureTree::toEnglish(text, title) : m_Chinese.value(text);
    };

    QStringList newTitles;
    for (const QString& title : oldTitles)
        newTitles << translate(title, -1);
    QList<QStringList> newItems;
    for (int t = 0; t < MeasureTree::TitleCount; ++t) {
        QStringList items;
        // The items are read under the old titles before the title list is replaced, since the
        // lists are keyed by title text.
        for (const QString& item : m_listMember->getStringList(oldTitles.value(t)))
            items << translate(item, t);
        newItems << items;
    }
    m_listMember->setTitleNameList(newTitles);
    // Guarded so that a title list shorter than three titles is not indexed past its end.
    for (int t = 0; t < MeasureTree::TitleCount && t < newTitles.size(); ++t)
        m_listMember->setStringList(newTitles[t], newItems[t]);

    QMap<QString, QString>& checked = m_treeWidget->m_checkedItemMap;
    if (!checked.isEmpty()) {
        const QString title = checked.firstKey();
        const QString item = checked.first();
        checked.clear();
        // The checked item is translated with its old title's index and stored under the
        // translated title.
        checked.insert(translate(title, -1), translate(item, oldTitles.indexOf(title)));
    }

    // Refreshed after the lists so that pageAt, fullItemsOf and restoreCounts use the new language
    // from now on.
    m_titleName = MeasureTree::translatedTitles();
    m_dataName = MeasureTree::translatedItems(MeasureTree::IntegralTitle);
    m_dataName1 = MeasureTree::translatedItems(MeasureTree::InstantTitle);
    m_dataName2 = MeasureTree::translatedItems(MeasureTree::RecordingTitle);

    m_treeWidget->setInstrument(m_listMember);
    m_treeWidget->recoverTreeListState();
    // The stored indices find each item's new name, so the counts reappear under the translated
    // items.
    restoreCounts();
    // Rebuilds the translation maps last, for the next language change.
    initLanguage();
}

