#pragma once

#include "baseview.h"
#include "channeloption.h"
#include "connection/calibrationread.h"
#include "connection/devicegroup.h"
#include "connection/filefetch.h"
#include "connection/measurementdownload.h"
#include "pluginmetadata.h"

#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QJsonObject>

#include <memory>

class CDataBase;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPluginLoader;
class CloseQuestion;
class myRecordingFileProcessDialog;
class DesktopOpener;
class DeviceLink;
class FileTransfer;
class InstrumentLink;
class DownloadBatchWriter;
class IChannel;
class QTimer;
class WorkbookExporter;
struct packRecvAll;
struct PageRequest;

namespace Ui {
class winMain;
}

// The program's only top-level window: title bar, navigation bar and the page area that holds
// the plug-in pages. It is also the host side of the plug-in messages. One per process.
class winMain : public BaseView, private DownloadHost, private CalibrationHost
{
    Q_OBJECT
public:
    ~winMain() override;

    // The window, created by the first call (the application module's InitUI).
    static QSharedPointer<winMain>& getInstance();
    // Destroys the window; the program calls it before the application object goes.
    static void releaseInstance();

    void InitUI() override;
    void InitSignal() override;
    void updateLanguage() override;

    void RegisterNavigatePage(QString page, IView* view);
    void setMsgConnect(QPluginLoader* loader);
    void NavigatePage(QString page);

    void setButtonChecked(int btnType, bool checkBtn);
    void setMenuButtonEnable(bool isExit);
    void naviHomePage();
    void clearUI();
    void setDeviceThreadStop();
    // Removes the folder and everything in it. Symbolic links are removed, never followed;
    // parent folders are left alone. A missing folder counts as removed, an empty path as failure.
    bool DelDir(const QString& path);

    // Hands the file or address to the desktop's opener. False at once for a local file that is
    // not there; the opener's own failure, learnt later, is reported like a missing manual.
    bool ReadUrl(QString url);

public slots:
    void RecvMsg(PluginMetaData metaData);

    void SlotHomePage();
    void SlotMeasure();
    void SlotRealTime();
    void SlotBaseInfo();
    void SlotCorrect();
    void SlotSetting();
    void SlotHelp();
    void SlotClose();
    // The program's end, however asked for (the close question, SIGTERM or SIGINT): a running
    // download ends as its Cancel ends it, then the event loop ends.
    void endProgram();
    void slotMenuBtnClicked(int id);
    void OnDeviceManagerSlot();
    void OnOptiontransmission();
    void OnRecordingFileProcessingSlot();
    void onChineseActionClickedSlot();
    void onEnglishActionClickedSlot();
    void SlotSetMagnification(const int& magnification);

protected:
    void changeEvent(QEvent* event) override;
    // Every way of closing (the window manager's close, Alt+F4) asks first, like the close button.
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    winMain();

    void sendMsgToPlugin(const QString& dst, const QString& comment, const QVariant& context);
    void sendMsgToAllPlugins(const QString& comment, const QVariant& context);
    void switchLanguage(bool english);
    bool isInDragBar(const QPoint& windowPos) const;
    void applyFixedTexts();
    // The measurement page's notice that the manual could not be opened.
    void reportManualNotOpened();

    // Ends the connection when the window returns to the chooser page.
    void giveUpDeviceConnection();

    static QSharedPointer<winMain> m_pInstance;
    static QMutex m_Mutex;

    Ui::winMain* ui;
    QMap<QString, IView*> m_navItem;
    QStringList m_pluginLise;
    QString m_currentPlugin;
    QPoint m_mousePos;
    bool m_mousePress = false;
    QMenu* m_menu = nullptr;
    QAction* m_optionDeviceManager = nullptr;
    QAction* m_optiontransmission = nullptr;
    QAction* m_optionLanguageSetting = nullptr;
    QAction* m_optionRecordingFileProcessing = nullptr;
    QAction* m_cnAction = nullptr;
    QAction* m_enAction = nullptr;
    bool m_isEnglish = false;
    QButtonGroup* m_btnGroup = nullptr;
    QAbstractButton* m_checkedButton = nullptr;
    int m_magnification = 1;
    myRecordingFileProcessDialog* m_recordingFileProcessDialog = nullptr;
    CDataBase* m_pDB = nullptr;

    // The model the chooser reported and the connected instrument's number.
    QString m_deviceType;
    QString m_deviceNum;

    // The close confirmation; a request while it is up shows it again.
    CloseQuestion* m_closeQuestion = nullptr;
    // Shown in the page area when the current page has no plug-in.
    QLabel* m_emptyPageLabel = nullptr;
    DesktopOpener* m_opener = nullptr;

    // ===== Instrument session: entry points into its components =====
    // InstrumentLink (the link's lifetime), MeasurementDownload, CalibrationRead, FileFetch and
    // FileTransfer, all in connection/; docs/instrument-session.md maps their states.
    // (winmain_connection.cpp, winmain_requests.cpp, winmain_download.cpp, winmain_filefetch.cpp)
public:
    void readDeviceConnectInfo();
    ChannelOption setSerialChannelOption(QString comNum, int baudRate);
    ChannelOption setTCPChannelOption(QString IP, int netPort);
    // One connection task, on a pool thread. The model is copied in when the task starts;
    // `generation` tells the task when a newer connection has replaced it.
    void buildAndRunDeviceConnect(bool isSerial, QString address, int number, QString deviceType,
                                  int generation);
    void setUseDevice(bool isUseDevice);
    void waitForReplayTimeout() override;
    void sendDeviceConnectionInformation(QString deviceType, QString deviceNum);
    // A made link was lost: the pages turn to disconnected, and the page that asked says so unless
    // a download or a file fetch reports the loss itself.
    void reportLinkLost(bool pagesTold);
    // The USB bridge of a KVR8870 connection task of this generation (InstrumentLink).
    bool creatKVR8870TCPConnect(int generation);
    bool deleteKVR8870TCPConnect(int generation);
    static void isTargetCmd(QString sendCMD, IChannel& channel);
    // The window's end: stops every connection task (a running bridge script is killed) and
    // waits, without a limit, until none can call the window any more.
    void endConnectionTasks();
    // A connection task is between its start and its end.
    bool connectionTaskRunning() const;
    // The connected instrument's serial number; empty while none has answered.
    QString connectedInstrumentNumber() const { return m_deviceNum; }
    // Between a download's start and its "finishReadMeasureData".
    bool downloadRunning() const;
    // A "readFileFromDevice" still waits for its answer.
    bool fileRequestPending() const { return m_fetch.pending(); }
    // The transfer watchdog's silence limit (5000 ms); tests shorten it.
    void setTransferSilenceLimitMs(int ms);
    // How long a connect attempt waits for the instrument's answer (15000 ms); tests shorten it.
    void setConnectLimitMs(int ms) { m_connectLimitMs = ms; }

    void startToReadDeviceData(QString deviceType, QString askPlugins);
    void startToReadMeasureData(int count) override;
    void haveReadMeasureData(int count) override;
    void haveReadMeasureData(QString folderAndKind) override;
    void finishReadMeasureData();
    void startToReadCorrectData(int count) override;
    void haveReadCorrectData(int count) override;
    void finishReadCalibrationData() override;
    void clearDataBaseTable(QString tableName);

    void startToReadFileFromKVR8870(QString fileName);
    void stopReadFileFromKVR8870();
    void stopReadFileFromKVR7740();
    void stopReadFileFromKVR3380() override;

    // ===== Workbook export (winmain_export.cpp): thin entry points of the WorkbookExporter =====
    // Each export that runs answers "finishExportData" once with WorkbookExporter::answerDetails;
    // readers take a plain true as saved too; the database exports send nothing without a database.
    void KVR7730ExportDataToExcel(QString fileName);
    void KVR8870ExportDataToExcel(QString fileName);
    void KVR8870ExportCorrectToExcel(QString fileName);
    void KVR7740ExportDataToExcel(QString fileName);
    void KVR7740ExportCorrectToExcel(QString fileName);
    void KVR3380ExportDataToExcel(QString fileName);
    void KVR3380ExportCorrectToExcel(QString fileName);
    QStringList GetFunctionList(int type);
    QStringList selectDataDisplayList();
    void selectDataNameList(int dataType, QStringList& dataNameList, QStringList& dataListKey);
    void selectDataNameList(int dataType, QStringList& dataNameList, QStringList& dataList, QStringList& dataList1);
    QList<int> getDeviceChannels();
    void dataExportSuccess(bool isSuccess);
    // Rewrites the stored column choices into the language of m_isEnglish.
    void updateDataListChoiceResult();
    void translateDataListChoiceResult(QString& display, QString& hide);
    void saveFunctionChoiseInDB(QString displayList, QString hideList, int type);
    // The names the last export offered to the column choice.
    QStringList exportKey() const { return m_exportKey; }

signals:
    void failToConnect();
    void startToReadKVR8870File();
    void stopToReadKVR8870File();

public slots:
    void slotConnectDeviceInfo(QString deviceType, QString deviceNum);
    void slotGetErrorInfo();
    void slotDeviceStatus(int status);
    void slotSendDeviceDisconnect();
    void slotConnectTimerTimeout();

    void slot7730GetData(QMap<QVariant, QVariant> dataMap, packRecvAll* receive);
    void slot8870GetCalibrationInfoNum(int count);
    void slot8870GetCalibrationData(QMap<QVariant, QVariant> dataMap, int id_c);
    void slot8870MeasureInfoNum(int FolderNum);
    void slot8870OneMeasureInfoNum(int FolderNo, int FileNum);
    void slot8870GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType);
    void slot8870GetInstantData(QMap<QVariant, QVariant> dataMap);
    void slot8870GetSoundRecode(QMap<QVariant, QVariant> dataMap);
    void slot8870GetRealTimeData(QMap<QVariant, QVariant> dataMap);
    void slot7740GetCalibrationInfoNum(int count);
    void slot7740GetCalibrationData(QMap<QVariant, QVariant> dataMap, int id_c);
    void slot7740MeasureInfoNum(int count);
    void slot7740OneMeasureInfoNum(int FolderNo, int FileNum);
    void slot7740GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType);
    void slot7740GetInstantData(QMap<QVariant, QVariant> dataMap);
    void slot7740GetSoundRecode(QMap<QVariant, QVariant> dataMap);
    void slot7740GetRealTimeData(QMap<QVariant, QVariant> dataMap);
    void slot7740GetOneFolderOfMeasureData(QString path);
    void slot7740GetOneFileOfMeasureData(QString filePath);
    void slot7740ResponseReadyStatus(QString status);
    void slot3380GetCalibrationInfoNum(int count);
    void slot3380GetCalibrationData(QMap<QVariant, QVariant> dataMap, int id_c);
    void slot3380MeasureInfoNum(int count);
    void slot3380GetMeasureData(QMap<QVariant, QVariant> dataMap, int dataType);
    void slot3380GetInstantData(QMap<QVariant, QVariant> dataMap);
    void slot3380GetSoundRecode(QMap<QVariant, QVariant> dataMap);
    void slot3380GetRealTimeData(QMap<QVariant, QVariant> dataMap);
    void slot3380GetOneFolderOfMeasureData(QString path);
    void slot3380GetOneFileOfMeasureData(QString filePath);
    void slot3380ResponseReadyStatus(QString status);
    void slotGetAuthInfo(QJsonObject json);
    void slotGetTemplateInfo(QJsonObject json);
    void slotSetResult(bool isSuccess);
    void slotGetTimeListResult(QJsonObject json);
    void slotSetTimeListResult();
    void slotTransmissionInfo(QString info);
    void slotScannedFilesCount(int count);
    void slotProcessingFilename(QString fileName);
    void slotCheckFileTransmitTimeOut();
    // The end of a transfer: the library's report names the transfer (it answers a pending fetch
    // only when it is that fetch's own); the host's own ends pass no transfer.
    void slotFinishAskFileFromDevice(bool isFail, QString newFilePath = QString(), int transfer = FileFetch::kHostEnd);
    // Bytes of the transfer in progress arrived: the watchdog counts silence from now.
    void slotFileTransferProgress();
    // Bytes of a stopped transfer still arrive: the line is not silent.
    void slotStaleTransferBytes();
    // A file could not be received (damaged, or the work folder takes no more).
    void slotTransferFailed(TransferFault fault, QString detail);

private:
    // winmain_requests.cpp: dispatcher tests 2 to 17.
    void dispatchInstrumentMessage(const PluginMetaData& metaData);
    void dispatchExport(const PluginMetaData& metaData);
    // winmain_filefetch.cpp: a page's "readFileFromDevice" ({path, request} or the path).
    void readFileFromDevice(const QVariant& asked);
    // Ends the page's fetch in progress as failed and stops the transfer.
    void stopFileFetch();
    // Stops the transfer in progress: the instrument is told, the runner drops it (reportNow: and
    // reports it failed at once) and the watchdog takes it as abandoned.
    void stopTransfer(DeviceGroup group, bool reportNow);
    // Tells the instrument of the group to end its transfer ("END", or the bridge's stop script).
    void endTransferOnInstrument(DeviceGroup group);
    void dispatchInstrumentRequest(const PluginMetaData& metaData);
    // A request: command to a fresh buffer, reply flag set, sent; true when it was sent.
    bool sendRequest(const QByteArray& command, bool asData = false, bool expectReply = true);
    // A request that waits for its reply; false on time-out (the caller reports it).
    bool sendRequestAndWait(const QByteArray& command, bool asData = false);
    // Sends the request and waits; a model without one asks nothing.
    void runRequest(const PageRequest& request);

    // winmain_connection.cpp
    void initInstrumentConnection();
    void finishConnectionTask(const DeviceLink* link);
    // Ends the connection loop of every task, including one that is still starting.
    void stopConnectionLoop();
    std::shared_ptr<DeviceLink> currentLink() const;
    QString runningDeviceType() const;
    bool connectionAlive() const;
    void onConnectionTaskEnded(const DeviceLink* link);
    void answerFileRequest(bool isFail, const QString& path);
    // An instrument that answers as another model than the chosen one is refused, and the page
    // is told at once which model answered ("deviceOtherModel").
    void refuseOtherModel(const QString& found, const QString& chosen);
    int m_connectLimitMs = 15000;

    // winmain_download.cpp
    // What the download tells the page and asks of the window.
    void downloadEnded(int notStored) override;
    void downloadStorageFailed(const QString& reason) override;
    void downloadRecordsLost(const QString& reason) override;
    QString instrumentNumber() const override;
    void emptyKVR7730Records() override;

    // The link's lifetime: its state, the connection tasks and what they share with this thread.
    InstrumentLink* m_link = nullptr;
    // The transfer in progress and its silence watchdog; the file a page asked for.
    FileTransfer* m_transfer = nullptr;
    FileFetch m_fetch;
    DownloadBatchWriter* m_batchWriter = nullptr;  // the six batch lists of a download
    // The measurement download: its sequence, progress, cancel and end.
    MeasurementDownload* m_download = nullptr;

    // GUI thread only.
    QString m_sendPlugin;
    QString m_triedPorts;  // the ports of the last attempt, named in its failure notice
    bool is7730WriteTemplate = false;
    std::unique_ptr<CalibrationRead> m_calibration;
    QList<packRecvAll*> m_listKVR7730PackRecv;  // owned: freed when emptied and with the window

    // winmain_export.cpp
    WorkbookExporter& exporter();
    std::shared_ptr<WorkbookExporter> m_exporter;  // made on first use
    QStringList m_exportKey;

    // Declared last, so it goes first: connection tasks end before the members they use.
    struct ConnectionTaskStopper
    {
        winMain* owner = nullptr;
        ~ConnectionTaskStopper();
    } m_connectionTaskStopper{this};
};
