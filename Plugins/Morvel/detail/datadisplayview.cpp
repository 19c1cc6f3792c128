/*
 * Shows the detail of one record: its values as a table or a paragraph, a bar chart of its members
 * and, by kind, distribution charts with a chooser, a 24-hour table, an instant chart and a sound
 * player. The kind is read from the view's name alone, where substrings pick the band, statistics,
 * FFT and 24-hour layouts. The caller passes the record to setData and the member order to
 * setJsonKey. It then calls drawingData or drawing24Data, and setText for the text panel, while
 * setVisable arranges the four panels. An application-wide event filter stops the player when this
 * view, or a view whose name contains this class's name, is hidden.
 */
#include "datadisplayview.h"

#include "datadisplayviewform.h"
#include "datahistogram.h"
#include "devicemanager.h"
#include "musicdialog.h"
#include "myecharts.h"
#include "recordtext.h"
#include "statconttable.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include <exception>

namespace {

// Every panel text that showParagraph builds starts with this, fixing its line height, and is
// closed with </p>.
const char kParagraphOpen[] = "<p style='line-height:20px'>";

const char kChooserStyle[] =
    "QComboBox{font:14px;border:1px solid rgb(155, 155, 155);border-radius:2px;color:black;"
    "background-color:white;padding:1px;}"
    "QComboBox::down-arrow{image:url(:/images/Down_normalBlue.png);}"
    "QComboBox::down-arrow:hover{image:url(:/images/Down_hover.png);}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:30px;"
    "border-top-right-radius:3px;border-bottom-right-radius:3px;}"
    "QComboBox QAbstractItemView::item{margin-bottom:2px;}";

const char kTableStyle[] =
    "QTableWidget{background-color:white;border:1px solid #EEF1F7;font-size:10px;color:#333333;}"
    "QHeaderView::section{font-size:10px;}"
    "QTableWidget::item{border:none;}"
    "QTableWidget::item:selected{color:red;}"
    "QHeaderView::section:first,QHeaderView::section:middle,QHeaderView::section:last{height:30px;font-size:10pt;}"
    "QScrollBar{border:none;background:transparent;}"
    "QScrollBar:vertical{width:4px;background:white;}"
    "QScrollBar::handle:vertical{background:rgba(0, 53, 102, 1);min-height:20px;border-radius:2px;}";

const char kPairHeaderStyle[] =
    "QHeaderView::section:horizontal {background-color: #E6E8E9;border:none;border-right:1px solid rgba(0,0,0,0.1);}";
const char kBandHeaderStyle[] =
    "QHeaderView::section:horizontal {background-color: rgba(230,232,233,0.5);border:none;border-right:1px solid rgba(0,0,0,0.1);}";

// Translates in the dataDisplayView context, so the translation files must carry these keys under
// that context and not under the calling class.
QString T(const char* text)
{
    return QCoreApplication::translate("dataDisplayView", text);
}

// A member's value as the table shows it and as a number for the charts.
QString textOf(const QJsonValue& value)
{
    return RecordText::valueText(value);
}

// Numbers come either as JSON numbers or as text. Text is trimmed and parsed, and text that holds
// no number (e.g. "--") gives 0.
double numberOf(const QJsonValue& value)
{
    return value.isDouble() ? value.toDouble() : value.toString().trimmed().toDouble();
}

// Alternating rows take a light grey. The band table, the pair table and the 24-hour table all use
// this.
void setTablePalette(QTableWidget* table)
{
    QPalette palette = table->palette();
    palette.setColor(QPalette::AlternateBase, QColor(235, 235, 235, 255));
    table->setPalette(palette);
    table->setAlternatingRowColors(true);
}

// Inserts a centred row at index row with exactly `columns` cells. Missing texts become empty
// cells and extra texts are dropped; e.g. 3 texts into 4 columns leave the last cell empty.
void fillRow(QTableWidget* table, int row, const QList<QString>& texts, int columns)
{
    table->insertRow(row);
    for (int column = 0; column < columns; ++column) {
        auto* item = new QTableWidgetItem(column < texts.size() ? texts.at(column) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, item);
    }
}

} // namespace

// m_dataName is set before placeTitles and IniUI because both read it. The item model must exist
// before createChooser or drawingData use it. The last lines pin every row of the text table at 28
// px.
dataDisplayView::dataDisplayView(QString dataName, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::dataDisplayView)
    , m_tableStyle(QString::fromLatin1(kTableStyle))
{
    ui->setupUi(this);
    m_dataName = dataName;
    placeTitles();
    setWindowTitle(m_dataName);
    IniUI();
    setStyle();
    setConnect();
    m_itemModel = new QStandardItemModel();
    ui->tabWidget_text->horizontalHeader()->setMinimumHeight(28);
    ui->tabWidget_text->verticalHeader()->setMinimumSectionSize(28);
    ui->tabWidget_text->verticalHeader()->setMaximumSectionSize(28);
    ui->tabWidget_text->verticalHeader()->setDefaultSectionSize(28);
}

dataDisplayView::~dataDisplayView()
{
    // Hide events of the widgets going now must not reach a player that is gone.
    qApp->removeEventFilter(this);
    delete m_historam;
    delete m_musicDialog;
    m_musicDialog = nullptr;
    delete m_24TableWidget;
    delete m_myEcharts;
    delete ui;
    // m_itemModel was made without a parent, so only this delete frees it.
    delete m_itemModel;
}

// Picks the two panel titles from the first substring found, in the order Integral, "1/", FFT.
// E.g. a name containing "1/" is put before both the list title and the chart title, while
// Integral and FFT names get fixed English prefixes.
void dataDisplayView::placeTitles()
{
    QString rightTop;
    QString leftBottom = T("分析瞬时图");
    if (m_dataName.contains(QLatin1String("Integral"))) {
        rightTop = QStringLiteral("Integrating ") + T("分析列表");
    } else if (m_dataName.contains(QLatin1String("1/"))) {
        rightTop = m_dataName + QLatin1Char(' ') + T("分析列表");
        leftBottom = m_dataName + QLatin1Char(' ') + T("logging chart");
    } else if (m_dataName.contains(QLatin1String("FFT"))) {
        rightTop = QStringLiteral("Statistics_log ") + T("分析列表");
    } else {
        rightTop = m_dataName + QLatin1Char(' ') + T("分析列表");
    }
    ui->label_titleRightTop->setText(rightTop);
    ui->label_titleLeftBottom->setText(leftBottom);
}

// Builds the shadows, the text table and the bottom-left content. The 24-hour kind gets a table in
// place of the instant chart, so m_myEcharts stays null and every use of it must check.
void dataDisplayView::IniUI()
{
    for (QWidget* panel : { ui->widget_leftTop, ui->widget_rightTop, ui->widget_leftBottom, ui->widget_rightBottom }) {
        auto* shadow = new QGraphicsDropShadowEffect(panel);
        shadow->setColor(QColor(157, 157, 157, 50));
        shadow->setOffset(5, 5);
        shadow->setBlurRadius(10);
        panel->setGraphicsEffect(shadow);
    }
    // A band record (a name with "1/" or the indoor kind) uses the four-column band table, and any
    // other record uses the two-column name=value table. The first test adds nothing unless "1/3"
    // translates to text without "1/".
    const bool bandKind = m_dataName.contains(T("1/3")) || m_dataName.contains(T("1/"))
        || m_dataName.contains(QStringLiteral("室内")) || m_dataName.contains(QLatin1String("Indoor"));
    setTableWidget(bandKind);

    // The 24-hour titles replace those placeTitles set, and the player panel is hidden even though
    // the player is still made below.
    if (isDayKind()) {
        ui->label_titleRightTop->setText(QStringLiteral("24-hour statistics analysis"));
        ui->label_titleLeftBottom->setText(QStringLiteral("24-hour statistics chart"));
        set24HWidgetVisable(true);
        m_24TableWidget = new QTableWidget();
        ui->layout_leftBottom->addWidget(m_24TableWidget);
        m_24TableWidget->setStyleSheet(m_tableStyle);
    } else {
        m_myEcharts = new MyECharts(ui->widget_leftBottom);
        ui->layout_leftBottom->addWidget(m_myEcharts);
    }
    m_musicDialog = new musicDialog(ui->widget_rightBottom);
    ui->layout_rightBottom->addWidget(m_musicDialog);
    // Filters every object in the application, so eventFilter also sees hide events of the pages
    // above this view. The destructor removes the filter first.
    qApp->installEventFilter(this);
    if (!isDayKind())
        setObjectName(m_measurePlace);
}

// Hooks kept for a look and wiring of its own; the form and the chooser carry both today.
void dataDisplayView::setStyle() {}
void dataDisplayView::setConnect() {}

// Any name containing "24" anywhere counts, and each layout decision here checks this kind before
// the others.
bool dataDisplayView::isDayKind() const
{
    return m_dataName.contains(QLatin1String("24"));
}

bool dataDisplayView::isStatisticsKind() const
{
    return m_dataName.contains(QStringLiteral("统计数据")) || m_dataName.contains(QLatin1String("Stats."));
}

bool dataDisplayView::isFftKind() const
{
    return m_dataName.contains(QLatin1String("FFT"));
}

QTableWidget* dataDisplayView::textTable() const
{
    return ui->tabWidget_text;
}

// Parses the HTML that showParagraph built, so the caller gets the lines and the unescaped
// characters rather than markup.
QString dataDisplayView::panelText() const
{
    QTextDocument document;
    document.setHtml(ui->textEdit->text());
    return document.toPlainText();
}

void dataDisplayView::setData(QJsonObject data)
{
    m_dataJson = data;
}

void dataDisplayView::setJsonKey(QStringList keys)
{
    m_DataName = keys;
}

// Adds the current channel number as a suffix to the object name, e.g. place "A" on channel 2
// names the view "A_2".
void dataDisplayView::setMeasurePlace(QString measurePlace)
{
    setMeasurePlace(measurePlace, QString::number(DeviceManager::GetInstance()->m_currentChannel));
}

void dataDisplayView::setMeasurePlace(QString measurePlace, QString suffix)
{
    m_measurePlace = measurePlace;
    setObjectName(m_measurePlace + QLatin1Char('_') + suffix);
}

// Showing hides the player panel and moves the chart panel to span both columns from row 1 over
// two rows. Hiding only shows the player again; the moved panels keep their cells.
void dataDisplayView::set24HWidgetVisable(bool isShow)
{
    ui->widget_rightBottom->setVisible(!isShow);
    if (!isShow)
        return;
    ui->widget_leftBottom->setMinimumHeight(272);
    ui->gridLayout->addWidget(ui->widget_rightTop, 0, 1, 1, 1);
    ui->gridLayout->addWidget(ui->widget_leftBottom, 1, 0, 2, 2);
}

// Places the four panels in a grid: the left column holds the bar chart on top and the instant
// chart below, the right column holds the list and the player. E.g. with audio only, the bar chart
// spans all six rows, the list rows 0–4 and the player row 5. Hidden panels keep their old cells.
void dataDisplayView::setVisable(bool isAudio, bool isTransient)
{
    struct Cell { int row, column, rows, columns; };
    auto place = [this](QWidget* panel, Cell cell) {
        ui->gridLayout->addWidget(panel, cell.row, cell.column, cell.rows, cell.columns);
        panel->setVisible(true);
    };
    QGridLayout* grid = ui->gridLayout;
    if (isDayKind()) {
        ui->widget_rightBottom->hide();
        place(ui->widget_leftTop, { 0, 0, 4, 1 });
        place(ui->widget_rightTop, { 0, 1, 4, 2 });
        place(ui->widget_leftBottom, { 4, 0, 2, 2 });
    } else {
        if (isAudio && isTransient) {
            place(ui->widget_leftTop, { 0, 0, 4, 1 });
            place(ui->widget_rightTop, { 0, 1, 5, 1 });
            place(ui->widget_leftBottom, { 4, 0, 2, 1 });
            place(ui->widget_rightBottom, { 5, 1, 1, 1 });
        } else if (isAudio) {
            ui->widget_leftBottom->hide();
            place(ui->widget_leftTop, { 0, 0, 6, 1 });
            place(ui->widget_rightTop, { 0, 1, 5, 1 });
            place(ui->widget_rightBottom, { 5, 1, 1, 1 });
        } else if (isTransient) {
            ui->widget_rightBottom->hide();
            place(ui->widget_leftTop, { 0, 0, 4, 1 });
            place(ui->widget_rightTop, { 0, 1, 6, 1 });
            place(ui->widget_leftBottom, { 4, 0, 2, 1 });
        } else {
            ui->widget_leftBottom->hide();
            ui->widget_rightBottom->hide();
            place(ui->widget_leftTop, { 0, 0, 6, 1 });
            place(ui->widget_rightTop, { 0, 1, 6, 1 });
        }
        // Rows 0–4 weigh 100 and row 5 weighs 120, so with six rows the last row gets 120 of 620
        // parts of the height. The 24-hour layout keeps whatever stretch the rows already had.
        for (int row = 0; row < 5; ++row)
            grid->setRowStretch(row, 100);
        grid->setRowStretch(5, 120);
    }
    // Column 0 takes 50 of 70 parts of the width and the right column 20.
    grid->setColumnStretch(0, 50);
    grid->setColumnStretch(1, 20);
}

// isMultipleData, fixed here, picks the band table in drawingData and the paragraph-only text in
// setText.
void dataDisplayView::setTableWidget(bool isVisable)
{
    ui->tabWidget_text->setVisible(true);
    isMultipleData = isVisable;
    if (isVisable)
        iniTableWidget();
    else
        iniDataTestTableWidget();
}

// Four stretched columns and no scroll bars, so the table must be tall enough for its rows;
// drawingData sets 30 px per row.
void dataDisplayView::iniTableWidget()
{
    QTableWidget* table = ui->tabWidget_text;
    const QStringList headers { QObject::tr("    Hz    "), QObject::tr("Lmax"), QObject::tr("Lmin"), QObject::tr("Leq,T") };
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setVisible(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kBandHeaderStyle));
    table->verticalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTablePalette(table);
}

// Two columns, name and value, with no header. The name column starts 72 px wide, but every column
// is then sized to its content.
void dataDisplayView::iniDataTestTableWidget()
{
    QTableWidget* table = ui->tabWidget_text;
    table->setColumnCount(2);
    table->setColumnWidth(0, 72);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kPairHeaderStyle));
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTablePalette(table);
}

// Ten columns: the hour label, then the nine statistics in the order drawing24Data writes them.
// Views without the 24-hour table return at once.
void dataDisplayView::ini24TableWidget()
{
    if (!m_24TableWidget)
        return;
    QTableWidget* table = m_24TableWidget;
    QStringList headers;
    for (const char* header : { "Time", "Leq,T", "L5", "L10", "L50", "L90", "L95", "Lmax", "Lmin", "SD" })
        headers.append(QObject::tr(header));
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kPairHeaderStyle));
    setTablePalette(table);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->installEventFilter(this);
    table->verticalHeader()->setVisible(false);
}

void dataDisplayView::insertDataToTable(int cow, QList<QString> dataList)
{
    fillRow(ui->tabWidget_text, cow, dataList, 4);
}

void dataDisplayView::insert24DataToTable(int cow, QList<QString> dataList)
{
    if (m_24TableWidget)
        fillRow(m_24TableWidget, cow, dataList, 10);
}

// Each line is HTML-escaped before it goes into the panel, so a value with < or & shows as
// written, and one <br> ends each line.
void dataDisplayView::showParagraph(const QStringList& lines)
{
    QString html = QString::fromLatin1(kParagraphOpen);
    for (const QString& line : lines)
        html += QStringLiteral("%1<br>").arg(line.toHtmlEscaped());
    html += QStringLiteral("</p>");
    ui->textEdit->setText(html);
}

// Appends one row per non-empty pair, split at '='. The first two parts fill the cells, a pair
// without '=' still takes a row with no items, and text after a second '=' is dropped. The height
// is fixed at 30 px per counted row, e.g. 4 pairs give 120 px and no pairs give 0.
void dataDisplayView::appendPairRows(const QStringList& pairs)
{
    QTableWidget* table = ui->tabWidget_text;
    int rows = 0;
    for (const QString& pair : pairs) {
        if (pair.isEmpty())
            continue;
        ++rows;
        qDebug() << pair;
        const QStringList parts = pair.split(QLatin1Char('='));
        const int row = table->rowCount();
        table->insertRow(row);
        if (parts.size() >= 2) {
            table->setItem(row, 0, new QTableWidgetItem(parts.at(0)));
            table->setItem(row, 1, new QTableWidgetItem(parts.at(1)));
        }
    }
    table->setFixedHeight(rows * 30);
}

// Splits the record's text between the paragraph panel and the pair table. Band records put every
// non-blank line in the paragraph. 24-hour records send lines with '=' to the table and the rest
// to the paragraph. Any other record sends the text before the first "Data" (or "data") to the
// paragraph and reads name=value pairs from the text after it.
void dataDisplayView::setText(QString dataTest)
{
    iniDataTestTableWidget();
    auto nonBlank = [](const QStringList& lines) {
        QStringList kept;
        for (const QString& line : lines) {
            if (!line.trimmed().isEmpty())
                kept.append(line);
        }
        return kept;
    };

    if (isMultipleData) {
        showParagraph(nonBlank(dataTest.split(QLatin1Char('\n'))));
        return;
    }

    QStringList pairs;
    if (isDayKind()) {
        QStringList panelLines;
        QString pairText;
        for (const QString& line : dataTest.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1Char('=')))
                pairText += line + QLatin1Char(' ');
            else
                panelLines.append(line);
        }
        showParagraph(panelLines);
        // Spaces around '=' are removed before the split at spaces, so each "name = value" stays
        // one token; e.g. "Leq,T = 55.1 L5 = 60" becomes "Leq,T=55.1" and "L5=60".
        static const QRegularExpression aroundEquals(QStringLiteral("\\s*=\\s*"));
        pairText.replace(aroundEquals, QStringLiteral("="));
        pairs = pairText.split(QLatin1Char(' '));
    } else {
        // The capitalised marker is preferred. Only the text between the first and second marker
        // is read for pairs; any later parts are ignored.
        const QString marker = dataTest.contains(QLatin1String("Data")) ? QStringLiteral("Data") : QStringLiteral("data");
        const QStringList parts = dataTest.split(marker);
        QString head = parts.value(0);
        head.remove(QStringLiteral("数据-"));
        showParagraph(nonBlank(head.split(QLatin1Char('\n'))));
        if (parts.size() >= 2) {
            qDebug() << "DataTestlist.at(1)::" << parts.at(1);
            // A name is one word; its value runs up to the next "name =" or the line's end.
            static const QRegularExpression pair(QStringLiteral("(\\S+)\\s*=\\s*(\\S+.*?)(?=\\s*\\S+\\s*=|$)"));
            // E.g. the line "Lmax=70.2 dB Lmin = 40.1 dB" gives the pairs "Lmax=70.2 dB" and
            // "Lmin=40.1 dB".
            for (const QString& line : parts.at(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                auto matches = pair.globalMatch(line);
                while (matches.hasNext()) {
                    const QRegularExpressionMatch match = matches.next();
                    pairs.append(match.captured(1).trimmed() + QLatin1Char('=') + match.captured(2).trimmed());
                }
            }
        }
    }
    appendPairRows(pairs);
}

// Turns a displayed value into a number for the bar chart. The units dB, % and Pa^2.h and the kind
// marks are removed and the rest parsed, so "55.3 dB" gives 55.3 and text with no number gives 0.
double dataDisplayView::valueOf(const QString& text)
{
    QString value = text;
    if (value.contains(QLatin1Char(':')))
        value.remove(0, 2);
    for (const char* unit : { "dB", "%", "Pa^2.h" })
        value.remove(QLatin1String(unit));
    // The instruments mark values with their kind ("-TOTAL", "-en", ...); the number comes first.
    value = RecordText::withoutMarks(value);
    return value.trimmed().toDouble();
}

// Made once, on the first distribution chart drawn. It shares m_itemModel, so entries are added
// through the model, and clearing either the chooser or the model empties both.
void dataDisplayView::createChooser()
{
    com_historgamChange = new QComboBox(ui->widget_leftTop);
    com_historgamChange->setItemDelegate(new QStyledItemDelegate(com_historgamChange));
    com_historgamChange->setFixedSize(140, 32);
    com_historgamChange->setStyleSheet(QString::fromLatin1(kChooserStyle));
    com_historgamChange->setModel(m_itemModel);
    // activated fires only on a user's pick, so drawingData calls slotDataDisplayChange itself
    // after setting the index.
    connect(com_historgamChange, QOverload<int>::of(&QComboBox::activated), this, &dataDisplayView::slotDataDisplayChange);
}

void dataDisplayView::appendChooserItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setToolTip(text);
    m_itemModel->appendRow(item);
}

// Takes the member by reference so the member itself is set. A list draws only with exactly 200
// values; any other count leaves the chart null and adds no chooser entry. The first chart drawn
// makes the chooser, and the panel margin narrows here only when the statistical chart is that
// first one.
void dataDisplayView::addDistributionChart(dataHistogram*& chart, const QString& title, const QStringList& values)
{
    if (values.size() != 200)
        return;
    chart = new dataHistogram(title, values, ui->widget_leftTop);
    ui->layout_leftTop->addWidget(chart, 0, 0, 1, 1);
    if (!com_historgamChange) {
        if (&chart == &StatisticalHistoram)
            ui->layout_leftTop->setMargin(2);
        createChooser();
    }
    appendChooserItem(title);
}

// Records whose DeviceModel contains the digits tested here keep both lists under other keys, with
// leading values to skip; e.g. a "Stats" list of 202 values keeps the last 200.
void dataDisplayView::drawDistributionCharts(const QJsonObject& record)
{
    QStringList cumulative;
    QStringList statistical;
    if (record.contains(QLatin1String("DeviceModel"))
        && textOf(record.value(QLatin1String("DeviceModel"))).contains(QLatin1String("8870"))) {
        // The first value of each list is no share; "Stats" also starts with a count. A short or
        // missing list simply draws no chart.
        cumulative = textOf(record.value(QStringLiteral("Cum. "))).split(QLatin1Char(';')).mid(1);
        statistical = textOf(record.value(QStringLiteral("Stats"))).split(QLatin1Char(';')).mid(2);
    } else {
        cumulative = textOf(record.value(QStringLiteral("累积分布图"))).split(QLatin1Char(';'));
        statistical = textOf(record.value(QStringLiteral("统计分布图"))).split(QLatin1Char(';'));
    }
    // Cumulative is added first, so when both draw it is chooser entry 0 and statistical is entry
    // 1.
    addDistributionChart(CumulativeHistoram, T("累积分布图"), cumulative);
    addDistributionChart(StatisticalHistoram, T("统计分布图"), statistical);
}

// Draws a record that is not of the 24-hour kind from m_dataJson, in the key order of m_DataName.
// It writes table rows, fills the series in m_dataList and m_dataNameList with ticks in m_ticks,
// and then draws either the FFT statistics table or the bar chart. setData and setJsonKey must
// come first.
void dataDisplayView::drawingData()
{
    // Resets the table layout and empties the chooser's entries before the record is read.
    if (isMultipleData)
        iniTableWidget();
    else
        iniDataTestTableWidget();
    m_itemModel->clear();

    // A record without members draws nothing.
    if (m_dataJson.isEmpty())
        return;
    const QJsonObject& record = m_dataJson;
    const QString lmax = QObject::tr("Lmax");
    const QString lmin = QObject::tr("Lmin");
    const QString leq = QObject::tr("Leq,T");

    if (isStatisticsKind())
        drawDistributionCharts(record);

    // Each key names a band object holding Lmax, Lmin and Leq,T under their translated names. This
    // gives three series (max, Leq, min) with one point per band, and a missing band or member
    // reads as 0 in the chart.
    if (isMultipleData) {
        QVector<double> maxValues, eqValues, minValues;
        QVector<QString> maxNames, eqNames, minNames;
        int row = 0;
        for (const QString& key : qAsConst(m_DataName)) {
            const QJsonObject band = record.value(key).toObject();
            m_ticks.append(key);
            maxValues.append(numberOf(band.value(lmax)));
            eqValues.append(numberOf(band.value(leq)));
            minValues.append(numberOf(band.value(lmin)));
            maxNames.append(QStringLiteral("Lmax  "));
            eqNames.append(QStringLiteral("Leq,T  "));
            minNames.append(QStringLiteral("Lmin  "));
            // The cells follow the header order band, Lmax, Lmin, Leq,T, while the series order is
            // max, Leq, min.
            insertDataToTable(row++, { key, textOf(band.value(lmax)), textOf(band.value(lmin)), textOf(band.value(leq)) });
        }
        qDebug() << "Num:" << m_DataName.size();
        // 30 px per band row, so every row shows in a table without a scroll bar.
        ui->tabWidget_text->setMinimumHeight(m_DataName.size() * 30);
        m_dataList << maxValues << eqValues << minValues;
        m_dataNameList << maxNames << eqNames << minNames;
    } else {
        QVector<double> values;
        QVector<QString> names;
        for (const QString& key : qAsConst(m_DataName)) {
            // E and Kurt are not charted. This branch writes no table row; the pair table comes
            // from setText.
            if (key == QLatin1String("E") || key == QLatin1String("Kurt"))
                continue;
            m_ticks.append(key);
            names.append(key);
            values.append(valueOf(textOf(record.value(key))));
        }
        m_dataList << values;
        m_dataNameList << names;
    }

    // FFT records show the statistics table in place of the bar chart and skip the chooser
    // placement below, so m_historam stays null.
    if (isFftKind()) {
        m_statContTable = new StatContTable(ui->widget_leftTop);
        m_statContTable->setTitle(QStringLiteral("Statistics_log"));
        ui->layout_leftTop->addWidget(m_statContTable);
        m_statContTable->setTableData(m_dataJson);
        return;
    }
    m_historam = new dataHistogram(m_dataList, m_dataNameList, m_ticks, ui->widget_leftTop);
    m_historam->setTitle(m_dataName, T("数据分析图"));
    ui->layout_leftTop->addWidget(m_historam, 0, 0, 1, 1);
    // With distribution charts present, the analysis chart becomes the chooser's last entry and is
    // shown at once, with the chooser placed under the charts. E.g. with both distributions drawn,
    // the entries are 0 cumulative, 1 statistical and 2 analysis, and index 2 is shown.
    if (isStatisticsKind() && com_historgamChange) {
        appendChooserItem(T("统计数据分析图"));
        const int last = com_historgamChange->count() - 1;
        com_historgamChange->setCurrentIndex(last);
        slotDataDisplayChange(last);
        ui->layout_leftTop->setMargin(2);
        ui->layout_leftTop->addWidget(com_historgamChange, 1, 0, 2, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

// Each key of m_DataName names one hour's object. Its nine statistics become nine series with one
// point per hour, plus one ten-cell table row per hour; e.g. 24 keys give 9 series of 24 points
// and 24 rows.
void dataDisplayView::drawing24Data()
{
    ini24TableWidget();
    qDebug() << QJsonDocument(m_dataJson).toJson(QJsonDocument::Compact);
    if (m_dataJson.isEmpty())
        return;
    const QJsonObject& record = m_dataJson;
    // Chart order; the table puts Leq,T first.
    static const char* const chartOrder[] = { "Lmax", "L5", "L10", "Leq,T", "L50", "L90", "L95", "Lmin", "SD" };
    static const char* const tableOrder[] = { "Leq,T", "L5", "L10", "L50", "L90", "L95", "Lmax", "Lmin", "SD" };
    QVector<QVector<double>> values(9);
    QVector<QVector<QString>> names(9);
    int row = 0;
    for (const QString& label : qAsConst(m_DataName)) {
        const QJsonObject hour = record.value(label).toObject();
        m_ticks.append(label);
        for (int series = 0; series < 9; ++series) {
            // Members are looked up by their translated names, through the same tr() the table
            // headers use.
            values[series].append(numberOf(hour.value(QObject::tr(chartOrder[series]))));
            names[series].append(QString::fromLatin1(chartOrder[series]) + QStringLiteral("  "));
        }
        QList<QString> cells { label };
        for (const char* member : tableOrder)
            cells.append(textOf(hour.value(QObject::tr(member))));
        insert24DataToTable(row++, cells);
    }
    for (int series = 0; series < 9; ++series) {
        m_dataList.append(values.at(series));
        m_dataNameList.append(names.at(series));
    }
    m_historam = new dataHistogram(m_dataList, m_dataNameList, m_ticks, ui->widget_leftTop);
    m_historam->setTitle(QStringLiteral("24H"), T("数据分析图"));
    ui->layout_leftTop->addWidget(m_historam);
}

void dataDisplayView::drawingJsonData(QString jsonData)
{
    // The 24-hour view has no instant chart: its instant data is not shown.
    if (!m_myEcharts)
        return;
    // The same minimum height the 24-hour layout gives this panel, so the instant chart has room.
    ui->widget_leftBottom->setMinimumHeight(272);
    try {
        m_myEcharts->setDataJson(jsonData);
    } catch (const std::exception&) {
        // A text the chart cannot take leaves it empty; the rest of the detail stands.
    }
}

// Hands the file to the player; without a player it is ignored.
void dataDisplayView::setSoundRecord(QString filepath)
{
    if (m_musicDialog)
        m_musicDialog->addSoundRecode(filepath);
}

// Shows the one chart the chooser's current text names, matching either the source wording or the
// English one, so it works before and after a translation. Any other text shows the analysis
// chart, and index plays no part.
void dataDisplayView::slotDataDisplayChange(int index)
{
    Q_UNUSED(index);
    if (!com_historgamChange)
        return;
    const QString text = com_historgamChange->currentText();
    com_historgamChange->setToolTip(text);
    enum class Shown { Cumulative, Statistical, Analysis };
    Shown shown = Shown::Analysis;
    if (text.contains(QStringLiteral("累积分布图")) || text.contains(QLatin1String("Cumulative")))
        shown = Shown::Cumulative;
    else if (text.contains(QStringLiteral("统计分布图")) || text.contains(QLatin1String("Distribution")))
        shown = Shown::Statistical;
    if (CumulativeHistoram) {
        // The distribution chart being shown also hides its own combo box.
        if (shown == Shown::Cumulative)
            CumulativeHistoram->setComboBoxVisible(false);
        CumulativeHistoram->setVisible(shown == Shown::Cumulative);
    }
    if (StatisticalHistoram) {
        if (shown == Shown::Statistical)
            StatisticalHistoram->setComboBoxVisible(false);
        StatisticalHistoram->setVisible(shown == Shown::Statistical);
    }
    if (m_historam)
        m_historam->setVisible(shown == Shown::Analysis);
}

// Resets the two titles and rebuilds the chooser. Which charts exist is read back from the current
// entries in either language, the list is refilled in the fixed order cumulative, statistical,
// analysis, and the old index is restored. setCurrentIndex does not emit activated, so the shown
// chart stays as it was.
void dataDisplayView::updateLanguage()
{
    ui->label_titleRightTop->setText(T("分析列表"));
    ui->label_titleLeftBottom->setText(T("分析瞬时图"));
    if (!com_historgamChange)
        return;
    bool cumulative = false, statistical = false, analysis = false;
    for (int i = 0; i < com_historgamChange->count(); ++i) {
        const QString text = com_historgamChange->itemText(i);
        cumulative = cumulative || text.contains(QStringLiteral("累积")) || text.contains(QLatin1String("Cumulative"));
        statistical = statistical || text.contains(QStringLiteral("统计分布")) || text.contains(QLatin1String("Distribution"));
        analysis = analysis || text.contains(QStringLiteral("统计数据")) || text.contains(QLatin1String("Data"));
    }
    const int current = com_historgamChange->currentIndex();
    com_historgamChange->clear();
    m_itemModel->clear();
    if (cumulative)
        appendChooserItem(T("累积分布图"));
    if (statistical)
        appendChooserItem(T("统计分布图"));
    if (analysis)
        appendChooserItem(T("统计数据分析图"));
    com_historgamChange->setCurrentIndex(current);
}

bool dataDisplayView::eventFilter(QObject* obj, QEvent* event)
{
    // The view is renamed after its place, so it is also watched by identity: it is hidden (and
    // told so) when its tab, its category page or the measurement page is left.
    if (event->type() == QEvent::Hide && m_musicDialog
        && (obj == this || obj->objectName().contains(QLatin1String("dataDisplayView"))))
        m_musicDialog->stopPlay();
    // Never consumes an event: every event still reaches its target.
    return false;
}

void dataDisplayView::changeEvent(QEvent* event)
{
    // A language change is handled here alone and not passed to ChildView; every other event goes
    // to ChildView.
    if (event->type() == QEvent::LanguageChange) {
        updateLanguage();
        return;
    }
    ChildView::changeEvent(event);
}
