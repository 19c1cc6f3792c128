#pragma once

#include "common/filerequestwait.h"

#include <QPointer>

#include "recordtypes.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class CDataBase;

class PageWidget;
class QPushButton;
class dataListChoiseBox;

namespace Ui {
class measureDataTable;
}

// The record table of one data kind (its page type, a dataType code): the stored records of the
// kind and the current channel, twelve rows a page, each filled row with a View button that opens
// the record's detail after its recordings and instant-data file are on this computer. Above the
// table: channel box, time window, place filter, column choice; below it the paging bar.
class measureDataTable : public QDialog
{
    Q_OBJECT

public:
    measureDataTable(int pageType, QWidget* parent = nullptr);
    ~measureDataTable() override;

    // The eight readers: replace the kind's list with the stored rows of the kind and the current
    // channel, show page 1 sorted by start time; the number read (0 without a database).
    int readTotalDataFromDB();
    int readStaDataFromDB();
    int readOCT1DataFromDB();
    int readOCT3DataFromDB();
    int readFFTDataFromDB();
    int readExposeDataFromDB();
    int readH24DataFromDB();
    int readINDOORDataFromDB();

    // Appends the rows of the page's kind and the current channel whose start time lies in
    // [beginTime, endTime] and whose place contains measurePlace (case-sensitive), newest first.
    void getDataFormDBWhereTime(QDateTime beginTime, QDateTime endTime, QString measurePlace);

    // Row parsers: a new record (the caller owns it) from the query's current row.
    static TotalData* analyTotalDataFromSQLQuery(QSqlQuery query);
    static StatData* analyStaDataFromSQLQuery(QSqlQuery query);
    static OCT1Data* analyOCT1DataFromSQLQuery(QSqlQuery query);
    static OCT3Data* analyOCT3DataFromSQLQuery(QSqlQuery query);
    static FFTData* analyFFTDataFromSQLQuery(QSqlQuery query);
    static ExportData* analyExportDataFromSQLQuery(QSqlQuery query);
    static H24Data* analyH24DataFromSQLQuery(QSqlQuery query);
    static INDOORData* analyINDOORDataFromSQLQuery(QSqlQuery query);

    // Pages the kind's list and shows page 1; ignored for negative arguments.
    void InitTable(int rows, int totalRows);
    // Empties every list and the table and returns to an empty page 1.
    void ClearMyTablewidget();
    // Stops the detail being built: no further recording or instant-data fetch; a waiting
    // fetch ends as a failure.
    void setStopReadFile();

    // Column choice of a kind, stored in functionChoiseData (names joined by ";").
    void saveFunctionChoiseInDB(QString displayList, QString hideList, int type);
    void getFunctionListFromDB(int type);
    // Hides or shows the column name designates: the column it stands for in either language
    // ("Name   ▾" and "测点名   ▾" alike), else the first whose header text contains it ("E" means
    // "E/Pa^2.h").
    void setColDataHidden(QString name, bool isHide);

    // Re-translates the form, the View buttons and the headers; refills the LX-803 channel box.
    void updateLanguage();
    void resizeSectionsWidth();

    // The detail's pieces (a View click runs them in this order: recordings, then instant data).
    QString readSoundDataFromDB(QStringList id_sList);
    QString readSoundDataFromDB(int id_s);
    QString readInsDataFromDB(int id_i);
    QString getFileFromDevice(QString filePath);
    void updataDataJsonToInstantTimeDB(int id_i, QString dataJSon, QString dataText,
                                       QString measureTime, QString measurePoint);
    void updataSoundInfoToSoundRecordDB(int id_s, QString newFilePath);

    static QString switchArrowDirection(QString text, bool isUp);
    static bool checkInstantFileMatch(QString fileName);
    static bool checkAudioFileMatch(QString fileName);

    // The bounded wait of a file fetch; generous by default.
    void setFileWaitTimeoutMs(int ms);
    // The program's one file wait, shared with every other page; the table's own one otherwise.
    void setFileWait(FileRequestWait* wait);
    FileRequestWait* fileWait() const { return m_fileWait; }

    int getPageType() const { return m_pageType; }
    QStringList headerLabels() const { return m_header; }
    int pageCount() const { return Pages_; }
    int totalRowCount() const { return TotalRows_; }
    // Records of the page's kind in list order (for the page that holds the table).
    int recordCount() const;
    bool isDetailInProgress() const { return m_detailInProgress; }

signals:
    void sigAskFileFromDevice(QString fileName);
    void sigShowPeogressDialog(bool isShow);
    void sigUpdateProcessingFileCount(int count);
    void sigDrawDetailData(QString datatext, QString dataJson, QStringList dataKey,
                           QString insDataJson, QString soundRecodePath);
    void reflashDataCount(int count);
    void sigDisPlayData(QStringList display, QStringList hide);

public slots:
    void SlotCurrentPageChanged(int page);
    void slotClicked();
    void sort(int col);
    void slotScreenData(QString screenKey);
    void slotScreenData();
    void slotDataListChoiseResult(QStringList display, QStringList hide);
    void slotSettingClicked();
    void slotAskFileResult(bool isFail, QString newFileName);
    void slotUpdateChannelOption();
    void slotDeviceConnected();
    void on_cb_channel_currentTextChanged(QString text);

protected:
    void changeEvent(QEvent* e) override;

private:
    bool fetchStopped() const;
    void InitUI();
    void connectSlots();
    void initTableHeader();
    void InitTable(int rows);
    void SetPages(int rows, int totalRows);
    void UpdateTable(int startRow, int endRow);
    void UpdateRows(TotalData* data, int row);
    void UpdateRows(StatData* data, int row);
    void UpdateRows(OCT1Data* data, int row);
    void UpdateRows(OCT3Data* data, int row);
    void UpdateRows(FFTData* data, int row);
    void UpdateRows(ExportData* data, int row);
    void UpdateRows(H24Data* data, int row);
    void UpdateRows(INDOORData* data, int row);
    void ClearTable();

    void applyHeader(const QStringList& columnLabels);
    int columnOf(const QString& name) const;
    QString storedName(const QString& name) const;
    QStringList hiddenHeaderTexts() const;
    void refreshChooser();
    void reapplyHiddenColumns();
    void writeRow(const QStringList& texts, int row);
    bool* sortFlag(int col);
    void clearLists();
    // Runs f on the record list of the page's own kind (not at all for a kind outside 0..7).
    template <class F> void forKindList(F&& f);
    template <class Record>
    void appendRows(QList<Record*>& list, const QString& sql, const QMap<QVariant, QVariant>& values,
                    const std::function<bool(const QString&)>& keepPlace);
    template <class Record> int readKind(QList<Record*>& list, const QString& kindCode);
    void redrawCurrentPage();
    void fillChannelBox(const QString& word);
    void buildDetail(quint32 id_d);

    Ui::measureDataTable* ui = nullptr;
    PageWidget* m_pageWidget = nullptr;
    dataListChoiseBox* m_dataListChoiseBox = nullptr;
    QStringList m_header;
    int m_pageType = -1;
    int Pages_ = 0;
    int TotalRows_ = 0;
    int EachRows_ = 12;
    bool m_channelOptOK = false;
    CDataBase* m_pDB = nullptr;

    QList<StatData*> DataList_Sta;
    QList<ExportData*> DataList_Export;
    QList<TotalData*> DataList_Tol;
    QList<OCT1Data*> DataList_OCT1;
    QList<OCT3Data*> DataList_OCT3;
    QList<FFTData*> DataList_FFT;
    QList<H24Data*> DataList_H24;
    QList<INDOORData*> DataList_INDOOR;

    bool isAskFile = false;
    QString m_newFilePath;
    bool failToAskFile = false;
    bool m_isContinue = true;

    QStringList displayList;
    QStringList hideList;
    QList<QPushButton*> m_checkBtnList;
    QString btnCheckStyle_show;
    QString btnCheckStyle_hide;

    bool isTolBar = true, isTolMeasurePlace = true, iscCompareTolDayData = true;
    bool isStaBar = true, isStaMeasurePlace = true, iscCompareStaDayData = true;
    bool isOCT1Bar = true, isOCT1MeasurePlace = true, iscCompareOCT1DayData = true;
    bool isOCT3Bar = true, isOCT3MeasurePlace = true, iscCompareOCT3DayData = true;
    bool isFFTBar = true, isFFTMeasurePlace = true, iscCompareFFTDayData = true;
    bool isExportBar = true, isExportMeasurePlace = true, iscCompareExposeDayData = true;
    bool isH24Bar = true, isH24MeasurePlace = true, iscCompareH24DayData = true;
    bool isINDOORBar = true, isINDOORMeasurePlace = true, iscCompareINDOORDayData = true;

    // Untranslated labels of the shown columns, parallel to m_header: what each column holds, so
    // rows and hidden columns follow the header whatever its language or I10 state.
    QStringList m_columnLabels;
    QSet<QString> m_hiddenLabels;
    QPointer<FileRequestWait> m_fileWait;
    bool m_detailInProgress = false;
};
