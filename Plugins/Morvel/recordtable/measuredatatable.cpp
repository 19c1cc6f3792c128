/*
 * A dialog that lists the stored records of one measurement kind (m_pageType) page by page.
 * readKind and getDataFormDBWhereTime fill one of eight typed record lists from measureData for
 * the current channel; sort reorders the whole list; UpdateTable writes the current page into the
 * left table, while each row of the right table keeps a View button from InitTable. The column
 * chooser hides columns by label and saves its choice per kind in functionChoiseData. A View click
 * reads the record's row, asks the instrument for its missing recording and instant-data files
 * through the shared FileRequestWait, writes what arrives back into soundRecord and instantTime,
 * and emits sigDrawDetailData. Kind codes, channel and model all come from the DeviceManager
 * singleton.
 */
#include "measuredatatable.h"

#include "cdatabase.h"
#include "columnidentity.h"
#include "common/filerequestwait.h"
#include "common/instantfiledecoder.h"
#include "common/screeningcontrols.h"
#include "datalistchoisebox.h"
#include "devicemanager.h"
#include "pagewidget.h"
#include "recordcolumns.h"
#include "recordreader.h"
#include "recordsort.h"
#include "sqliterows.h"
#include "ui_measuredatatable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIcon>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableWidgetItem>

namespace {

// switchArrowDirection writes one of these into the last word of a sorted column's header.
const QChar kArrowUp(0x25B4);
const QChar kArrowDown(0x25BE);

// Column indexes of the sortable columns, the same in every kind.
constexpr int kNumberColumn = 1;
constexpr int kPlaceColumn = 2;
// sortFlag and sort treat only these three columns as sortable.
constexpr int kStartTimeColumn = 4;

// The closed and open looks of the settings button; slotSettingClicked swaps them as the chooser
// hides or shows.
const char kSettingStyleClosed[] =
    "image: url(:/images/Setting.png);background-color: transparent;outline: none;border:none;"
    "border-radius:16px;}btn_setting::hover{image: url(:/images/Setting.png);background-color:"
    "rgba(218, 225, 255, 0.8);border-radius:16px;";
const char kSettingStyleOpen[] =
    "image: url(:/images/Setting.png);background-color: rgba(218, 225, 255, 1);outline: none;"
    "border:none;border-radius:16px;}btn_setting::hover{image: url(:/images/Setting.png);"
    "background-color:rgba(218, 225, 255, 0.8);border-radius:16px;";

// Builds the placeholder-to-value map that CDataBase and SqliteRows bind, with each key stored as
// a QString.
QMap<QVariant, QVariant> binds(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QMap<QVariant, QVariant> map;
    for (const auto& value : values)
        map.insert(QString::fromLatin1(value.first), value.second);
    return map;
}

// The ';' separator is the one getFunctionListFromDB splits on.
QString joined(const QStringList& names)
{
    return names.join(QLatin1Char(';'));
}

} // namespace

// connectSlots runs after InitUI because it connects m_dataListChoiseBox, which InitUI creates.
measureDataTable::measureDataTable(int pageType, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::measureDataTable)
{
    btnCheckStyle_show = QStringLiteral(
        "QPushButton {font-size: 16px;border-radius:8px;background-color: transparent;color:rgba(112, "
        "142, 224, 1);outline: none;border:none;}QPushButton::hover {background-color: rgba(240, 240, "
        "240, 0.5);border:none;}QPushButton::pressed {background-color: rgba(240, 240, 240, "
        "0.8);border:none;}");
    btnCheckStyle_hide = QStringLiteral(
        "QPushButton {background-color: transparent;font-size: 16px;background-color: "
        "transparent;color:transparent;outline: none;border:none;}");
    ui->setupUi(this);
    m_pageType = pageType;
    // Each table opens its own named connection, used both by SqliteRows and by CDataBase queries.
    m_pDB = new CDataBase(QStringLiteral("sqlConn_measureDataTable"));
    m_fileWait = new FileRequestWait(this);
    InitUI();
    connectSlots();
}

// The record lists own their records, so clearLists deletes them before the widgets go.
measureDataTable::~measureDataTable()
{
    clearLists();
    delete m_pageWidget;
    delete m_dataListChoiseBox;
    delete ui;
    // ui is set to null so that updateLanguage, which returns early on a null ui, does nothing
    // after this point.
    ui = nullptr;
    delete m_pDB;
    m_pDB = nullptr;
}

// ---- form, header, paging -------------------------------------------------------------------

void measureDataTable::InitUI()
{
    initTableHeader();
    // The two buttons carry no text: without their images they would not be seen.
    ui->btn_setting->setStyleSheet(QString::fromLatin1(kSettingStyleClosed));
    ui->btn_screen_2->setIcon(QIcon(QStringLiteral(":/images/common/search.png")));
    // The left table's column count comes from m_header, which initTableHeader has just built.
    ui->tableWidget_left->setColumnCount(m_header.size());
    ui->tableWidget_left->setHorizontalHeaderLabels(m_header);
    ui->tableWidget_right->setColumnCount(1);
    ui->tableWidget_right->setHorizontalHeaderLabels({QString()});

    // Both tables get the same look, so the View column reads as part of the data table.
    for (QTableWidget* table : {ui->tableWidget_left, ui->tableWidget_right}) {
        table->setAlternatingRowColors(true);
        table->setPalette(QPalette(QColor(249, 249, 249)));
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setShowGrid(false);
        table->verticalHeader()->setVisible(false);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    ui->tableWidget_right->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableWidget_right->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->tableWidget_left->horizontalHeader()->setStretchLastSection(true);
    ui->tableWidget_left->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Scrolled per item, the view places its columns only when the bar's value changes: columns
    // that widen under a bar already at its end (another page, the other language) stay past the
    // edge, under the View column, with no scroll left to reach them. Per pixel, the columns
    // always sit where the bar says.
    ui->tableWidget_left->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->tableWidget_left->resizeColumnsToContents();
    resizeSectionsWidth();

    // Created without a parent; addWidget below reparents it into the layout, and the destructor
    // deletes it explicitly.
    m_pageWidget = new PageWidget(3, nullptr);
    connect(m_pageWidget, &PageWidget::currentPageChanged, this, &measureDataTable::SlotCurrentPageChanged);
    ui->gridLayout_4->addWidget(m_pageWidget);

    ui->de_start_time->setDateTime(QDateTime(QDate::fromString(QStringLiteral("20200101"), QStringLiteral("yyyyMMdd")), QTime(0, 0)));
    ui->de_end_time->setDateTime(QDateTime::currentDateTime());

    // Creates the page's View buttons once; m_checkBtnList index equals the row on the page, which
    // slotClicked relies on.
    InitTable(EachRows_);

    // The stored column choice is applied here, before the box is hidden, so saved hidden columns
    // take effect from the start.
    m_dataListChoiseBox = new dataListChoiseBox(m_header, this);
    getFunctionListFromDB(m_pageType);
    m_dataListChoiseBox->hide();
}

void measureDataTable::connectSlots()
{
    // Clicking any header section calls sort; sections other than the three sortable ones only
    // redraw page 1.
    connect(ui->tableWidget_left->horizontalHeader(), &QHeaderView::sectionClicked, this, &measureDataTable::sort);
    connect(ui->btn_screen_2, &QPushButton::clicked, this, qOverload<>(&measureDataTable::slotScreenData));
    connect(ui->btn_setting, &QPushButton::clicked, this, &measureDataTable::slotSettingClicked);
    connect(m_dataListChoiseBox, &dataListChoiseBox::sigDataListChoiseResult, this,
            &measureDataTable::slotDataListChoiseResult);
    // A programmatic choice emitted as sigDisPlayData goes through the same path as one made in
    // the chooser.
    connect(this, &measureDataTable::sigDisPlayData, this, &measureDataTable::slotDataListChoiseResult);
    DeviceManager* device = DeviceManager::GetInstance();
    connect(device, &DeviceManager::sigDeviceConnected, this, &measureDataTable::slotDeviceConnected);
    connect(device, &DeviceManager::sigChannelChanged, this, &measureDataTable::slotUpdateChannelOption);
}

// The first header always carries the I10 columns; the first connection decides them.
void measureDataTable::initTableHeader()
{
    m_columnLabels = RecordColumns::labels(m_pageType, true);
    m_header = RecordColumns::translated(m_columnLabels);
}

// Hidden columns are applied again after the column count changes, because setColumnCount does not
// follow the labels; the chooser is then refreshed to show the new texts.
void measureDataTable::applyHeader(const QStringList& columnLabels)
{
    m_columnLabels = columnLabels;
    m_header = RecordColumns::translated(m_columnLabels);
    ui->tableWidget_left->setColumnCount(m_header.size());
    ui->tableWidget_left->setHorizontalHeaderLabels(m_header);
    reapplyHiddenColumns();
    refreshChooser();
}

// Hidden columns follow what they show, not their index, which a header rebuild may move.
void measureDataTable::reapplyHiddenColumns()
{
    // A label that is absent from m_hiddenLabels unhides its column, so columns made visible
    // elsewhere are reset as well.
    for (int column = 0; column < m_columnLabels.size(); ++column)
        ui->tableWidget_left->setColumnHidden(column, m_hiddenLabels.contains(m_columnLabels.at(column)));
}

void measureDataTable::resizeSectionsWidth() {}

// Used once with EachRows_. Both tables gain rows; each right-hand row holds a View button that
// stays transparent (hidden style) until UpdateTable places a record in that row.
void measureDataTable::InitTable(int rows)
{
    m_checkBtnList.clear();
    for (int row = 0; row < rows; ++row) {
        ui->tableWidget_left->insertRow(row);
        ui->tableWidget_right->insertRow(row);
        auto* holder = new QWidget;
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        holder->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* button = new QPushButton(tr("View"), holder);
        button->setMinimumSize(47, 34);
        button->setMouseTracking(true);
        button->setStyleSheet(btnCheckStyle_hide);
        m_checkBtnList.append(button);
        connect(button, &QPushButton::clicked, this, &measureDataTable::slotClicked);
        layout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        ui->tableWidget_right->setCellWidget(row, 0, holder);
    }
}

// Negative counts are ignored; otherwise the page count is set, page 1 is drawn and the pager
// shows the total.
void measureDataTable::InitTable(int rows, int totalRows)
{
    if (rows < 0 || totalRows < 0)
        return;
    SetPages(rows, totalRows);
    SlotCurrentPageChanged(1);
    m_pageWidget->setTotalCount(totalRows);
}

void measureDataTable::SetPages(int rows, int totalRows)
{
    if (rows <= 0 || totalRows < 0)
        return;
    // Rounds up, so 25 records at 10 per page give 2 + 1 = 3 pages, and 0 records give 0 pages.
    Pages_ = totalRows / rows + (totalRows % rows ? 1 : 0);
    TotalRows_ = totalRows;
    m_pageWidget->setMaxPage(Pages_);
}

void measureDataTable::SlotCurrentPageChanged(int page)
{
    // The range is inclusive: at 10 rows per page, page 2 covers list indexes 10 to 19.
    UpdateTable((page - 1) * EachRows_, page * EachRows_ - 1);
    m_pageWidget->setCurrentPage(page, true);
}

// Redraws the pager's current page without moving it, after a header or language change.
void measureDataTable::redrawCurrentPage()
{
    const int page = m_pageWidget->getCurrentPage();
    UpdateTable((page - 1) * EachRows_, page * EachRows_ - 1);
}

// Selects the list for m_pageType; an unknown kind calls nothing, so everything built on this
// becomes a no-op and recordCount returns 0.
template <class F> void measureDataTable::forKindList(F&& f)
{
    switch (m_pageType) {
    case TolData: f(DataList_Tol); break;
    case StaData: f(DataList_Sta); break;
    case OCT1: f(DataList_OCT1); break;
    case OCT3: f(DataList_OCT3); break;
    case FFT: f(DataList_FFT); break;
    case Expose: f(DataList_Export); break;
    case H24: f(DataList_H24); break;
    case INDOOR: f(DataList_INDOOR); break;
    default: break;
    }
}

int measureDataTable::recordCount() const
{
    int count = 0;
    // forKindList is not const, so const_cast lets this const method reach the list; only its size
    // is read.
    const_cast<measureDataTable*>(this)->forKindList([&count](const auto& list) { count = list.size(); });
    return count;
}

void measureDataTable::UpdateTable(int startRow, int endRow)
{
    ClearTable();
    int row = 0;
    forKindList([&](const auto& list) {
        // qMax clamps a negative start to 0, and the loop also stops at the list's end, so a last
        // page that is short fills fewer rows.
        for (int index = qMax(0, startRow); index < list.size() && index <= endRow; ++index) {
            auto* record = list.at(index);
            if (!record)
                continue;
            ui->tableWidget_left->insertRow(row);
            // Only rows that receive a record show their View button; the rest keep the hidden
            // style that ClearTable set.
            if (row < m_checkBtnList.size())
                m_checkBtnList.at(row)->setStyleSheet(btnCheckStyle_show);
            UpdateRows(record, row);
            ++row;
        }
    });
    // Empty rows pad the table to EachRows_, so it keeps its height on a short last page.
    while (ui->tableWidget_left->rowCount() < EachRows_)
        ui->tableWidget_left->insertRow(ui->tableWidget_left->rowCount());
    // Once per page rather than once per row: the widths come out the same.
    ui->tableWidget_left->resizeColumnsToContents();
}

// Cells beyond texts.size() stay empty; the number of texts follows m_columnLabels.
void measureDataTable::writeRow(const QStringList& texts, int row)
{
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QTableWidgetItem(texts.at(column));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui->tableWidget_left->setItem(row, column, item);
    }
}

// A row holds exactly what its header shows: each cell is looked up by its column's label.
#define MORVEL_UPDATE_ROWS(Type)                                                                   \
    void measureDataTable::UpdateRows(Type* data, int row)                                        \
    {                                                                                              \
        if (!data || row < 0)                                                                      \
            return;                                                                                \
        writeRow(RecordColumns::rowTexts(*data, m_columnLabels), row);                             \
    }
// One overload per record type; in UpdateTable the list's element type picks which overload runs.
MORVEL_UPDATE_ROWS(TotalData)
MORVEL_UPDATE_ROWS(StatData)
MORVEL_UPDATE_ROWS(OCT1Data)
MORVEL_UPDATE_ROWS(OCT3Data)
MORVEL_UPDATE_ROWS(FFTData)
MORVEL_UPDATE_ROWS(ExportData)
MORVEL_UPDATE_ROWS(H24Data)
MORVEL_UPDATE_ROWS(INDOORData)
#undef MORVEL_UPDATE_ROWS

void measureDataTable::ClearTable()
{
    // Removing every row clears all items; the View buttons live in the right table and are only
    // restyled.
    ui->tableWidget_left->setRowCount(0);
    ui->tableWidget_left->clearContents();
    for (QPushButton* button : qAsConst(m_checkBtnList))
        button->setStyleSheet(btnCheckStyle_hide);
}

// Deletes the record objects every list owns, not only the current kind's list.
void measureDataTable::clearLists()
{
    auto release = [](auto& list) {
        qDeleteAll(list);
        list.clear();
    };
    release(DataList_Sta);
    release(DataList_Export);
    release(DataList_Tol);
    release(DataList_OCT1);
    release(DataList_OCT3);
    release(DataList_FFT);
    release(DataList_H24);
    release(DataList_INDOOR);
}

// Leaves an empty table: lists freed, page 1 drawn with no records, pager reset to one page and a
// total of 0, and the horizontal bar back at the left edge.
void measureDataTable::ClearMyTablewidget()
{
    SlotCurrentPageChanged(1);
    ClearTable();
    clearLists();
    SlotCurrentPageChanged(1);
    m_pageWidget->setMaxPage(1);
    m_pageWidget->setTotalCount(0);
    ui->tableWidget_left->horizontalScrollBar()->setValue(0);
}

// ---- reading --------------------------------------------------------------------------------

// Appends to list a record for each row of the select whose place passes keepPlace. Rows come
// straight from SQLite where the connection allows it, otherwise through CDataBase.
template <class Record>
void measureDataTable::appendRows(QList<Record*>& list, const QString& sql, const QMap<QVariant, QVariant>& values,
                                  const std::function<bool(const QString&)>& keepPlace)
{
    // isValid decides between this path and the CDataBase fallback below; either way rows are
    // appended, never replaced.
    SqliteRows rows(m_pDB->connectionName(), sql, values);
    if (rows.isValid()) {
        // The parser looks its columns up by name once, and then each row is read by index.
        const RecordRowParser<Record> parser([&rows](const QString& name) { return rows.indexOf(name); });
        const int placeColumn = rows.indexOf(QStringLiteral("measurePlace"));
        while (rows.next()) {
            // An empty keepPlace keeps every row.
            if (!keepPlace || keepPlace(rows.text(placeColumn)))
                list.append(parser.parse(rows));
        }
        return;
    }
    // The fallback parser is built from the query's QSqlRecord instead of an index lookup.
    QSqlQuery query = m_pDB->searchData(sql, values);
    const QSqlRecord columns = query.record();
    const RecordRowParser<Record> parser(columns);
    const int placeColumn = columns.indexOf(QStringLiteral("measurePlace"));
    while (query.next()) {
        if (!keepPlace || keepPlace(query.value(placeColumn).toString()))
            list.append(parser.parse(query));
    }
}

// Replaces the list with the rows of one kind code on the current channel, shows page 1, and
// returns the record count; without a database the count is 0 and the list is left as it was.
template <class Record> int measureDataTable::readKind(QList<Record*>& list, const QString& kindCode)
{
    int count = 0;
    if (m_pDB) {
        qDeleteAll(list);
        list.clear();
        appendRows(list, QStringLiteral("select * from measureData where dataType=:dataType AND channel=:channel"),
                   binds({{":dataType", kindCode}, {":channel", DeviceManager::GetInstance()->m_currentChannel}}),
                   {});
        InitTable(EachRows_, list.size());
        count = list.size();
    }
    // Runs even without a database. sort flips the start-time direction flag before sorting, then
    // redraws page 1.
    sort(kStartTimeColumn);
    return count;
}

// Each read method passes its own list with the kind code DeviceManager holds for that kind.
int measureDataTable::readTotalDataFromDB()
{
    return readKind(DataList_Tol, DeviceManager::GetInstance()->m_totalType);
}

int measureDataTable::readStaDataFromDB()
{
    return readKind(DataList_Sta, DeviceManager::GetInstance()->m_staType);
}

int measureDataTable::readOCT1DataFromDB()
{
    return readKind(DataList_OCT1, DeviceManager::GetInstance()->m_oct1Type);
}

int measureDataTable::readOCT3DataFromDB()
{
    return readKind(DataList_OCT3, DeviceManager::GetInstance()->m_oct3Type);
}

int measureDataTable::readFFTDataFromDB()
{
    return readKind(DataList_FFT, DeviceManager::GetInstance()->m_fftType);
}

int measureDataTable::readExposeDataFromDB()
{
    return readKind(DataList_Export, DeviceManager::GetInstance()->m_exposeType);
}

int measureDataTable::readH24DataFromDB()
{
    return readKind(DataList_H24, DeviceManager::GetInstance()->m_h24Type);
}

int measureDataTable::readINDOORDataFromDB()
{
    return readKind(DataList_INDOOR, DeviceManager::GetInstance()->m_indoorType);
}

// Each generated parser reads the column names from the query's own record for every call.
#define MORVEL_PARSER(Type, name)                                                                  \
    Type* measureDataTable::name(QSqlQuery query)                                                  \
    {                                                                                              \
        return RecordRowParser<Type>(query.record()).parse(query);                                 \
    }
MORVEL_PARSER(TotalData, analyTotalDataFromSQLQuery)
MORVEL_PARSER(StatData, analyStaDataFromSQLQuery)
MORVEL_PARSER(OCT1Data, analyOCT1DataFromSQLQuery)
MORVEL_PARSER(OCT3Data, analyOCT3DataFromSQLQuery)
MORVEL_PARSER(FFTData, analyFFTDataFromSQLQuery)
MORVEL_PARSER(ExportData, analyExportDataFromSQLQuery)
MORVEL_PARSER(H24Data, analyH24DataFromSQLQuery)
MORVEL_PARSER(INDOORData, analyINDOORDataFromSQLQuery)
#undef MORVEL_PARSER

static QString kindCodeOf(int kind)
{
    // A kind outside the eight gives an empty code.
    const DeviceManager* device = DeviceManager::GetInstance();
    switch (kind) {
    case TolData: return device->m_totalType;
    case StaData: return device->m_staType;
    case OCT1: return device->m_oct1Type;
    case OCT3: return device->m_oct3Type;
    case FFT: return device->m_fftType;
    case Expose: return device->m_exposeType;
    case H24: return device->m_h24Type;
    case INDOOR: return device->m_indoorType;
    default: return QString();
    }
}

// Appends to the current kind's list without clearing it; slotScreenData clears it first. Rows
// come back newest first, within the inclusive time range and on the current channel.
void measureDataTable::getDataFormDBWhereTime(QDateTime beginTime, QDateTime endTime, QString measurePlace)
{
    if (!m_pDB)
        return;
    const QString sql = QStringLiteral(
        "select * from measureData WHERE dataType=:dataType AND ( measureTime BETWEEN "
        ":beginTime AND :endTime) AND channel=:channel order by measureTime desc");
    const QMap<QVariant, QVariant> values = binds({{":dataType", kindCodeOf(m_pageType)},
                                                   {":beginTime", beginTime},
                                                   {":endTime", endTime},
                                                   {":channel", DeviceManager::GetInstance()->m_currentChannel}});
    // The place filter is a case-sensitive substring test; an empty place is contained in every
    // string, so it keeps all rows.
    const auto keepPlace = [&measurePlace](const QString& place) {
        return place.contains(measurePlace, Qt::CaseSensitive);
    };
    int count = 0;
    // The count is the size of the list after appending, so rows already in the list are counted
    // too.
    forKindList([&](auto& list) {
        appendRows(list, sql, values, keepPlace);
        count = list.size();
    });
    InitTable(EachRows_, count);
    // Tells the owner how many records the screening found.
    emit reflashDataCount(count);
}

void measureDataTable::slotScreenData()
{
    // The request is taken from the controls before they are reset below.
    const ScreeningRequest request = takeScreeningRequest(ui->de_start_time, ui->de_end_time, ui->lineEdit_2);
    forKindList([](auto& list) {
        qDeleteAll(list);
        list.clear();
    });
    getDataFormDBWhereTime(request.begin, request.end, request.place);
    resetScreeningControls(ui->de_start_time, ui->de_end_time, ui->lineEdit_2);
}

// This overload only logs the key it is given.
void measureDataTable::slotScreenData(QString screenKey)
{
    qDebug() << "筛选条件为：" << screenKey;
}

// ---- sorting --------------------------------------------------------------------------------

bool* measureDataTable::sortFlag(int col)
{
    using Flag = bool measureDataTable::*;
    // Rows are indexed by m_pageType 0..7 in the dataType order; the columns hold the flags for
    // number, place and start time.
    static const Flag flags[8][3] = {
        {&measureDataTable::isTolBar, &measureDataTable::isTolMeasurePlace, &measureDataTable::iscCompareTolDayData},
        {&measureDataTable::isStaBar, &measureDataTable::isStaMeasurePlace, &measureDataTable::iscCompareStaDayData},
        {&measureDataTable::isOCT1Bar, &measureDataTable::isOCT1MeasurePlace, &measureDataTable::iscCompareOCT1DayData},
        {&measureDataTable::isOCT3Bar, &measureDataTable::isOCT3MeasurePlace, &measureDataTable::iscCompareOCT3DayData},
        {&measureDataTable::isFFTBar, &measureDataTable::isFFTMeasurePlace, &measureDataTable::iscCompareFFTDayData},
        {&measureDataTable::isExportBar, &measureDataTable::isExportMeasurePlace, &measureDataTable::iscCompareExposeDayData},
        {&measureDataTable::isH24Bar, &measureDataTable::isH24MeasurePlace, &measureDataTable::iscCompareH24DayData},
        {&measureDataTable::isINDOORBar, &measureDataTable::isINDOORMeasurePlace, &measureDataTable::iscCompareINDOORDayData},
    };
    // Other page types have no flags, and sort then treats every column as unsortable.
    if (m_pageType < 0 || m_pageType > 7)
        return nullptr;
    switch (col) {
    case kNumberColumn: return &(this->*flags[m_pageType][0]);
    case kPlaceColumn: return &(this->*flags[m_pageType][1]);
    case kStartTimeColumn: return &(this->*flags[m_pageType][2]);
    default: return nullptr;
    }
}

// Sorts the whole list of the current kind, not only the visible page, then sets the clicked
// header's arrow and returns to page 1.
void measureDataTable::sort(int col)
{
    QTableWidgetItem* headerItem = ui->tableWidget_left->horizontalHeaderItem(col);
    const QString text = headerItem ? headerItem->text() : QString();
    qDebug() << "选择排序类为：" << text;

    bool* flag = sortFlag(col);
    // Unsortable sections are only logged and page 1 is redrawn.
    if (!flag) {
        if (col != kNumberColumn && col != kPlaceColumn && col != kStartTimeColumn)
            qDebug() << text << "不可排序";
        SlotCurrentPageChanged(1);
        return;
    }

    RecordSort::Key key = RecordSort::Key::StartTime;
    bool ascending = true;
    bool arrowUp = true;
    // The number column sorts in the direction the flag holds and then flips it, so clicks
    // alternate between the two directions.
    if (col == kNumberColumn) {
        key = RecordSort::Key::Number;
        ascending = *flag;
        arrowUp = *flag;
        *flag = !*flag;
    } else if (col == kPlaceColumn) {
        // The place's first click lists the largest name first.
        key = RecordSort::Key::Place;
        // The direction is the reverse of the flag while the arrow follows it; the flag flips
        // after use.
        ascending = !*flag;
        arrowUp = *flag;
        *flag = !*flag;
    } else {
        // The start time flips first, so a fresh table's first read lists the newest first.
        *flag = !*flag;
        // Here the flag flips first, and direction and arrow both follow the new value.
        ascending = *flag;
        arrowUp = *flag;
    }
    forKindList([&](auto& list) { RecordSort::sortRecords(list, key, ascending); });
    // A header item can be missing, for example before labels are set; then only the order
    // changes.
    if (headerItem)
        headerItem->setText(switchArrowDirection(text, arrowUp));
    SlotCurrentPageChanged(1);
}

QString measureDataTable::switchArrowDirection(QString text, bool isUp)
{
    // Replaces the character after the last space: in "Time ▴" the last space is at 4, so index 5
    // becomes the new arrow. With no space, lastIndexOf gives -1 and the first character is
    // replaced.
    const int position = text.lastIndexOf(QLatin1Char(' ')) + 1;
    text.replace(position, 1, isUp ? kArrowUp : kArrowDown);
    return text;
}

// ---- column choice --------------------------------------------------------------------------

// The chooser lists the header as it reads now and marks the columns hidden now, so a language
// switch or a header rebuild never leaves it ticking a hidden column under its new name.
void measureDataTable::refreshChooser()
{
    if (!m_dataListChoiseBox)
        return;
    m_dataListChoiseBox->setHeaderList(m_header);
    m_dataListChoiseBox->setDisplayAndHide(hiddenHeaderTexts());
}

// Walks labels and header side by side, so the texts come out in the current language in column
// order.
QStringList measureDataTable::hiddenHeaderTexts() const
{
    QStringList texts;
    for (int column = 0; column < m_header.size() && column < m_columnLabels.size(); ++column) {
        if (m_hiddenLabels.contains(m_columnLabels.at(column)))
            texts.append(m_header.at(column));
    }
    return texts;
}

// Toggles the chooser. When shown, it is placed right-aligned under the button, 5 px below: a
// button at x 500 and 32 wide with a box 200 wide puts the box at x 332.
void measureDataTable::slotSettingClicked()
{
    refreshChooser();
    if (m_dataListChoiseBox->isVisible()) {
        m_dataListChoiseBox->hide();
        ui->btn_setting->setStyleSheet(QString::fromLatin1(kSettingStyleClosed));
        return;
    }
    m_dataListChoiseBox->show();
    const QPoint corner = ui->btn_setting->mapToGlobal(QPoint(0, 0));
    m_dataListChoiseBox->move(corner.x() + ui->btn_setting->width() - m_dataListChoiseBox->width(),
                              corner.y() + ui->btn_setting->height() + 5);
    ui->btn_setting->setStyleSheet(QString::fromLatin1(kSettingStyleOpen));
}

// Display names are shown and hide names hidden; each is saved under storedName, the chooser's
// marks are synced, and an open chooser is closed through slotSettingClicked.
void measureDataTable::slotDataListChoiseResult(QStringList display, QStringList hide)
{
    QStringList storedDisplay;
    QStringList storedHide;
    for (const QString& name : qAsConst(display)) {
        setColDataHidden(name, false);
        storedDisplay.append(storedName(name));
    }
    for (const QString& name : qAsConst(hide)) {
        setColDataHidden(name, true);
        storedHide.append(storedName(name));
    }
    saveFunctionChoiseInDB(joined(storedDisplay), joined(storedHide), m_pageType);
    if (m_dataListChoiseBox)
        m_dataListChoiseBox->setDisplayAndHide(hiddenHeaderTexts());
    if (m_dataListChoiseBox && m_dataListChoiseBox->isVisible())
        slotSettingClicked();
}

// A name designates the column it stands for in either language (a choice stored before a
// language change); failing that, the first header that contains it, so a shorter name such as
// "LAeq" still finds its column.
int measureDataTable::columnOf(const QString& name) const
{
    // An empty name, which splitting an empty stored list produces, matches no column.
    if (name.isEmpty())
        return -1;
    // Matching by identity first lets a name saved in the other language find its column.
    const QString identity = ColumnIdentity::of(name);
    for (int column = 0; column < m_columnLabels.size() && column < m_header.size(); ++column) {
        if (ColumnIdentity::of(m_columnLabels.at(column)) == identity)
            return column;
    }
    // The fallback returns the first header containing the name, so "LAeq" finds a header such as
    // "LAeq(dB)".
    for (int column = 0; column < m_header.size(); ++column) {
        const QString& entry = m_header.at(column);
        // "E" means the exposure column, not the SEL or LEX ones that contain the letter.
        if (name == QLatin1String("E")
            && (entry.contains(QLatin1String("SEL")) || entry.contains(QLatin1String("LEX"))))
            continue;
        if (entry.contains(name))
            return column;
    }
    return -1;
}

// What a choice stores for a name: the name itself while the header of the current language
// still finds it by text, otherwise (a name stored in the other language) the column's header
// text now, so the stored row always reads in the interface language of its last save.
QString measureDataTable::storedName(const QString& name) const
{
    // A name the current header contains is kept as given; one found only by identity is replaced
    // by the header text, and an unknown name is kept unchanged.
    const int column = columnOf(name);
    if (column < 0 || m_header.at(column).contains(name))
        return name;
    return m_header.at(column);
}

// An unknown name is ignored; the hidden state is recorded by label so that reapplyHiddenColumns
// can restore it after a header rebuild.
void measureDataTable::setColDataHidden(QString name, bool isHide)
{
    const int column = columnOf(name);
    if (column < 0)
        return;
    ui->tableWidget_left->setColumnHidden(column, isHide);
    // Guards a header longer than the label list.
    if (column < m_columnLabels.size()) {
        if (isHide)
            m_hiddenLabels.insert(m_columnLabels.at(column));
        else
            m_hiddenLabels.remove(m_columnLabels.at(column));
    }
}

// Keeps one row per page type: it updates the row when one exists and inserts it otherwise.
void measureDataTable::saveFunctionChoiseInDB(QString displayList, QString hideList, int type)
{
    if (!m_pDB)
        return;
    const QString select = QStringLiteral("select * from functionChoiseData where functionType=:functionType");
    QSqlQuery query = m_pDB->searchData(select, binds({{":functionType", type}}));
    // The select is finished before the write runs on the same connection.
    const bool exists = query.next();
    query.finish();
    const QString sql = exists
        ? QStringLiteral("update functionChoiseData set hideList=:hideList,displayList=:displayList where "
                         "functionType=:functionType")
        : QStringLiteral("INSERT INTO functionChoiseData(functionType,displayList,hideList)VALUES(:"
                         "functionType,:displayList,:hideList)");
    m_pDB->ExecuteSql(sql, binds({{":functionType", type}, {":displayList", displayList}, {":hideList", hideList}}));
    qDebug() << "success to recover table functionChoiseData!";
}

// Rows are collected and the query finished before the replay, because the replay saves back into
// this same table.
void measureDataTable::getFunctionListFromDB(int type)
{
    if (!m_pDB)
        return;
    QSqlQuery query = m_pDB->searchData(
        QStringLiteral("select * from functionChoiseData where functionType=:functionType"),
        binds({{":functionType", type}}));
    QList<QPair<QStringList, QStringList>> choices;
    while (query.next()) {
        choices.append({query.value(QStringLiteral("displayList")).toString().split(QLatin1Char(';')),
                        query.value(QStringLiteral("hideList")).toString().split(QLatin1Char(';'))});
    }
    query.finish();
    // Each stored row is replayed in order; with several rows, the last one decides the columns
    // and the displayList and hideList fields.
    for (const auto& choice : qAsConst(choices)) {
        displayList = choice.first;
        hideList = choice.second;
        m_dataListChoiseBox->setDisplayAndHide(hideList);
        slotDataListChoiseResult(displayList, hideList);
    }
}

// ---- language and channel -------------------------------------------------------------------

void measureDataTable::changeEvent(QEvent* e)
{
    // Language changes are handled here and are not passed on to QDialog.
    if (e->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QDialog::changeEvent(e);
}

void measureDataTable::updateLanguage()
{
    if (!ui)
        return;
    // retranslateUi resets the form's texts, so the View buttons and the header are set again
    // afterwards.
    ui->retranslateUi(this);
    for (QPushButton* button : qAsConst(m_checkBtnList))
        button->setText(tr("View"));

    const DeviceManager* device = DeviceManager::GetInstance();
    // The header is rebuilt for the connected model, keeping the columns that are hidden by label.
    applyHeader(RecordColumns::labels(m_pageType, RecordColumns::isI10Model(device->m_instrumentName)));
    ui->tableWidget_right->setHorizontalHeaderLabels({QString()});
    resizeSectionsWidth();
    redrawCurrentPage();

    // While false, on_cb_channel_currentTextChanged ignores the box, so refilling or reselecting
    // it here does not change the device's channel.
    m_channelOptOK = false;
    if (RecordColumns::isTwoChannelModel(device->m_instrumentName)) {
        // The channel word comes from the "dataHistogram" context, while slotUpdateChannelOption
        // uses this class's tr.
        const QString word = QCoreApplication::translate("dataHistogram", "通道 ");
        fillChannelBox(word);
        ui->cb_channel->setCurrentText(word + QString::number(device->m_currentChannel));
    }
    m_channelOptOK = true;
}

// Refilled only when its entries differ, so that settling on a channel without an entry keeps
// the selection the box had.
void measureDataTable::fillChannelBox(const QString& word)
{
    // With the word "通道 " the entries are "通道 1" and "通道 2".
    const QStringList entries{word + QLatin1Char('1'), word + QLatin1Char('2')};
    QStringList current;
    for (int i = 0; i < ui->cb_channel->count(); ++i)
        current.append(ui->cb_channel->itemText(i));
    // Identical entries leave the box untouched, so its selection is kept.
    if (current == entries)
        return;
    ui->cb_channel->clear();
    ui->cb_channel->addItems(entries);
}

// Shows or hides the box only when the device has changed, and always selects the current channel
// under the guard.
void measureDataTable::slotUpdateChannelOption()
{
    const DeviceManager* device = DeviceManager::GetInstance();
    m_channelOptOK = false;
    if (device->deviceChanged()) {
        if (RecordColumns::isTwoChannelModel(device->m_instrumentName)) {
            fillChannelBox(tr("通道 "));
            ui->cb_channel->show();
        } else {
            ui->cb_channel->hide();
        }
    }
    ui->cb_channel->setCurrentText(tr("通道 ") + QString::number(device->m_currentChannel));
    m_channelOptOK = true;
}

// Updates the channel box and then adds or removes the I10 columns for the connected model, which
// only the total-data kind shows.
void measureDataTable::slotDeviceConnected()
{
    slotUpdateChannelOption();
    QStringList columnLabels = m_columnLabels;
    const QStringList& i10 = RecordColumns::i10Labels();
    if (m_pageType == TolData && RecordColumns::isI10Model(DeviceManager::GetInstance()->m_instrumentName)) {
        // qMin keeps the insertion point inside a header shorter than kI10Position.
        int position = qMin(int(RecordColumns::kI10Position), columnLabels.size());
        for (const QString& label : i10) {
            if (columnLabels.contains(label)) {
                qDebug() << "Field " + label + " already exists in m_header";
                continue;
            }
            // The position advances after each insert, so the I10 columns keep their own order;
            // labels already present are skipped.
            columnLabels.insert(position++, label);
        }
    } else {
        for (const QString& label : i10)
            columnLabels.removeOne(label);
    }
    // The header is applied before the redraw, so the rows are written against the new labels.
    applyHeader(columnLabels);
    redrawCurrentPage();
}

void measureDataTable::on_cb_channel_currentTextChanged(QString text)
{
    if (!m_channelOptOK)
        return;
    // The text must split into exactly two parts: "通道 2" gives channel 2, while a word with a
    // space of its own is ignored.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() == 2)
        DeviceManager::GetInstance()->setCurrentChannel(parts.at(1).toInt());
}

// ---- record detail --------------------------------------------------------------------------

void measureDataTable::slotClicked()
{
    DeviceManager* device = DeviceManager::GetInstance();
    // An offline instrument gets no detail; the device's offline signal is raised instead.
    if (!device->m_isConnected) {
        emit device->sigDeviceOffline();
        return;
    }
    // One detail at a time in the whole program: a click while files are being fetched (here or
    // on any other page) would start a second wait.
    if (m_detailInProgress || (m_fileWait && m_fileWait->fetchState() != FileRequestWait::FetchState::Idle))
        return;
    // The button's place in m_checkBtnList is its row on the page; a sender that is not one of
    // them is ignored.
    const int row = m_checkBtnList.indexOf(qobject_cast<QPushButton*>(sender()));
    if (row < 0)
        return;
    const int page = m_pageWidget->getCurrentPage();
    // At 10 rows per page, row 3 on page 2 is list index 13; an index past the list's end, such as
    // a padding row, finds nothing.
    const int index = (page - 1) * EachRows_ + row;
    bool found = false;
    quint32 id_d = 0;
    forKindList([&](const auto& list) {
        if (index >= 0 && index < list.size() && list.at(index)) {
            found = true;
            id_d = list.at(index)->id_d;
        }
    });
    if (!found)
        return;

    qDebug() << "选择显示第" << page << "页，第" << row + 1 << "行数据"
             << "对应的数据库编号为: " << id_d;
    // The scope lives until buildDetail returns; when it cannot start, no progress box is shown.
    FileFetchScope fetch(m_fileWait);
    if (!fetch.started())
        return;
    emit sigShowPeogressDialog(true);
    // The give-up flag is cleared so that an earlier cancel does not stop this fetch.
    device->m_isGiveUpRead = false;
    buildDetail(id_d);
}

// Reads the record's row, fetches its missing recordings and then its instant-data file, and
// hands everything on. The table may be deleted while a fetch waits: every step after a wait
// checks that it still exists, and no record of the list is held across a wait.
void measureDataTable::buildDetail(quint32 id_d)
{
    if (!m_pDB)
        return;
    // Each query is closed in its own block before any file wait begins.
    int id_i = -1;
    QString id_s, dataText, dataJson, jsonKey;
    {
        QSqlQuery query = m_pDB->searchData(QStringLiteral("select * from measureData where id_d=:id_d"),
                                            binds({{":id_d", id_d}}));
        if (!query.next())
            return;
        id_i = query.value(QStringLiteral("id_i")).toInt();
        id_s = query.value(QStringLiteral("id_s")).toString();
        dataText = query.value(QStringLiteral("dataText")).toString();
        dataJson = query.value(QStringLiteral("datajson")).toString();
        jsonKey = query.value(QStringLiteral("jsonKey")).toString();
    }
    m_isContinue = true;
    m_detailInProgress = true;
    // A trailing ';' is dropped so the split gives no empty last key: "a;b;" gives "a" and "b".
    if (jsonKey.endsWith(QLatin1Char(';')))
        jsonKey.chop(1);
    const QStringList keys = jsonKey.split(QLatin1Char(';'));
    const QStringList soundIds = id_s.split(QLatin1Char(';'));
    // An empty id_s or "-1" means the record has no recordings.
    const bool hasSounds = !id_s.isEmpty() && id_s != QLatin1String("-1");
    // id_s "3;7" with id_i 5 gives 2 + 1 = 3 files for the progress count.
    const int count = (hasSounds ? soundIds.size() : 0) + (id_i >= 0 ? 1 : 0);
    if (count > 0)
        emit sigUpdateProcessingFileCount(count);

    QPointer<measureDataTable> alive(this);
    QString soundPaths;
    QString instantJson;
    if (hasSounds && m_isContinue) {
        soundPaths = readSoundDataFromDB(soundIds);
        if (!alive)
            return;
    }
    // The instant file is skipped once a recording's fetch was cancelled or the wait reports it
    // stopped.
    if (id_i >= 0 && m_isContinue && !fetchStopped()) {
        instantJson = readInsDataFromDB(id_i);
        if (!alive)
            return;
    }
    // Cleared before the emit, so a click made while the detail draws is accepted.
    m_detailInProgress = false;
    emit sigDrawDetailData(dataText, dataJson, keys, instantJson, soundPaths);
}

// Each path found is prefixed with "##": two recordings give "##p1##p2". Empty ids are skipped,
// and the loop stops at a cancel, a give-up or a stopped fetch.
QString measureDataTable::readSoundDataFromDB(QStringList id_sList)
{
    QPointer<measureDataTable> alive(this);
    QString paths;
    for (const QString& id : qAsConst(id_sList)) {
        if (id.isEmpty())
            continue;
        if (!m_isContinue || DeviceManager::GetInstance()->m_isGiveUpRead || fetchStopped())
            break;
        const QString path = readSoundDataFromDB(id.toInt());
        // The table went away during the wait, so nothing more may be touched.
        if (!alive)
            return QString();
        if (!path.trimmed().isEmpty())
            paths += QStringLiteral("##") + path;
    }
    return paths;
}

// Returns the recording's local path, fetching it from the instrument only when the row does not
// yet hold one.
QString measureDataTable::readSoundDataFromDB(int id_s)
{
    if (!m_pDB)
        return QString();
    QString soundPath, soundInfo;
    {
        QSqlQuery query = m_pDB->searchData(QStringLiteral("select * from soundRecord where id_s=:id_s"),
                                            binds({{":id_s", id_s}}));
        if (!query.next())
            return QString();
        soundPath = query.value(QStringLiteral("soundPath")).toString();
        soundInfo = query.value(QStringLiteral("soundInfo")).toString();
    }
    const bool givenUp = DeviceManager::GetInstance()->m_isGiveUpRead;
    qDebug() << "user give up:" << givenUp;
    if (givenUp)
        return QString();
    // soundInfo longer than seven characters is returned as the path without asking the
    // instrument.
    if (soundInfo.size() > 7)
        return soundInfo;

    QPointer<measureDataTable> alive(this);
    const QString path = getFileFromDevice(soundPath);
    // A file that is not WAV or MP3 gives an empty path and soundRecord is left unchanged.
    if (!alive || !checkAudioFileMatch(path))
        return QString();
    updataSoundInfoToSoundRecordDB(id_s, path);
    return path;
}

// Returns the instant-data JSON of the row, decoding the instrument's file into it when the row
// holds 30 characters or fewer.
QString measureDataTable::readInsDataFromDB(int id_i)
{
    if (!m_pDB)
        return QString();
    const QString select = QStringLiteral("select * from instantTime where id_i=:id_i");
    QString filePath, stored, dataText, measureTime, measurePoint;
    {
        QSqlQuery query = m_pDB->searchData(select, binds({{":id_i", id_i}}));
        if (!query.next())
            return QString();
        filePath = query.value(QStringLiteral("filePath")).toString();
        stored = query.value(QStringLiteral("dataJSon")).toString();
        dataText = query.value(QStringLiteral("dataText")).toString();
        measureTime = query.value(QStringLiteral("measureTime")).toString();
        measurePoint = query.value(QStringLiteral("measurePoint")).toString();
    }
    if (stored.size() > 30)
        return stored;

    QPointer<measureDataTable> alive(this);
    const QString path = getFileFromDevice(filePath);
    if (!alive)
        return QString();
    // A file that fails the check leaves the row as it was and returns its short stored text.
    if (!checkInstantFileMatch(path))
        return stored;

    QString json;
    // The JSON is whatever decodeInstantFile writes into json for the connected model's name.
    decodeInstantFile(DeviceManager::GetInstance()->m_instrumentName, path, json);
    // The row's other texts go back as they are, so only the instant data changes.
    updataDataJsonToInstantTimeDB(id_i, json, dataText, measureTime, measurePoint);

    // Read back so that the caller receives what the table now holds.
    QSqlQuery again = m_pDB->searchData(select, binds({{":id_i", id_i}}));
    return again.next() ? again.value(QStringLiteral("dataJSon")).toString() : QString();
}

// Asks the instrument for one file and returns the local path it arrived at, or an empty string on
// failure, timeout, cancel or when the table is destroyed during the wait.
QString measureDataTable::getFileFromDevice(QString filePath)
{
    DeviceManager* device = DeviceManager::GetInstance();
    m_newFilePath.clear();
    isAskFile = true;
    failToAskFile = false;
    device->m_isReadingFile = true;

    QPointer<measureDataTable> alive(this);
    const FileRequestOutcome outcome =
        m_fileWait->request([this, filePath] { emit sigAskFileFromDevice(filePath); });
    // Reset even when the table is gone, since the flag lives in DeviceManager.
    device->m_isReadingFile = false;
    if (!alive)
        return QString();
    isAskFile = false;
    // The outcome is the answer to this request only; anything else the slot saw meanwhile is not.
    failToAskFile = !outcome.succeeded();
    m_newFilePath = outcome.succeeded() ? outcome.path : QString();
    if (outcome.status != FileRequestOutcome::Answered)
        qDebug() << "measureDataTable::getFileFromDevice: no file, status" << outcome.status;
    // A cancelled or abandoned request ends the detail's fetching; the next click asks again.
    if (outcome.status == FileRequestOutcome::Cancelled || outcome.status == FileRequestOutcome::Abandoned)
        m_isContinue = false;
    return m_newFilePath;
}

// Hands the host's answer to the wait, which resolves the pending request; getFileFromDevice then
// sets both fields again from the outcome.
void measureDataTable::slotAskFileResult(bool isFail, QString newFileName)
{
    failToAskFile = isFail;
    m_newFilePath = newFileName;
    if (m_fileWait)
        m_fileWait->answer(isFail, newFileName);
}

// Cancelling the wait ends a pending request with a cancelled outcome, and m_isContinue stops the
// remaining steps of the detail.
void measureDataTable::setStopReadFile()
{
    m_isContinue = false;
    if (m_fileWait)
        m_fileWait->cancel();
}

void measureDataTable::setFileWaitTimeoutMs(int ms)
{
    m_fileWait->setTimeoutMs(ms);
}

// Replaces the table's own wait with the shared one through FileRequestWait::adopt.
void measureDataTable::setFileWait(FileRequestWait* wait)
{
    FileRequestWait::adopt(m_fileWait, wait, this);
}

bool measureDataTable::fetchStopped() const
{
    return m_fileWait && m_fileWait->fetchStopped();
}

// Every text field is written back, so the caller passes the unchanged ones along with the new
// JSON.
void measureDataTable::updataDataJsonToInstantTimeDB(int id_i, QString dataJSon, QString dataText,
                                                     QString measureTime, QString measurePoint)
{
    if (!m_pDB)
        return;
    m_pDB->ExecuteSql(QStringLiteral("update instantTime set dataJSon=:dataJSon,dataText=:dataText,"
                                     "measureTime=:measureTime,measurePoint=:measurePoint where id_i=:id_i"),
                      binds({{":dataJSon", dataJSon},
                             {":dataText", dataText},
                             {":measureTime", measureTime},
                             {":measurePoint", measurePoint},
                             {":id_i", id_i}}));
    qDebug() << "success to recover table instantTime!";
}

void measureDataTable::updataSoundInfoToSoundRecordDB(int id_s, QString newFilePath)
{
    if (!m_pDB)
        return;
    m_pDB->ExecuteSql(QStringLiteral("update soundRecord set soundInfo=:soundInfo where id_s=:id_s"),
                      binds({{":soundInfo", newFilePath}, {":id_s", id_s}}));
    qDebug() << "success to recover table soundRecord!";
}

// Requires a .kvr suffix and "_dre" in the name, both compared in lower case: "A_DRE01.KVR"
// passes, while "A01.KVR" does not.
bool measureDataTable::checkInstantFileMatch(QString fileName)
{
    return QFileInfo(fileName).suffix().toLower() == QLatin1String("kvr")
        && fileName.toLower().contains(QLatin1String("_dre"));
}

// Only the suffix is checked, in lower case; the file's content is not read.
bool measureDataTable::checkAudioFileMatch(QString fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("wav") || suffix == QLatin1String("mp3");
}
