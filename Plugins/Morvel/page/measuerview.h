#pragma once

#include "devicebarview.h"
#include "filedialogs.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include <memory>

class CDataBase;
class IMeasure;
class dataTabPage;
class listMember;
class myTreeWidget;
class soundRecodeView;
class DownloadOutcome;
class FileRequestWait;

namespace Ui {
class MeasuerView;
}

// The measurement plug-in's page: the category tree of the chosen model's data kinds, the eight
// record pages and seven instant-data/recording pages stacked in one cell, the device bar, and the
// read, export, open-file and clear actions with their progress box and notices.
class MeasuerView : public DeviceBarView
{
    Q_OBJECT
public:
    explicit MeasuerView(QWidget* parent = nullptr);
    ~MeasuerView() override;

    void SetModule(IMeasure* module);
    // Tests answer the file dialogs through this; the system's dialogs otherwise.
    void setFileDialogs(std::unique_ptr<MeasureFileDialogs> dialogs);

    // Tree and pages.
    void setInstrumentType(QString type);  // "ChoseData"
    void setTreeList();
    void setTreeList(QString type, QString current);  // "FlashData"
    void showWidget(QString title, QString item);
    void findWidget(QString title, QString item);
    // "finishReadMeasureData" and a channel change: reloads every page and sets the tree's counts;
    // notStored counts the records of a download that the host could not store.
    void readMeasureDataFromDB(int notStored = 0);

    // Host reports.
    void setDeviceConnectionInfo(QString instrumenType, QString instrumenNum);  // "connectInfo"
    void setDeviceDisconnection();                                              // "disConnect"
    void setDeviceFailToConnect(const QString& port = QString());               // "deviceFailToConnect"
    void setDeviceOtherModel(const QVariantMap& context);                       // "deviceOtherModel"
    void setReplayTimeout() override;                                           // "waitForReplayTimeout"
    void startToReadData(int total);
    void haveReadData(int group);
    void haveReadData(QString groupAndName);
    // "finishExportData": true, or {"saved": true, "files": [...]} naming the workbooks written;
    // false, or {"saved": false, "reason": ...} naming why not ("folderMissing", "noPermission",
    // "diskFull", "pathIsFolder", "nameTooLong", "tempFolderFull" with the temporary "folder",
    // "readBackFailed", "oldWorkbookDamaged" with the old workbook's "copy"), with the "files"
    // written before another one "failed"; another reason or none adds nothing to the notice.
    // "notReplaced" (the user kept the files there) shows nothing.
    void finishExportData(const QVariant& answer);
    void clearUI();
    // "finishAskFileFromDevice"; request: the number the answer names (0: the one waiting).
    void setReadFileFromDeviceReplay(bool isFail, QString path, int request = 0);
    // The host still receives the file of this request.
    void fileTransferProgress(int request);
    // The one wait for instrument files, shared by every record table and browser page.
    FileRequestWait* fileWait() const { return m_fileWait; }
    void InsufficientStorageSpace();
    // The host could not write the downloaded rows, or could not clear the tables before asking
    // for any ("diskFull", "locked", "readOnly", "refused"): the download counts as cut short.
    void storageWriteFailed(const QString& fault);
    // "recordsLost": why records of the download were lost in the transfer, or
    // "incomplete;<listed>;<stored>"; cut short as well.
    void recordsLost(const QString& reason);
    void TransmissionInfo(QString text);
    void instructionsOpenFail();

    void giveUpReadMeasureData();
    void showDataMismatchDialog();
    static bool getFileLanguage(QString filePath);
    void initLanguage();
    void updateLanguage() override;

    // The actions behind the export and open-file dialogs, for a chosen path.
    Q_INVOKABLE void exportTo(QString path);
    Q_INVOKABLE void openFile(QString path);

signals:
    void sigUpdateProgress(int count, QString dataName);
    void sigUpdateFileCount(int count);
    void sigUpdateFilename(QString filename);

public slots:
    void slotTreeWidgetChoseMsg(QString title, QString item);
    void slotClearData();
    void slotReadData();
    void slotExportData();
    void slotOpenFile();
    void slotCancelRead(const bool& isCancel);
    void slotCancelReadFile(const bool& isCancel);
    void slotAskFileFromDevice(QString path);
    void slotAskFileResult(bool isFail, QString path);
    void slotShowPeogressDialog(bool isShow);
    void slotReflashDataCount(int count);
    void slotPageCountEnough();
    void slotFileOpenFail();
    void slotChannelChanged(int channel);
    void slotDeviceOffline();
    void handleScannedFileCount(int count);
    void handleProcessingFilename(QString name);

protected:
    void changeEvent(QEvent* event) override;

    IPlugin* pluginInterface() const override;
    void enableConnectedActions() override;
    void disableActions() override;
    void endRunningWork() override;
    void onConfirmedDisconnect() override;
    const char* numberCaptionContext() const override;

private:
    void initUI();
    void connectSlots();
    void createPages();
    void sendRequest(const QString& comment, const QVariant& context);
    void showNoticeStyled(int dialogStyle, const char* title, const QString& text);
    QString notStoredText(int notStored) const;
    void showCompletionNotice(int notStored);
    void showInterruptedNotice(const QString& reason, int notStored);
    void reloadPages();
    void clearPages();
    // Empties the stored measurement tables; the reason word of the first table that kept its
    // rows ("locked", "readOnly", "diskFull", "refused"), or empty when all were emptied.
    QString clearStoredRecords();
    // Why the database could not be written, naming its file.
    QString databaseFaultText(const QString& reason) const;
    void setCount(int title, const QString& item, int count);
    void restoreCounts();
    void answerAsker(bool isFail, const QString& path);
    QStringList itemsOf(int title) const;
    QStringList fullItemsOf(int title) const;
    QWidget* pageAt(const QString& title, const QString& item) const;
    void translateTree(bool toEnglish);

    Ui::MeasuerView* ui;
    IMeasure* m_measure = nullptr;
    std::unique_ptr<MeasureFileDialogs> m_fileDialogs;
    QString m_filePath;
    DialogFolder m_dialogFolder;
    QString m_instrumentType = QStringLiteral("KVR8870");
    myTreeWidget* m_treeWidget = nullptr;
    listMember* m_listMember = nullptr;
    dataTabPage* m_intDataPage = nullptr;
    soundRecodeView* m_soundRecodeView = nullptr;
    QList<dataTabPage*> m_categoryPages;     // index = dataType
    QList<soundRecodeView*> m_browserPages;  // index = soundRecodeDialogType
    CDataBase* m_pDB = nullptr;
    // What the stored measurement tables hold: rows the pages may show, or rows of an earlier
    // session that a failed clearing left behind and that are never shown as current.
    enum class StoredRecords { Current, LeftOver };
    StoredRecords m_storedRecords = StoredRecords::Current;
    QStringList m_titleName;
    QStringList m_dataName;
    QStringList m_dataName1;
    QStringList m_dataName2;
    QString m_measureDay;
    QString m_askFileDialogType;
    // The page that asked for the pending instrument file; the answer goes back to it.
    QPointer<QWidget> m_askingPage;
    QMap<QString, QString> m_Chinese;
    QMap<QString, QString> m_English;
    // The tree's counts by (title, place in the title's full list), kept across a language switch.
    QMap<QPair<int, int>, int> m_counts;
    DownloadOutcome* m_download = nullptr;
    FileRequestWait* m_fileWait = nullptr;
};
