/*
 * A browser page that lists, for the current channel, either the stored instant-data entries of
 * one kind or the sound recordings, with a chart or waveform above and a player below. readList
 * fills the list from the database, and each item keeps its ids as a map in Qt::UserRole. Opening
 * an entry, by click, play, last or next, reads the stored JSON or recording path; when that text
 * is too short it asks the instrument for the file through the FileRequestWait, decodes it, writes
 * the result back and feeds the chart and the player. m_busy and the wait's fetch state allow one
 * opening at a time, and a QPointer is checked after every wait because the page can be deleted
 * while a request runs.
 */
#include "soundrecodeview.h"

#include "ui_soundrecodeview.h"

#include "browserpages.h"
#include "common/filerequestwait.h"
#include "common/instantfiledecoder.h"
#include "common/screeningcontrols.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "musicdialog.h"
#include "musicwaveplot.h"
#include "myecharts.h"
#include "mytool.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QListWidgetItem>
#include <QPointer>
#include <QSqlQuery>

#include <exception>

namespace {

constexpr int kItemHeight = 72;
// Stored texts shorter than these count as not fetched yet.
constexpr int kInstantJsonFetched = 101;
constexpr int kSoundInfoFetched = 8;
// The chart page needs a moment after the list click before it takes data.
constexpr int kChartDelayMs = 500;

const char* const kListStyle =
    "QListWidget{background-color: rgb(255, 255, 255);border-radius:1px;outline:0px;}QListWidget:item "
    "{border-bottom-width: 1px;border-style: solid;border-color: rgb(216, 216, 216);border-left:none ; "
    "border-top:0px solid #dddddd ; border-right:none  ;border-bottom:none "
    ";color:#000000;font-size:14px;font-weight:400;}QListWidget:item:hover { border-width: 1px;border-style: "
    "solid;border-color:rgba(255, 208, 0, 1);background-color: rgb(230,230,230) }QListWidget:item:selected { "
    "background-color:rgba(255, 208, 0, 1);color:#000000;font-size:14px;font-weight:400;}QScrollBar{background-"
    "color:rgb(218,222,223); width:10px;}QScrollBar::handle{background-color:rgb(180, 180, 180); border:2px solid "
    "transparent; border-radius:5px;}QScrollBar::handle:hover{background-color:rgb(139, 139, "
    "139);}QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";

// The effect is parented to the widget, and setGraphicsEffect replaces any effect the widget had.
void addShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setOffset(5, 5);
    shadow->setColor(QColor(157, 157, 157, 50));
    shadow->setBlurRadius(10);
    widget->setGraphicsEffect(shadow);
}

// Accepts a time stored as text in the database format or as any value QVariant converts to a
// date-time, and writes both back in the database format, so every row shows the same format; a
// null or unreadable value gives an empty text.
QString storedTime(const QVariant& value)
{
    if (value.isNull())
        return QString();
    QDateTime time = QDateTime::fromString(value.toString(), QLatin1String(CDataBase::DateTimeFormat));
    if (!time.isValid())
        time = value.toDateTime();
    return time.isValid() ? time.toString(QLatin1String(CDataBase::DateTimeFormat)) : QString();
}

// Keeps the page marked busy while an entry opens; the page may be gone when it ends.
class BusyScope
{
public:
    explicit BusyScope(bool& busy, QObject* page) : m_busy(busy), m_page(page) { m_busy = true; }
    // m_busy refers to a member of the page, so it is written only while the page still exists;
    // after the page is deleted the reference would point at freed memory.
    ~BusyScope()
    {
        if (m_page)
            m_busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
    QPointer<QObject> m_page;
};

// Entries hold their ids as a string map; readers take them back as a map of variants.
void registerIdMapConversion()
{
    // The function-static makes the converter register once per process, however many pages are
    // built; without it, toMap() on an item's stored QMap<QString, QString> in openCurrentItem
    // would not give the ids back.
    static const bool registered = QMetaType::registerConverter<QMap<QString, QString>, QVariantMap>(
        [](const QMap<QString, QString>& ids) {
            QVariantMap map;
            for (auto it = ids.cbegin(); it != ids.cend(); ++it)
                map.insert(it.key(), it.value());
            return map;
        });
    Q_UNUSED(registered)
}

} // namespace

soundRecodeView::soundRecodeView(int dataType, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::soundRecodeView)
    , m_dataType(dataType)
{
    registerIdMapConversion();
    ui->setupUi(this); // binds on_list_left_clicked and on_cb_channel_currentTextChanged by name
    m_dataType = dataType;
    IniUI();
    ui->list_left->setStyleSheet(QString::fromLatin1(kListStyle));
    connect(ui->btn_screen_2, SIGNAL(clicked()), this, SLOT(slotScreenData()));
    // The button carries no text: its image shows what it does.
    ui->btn_screen_2->setIcon(QIcon(QStringLiteral(":/images/common/search.png")));
    // The page owns this connection object and deletes it in the destructor.
    m_pDB = new CDataBase(QStringLiteral("sqlConn_measureDataTable"));
}

soundRecodeView::~soundRecodeView()
{
    // The filter was installed on the whole application in IniUI and must be taken off before this
    // object is gone.
    qApp->removeEventFilter(this);
    delete m_musicDialog;
    m_musicDialog = nullptr;
    delete m_plotDialog;
    m_plotDialog = nullptr;
    delete m_myEcharts;
    m_myEcharts = nullptr;
    delete ui;
    delete m_pDB;
}

void soundRecodeView::IniUI()
{
    ui->lab_pictureName->setText(isInstantPage() ? QStringLiteral("Logging chart") : QStringLiteral("Waveform"));

    m_musicDialog = new musicDialog(ui->widget_LeftBottom);
    // Play with an empty player and a step beyond its list's ends come to the page, which then opens
    // an entry of its own list.
    m_musicDialog->setNavigationByOwner(true);
    // The player sits in the bottom-left widget, which openCurrentItem and slot_Play show or hide.
    ui->layout_leftBottom->addWidget(m_musicDialog);

    // The page's own wait, used until setFileWait hands it another.
    m_fileWait = new FileRequestWait(this);
    // Installed on the application so that hiding any browser page reaches this page's
    // eventFilter.
    qApp->installEventFilter(this);

    // The recordings page gets the waveform plot, fed by the player's signals; the instant pages
    // get the chart. Exactly one of m_plotDialog and m_myEcharts is made, which is why the drawing
    // methods test them for null.
    if (m_dataType == soundRecodData) {
        m_plotDialog = new MusicWavePlot(ui->widget_LeftTop);
        ui->layout_rightTop->addWidget(m_plotDialog);
        // Registered so that the vectors can travel through queued signal connections.
        qRegisterMetaType<QVector<double>>("QVector<double>");
        connect(m_musicDialog, &musicDialog::waveDataReceive, this, &soundRecodeView::slotwaveDataReceive);
        connect(m_musicDialog, &musicDialog::clearWaveData, this, &soundRecodeView::slotClearWaveData);
    } else {
        m_myEcharts = new MyECharts(ui->widget_LeftTop);
        ui->layout_rightTop->addWidget(m_myEcharts);
    }
    connect(m_musicDialog, SIGNAL(sig_Play()), this, SLOT(slot_Play()));
    connect(m_musicDialog, SIGNAL(sig_Last()), this, SLOT(slot_Last()));
    connect(m_musicDialog, SIGNAL(sig_Next()), this, SLOT(slot_Next()));

    // The default window starts at a fixed day and ends at the time the page is built.
    ui->de_start_time->setDateTime(QDateTime::fromString(QStringLiteral("20200101"), QStringLiteral("yyyyMMdd")));
    ui->de_end_time->setDateTime(QDateTime::currentDateTime());
    // The channel box is hidden; its change handler still acts once m_channelOptOK is set.
    ui->cb_channel->hide();

    addShadow(ui->widget_LeftTop);
    addShadow(ui->widget_LeftBottom);
    addShadow(ui->widget_Right);
}

bool soundRecodeView::isInstantPage() const
{
    return BrowserPages::isInstant(m_dataType);
}

QString soundRecodeView::getDataType()
{
    return tr(BrowserPages::pageKey(m_dataType));
}

// ---- Lists ----

int soundRecodeView::readDataFromDB()
{
    // An invalid page type lists nothing, returns 0 and leaves the list as it is.
    return BrowserPages::isValid(m_dataType) ? readList(m_dataType, nullptr) : 0;
}

int soundRecodeView::readTotalDataFromDB() { return readList(TolInInstantData, nullptr); }
int soundRecodeView::readStatDataFromDB() { return readList(StaInstantData, nullptr); }
int soundRecodeView::readOCT1DataFromDB() { return readList(OCT1InstantData, nullptr); }
int soundRecodeView::readOCT3DataFromDB() { return readList(OCT3InstantData, nullptr); }
int soundRecodeView::readINDOORDataFromDB() { return readList(INDOORInstantData, nullptr); }
int soundRecodeView::readExposeDataFromDB() { return readList(ExposeInstantData, nullptr); }
int soundRecodeView::readSoundRecordFromDB() { return readList(soundRecodData, nullptr); }

// The place text is not part of the SQL: readList drops rows whose measurePoint does not contain
// it.
int soundRecodeView::readTotalDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(TolInInstantData, &window);
}

int soundRecodeView::readStatDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(StaInstantData, &window);
}

int soundRecodeView::readOCT1DataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(OCT1InstantData, &window);
}

int soundRecodeView::readOCT3DataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(OCT3InstantData, &window);
}

int soundRecodeView::readINDOORDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(INDOORInstantData, &window);
}

int soundRecodeView::readExposeDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(ExposeInstantData, &window);
}

int soundRecodeView::readSoundRecordFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace)
{
    const Window window{beginTime, endTime, meadsurePlace};
    return readList(soundRecodData, &window);
}

// Returns the number of rows listed. Without a database it returns 0 before clearing, so the old
// list stays.
int soundRecodeView::readList(int pageType, const Window* window)
{
    if (!m_pDB)
        return 0;
    ui->list_left->clear();

    QMap<QVariant, QVariant> binds;
    // :dataType is bound on every page; for recordings the value is empty and the statement does
    // not use it.
    binds.insert(QStringLiteral(":dataType"), BrowserPages::instantCode(pageType));
    if (window) {
        binds.insert(QStringLiteral(":beginTime"), window->begin);
        binds.insert(QStringLiteral(":endTime"), window->end);
    }
    // The channel is read at the moment of listing, so a later channel change needs a new read.
    binds.insert(QStringLiteral(":channel"), DeviceManager::GetInstance()->m_currentChannel);
    QSqlQuery query = m_pDB->searchData(BrowserPages::listStatement(pageType, window != nullptr), binds);

    const bool recordings = pageType == soundRecodData;
    int listed = 0;
    // Rows arrive newest first. An empty place is contained in every string, so a window with no
    // place filters nothing.
    while (query.next()) {
        if (window && !query.value(QStringLiteral("measurePoint")).toString().contains(window->place))
            continue;
        QMap<QString, QString> ids;
        QString group;
        // A recording item keeps id from id_s, its soundPath and the file suffix as group; an
        // instant item keeps id from id_i, id_s with its ';'-separated recording ids, and
        // filePath.
        if (recordings) {
            const QString soundPath = query.value(QStringLiteral("soundPath")).toString();
            ids.insert(QStringLiteral("id"), QString::number(query.value(QStringLiteral("id_s")).toInt()));
            ids.insert(QStringLiteral("filepath"), soundPath);
            group = QFileInfo(soundPath).suffix();
        } else {
            ids.insert(QStringLiteral("id"), QString::number(query.value(QStringLiteral("id_i")).toInt()));
            ids.insert(QStringLiteral("id_s"), query.value(QStringLiteral("id_s")).toString());
            ids.insert(QStringLiteral("filepath"), query.value(QStringLiteral("filePath")).toString());
        }
        addListItem(storedTime(query.value(QStringLiteral("measureTime"))),
                    query.value(QStringLiteral("measureType")).toString(), group, ids);
        ++listed;
    }
    // addListItem makes each new item current, so without this the oldest row would end up
    // selected; row 0 is the newest. On an empty list no row becomes current.
    ui->list_left->setCurrentRow(0);
    return listed;
}

void soundRecodeView::addListItem(QString measureData, QString measurePlace, QString groupName,
                                  QMap<QString, QString> id_map)
{
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(ui->list_left->width(), kItemHeight));
    // Two lines: the time, then the measurement type and, after a tab, the group (the suffix for
    // recordings, empty otherwise).
    item->setText(QStringLiteral("    ") + measureData + QStringLiteral("\n\n    ") + measurePlace + QLatin1Char('\t')
                  + groupName);
    // Stored as a string map; the converter registered in registerIdMapConversion lets readers
    // take it back with toMap().
    item->setData(Qt::UserRole, QVariant::fromValue(id_map));
    ui->list_left->addItem(item);
    ui->list_left->setCurrentItem(item);
}

void soundRecodeView::clearData()
{
    ui->list_left->clear();
    m_musicDialog->clear();
}

void soundRecodeView::slotScreenData()
{
    // The screening values are taken before the list is cleared, and the controls are reset only
    // after the read.
    const ScreeningRequest request = takeScreeningRequest(ui->de_start_time, ui->de_end_time, ui->lineEdit_2);
    ui->list_left->clear();
    if (BrowserPages::isValid(m_dataType)) {
        const Window window{request.begin, request.end, request.place};
        readList(m_dataType, &window);
    }
    resetScreeningControls(ui->de_start_time, ui->de_end_time, ui->lineEdit_2);
}

void soundRecodeView::on_cb_channel_currentTextChanged(const QString& text)
{
    // Ignored until the first language change has set m_channelOptOK.
    if (!m_channelOptOK)
        return;
    // Example: "CH 3" has two parts and sets channel 3; a text with another number of parts
    // changes nothing, and a second part that is not a number gives channel 0.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() == 2)
        DeviceManager::GetInstance()->setCurrentChannel(parts.at(1).toInt());
}

// ---- Opening entries ----

void soundRecodeView::on_list_left_clicked(const QModelIndex& /*index*/)
{
    // The list's current item is opened, as the player's requests do.
    openCurrentItem();
}

// True only when the current entry has been opened. False when a page is busy, a fetch is not
// Idle, the instrument is offline, no item is current, the fetch scope did not start or the page
// was deleted during a wait; all these checks come before the progress dialog is asked to show.
bool soundRecodeView::openCurrentItem()
{
    // One entry at a time in the whole program: its file requests must not be mixed with another
    // page's.
    if (m_busy || (m_fileWait && m_fileWait->fetchState() != FileRequestWait::FetchState::Idle))
        return false;
    DeviceManager* device = DeviceManager::GetInstance();
    if (!device->m_isConnected) {
        // No entry opens while offline; the device object is told so that it can report it.
        emit device->sigDeviceOffline();
        return false;
    }
    QListWidgetItem* item = ui->list_left->currentItem();
    if (!item)
        return false;

    // Every wait below can end after the page was deleted; after each one self is checked and no
    // member is touched when it is null.
    QPointer<soundRecodeView> self(this);
    FileFetchScope fetch(m_fileWait);
    if (!fetch.started())
        return false;
    BusyScope busy(m_busy, this);
    emit sigShowPeogressDialog(true);
    const QMap<QString, QVariant> map = item->data(Qt::UserRole).toMap();
    qDebug() << "选择数据的数据库标号为：" << map;
    // Cleared by a cancelled or abandoned fetch or by setStopReadFile, which stops the remaining
    // recordings of an instant entry from being fetched.
    m_isContinue = true;
    if (isInstantPage()) {
        getInstantFilePath(map);
        if (!self)
            return false;
        qDebug() << "ExposeInstantData";
    } else {
        getSoundRecordFilePath(map);
        if (!self)
            return false;
        qDebug() << "soundRecodData";
    }
    // A recording entry has no "id_s": its player always shows.
    const bool noRecordings = map.contains(QStringLiteral("id_s")) && map.value(QStringLiteral("id_s")).toString().isEmpty();
    // Only an instant entry with an empty id_s hides the player.
    ui->widget_LeftBottom->setVisible(!noRecordings);
    emit sigShowPeogressDialog(false);
    return true;
}

// Fetches the entry's data and recordings in order, draws the chart and loads the player; returns
// the JSON drawn.
QString soundRecodeView::getInstantFilePath(QMap<QString, QVariant> dataMap)
{
    const QString filepath = dataMap.value(QStringLiteral("filepath")).toString();
    const int id_i = dataMap.value(QStringLiteral("id")).toInt();
    const QString id_s = dataMap.value(QStringLiteral("id_s")).toString();

    const QStringList parts = id_s.split(QLatin1Char(';'));
    // The count covers the data file plus one per part. Example: id_s "4;7" announces 3 files, an
    // empty id_s announces 1.
    emit sigUpdateProcessingFileCount(id_s.trimmed().isEmpty() ? 1 : parts.size() + 1);

    QPointer<soundRecodeView> self(this);
    const QString json = getInstantFileFromDB(id_i, filepath);
    if (!self)
        return QString();
    // The page is checked again after this wait, as after every other wait.
    myTool::Sleep(kChartDelayMs);
    if (!self)
        return QString();
    drawingData(json);

    QStringList recordings;
    if (!id_s.trimmed().isEmpty()) {
        for (const QString& part : parts) {
            bool ok = false;
            const int id = part.toInt(&ok);
            // Skipped: empty parts, parts that are not numbers, negative ids, and every part once
            // fetching was stopped. Example: "3;;x;5" fetches recordings 3 and 5 only.
            if (part.isEmpty() || !m_isContinue || m_fileWait->fetchStopped() || !ok || id < 0)
                continue;
            // A recording that could not be had gives an empty path, which loadPlayer drops.
            const QString path = getSoundRecordFromDB(part, QString());
            if (!self)
                return QString();
            recordings << path;
        }
    }
    loadPlayer(recordings);
    return json;
}

// Returns the stored JSON when it is long enough; an empty text when no row has the id; the short
// stored text when the fetched file's name is not an instant-data file; otherwise the text read
// back after decoding and writing.
QString soundRecodeView::getInstantFileFromDB(int id_i, QString /*filepath*/)
{
    if (!m_pDB)
        return QString();
    const QString sql = QStringLiteral("select * from instantTime where id_i=:id_i");
    QMap<QVariant, QVariant> binds{{QStringLiteral(":id_i"), id_i}};
    QSqlQuery query = m_pDB->searchData(sql, binds);
    if (!query.next())
        return QString();
    const QString stored = query.value(QStringLiteral("dataJson")).toString();
    // Example: stored text of 100 characters or fewer means the file is fetched from the
    // instrument; 101 or more is drawn as it is.
    if (stored.size() >= kInstantJsonFetched)
        return stored;

    QPointer<soundRecodeView> self(this);
    const QString newPath = getFileFromDevice(query.value(QStringLiteral("filePath")).toString());
    if (!self)
        return QString();
    if (!checkInstantFileMatch(newPath))
        return stored;
    QString json;
    // The decoder's result flag is not checked; whatever text it leaves in json is written to the
    // row.
    analyInstantFile(newPath, json, false);
    updataDataJsonToInstantTimeDB(id_i, json);

    // Read back once: a decoder that gave a short text must not make the file be fetched again.
    query = m_pDB->searchData(sql, binds);
    return query.next() ? query.value(QStringLiteral("dataJson")).toString() : QString();
}

QString soundRecodeView::getSoundRecordFilePath(QMap<QString, QVariant> dataMap)
{
    const QString filepath = dataMap.value(QStringLiteral("filepath")).toString();
    const int id = dataMap.value(QStringLiteral("id")).toInt();
    emit sigUpdateProcessingFileCount(1);
    QPointer<soundRecodeView> self(this);
    const QString path = getSoundRecordFromDB(QString::number(id), filepath);
    if (!self)
        return QString();
    // A recording that did not arrive leaves the player empty rather than holding the previous
    // entry's, so that play never sounds an entry other than the one chosen.
    loadPlayer(path.isEmpty() ? QStringList() : QStringList{path});
    // Returns the local path of the recording, or empty when it could not be had.
    return path;
}

// soundInfo holds the local path once a recording has been fetched, so a text of 8 or more
// characters is returned directly. Otherwise the file is fetched by soundPath, accepted only as
// wav or mp3, and its path written into soundInfo so the next open does not fetch again.
QString soundRecodeView::getSoundRecordFromDB(QString id_s, QString /*filepath*/)
{
    if (!m_pDB)
        return QString();
    QSqlQuery query = m_pDB->searchData(QStringLiteral("select * from soundRecord where id_s=:id_s order by measureTime desc"),
                                        {{QStringLiteral(":id_s"), id_s}});
    if (!query.next())
        return QString();
    const QString soundPath = query.value(QStringLiteral("soundPath")).toString();
    const QString soundInfo = query.value(QStringLiteral("soundInfo")).toString();
    if (soundInfo.size() >= kSoundInfoFetched)
        return soundInfo;

    QPointer<soundRecodeView> self(this);
    const QString newPath = getFileFromDevice(soundPath);
    if (!self || !checkAudioFileMatch(newPath))
        return QString();
    // id_s is converted to a number for the update; a non-numeric id gives 0.
    updataSoundInfoToSoundRecordDB(id_s.toInt(), newPath);
    return newPath;
}

QString soundRecodeView::getFileFromDevice(QString filePath)
{
    // A request already waiting means no second one starts; the caller gets an empty path.
    if (m_fileWait->isWaiting())
        return QString();
    m_newFilePath.clear();
    isAskFile = true;
    failToAskFile = false;

    QPointer<soundRecodeView> self(this);
    qDebug() << "soundRecodeView::getFileFromDevice 等待文件傳輸。。。";
    // The request emits sigAskFileFromDevice; the host's reply comes back through
    // setReadFileFromDeviceReplay, which hands it to the same wait.
    const FileRequestOutcome outcome = m_fileWait->request([this, filePath] { emit sigAskFileFromDevice(filePath); });
    if (!self)
        return QString();
    isAskFile = false;
    failToAskFile = !outcome.succeeded();
    m_newFilePath = outcome.succeeded() ? outcome.path : QString();
    // Quitting or the user's cancel: nothing more is asked of the instrument for this click; a
    // file that did not arrive is asked for again at the next click.
    if (outcome.status == FileRequestOutcome::Abandoned || outcome.status == FileRequestOutcome::Cancelled)
        m_isContinue = false;
    // The path is set only on success, so any failure returns an empty text.
    return m_newFilePath;
}

void soundRecodeView::setReadFileFromDeviceReplay(bool isFail, QString newFilePath)
{
    // The route by which the host answers a file request; without a wait the answer is dropped.
    if (m_fileWait)
        m_fileWait->answer(isFail, newFilePath);
}

void soundRecodeView::setFileWait(FileRequestWait* wait)
{
    // How the previous wait is treated is left to FileRequestWait::adopt.
    FileRequestWait::adopt(m_fileWait, wait, this);
}

void soundRecodeView::setStopReadFile()
{
    // Takes effect at the next check of m_isContinue, between the recordings of an instant entry.
    m_isContinue = false;
}

void soundRecodeView::updataDataJsonToInstantTimeDB(int id_i, QString dataJSon)
{
    if (!m_pDB)
        return;
    // A failed update is only logged; the caller's read-back then returns whatever the row still
    // holds.
    try {
        m_pDB->ExecuteSql(QStringLiteral("update instantTime set dataJSon=:dataJSon where id_i=:id_i"),
                          {{QStringLiteral(":dataJSon"), dataJSon}, {QStringLiteral(":id_i"), id_i}});
        qDebug() << "success to recover table instantTime!";
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
}

void soundRecodeView::updataSoundInfoToSoundRecordDB(int id_s, QString newFilePath)
{
    if (!m_pDB)
        return;
    // Writes the fetched local path into soundInfo, where getSoundRecordFromDB later reads it back
    // as the path.
    m_pDB->ExecuteSql(QStringLiteral("update soundRecord set soundInfo=:soundInfo where id_s=:id_s"),
                      {{QStringLiteral(":soundInfo"), newFilePath}, {QStringLiteral(":id_s"), id_s}});
    qDebug() << "success to recover table soundRecord!";
}

bool soundRecodeView::checkInstantFileMatch(QString filename)
{
    const QString lower = filename.toLower();
    // Case-insensitive. Example: "A_DRE01.KVR" matches; "log.kvr" does not, having neither "_dre"
    // nor "data_".
    return QFileInfo(filename).suffix().toLower() == QLatin1String("kvr")
           && (lower.contains(QLatin1String("_dre")) || lower.contains(QLatin1String("data_")));
}

bool soundRecodeView::checkAudioFileMatch(QString filename)
{
    const QString suffix = QFileInfo(filename).suffix().toLower();
    // An empty path from a failed fetch has an empty suffix and so never matches.
    return suffix == QLatin1String("wav") || suffix == QLatin1String("mp3");
}

// ---- Local files, chart and player ----

void soundRecodeView::setFilePath(QString filePath, bool isEnglish)
{
    // A local file is not drawn while an entry is opening. On success the list selection is
    // cleared so the chart no longer stands for a list entry; on failure fileOpenFail is emitted.
    if (m_busy)
        return;
    qDebug() << "soundRecodeView::setFilePath 开始进行绘制";
    QString json;
    if (analyInstantFile(filePath, json, isEnglish)) {
        drawingData(json);
        ui->list_left->setCurrentRow(-1);
    } else {
        qDebug() << "soundRecodeView::setFilePath 文件开启失败";
        emit fileOpenFail();
    }
}

bool soundRecodeView::analyInstantFile(QString filePath, QString& jsonStr, bool isEnglish)
{
    // The decoder is chosen by the connected instrument's name.
    return decodeInstantFile(DeviceManager::GetInstance()->m_instrumentName, filePath, jsonStr, isEnglish);
}

void soundRecodeView::drawingData(QString jsonData)
{
    // Only instant pages have a chart; the recordings page ignores the call.
    if (!m_myEcharts)
        return;
    try {
        // An exception from the chart is turned into fileOpenFail instead of leaving the page.
        m_myEcharts->setDataJson(jsonData);
        qDebug() << "soundRecodeView::drawingData 绘制瞬时数据图完毕";
    } catch (const std::exception&) {
        emit fileOpenFail();
    }
}

void soundRecodeView::clearJsonData()
{
    qDebug() << "soundRecodeView::clearData  清除瞬时数据图";
    if (m_myEcharts)
        m_myEcharts->clear();
}

void soundRecodeView::musicAddMusic(QString filePath)
{
    m_musicDialog->addSoundRecode(filePath);
}

void soundRecodeView::loadPlayer(const QStringList& paths)
{
    // Blank paths are dropped first, so a failed fetch never reaches the player.
    QStringList usable;
    for (const QString& path : paths) {
        if (!path.trimmed().isEmpty())
            usable << path;
    }
    // The same recordings again (the open entry clicked again) keep playing where they are.
    if (usable == m_musicDialog->recordings())
        return;
    // Cleared before the load so the player holds this entry's recordings only; an empty list
    // matching an empty player returns above without clearing.
    m_musicDialog->clear();
    // One load: the entry's first recording becomes current.
    m_musicDialog->addSoundRecode(usable);
}

void soundRecodeView::slotwaveDataReceive(QVector<double> xValue, QVector<double> yValue)
{
    if (m_plotDialog)
        m_plotDialog->setData(xValue, yValue);
}

void soundRecodeView::slotClearWaveData()
{
    if (m_plotDialog)
        m_plotDialog->clearLine();
}

void soundRecodeView::slot_Play()
{
    // A play request while an entry opens is ignored.
    if (m_busy)
        return;
    // What the player holds plays as it is: a file opened from disk, an entry fetched earlier (also
    // without an instrument now).
    if (m_musicDialog->playChosen()) {
        // The player is shown even when the current entry hides it, because it holds something to
        // play.
        ui->widget_LeftBottom->show();
        return;
    }
    if (ui->list_left->count() == 0)
        return;
    ui->widget_LeftBottom->show();
    QListWidgetItem* item = ui->list_left->currentItem();
    if (!item)
        return;
    const int row = ui->list_left->row(item);
    qDebug() << "当前选中的行是：" << row;
    // The same row is set current again before it is opened.
    ui->list_left->setCurrentRow(row);
    // The player holds nothing yet: the chosen entry is opened (fetched when missing) and played.
    openAndPlay();
}

void soundRecodeView::openAndPlay()
{
    QPointer<soundRecodeView> self(this);
    // openCurrentItem waits on the instrument, so self is checked before the player is touched.
    if (!openCurrentItem() || !self)
        return;
    // The player now holds the entry's recordings only; none when its fetch failed.
    m_musicDialog->playRecording(0);
}

void soundRecodeView::moveAndOpen(int step)
{
    // Last and next are ignored while an entry opens.
    if (m_busy)
        return;
    QListWidgetItem* item = ui->list_left->currentItem();
    if (!item)
        return;
    const int row = ui->list_left->row(item);
    const int target = row + step;
    // Example: with 5 rows, next from row 4 targets 5 and nothing happens; last from row 0 targets
    // -1 and nothing happens.
    if (target < 0 || target >= ui->list_left->count())
        return; // no wrap-around
    qDebug() << "当前选中的行是：" << row;
    ui->list_left->setCurrentRow(target);
    openAndPlay();
}

void soundRecodeView::slot_Last()
{
    moveAndOpen(-1);
}

void soundRecodeView::slot_Next()
{
    moveAndOpen(1);
}

// ---- Events and language ----

bool soundRecodeView::eventFilter(QObject* obj, QEvent* event)
{
    // Hiding any browser page stops this page's player too.
    if (event->type() == QEvent::Hide && m_musicDialog
        && obj->objectName().contains(QLatin1String("soundRecodeView")))
        m_musicDialog->stopPlay();
    // Always false: the filter only watches, and every event still reaches its object.
    return false;
}

void soundRecodeView::changeEvent(QEvent* event)
{
    // A language change is handled here and not passed on to ChildView.
    if (event->type() == QEvent::LanguageChange) {
        updateLanguage();
        return;
    }
    ChildView::changeEvent(event);
}

void soundRecodeView::updateLanguage()
{
    ui->retranslateUi(this);
    // Channel changes are taken only from the first language change on; before that
    // on_cb_channel_currentTextChanged returns at once.
    m_channelOptOK = true;
}
