/*
 * Implements the main window as a lazily created singleton. It builds the frameless window, the
 * settings menu and the navigation buttons, shows registered plug-in pages by name, and sends host
 * messages to plug-ins through the PluginManager. The constructor reads settings and creates the
 * logger, the database and the connection machinery. InitUI must run before InitSignal, which
 * connects the actions InitUI creates. Every close goes through the close question; its
 * confirmation queues the quit, and the destructor ends connection tasks before the interface and
 * the work folder go.
 */
#include "winmain.h"
#include "ui_winmain.h"

#include "appsettings.h"
#include "applicationtranslator.h"
#include "cdatabase.h"
#include "closequestion.h"
#include "desktopopener.h"
#include "mymessagedialog.h"
#include "myrecordingfileprocessdialog.h"
#include "pluginsmanager.h"
#include "rtlogger.h"
#include "rowmetatype.h"
#include "rtmasklayer.h"
#include "ventix.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QUrl>

#include <exception>

QSharedPointer<winMain> winMain::m_pInstance;
QMutex winMain::m_Mutex;

namespace {
// The source name of every message this window sends.
const QString kHostId = QStringLiteral("winMain");
// A relative path, so the folder removed by the destructor is resolved against the current working
// directory.
const QString kWorkFolder = QStringLiteral("tempFile");
const QString kVersion = QStringLiteral("v1.0.2");
const char kMenuStyle[] =
    "QMenu {background-color: rgba(0, 53, 102, 1);padding:5px;border-radius:15px;}"
    "QMenu::item {font-size:10pt;color: rgb(255,255,255);background-color:rgba(0, 53, 102, 1);"
    "padding: 8px 25px 6px 10px;margin: 4px 1px;}"
    "QMenu::item:selected {background-color:rgba(0, 0, 0, 0.3);}";

// The ids given to the button group; setButtonChecked and slotMenuBtnClicked use the same numbers.
enum NavigationButton { HomeButton = 0, MeasureButton, BaseInfoButton, CorrectButton, RealTimeButton, SettingButton };
} // namespace

// The first test skips the lock once the window exists; the second test, under the lock, keeps two
// concurrent first calls from both creating it.
QSharedPointer<winMain>& winMain::getInstance()
{
    if (!m_pInstance) {
        QMutexLocker locker(&m_Mutex);
        if (!m_pInstance)
            m_pInstance.reset(new winMain);
    }
    return m_pInstance;
}

// The window is destroyed here only if no other shared pointer still holds it.
void winMain::releaseInstance()
{
    QMutexLocker locker(&m_Mutex);
    m_pInstance.reset();
}

// The order of m_pluginLise matters: the slots pick plug-ins by index (0 BaseInfo, 1 Correct, 2
// Measure, 3 RealTime, 5 Choose). The button group has no parent and is deleted in the destructor.
winMain::winMain()
    : BaseView(nullptr)
    , ui(new Ui::winMain)
    , m_pluginLise({ QStringLiteral("PluginBaseInfo"), QStringLiteral("PluginCorrect"), QStringLiteral("PluginMeasuer"),
                     QStringLiteral("PluginRealTime"), QStringLiteral("PluginTemplate"), QStringLiteral("PluginChoose") })
    , m_btnGroup(new QButtonGroup)
    , m_closeQuestion(new CloseQuestion(PluginManager::instance()->noticeHold(), this))
{
    ui->setupUi(this);
    applyFixedTexts();
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowIcon(QIcon(QStringLiteral(":/images/LX-48C.png")));

    const QString serverAddress = AppSettings::serverAddress();
    const int serverPort = AppSettings::serverPort();
    // Only a complete pair replaces Ventix's server values: an empty address or port 0 leaves both
    // unchanged.
    if (!serverAddress.isEmpty() && serverPort != 0) {
        Ventix::ipServerx = serverAddress;
        Ventix::portServerx = serverPort;
    }
    m_magnification = AppSettings::magnification();

    // The connection log; connection tasks may still write to it while the program ends.
    auto* communicateLogger = new RTLogger;
    communicateLogger->Init("Communicate");
    SetLogger(communicateLogger);

    m_pDB = new CDataBase(QStringLiteral("sqlConn_winMain"));

    // Registered before any queued signal can carry database rows.
    registerRowMetaType();

    // No parent, so the dialog is its own top-level window; the destructor deletes it.
    m_recordingFileProcessDialog = new myRecordingFileProcessDialog(nullptr);
    m_recordingFileProcessDialog->setDialogStyle(m_magnification);

    // Stretch 1 lets the placeholder fill the page area when NavigatePage finds no page.
    m_emptyPageLabel = new QLabel(this);
    m_emptyPageLabel->setObjectName(QStringLiteral("emptyPageLabel"));
    m_emptyPageLabel->setAlignment(Qt::AlignCenter);
    m_emptyPageLabel->setText(tr("此页面暂不可用"));
    ui->bottomLayout->addWidget(m_emptyPageLabel, 1);

    m_opener = new DesktopOpener(this);
    connect(m_opener, &DesktopOpener::failed, this, &winMain::reportManualNotOpened);

    initInstrumentConnection();
    // Only the confirmation reaches endProgram; declining leaves the program running.
    connect(m_closeQuestion, &CloseQuestion::confirmed, this, &winMain::endProgram);
}

winMain::~winMain()
{
    // The connection tasks write received files into the work folder and call the window: every
    // one has ended before either goes, however long a bridge script would have taken.
    endConnectionTasks();
    // The interface, database, menu, dialog and button group are freed only after the connection
    // tasks have ended.
    delete ui;
    delete m_pDB;
    delete m_menu;
    delete m_recordingFileProcessDialog;
    delete m_btnGroup;
    // The work folder is removed last, once no task can still write received files into it.
    const bool removed = DelDir(kWorkFolder);
    qDebug() << "删除临时文件夹" << kWorkFolder << "是否成功：" << removed;
    qDebug() << "~winMain";
}

// The title and version are fixed texts; updateLanguage calls this again because retranslateUi
// replaces them with the designer's texts.
void winMain::applyFixedTexts()
{
    setWindowTitle(QStringLiteral("Velmora"));
    ui->lab_version->setText(kVersion);
}

void winMain::InitUI()
{
    RtMaskLayer* mask = RtMaskLayer::Instance();
    mask->SetMainWidget(this);
    mask->setGeometry(0, 0, 4096, 2160);
    mask->hide();
    mask->SetDialogNames({ QStringLiteral("RTDeviceStatusClassWindow"), QStringLiteral("dataListChoiseBox"),
                           QStringLiteral("myMessageDialog"), QStringLiteral("myProgressBox"),
                           QStringLiteral("myRecordingFileProcessDialog") });
    // Closing asks whatever is up: the close button stays usable under the mask and under the
    // blocking of a progress box.
    RtMaskLayer::KeepUncovered(ui->btnClose);

    // The menu has no parent and is deleted in the destructor. Its actions belong to it, and the
    // language actions belong to languageMenu, which also belongs to it.
    m_menu = new QMenu(tr("设置"));
    m_optionDeviceManager = new QAction(tr("功能模块"), m_menu);
    m_optiontransmission = new QAction(tr("传输方式"), m_menu);
    m_optionRecordingFileProcessing = new QAction(tr("录音文件"), m_menu);
    m_optionLanguageSetting = new QAction(tr("语言设置"), m_menu);
    auto* languageMenu = new QMenu(m_menu);
    m_cnAction = new QAction(tr("中文"), languageMenu);
    m_enAction = new QAction(tr("英文"), languageMenu);
    languageMenu->addAction(m_cnAction);
    languageMenu->addAction(m_enAction);
    m_optionLanguageSetting->setMenu(languageMenu);
    // The language choice is kept out of the menu; its actions still switch when triggered.
    m_menu->addAction(m_optionDeviceManager);
    m_menu->addAction(m_optiontransmission);
    m_menu->addAction(m_optionRecordingFileProcessing);
    m_menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    languageMenu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    m_optionDeviceManager->setObjectName(QStringLiteral("optionDeviceManager"));
    m_optiontransmission->setObjectName(QStringLiteral("optiontransmission"));
    m_optionRecordingFileProcessing->setObjectName(QStringLiteral("optionRecordingFileProcessing"));
    m_optionLanguageSetting->setObjectName(QStringLiteral("optionLanguageSetting"));
    m_cnAction->setObjectName(QStringLiteral("cnAction"));
    m_enAction->setObjectName(QStringLiteral("enAction"));

    // The interface follows the translation installed at start.
    m_isEnglish = m_enAction->text() != QStringLiteral("英文");

    m_btnGroup->addButton(ui->btnHomePage, HomeButton);
    m_btnGroup->addButton(ui->btnMeasure, MeasureButton);
    m_btnGroup->addButton(ui->btnBaseInfo, BaseInfoButton);
    m_btnGroup->addButton(ui->btnCorrect, CorrectButton);
    m_btnGroup->addButton(ui->btnRealTime, RealTimeButton);
    m_btnGroup->addButton(ui->btn_setting, SettingButton);

    // The argument is inverted: true disables measure, base info, correct, real time and setting
    // until a connection enables them; home, help and the window buttons stay usable.
    setMenuButtonEnable(true);
    setButtonChecked(HomeButton, true);
    ui->lab_version->setText(kVersion);
}

// Needs InitUI first: before it the menu actions are null, and connecting a null sender makes no
// connection.
void winMain::InitSignal()
{
    connect(ui->btnHomePage, &QPushButton::clicked, this, &winMain::SlotHomePage);
    connect(ui->btnMeasure, &QPushButton::clicked, this, &winMain::SlotMeasure);
    connect(ui->btnRealTime, &QPushButton::clicked, this, &winMain::SlotRealTime);
    connect(ui->btnBaseInfo, &QPushButton::clicked, this, &winMain::SlotBaseInfo);
    connect(ui->btnCorrect, &QPushButton::clicked, this, &winMain::SlotCorrect);
    connect(ui->btnMin, &QPushButton::clicked, this, &BaseView::SlotMin);
    connect(ui->btnMax, &QPushButton::clicked, this, &BaseView::SlotMax);
    connect(ui->btnClose, &QPushButton::clicked, this, &winMain::SlotClose);
    connect(ui->btn_setting, &QPushButton::clicked, this, &winMain::SlotSetting);
    connect(ui->btnHelp, &QPushButton::clicked, this, &winMain::SlotHelp);
    connect(m_optionDeviceManager, &QAction::triggered, this, &winMain::OnDeviceManagerSlot);
    connect(m_optiontransmission, &QAction::triggered, this, &winMain::OnOptiontransmission);
    connect(m_cnAction, &QAction::triggered, this, &winMain::onChineseActionClickedSlot);
    connect(m_enAction, &QAction::triggered, this, &winMain::onEnglishActionClickedSlot);
    connect(m_optionRecordingFileProcessing, &QAction::triggered, this, &winMain::OnRecordingFileProcessingSlot);
    // The dialog's signal is known by its signature.
    connect(m_recordingFileProcessDialog, SIGNAL(sigSetMagnification(const int&)), this,
            SLOT(SlotSetMagnification(const int&)));
    // idClicked passes the NavigationButton id, which slotMenuBtnClicked forwards to
    // setButtonChecked.
    connect(m_btnGroup, &QButtonGroup::idClicked, this, &winMain::slotMenuBtnClicked);
}

// The page's name is the key that NavigatePage matches; its widget joins the page area without
// stretch.
void winMain::RegisterNavigatePage(QString page, IView* view)
{
    m_navItem.insert(page, view);
    ui->bottomLayout->addWidget(view->GetQWidget());
}

// instance() loads the plug-in if it is not loaded yet.
void winMain::setMsgConnect(QPluginLoader* loader)
{
    // The plug-in's signal is only known by its signature.
    connect(loader->instance(), SIGNAL(SendMsg(PluginMetaData)), this, SLOT(RecvMsg(PluginMetaData)));
}

// Shows only the page with the given name and hides every other one. An unregistered name, such as
// "Choose" before the chooser has registered, hides them all and shows the placeholder.
void winMain::NavigatePage(QString page)
{
    bool found = false;
    for (auto it = m_navItem.cbegin(); it != m_navItem.cend(); ++it) {
        if (it.key() == page) {
            it.value()->Show();
            found = true;
        } else {
            it.value()->Hide();
        }
    }
    m_emptyPageLabel->setVisible(!found);
}

void winMain::sendMsgToPlugin(const QString& dst, const QString& comment, const QVariant& context)
{
    PluginMetaData md;
    md.src = kHostId;
    md.dst = dst;
    md.comment = comment;
    md.msgContext = context;
    // While a question is open the pages hear it after the answer (PluginManager's hold).
    PluginManager::instance()->RecvMsg(md);
}

void winMain::sendMsgToAllPlugins(const QString& comment, const QVariant& context)
{
    // Each plug-in in m_pluginLise gets its own copy of the message, in list order.
    for (const QString& id : qAsConst(m_pluginLise))
        sendMsgToPlugin(id, comment, context);
}

// checkBtn only matters for Home and Setting: with false, m_checkedButton keeps its previous
// button and checks it again. The other four ids always move the mark. An unknown id also rechecks
// the previous button.
void winMain::setButtonChecked(int btnType, bool checkBtn)
{
    switch (btnType) {
    case HomeButton:
        if (checkBtn)
            m_checkedButton = ui->btnHomePage;
        break;
    case MeasureButton:
        m_checkedButton = ui->btnMeasure;
        break;
    case BaseInfoButton:
        m_checkedButton = ui->btnBaseInfo;
        break;
    case CorrectButton:
        m_checkedButton = ui->btnCorrect;
        break;
    case RealTimeButton:
        m_checkedButton = ui->btnRealTime;
        break;
    case SettingButton:
        if (checkBtn)
            m_checkedButton = ui->btn_setting;
        break;
    default:
        break;
    }
    // Null until a button is first chosen.
    if (m_checkedButton)
        m_checkedButton->setChecked(true);
}

// true disables the five buttons; false enables them.
void winMain::setMenuButtonEnable(bool isExit)
{
    for (QPushButton* button : { ui->btnMeasure, ui->btnBaseInfo, ui->btnCorrect, ui->btnRealTime, ui->btn_setting })
        button->setEnabled(!isExit);
}

// The connection is given up before the chooser plug-in (index 5) becomes current and the pages
// are told to clear.
void winMain::naviHomePage()
{
    giveUpDeviceConnection();
    m_currentPlugin = m_pluginLise.at(5);
    NavigatePage(QStringLiteral("Choose"));
    setMenuButtonEnable(true);
    clearUI();
    setButtonChecked(HomeButton, true);
}

// Every plug-in clears its page, and the instrument number is forgotten, so
// connectedInstrumentNumber returns empty.
void winMain::clearUI()
{
    sendMsgToAllPlugins(QStringLiteral("clearUI"), QStringLiteral("clearUI"));
    m_deviceNum.clear();
}

bool winMain::DelDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The link test comes before exists(), which follows links: a dangling link would read as
    // missing and be left behind.
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    // A plain file at the path is not removed and counts as failure.
    if (!info.isDir())
        return false;
    // Qt removes links inside the folder without following them.
    return QDir(info.absoluteFilePath()).removeRecursively();
}

bool winMain::ReadUrl(QString url)
{
    // Tolerant mode accepts common mistakes, such as spaces, in the address. A valid address that
    // is not a local file goes to the opener without a check.
    const QUrl target(url, QUrl::TolerantMode);
    // The opener would only report a missing file after it started, and in its own words.
    if (!target.isValid() || (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())))
        return false;
    m_opener->open(target);
    return true;
}

void winMain::SlotHomePage()
{
    // Only the current plug-in is asked; false leaves the check mark where it is, and naviHomePage
    // moves it to home.
    sendMsgToPlugin(m_currentPlugin, QStringLiteral("HomePage"), QStringLiteral("HomePage"));
    setButtonChecked(HomeButton, false);
}

void winMain::SlotMeasure()
{
    // Index 2 is PluginMeasuer; the next slots use 0, 1 and 3 the same way, so reordering
    // m_pluginLise changes which plug-in each page talks to.
    m_currentPlugin = m_pluginLise.at(2);
    NavigatePage(QStringLiteral("Measure"));
}

void winMain::SlotBaseInfo()
{
    m_currentPlugin = m_pluginLise.at(0);
    NavigatePage(QStringLiteral("BaseInfo"));
}

void winMain::SlotCorrect()
{
    m_currentPlugin = m_pluginLise.at(1);
    NavigatePage(QStringLiteral("Correct"));
}

void winMain::SlotRealTime()
{
    m_currentPlugin = m_pluginLise.at(3);
    NavigatePage(QStringLiteral("RealTime"));
}

void winMain::OnDeviceManagerSlot()
{
    NavigatePage(QStringLiteral("FunctionTemplate"));
    // Both settings pages mark the setting button as current.
    setButtonChecked(SettingButton, true);
}

void winMain::OnOptiontransmission()
{
    NavigatePage(QStringLiteral("Transmission"));
    setButtonChecked(SettingButton, true);
}

void winMain::slotMenuBtnClicked(int id)
{
    // false keeps the mark in place for Home and Setting, whose own slots decide where it goes;
    // the other buttons take it at once.
    setButtonChecked(id, false);
}

void winMain::SlotSetting()
{
    try {
        // The menu opens under the button: (0, height) is its bottom-left corner in global
        // coordinates.
        m_menu->popup(ui->btn_setting->mapToGlobal(QPoint(0, ui->btn_setting->height())));
        setButtonChecked(SettingButton, false);
    } catch (std::exception& e) {
        HandleException(e);
    }
}

void winMain::SlotHelp()
{
    // A Linux path already starts with "/", so the URL is built from the path, not by prefixing "file:///".
    const QString manual = QUrl::fromLocalFile(QCoreApplication::applicationDirPath()
                                               + QStringLiteral("/instructions/instructions_en.pdf")).toString();
    // A manual found missing at once and an opener failure reported later end in the same notice.
    if (!ReadUrl(manual))
        reportManualNotOpened();
}

void winMain::reportManualNotOpened()
{
    // The notice always goes to the measurement plug-in, whatever page is showing.
    sendMsgToPlugin(QStringLiteral("PluginMeasuer"), QStringLiteral("instructionsOpenFail"),
                    QStringLiteral("instructionsOpenFail"));
}

void winMain::SlotClose()
{
    // The question is told whether a download is running.
    m_closeQuestion->ask(downloadRunning());
}

void winMain::endProgram()
{
    // A running download stops as by its Cancel, so the instrument is not left sending; then the
    // event loop ends. Queued, so a request that comes before the loop runs still ends it.
    m_download->endAsCancelled();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void winMain::closeEvent(QCloseEvent* event)
{
    // The program ends only through the confirmation, which quits the application.
    event->ignore();
    SlotClose();
}

void winMain::OnRecordingFileProcessingSlot()
{
    // The style is reapplied on every opening, so it follows the latest magnification.
    m_recordingFileProcessDialog->setDialogStyle(m_magnification);
    m_recordingFileProcessDialog->setModal(true);
    m_recordingFileProcessDialog->show();
    setButtonChecked(SettingButton, false);
}

void winMain::SlotSetMagnification(const int& magnification)
{
    m_magnification = magnification;
    // Stored at once; the constructor reads it on the next start.
    AppSettings::setMagnification(magnification);
}

void winMain::onChineseActionClickedSlot()
{
    switchLanguage(false);
}

void winMain::onEnglishActionClickedSlot()
{
    switchLanguage(true);
}

void winMain::switchLanguage(bool english)
{
    QAction* action = english ? m_enAction : m_cnAction;
    qDebug() << (english ? "onEnglishActionClickedSlot" : "onChineseActionClickedSlot") << action->text();
    // Set even when the early return below is taken.
    m_isEnglish = english;
    // The action shows its own language's name only while that language is on.
    if (action->text() == (english ? QStringLiteral("English") : QStringLiteral("中文")))
        return;
    // The language is stored only when the translation loaded; the column choices are rewritten
    // either way.
    if (ApplicationTranslator::switchTo(english))
        AppSettings::setLanguage(english ? 1 : 0);
    else
        qDebug() << (english ? "load english language failed" : "load chinese language failed");
    // Stored column choices follow the language, so the tables and exports keep finding them.
    updateDataListChoiceResult();
}

void winMain::changeEvent(QEvent* event)
{
    // A language change is handled here and not passed on to BaseView.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        BaseView::changeEvent(event);
}

void winMain::updateLanguage()
{
    ui->retranslateUi(this);
    applyFixedTexts();
    // A language change can arrive before InitUI has made the menu. The menu texts are not in the
    // designer file, so they are set by hand.
    if (m_menu) {
        m_menu->setTitle(tr("设置"));
        m_optionDeviceManager->setText(tr("功能模块"));
        m_optiontransmission->setText(tr("传输方式"));
        m_optionRecordingFileProcessing->setText(tr("录音文件"));
        m_optionLanguageSetting->setText(tr("语言设置"));
        m_cnAction->setText(tr("中文"));
        m_enAction->setText(tr("英文"));
    }
    m_emptyPageLabel->setText(tr("此页面暂不可用"));
}

bool winMain::isInDragBar(const QPoint& windowPos) const
{
    for (const QWidget* bar : { static_cast<const QWidget*>(ui->top_frame), static_cast<const QWidget*>(ui->directory_frame) }) {
        // The bar's origin is mapped into window coordinates, so nested bars are tested where they
        // appear.
        const QRect area(bar->mapTo(this, QPoint(0, 0)), bar->size());
        if (area.contains(windowPos))
            return true;
    }
    return false;
}

void winMain::mousePressEvent(QMouseEvent* event)
{
    // Dragging starts only with the left button, only on a bar, and never while maximized.
    // m_mousePos is the grab offset inside the window.
    if (event->button() == Qt::LeftButton && !isMaximized() && isInDragBar(event->pos())) {
        m_mousePress = true;
        m_mousePos = event->pos();
    }
    BaseView::mousePressEvent(event);
}

void winMain::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mousePress)
        move(event->globalPos() - m_mousePos);
    BaseView::mouseMoveEvent(event);
}

void winMain::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a drag, whichever button is released.
    m_mousePress = false;
    BaseView::mouseReleaseEvent(event);
}

void winMain::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click on a bar has the same effect as the maximize button.
    if (isInDragBar(event->pos()))
        SlotMax();
    BaseView::mouseDoubleClickEvent(event);
}
