/*
 * The page for one data kind: a tab widget whose first tab holds the kind's measureDataTable, and
 * a closable dataDisplayView tab for each record or file opened. The constructor sends the table's
 * file requests, progress and counts out through the page's own signals, and sends
 * sigAskFileResult back to the table. A record chosen in the table arrives at slotDrawDetailData.
 * A file from disk goes through appendNormalPage, where decodeFile picks the connected model's
 * decoder. Both paths build the view from m_ReadDatajsonObject and hand it to offerDetail, which
 * adds it as a tab or deletes it.
 */
#include "datatabpage.h"

#include "datadisplayview.h"
#include "devicemanager.h"
#include "kvr3380protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "mytabwidget.h"
#include "mytool.h"
#include "recordtable/measuredatatable.h"
#include "recordtable/recordtypes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

// The form of the page: the tab widget with its fixed first tab.
class Ui_dataTabPage
{
public:
    QGridLayout* gridLayout = nullptr;
    MyTabWidget* tabWidget = nullptr;
    QWidget* tabMain = nullptr;

    void setupUi(QDialog* page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("dataTabPage"));
        page->resize(718, 509);
        gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        tabWidget = new MyTabWidget(page);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        tabWidget->setLayoutDirection(Qt::LeftToRight);
        tabWidget->setStyleSheet(QString());
        tabWidget->setTabBarAutoHide(false);
        // tabMain has no parent yet; addTab reparents it into the tab widget's stack.
        tabMain = new QWidget();
        tabMain->setObjectName(QStringLiteral("tabMain"));
        tabWidget->addTab(tabMain, QString());
        gridLayout->addWidget(tabWidget, 0, 0, 1, 1);
        // Must follow addTab: retranslateUi looks up tabMain's index, and before the add indexOf
        // would give -1.
        retranslateUi(page);
        tabWidget->setCurrentIndex(0);
    }

    void retranslateUi(QDialog* page)
    {
        page->setWindowTitle(QCoreApplication::translate("dataTabPage", "Dialog"));
        // The tab bar's tabs are movable, so the index is looked up rather than assumed to be 0.
        tabWidget->setTabText(tabWidget->indexOf(tabMain), QCoreApplication::translate("dataTabPage", "数据列表"));
    }
};

namespace Ui {
class dataTabPage : public Ui_dataTabPage
{
};
} // namespace Ui

namespace {

// Instant data shorter than this, or a recording path this short, came with no content.
constexpr int kMinInstantJson = 20;
constexpr int kMinSoundPath = 5;
// The wait before instant data is handed to a detail view.
constexpr int kInstantChartDelayMs = 500;

// Indexed by dataType, from 0 to 7, and read through tr() each time so the names follow the
// current translator.
const char* const kKindNames[8] = {
    QT_TRANSLATE_NOOP("dataTabPage", "总值数据"),   QT_TRANSLATE_NOOP("dataTabPage", "统计数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "1/1 octave"), QT_TRANSLATE_NOOP("dataTabPage", "1/3 octave"),
    QT_TRANSLATE_NOOP("dataTabPage", "FFT 数据"),   QT_TRANSLATE_NOOP("dataTabPage", "声暴露级数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "24小时数据"), QT_TRANSLATE_NOOP("dataTabPage", "室内测量数据"),
};

// Same order as kKindNames; pageKeyOf rejects any index outside 0 to 7.
const char* const kPageKeys[8] = {
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据总值数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据统计数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据1/1 OCT"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据1/3 OCT"),
    QT_TRANSLATE_NOOP("dataTabPage", "Historical recordStatistics_log"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据声暴露级数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据24小时数据"),
    QT_TRANSLATE_NOOP("dataTabPage", "积分数据室内测量数据"),
};

} // namespace

dataTabPage::dataTabPage(int dataType, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::dataTabPage)
{
    ui->setupUi(this);
    m_dataType = dataType;

    // Parentless until the layout below is set on tabMain, which reparents it there.
    measureTablePMainPage = new measureDataTable(dataType, nullptr);
    auto* tableLayout = new QHBoxLayout();
    tableLayout->setContentsMargins(10, 10, 10, 10);
    tableLayout->addWidget(measureTablePMainPage);
    ui->tabMain->setLayout(tableLayout);

    measureDataTable* table = measureTablePMainPage;
    connect(table, &measureDataTable::sigDrawDetailData, this, &dataTabPage::slotDrawDetailData);
    connect(table, &measureDataTable::sigAskFileFromDevice, this, &dataTabPage::sigAskFileFromDevice);
    connect(table, &measureDataTable::sigShowPeogressDialog, this, &dataTabPage::sigShowPeogressDialog);
    connect(table, &measureDataTable::reflashDataCount, this, &dataTabPage::reflashDataCount);
    // This connection runs the other way: the page's answer goes to the table.
    connect(this, &dataTabPage::sigAskFileResult, table, &measureDataTable::slotAskFileResult);
    connect(table, &measureDataTable::sigUpdateProcessingFileCount, this, &dataTabPage::sigUpdateProcessingFileCount);

    // Removes the close button of the record table's tab and marks it fixed, so clearNormalPage
    // and tab closing never remove it.
    ui->tabWidget->setFixedIndex(0);
    ui->tabWidget->setDocumentMode(false);
    // Filled after setupUi so kindName() works from here on.
    dataNameList = kindNames();
}

dataTabPage::~dataTabPage()
{
    // Only the form object is deleted; its widgets belong to this page through Qt parenting.
    delete ui;
}

QStringList dataTabPage::kindNames()
{
    QStringList names;
    for (const char* name : kKindNames)
        names.append(tr(name));
    return names;
}

QString dataTabPage::pageKeyOf(int dataType)
{
    // For example, -1 or 8 give an empty key.
    if (dataType < 0 || dataType > 7)
        return QString();
    return tr(kPageKeys[dataType]);
}

QString dataTabPage::getDataType()
{
    return pageKeyOf(m_dataType);
}

QString dataTabPage::kindName() const
{
    // value() gives an empty string when m_dataType has no entry.
    return dataNameList.value(m_dataType);
}

MyTabWidget* dataTabPage::tabWidget() const
{
    return ui->tabWidget;
}

dataDisplayView* dataTabPage::detailView(int index) const
{
    // Index 0 is the record table's tab; a tab holding another widget type also yields null
    // through the cast.
    if (index < 1 || index >= ui->tabWidget->count())
        return nullptr;
    return qobject_cast<dataDisplayView*>(ui->tabWidget->widget(index));
}

int dataTabPage::readDataFromDB()
{
    measureDataTable* table = measureTablePMainPage;
    switch (m_dataType) {
    case TolData: return table->readTotalDataFromDB();
    case StaData: return table->readStaDataFromDB();
    case OCT1: return table->readOCT1DataFromDB();
    case OCT3: return table->readOCT3DataFromDB();
    case FFT: return table->readFFTDataFromDB();
    case Expose: return table->readExposeDataFromDB();
    case H24: return table->readH24DataFromDB();
    case INDOOR: return table->readINDOORDataFromDB();
    // An unknown kind reads nothing and reports 0.
    default: return 0;
    }
}

void dataTabPage::clearMainPageData()
{
    measureTablePMainPage->ClearMyTablewidget();
}

void dataTabPage::clearNormalPage()
{
    ui->tabWidget->clearNormalPage();
}

void dataTabPage::setReadFileFromDeviceReplay(bool isFail, QString newFilePath)
{
    // Reaches the table through the connection made in the constructor.
    emit sigAskFileResult(isFail, newFilePath);
}

void dataTabPage::setStopReadFile()
{
    measureTablePMainPage->setStopReadFile();
}

void dataTabPage::setFileWait(FileRequestWait* wait)
{
    measureTablePMainPage->setFileWait(wait);
}

QString dataTabPage::startTimeOf(const QString& recordText)
{
    // Three layouts of the start time are accepted: slashes, dashes, and the Chinese label with
    // dashes.
    static const QRegularExpression slashed(QStringLiteral("Start time:(\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2})"));
    static const QRegularExpression dashed(QStringLiteral("Start Time:(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})"));
    static const QRegularExpression chinese(QStringLiteral("测量开始时间:(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})"));
    struct Form { const char* word; const QRegularExpression* pattern; };
    // Each form is tried only when its label occurs in the text; the first form whose pattern
    // matches wins.
    const Form forms[] = { { "Start time", &slashed }, { "Start Time", &dashed }, { "测量开始时间", &chinese } };
    QString start;
    for (const Form& form : forms) {
        if (!recordText.contains(QString::fromUtf8(form.word)))
            continue;
        const QRegularExpressionMatch match = form.pattern->match(recordText);
        if (match.hasMatch()) {
            start = match.captured(1);
            break;
        }
    }
    // The captured 19 characters lose their five separators, leaving 14 digits; with no match the
    // result stays empty.
    static const QRegularExpression separators(QStringLiteral("[-:/ ]"));
    return start.remove(separators);
}

QString dataTabPage::detailTitle(const QString& startTime, const QString& kindName)
{
    // Tested before "FFT", so a kind name holding both gets the 24-hour ending; these endings also
    // decide the tab width MyTabBar picks.
    if (kindName.contains(QLatin1String("24")))
        return startTime + QStringLiteral("_HR24_H");
    if (kindName.contains(QLatin1String("FFT")))
        return startTime + QStringLiteral("_Statistics_log");
    return startTime + QLatin1Char('_') + kindName;
}

QString dataTabPage::placeKeyOfRecord(const QJsonObject& record)
{
    // Decided by which key the record holds, whereas placeKeyOfFile decides by language alone.
    if (record.contains(QStringLiteral("测点名")))
        return QStringLiteral("测点名");
    if (record.value(QLatin1String("DeviceModel")).toString().contains(QLatin1String("7740")))
        return QStringLiteral("MeasurePointName");
    return QStringLiteral("MeasurementPointName");
}

QString dataTabPage::placeKeyOfFile(const QJsonObject& record, bool isEnglish)
{
    if (!isEnglish)
        return QStringLiteral("测点名");
    return record.value(QLatin1String("DeviceModel")).toString().contains(QLatin1String("7740"))
        ? QStringLiteral("MeasurePointName")
        : QStringLiteral("MeasurementPointName");
}

QString dataTabPage::channelOfFile(const QString& filePath)
{
    // For "site_ch2.txt" the last dot is at the extension and the character before it, "2", is
    // returned.
    if (filePath.contains(QLatin1String("_ch1.")) || filePath.contains(QLatin1String("_ch2."))) {
        const int dot = filePath.lastIndexOf(QLatin1Char('.'));
        return filePath.mid(dot - 1, 1);
    }
    // Names without a channel suffix take the channel currently selected on the device manager.
    return QString::number(DeviceManager::GetInstance()->m_currentChannel);
}

void dataTabPage::pruneExposureKeys(QStringList& keys)
{
    // Every copy of each key is removed; keys that are not present are ignored.
    for (const char* key : { "NLApeak>120dB", "NLApeak>130dB", "NLApeak>140dB", "DOSE", "E", "Kurt" })
        keys.removeAll(QString::fromLatin1(key));
}

void dataTabPage::offerDetail(dataDisplayView* view, const QString& title)
{
    // A non-negative index means the tab widget took the view and will destroy it when its tab
    // closes.
    if (ui->tabWidget->appendNormalPage(view, title) != -1)
        return;
    // A refused view was never reparented, so it is deleted here.
    delete view;
    qDebug() << "已达到最大标签页数量";
    emit sigPageCountEnough();
}

void dataTabPage::slotDrawDetailData(QString datatext, QString dataJson, QStringList dataKey, QString insDataJson,
                                     QString soundRecodePath)
{
    const QString startTime = startTimeOf(datatext);
    const QString name = kindName();
    auto* view = new dataDisplayView(name, nullptr);
    view->setText(datatext);

    // Invalid JSON gives a null document whose object() is empty, so the view then gets only the
    // kind name member.
    const QJsonDocument document = QJsonDocument::fromJson(dataJson.toUtf8());
    if (document.isNull())
        qDebug() << "String NULL" << dataJson.toLocal8Bit().constData();
    // Overwrites the object kept from the previous detail.
    m_ReadDatajsonObject = document.object();
    m_ReadDatajsonObject.insert(QStringLiteral("数据类型"), name);
    view->setData(m_ReadDatajsonObject);
    view->setJsonKey(dataKey);
    view->setMeasurePlace(m_ReadDatajsonObject.value(placeKeyOfRecord(m_ReadDatajsonObject)).toString());

    if (m_dataType == H24)
        view->drawing24Data();
    else
        view->drawingData();

    // A 19-character instant string counts as none, as does a 4-character recording path.
    const bool hasInstant = insDataJson.size() >= kMinInstantJson;
    const bool hasSound = soundRecodePath.size() >= kMinSoundPath;
    if (hasInstant) {
        // The chart page needs its panel laid out before it takes the data.
        QPointer<dataTabPage> self(this);
        myTool::Sleep(kInstantChartDelayMs);
        // If the page was destroyed during the wait, the view is deleted without ever reaching a
        // tab, and no progress signal follows.
        if (!self) {
            delete view;
            return;
        }
        view->drawingJsonData(insDataJson);
    }
    if (hasSound)
        view->setSoundRecord(soundRecodePath);
    // Called after drawing so the view shows only the panels whose data was supplied.
    view->setVisable(hasSound, hasInstant);

    offerDetail(view, detailTitle(startTime, kindName()));
    // Sent whether the tab was added or refused.
    emit sigShowPeogressDialog(false);
}

// Chooses the decoder by the connected instrument's name. Only the first two decoders have an
// English variant; the third group uses one decoder whatever the language. An unknown model
// returns false and leaves the members as appendNormalPage reset them.
bool dataTabPage::decodeFile(const QString& filePath, bool isEnglish)
{
    const QString model = DeviceManager::GetInstance()->m_instrumentName;
    if (model == QLatin1String("KVR8870")) {
        return isEnglish ? KVR8870Protocal::analysisFileForEnglish(filePath, m_dataType, m_dataText, m_ReadDatajsonObject, m_dataNameList)
                         : KVR8870Protocal::analysisFile(filePath, m_dataType, m_dataText, m_ReadDatajsonObject, m_dataNameList);
    }
    if (model == QLatin1String("LX-803") || model == QLatin1String("LX803")) {
        return isEnglish ? KVR7740Protocal::analysisFileForEnglish(filePath, m_dataType, m_dataText, m_ReadDatajsonObject, m_dataNameList)
                         : KVR7740Protocal::analysisFile(filePath, m_dataType, m_dataText, m_ReadDatajsonObject, m_dataNameList);
    }
    if (model == QLatin1String("KVR3380") || model == QLatin1String("LX-48C") || model == QLatin1String("RJP470"))
        return KVR3380Protocal::analysisFile(filePath, m_dataType, m_dataText, m_ReadDatajsonObject, m_dataNameList);
    return false;
}

void dataTabPage::appendNormalPage(QString filePath, bool isEnglish)
{
    const QString name = kindName();
    // A previous file's text, values and keys never show under this file's name.
    m_dataText.clear();
    m_dataNameList.clear();
    // Reset to just the kind name, matching what slotDrawDetailData inserts.
    m_ReadDatajsonObject = QJsonObject { { QStringLiteral("数据类型"), name } };
    decodeFile(filePath, isEnglish);

    // Compared with the kind name in both languages, because kindName() is translated.
    if (name == QStringLiteral("声暴露级数据") || name == QLatin1String("Exposure"))
        pruneExposureKeys(m_dataNameList);

    auto* view = new dataDisplayView(name, nullptr);
    view->setText(m_dataText);
    view->setData(m_ReadDatajsonObject);
    view->setJsonKey(m_dataNameList);
    view->setMeasurePlace(m_ReadDatajsonObject.value(placeKeyOfFile(m_ReadDatajsonObject, isEnglish)).toString(),
                          channelOfFile(filePath));
    // A 24-hour file shows its own 24-hour widget; other files have neither sound nor instant
    // data, so both panels are hidden.
    if (m_dataType == H24) {
        view->drawing24Data();
        view->set24HWidgetVisable(true);
    } else {
        view->drawingData();
        view->setVisable(false, false);
    }
    // "site_ch1.txt" gives the title "site_ch1"; with no dot, indexOf is -1 and left() keeps the
    // whole name.
    const QString fileName = QFileInfo(filePath).fileName();
    offerDetail(view, fileName.left(fileName.indexOf(QLatin1Char('.'))));
}

void dataTabPage::showEvent(QShowEvent* event)
{
    Q_UNUSED(event);
}

void dataTabPage::changeEvent(QEvent* event)
{
    // Handled here without the base class; any other event goes to ChildView.
    if (event->type() == QEvent::LanguageChange) {
        updateLanguage();
        return;
    }
    ChildView::changeEvent(event);
}

void dataTabPage::updateLanguage()
{
    // Only the record table's tab is renamed; open detail tabs keep their titles.
    ui->retranslateUi(this);
    dataNameList.clear();
    dataNameList = kindNames();
}
