/*
 * Drives the real-time page. A tree lists the live pages that the current model's dataInfo row
 * enables. There is one chart per page, all in a single layout cell, and only the chosen chart is
 * visible. Start runs a 500 ms timer, and each tick asks the host, through the module, for the
 * shown page's record. A page is known throughout by its untranslated name (DataPage,
 * m_treePages), while tree rows and chart titles show its translation. Records are drawn only when
 * their dataType matches the shown page.
 */
#include "realtimeview.h"

#include "cdatabase.h"
#include "datahistogram.h"
#include "devicemanager.h"
#include "irealtime.h"
#include "linechart.h"
#include "listmember.h"
#include "mytreewidget.h"
#include "realtimepages.h"
#include "sqlstatements.h"
#include "ui_realtimeview.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QSqlQuery>

namespace {
// The device bar looks these up in this page's context at run time; listed here for lupdate.
[[maybe_unused]] const char* const kDeviceBarTexts[] = {
    QT_TRANSLATE_NOOP("RealTimeView", "已连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "未连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "断开连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "连接设备"),
    QT_TRANSLATE_NOOP("RealTimeView", "操作提示"),
    QT_TRANSLATE_NOOP("RealTimeView", "断开连接将清空当前数据界面，是否继续?"),
    QT_TRANSLATE_NOOP("RealTimeView", "连接失败"),
    QT_TRANSLATE_NOOP("RealTimeView", "尝试连接到设备时出错。"),
    QT_TRANSLATE_NOOP("RealTimeView", "请检查连接并重试。"),
    QT_TRANSLATE_NOOP("RealTimeView", "%1 上的仪器是 %2，不是所选的 %3。"),
    QT_TRANSLATE_NOOP("RealTimeView", "请切换设备并选择 %1。"),
    QT_TRANSLATE_NOOP("RealTimeView", "仪器响应超时，请重试。"),
};

// A name with no page passes through unchanged, so the tree still shows it.
QStringList displayNames(const QStringList& pageNames)
{
    QStringList names;
    for (const QString& name : pageNames) {
        const RealTimePage* page = RealTimePages::byName(name);
        names << (page ? RealTimePages::displayName(*page) : name);
    }
    return names;
}

QStringList allPageNames()
{
    QStringList names;
    for (const RealTimePage& page : RealTimePages::all())
        names << QString::fromLatin1(page.name);
    return names;
}

// Charts are recognised by their type; any other child widget gives an empty name, which
// showWidget skips.
QString chartName(QWidget* chart)
{
    if (auto* bars = qobject_cast<dataHistogram*>(chart))
        return bars->getDataType();
    if (auto* line = qobject_cast<lineChart*>(chart))
        return line->getDataType();
    return QString();
}
} // namespace

RealTimeView::RealTimeView(QWidget* parent)
    : DeviceBarView(parent)
    , ui(new Ui::RealTimeView)
{
    ui->setupUi(this);
    attachDeviceBar({ ui->lab_image, ui->lab_mgs1, ui->lab_insType, ui->lab_mgs2, ui->lab_insNum, ui->btn_switch });
    m_flashTimer.setInterval(500);
    ui->btn_stop->setEnabled(false);
    // setTreeList below needs the tree, the list and every chart in place, because it fills the
    // tree from the table and shows the first page's chart.
    initTree();
    for (const RealTimePage& page : RealTimePages::all())
        addChart(page, true);

    m_pDB = std::make_unique<CDataBase>(QStringLiteral("sqlConn_RealTime"));
    setTreeList();
    slotDisconnectInstrument();
    // Filters every application event so that eventFilter sees the page being hidden; the
    // destructor removes the filter again.
    qApp->installEventFilter(this);

    connect(m_treeWidget, &myTreeWidget::sigTreeWidgetChoseMsg, this, &RealTimeView::slotTreeWidgetChoseMsg);
    connect(ui->btn_start, &QPushButton::clicked, this, &RealTimeView::slotStart);
    connect(ui->btn_stop, &QPushButton::clicked, this, &RealTimeView::slotStop);
    connect(&m_flashTimer, &QTimer::timeout, this, &RealTimeView::timerSlot);
}

RealTimeView::~RealTimeView()
{
    // The filter is removed before ui is deleted, so no event reaches it while the page is torn
    // down.
    qApp->removeEventFilter(this);
    m_flashTimer.stop();
    delete ui;
    qDebug() << "~RealTimeView";
}

void RealTimeView::initTree()
{
    m_listMember = std::make_unique<listMember>(QStringLiteral("measureView"));
    const QString title = tr("实时模块");
    m_listMember->setTitleNameList({ title });
    m_treeWidget = new myTreeWidget(ui->widget_Left);
    m_treeWidget->m_listType = myTreeWidget::RealTime;
    ui->left_Layout->addWidget(m_treeWidget, 0, 1);
    fillTree(title, allPageNames());
}

void RealTimeView::fillTree(const QString& title, const QStringList& pageNames)
{
    // m_treePages and the list's rows stay parallel: row i shows the translation of
    // m_treePages[i], and showPageOfRow depends on that.
    m_treePages = pageNames;
    m_listMember->setStringList(title, displayNames(pageNames));
    m_treeWidget->setInstrument(m_listMember.get());
}

QString RealTimeView::treeTitle() const
{
    return m_listMember->getTitleNameList().value(0);
}

QWidget* RealTimeView::addChart(const RealTimePage& page, bool firstBuild)
{
    const QString name = QString::fromLatin1(page.name);
    QWidget* chart = nullptr;
    // Each new chart replaces the stored pointer of its kind. After the loop in the constructor,
    // m_dataDialog is the last bar chart created, until showWidget picks the one that is shown.
    if (page.lineChart)
        chart = m_lineDialog = new lineChart(name, ui->widget_Bottom);
    else
        chart = m_dataDialog = new dataHistogram(name, ui->widget_Bottom, firstBuild);
    titleChart(chart);
    // Hidden until its page is chosen: all charts share one cell.
    chart->hide();
    ui->layout_bottom->addWidget(chart, 0, 0);
    return chart;
}

void RealTimeView::titleChart(QWidget* chart)
{
    // Each chart is titled with its page's name in the interface language, not the form's default.
    const RealTimePage* page = RealTimePages::byName(chartName(chart));
    if (!page)
        return;
    const QString title = RealTimePages::displayName(*page);
    if (auto* bars = qobject_cast<dataHistogram*>(chart))
        bars->setTitle(QString::fromLatin1(page->name), title);
    else if (auto* line = qobject_cast<lineChart*>(chart))
        line->setTitle(title);
}

QWidget* RealTimeView::chartOf(const QString& name) const
{
    // Searches only the direct children of the chart area, and the first chart with that name is
    // returned.
    const auto charts = ui->widget_Bottom->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* chart : charts) {
        if (chartName(chart) == name)
            return chart;
    }
    return nullptr;
}

void RealTimeView::SetModule(IRealTime* module)
{
    m_realTime = module;
}

IPlugin* RealTimeView::pluginInterface() const
{
    return m_realTime;
}

const char* RealTimeView::numberCaptionContext() const
{
    return "MeasuerView";
}

void RealTimeView::enableConnectedActions()
{
    ui->btn_start->setEnabled(true);
}

void RealTimeView::disableActions()
{
    // Without a link there is nothing to poll: the poll ends with the connection.
    m_flashTimer.stop();
    ui->btn_start->setEnabled(false);
    ui->btn_stop->setEnabled(false);
}

void RealTimeView::setInstrumentType(QString type)
{
    m_instrumentType = type;
}

QString RealTimeView::instrumentType() const
{
    return m_instrumentType;
}

QString RealTimeView::dataPage() const
{
    return DataPage;
}

bool RealTimeView::isPolling() const
{
    return m_flashTimer.isActive();
}

void RealTimeView::setTreeList()
{
    if (!m_pDB)
        return;
    QSqlQuery row = m_pDB->searchData(QString::fromLatin1(SqlStatements::selectDataInfo),
                                      { { QStringLiteral(":instrumentType"), m_instrumentType } });
    // A page joins the list when its flag column in the model's row is true, and pages keep the
    // fixed page order.
    QStringList pages;
    while (row.next()) {
        for (const RealTimePage& page : RealTimePages::all()) {
            if (row.value(QString::fromLatin1(page.column)).toBool())
                pages << QString::fromLatin1(page.name);
        }
    }
    const QString title = treeTitle();
    fillTree(title, pages);
    // With no pages, the tree is left empty and no chart is chosen.
    if (pages.isEmpty())
        return;
    // byName cannot fail here, because every entry came from the page table.
    const QString first = RealTimePages::displayName(*RealTimePages::byName(pages.first()));
    // Shows the first enabled page's chart and marks its row; for example, a model that enables
    // only 1/3 octave and Statistics starts on 1/3 octave.
    slotTreeWidgetChoseMsg(title, first);
    m_treeWidget->setItemChecked(first);
}

void RealTimeView::setTreeList(QString type, QString current)
{
    // Saves for any model other than the current one are ignored.
    if (type == current)
        setTreeList();
}

void RealTimeView::slotTreeWidgetChoseMsg(QString title, QString msg)
{
    qDebug() << "点击的是：" << title << "项目下的" << msg;
    // Clicks under any other title are ignored.
    if (title == treeTitle())
        showPageOfRow(msg);
}

void RealTimeView::showPageOfRow(const QString& row)
{
    // The row shows the translation; the page is known by its untranslated name.
    const QStringList shown = m_listMember->getStringList(treeTitle());
    // A row that is not found (index -1) is taken as an untranslated name itself.
    const int index = shown.indexOf(row);
    showWidget(index >= 0 ? m_treePages.value(index) : row);
}

void RealTimeView::showWidget(const QString& name)
{
    // Every chart except the named one is hidden. If no chart matches, all are hidden and DataPage
    // keeps its old value.
    const auto charts = ui->widget_Bottom->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* chart : charts) {
        const QString chartPage = chartName(chart);
        if (chartPage.isEmpty())
            continue;
        if (chartPage != name) {
            chart->hide();
            continue;
        }
        chart->show();
        // DataPage changes only here, so the poll then asks for this page's type.
        DataPage = name;
        // The shown chart becomes the one that incoming data is drawn on.
        if (auto* bars = qobject_cast<dataHistogram*>(chart))
            m_dataDialog = bars;
        else
            m_lineDialog = qobject_cast<lineChart*>(chart);
    }
}

void RealTimeView::reflashData(QMap<QVariant, QVariant> record)
{
    const QString type = record.value(QStringLiteral("dataType")).toString();
    const bool haveData = record.value(QStringLiteral("haveData")).toBool();
    // This check runs before the type test, so a record without data stops polling through the
    // Stop button on any page.
    if (!haveData) {
        ui->btn_stop->click();
        showNotice("操作提示", tr("请先开启仪器当前功能的授权。"));
        return;
    }
    // A record that arrives after the user switched pages no longer matches and is ignored.
    if (type.isEmpty() || RealTimePages::requestType(DataPage) != type)
        return;

    // A statistics record carries one number, which is added to the trend.
    if (type == QLatin1String("Sta")) {
        drawStatistics(RealTimeRecord::levelOf(record.value(QStringLiteral("StaValue"))));
        return;
    }
    RealTimeBars bars;
    if (type == QLatin1String("Base"))
        bars = RealTimeRecord::baseLevels(record);
    else if (!RealTimeRecord::octaveBands(record, type, &bars))
        return;
    // The bars are stored so that slotDrawHistogram can draw them.
    m_barsType = type;
    m_dataNameList = bars.names;
    m_barValues = bars.values;
    slotDrawHistogram();
}

void RealTimeView::drawStatistics(double level)
{
    // Readings arrive twice a second: the second one of a second is placed half a second later.
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    // For example, two readings in second 100 are plotted at 100 and 100.5, and the next second
    // starts again at its whole value.
    if (now == currentTime)
        currentTime += 0.5;
    else
        currentTime = now;
    if (m_lineDialog)
        m_lineDialog->flashData(currentTime, level);
}

void RealTimeView::slotDrawHistogram()
{
    static const QStringList barTypes{ QStringLiteral("Base"), QStringLiteral("Oct1"), QStringLiteral("Oct3") };
    // Draws only when there is a bar chart and the stored bars came from a bar record.
    if (!m_dataDialog || !barTypes.contains(m_barsType))
        return;
    m_dataDialog->flashData({ m_barValues }, { m_dataNameList }, m_dataNameList);
}

void RealTimeView::clearUI()
{
    // Shows the disconnected state and stops polling before the charts are replaced.
    slotDisconnectInstrument();
    m_flashTimer.stop();

    // Fresh, empty charts in place of the old ones.
    m_dataDialog = nullptr;
    m_lineDialog = nullptr;
    for (const RealTimePage& page : RealTimePages::all()) {
        delete chartOf(QString::fromLatin1(page.name));
        addChart(page, false);
    }
    m_barsType.clear();
    m_dataNameList.clear();
    m_barValues.clear();

    // The checked row, if any, is chosen again so that its new chart is shown. Otherwise
    // DataPage's chart is shown, because the new charts start hidden.
    const QMap<QString, QString> checked = m_treeWidget->m_checkedItemMap;
    if (!checked.isEmpty()) {
        slotTreeWidgetChoseMsg(checked.firstKey(), checked.first());
        m_treeWidget->setItemChecked(checked.first());
    } else {
        showWidget(DataPage);
    }
}

void RealTimeView::setReplayTimeout()
{
    slotStop();
    if (m_progressDialog) {
        hideProgress();
        activeWindow();
    }
    showNotice("操作提示", barText("仪器响应超时，请重试。"));
}

void RealTimeView::slotStart()
{
    qDebug() << "开始按钮响应槽函数";
    // The type label is checked before the connection, so a model whose label contains "7730"
    // never starts polling.
    if (ui->lab_insType->text().contains(QLatin1String("7730"))) {
        showNotice("操作提示", tr("KVR7730不支持实时功能"));
    } else if (DeviceManager::GetInstance()->m_isConnected) {
        ui->btn_start->setEnabled(false);
        ui->btn_stop->setEnabled(true);
        m_flashTimer.start(500);
    } else {
        showNotice("操作提示", tr("请先连接仪器。"));
    }
}

void RealTimeView::slotStop()
{
    qDebug() << "停止按钮响应槽函数";
    ui->btn_start->setEnabled(true);
    ui->btn_stop->setEnabled(false);
    m_flashTimer.stop();
}

void RealTimeView::timerSlot()
{
    // Another page may have ended the connection (the flag is shared): stop asking.
    if (!DeviceManager::GetInstance()->m_isConnected) {
        m_flashTimer.stop();
        ui->btn_stop->setEnabled(false);
        return;
    }
    // Without the module no request can be sent, but the timer keeps running.
    if (!m_realTime)
        return;
    PluginMetaData md;
    md.src = m_realTime->GetName();
    md.comment = QStringLiteral("askRealTimeData");
    // Asks for the shown page's type, for example "Oct1" for 1/1 octave; an unknown DataPage sends
    // an empty type.
    md.msgContext = RealTimePages::requestType(DataPage);
    m_realTime->SendMsg(md);
}

bool RealTimeView::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the page stops polling.
    if (event->type() == QEvent::Hide && watched->objectName().contains(QLatin1String("RealTimeView")))
        slotStop();
    return DeviceBarView::eventFilter(watched, event);
}

void RealTimeView::updateLanguage()
{
    ui->retranslateUi(this);
    retranslateDeviceBar(DeviceManager::GetInstance()->m_instrumentName);

    // The checked row keeps its place; title and rows take the new language.
    const QString oldTitle = treeTitle();
    const QStringList oldRows = m_listMember->getStringList(oldTitle);
    QString checkedPage;
    if (!m_treeWidget->m_checkedItemMap.isEmpty())
        checkedPage = m_treePages.value(oldRows.indexOf(m_treeWidget->m_checkedItemMap.first()));
    const QString title = tr("实时模块");
    m_listMember->setTitleNameList({ title });
    if (const RealTimePage* page = RealTimePages::byName(checkedPage)) {
        // The checked entry is keyed again under the new title and translation, so that clearUI
        // and later clicks find it.
        m_treeWidget->m_checkedItemMap.clear();
        m_treeWidget->m_checkedItemMap.insert(title, RealTimePages::displayName(*page));
    }
    fillTree(title, m_treePages);

    const auto charts = ui->widget_Bottom->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Charts are retitled in place and keep their data.
    for (QWidget* chart : charts)
        titleChart(chart);
}

void RealTimeView::changeEvent(QEvent* event)
{
    // A language change is handled here only and is not passed on to the base class.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
