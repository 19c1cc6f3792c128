#pragma once

#include "childview.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class FileRequestWait;
class MyTabWidget;
class dataDisplayView;
class measureDataTable;

namespace Ui {
class dataTabPage;
}

// The page of one data kind: the kind's record table in a fixed first tab and one closable detail
// tab per record opened from the table or measurement file opened from disk. Relays the table's file
// requests and progress to the measurement page and the page's answers back to the table.
class dataTabPage : public ChildView
{
    Q_OBJECT

public:
    explicit dataTabPage(int dataType, QWidget* parent = nullptr);
    ~dataTabPage() override;

    // The page key of the kind: the translated tree title followed by the translated tree item.
    QString getDataType();
    int readDataFromDB();
    void clearMainPageData();
    void clearNormalPage();
    void setReadFileFromDeviceReplay(bool isFail, QString newFilePath);
    void setStopReadFile();
    // The program's one file wait, shared by every page.
    void setFileWait(FileRequestWait* wait);
    // Opens a measurement file from disk as a detail tab, decoded by the connected model's decoder.
    void appendNormalPage(QString filePath, bool isEnglish);
    void updateLanguage() override;

    int dataKind() const { return m_dataType; }
    QString kindName() const;
    measureDataTable* recordTable() const { return measureTablePMainPage; }
    MyTabWidget* tabWidget() const;
    // The detail tab at index (1 and up), null for the record table's tab or an invalid index.
    dataDisplayView* detailView(int index) const;

    // The kind names (index = dataType) and page keys in the current language.
    static QStringList kindNames();
    static QString pageKeyOf(int dataType);
    // Title of a stored record's tab: the start time's digits, then the kind's ending.
    static QString startTimeOf(const QString& recordText);
    static QString detailTitle(const QString& startTime, const QString& kindName);
    // The measuring-place member a decoded object names its place with.
    static QString placeKeyOfRecord(const QJsonObject& record);
    static QString placeKeyOfFile(const QJsonObject& record, bool isEnglish);
    // Channel text of a file opened from disk: from "_ch1." / "_ch2." in its name, else the current one.
    static QString channelOfFile(const QString& filePath);
    // Removes the members an exposure detail does not list.
    static void pruneExposureKeys(QStringList& keys);

signals:
    void sigAskFileFromDevice(QString fileName);
    void sigShowPeogressDialog(bool isShow);
    void sigAskFileResult(bool isFail, QString newFileName);
    void reflashDataCount(int count);
    void sigPageCountEnough();
    void sigUpdateProcessingFileCount(int count);

public slots:
    void slotDrawDetailData(QString datatext, QString dataJson, QStringList dataKey, QString insDataJson,
                            QString soundRecodePath);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Hands the view to the tab widget; a refused view is destroyed and the limit reported.
    void offerDetail(dataDisplayView* view, const QString& title);
    bool decodeFile(const QString& filePath, bool isEnglish);

    Ui::dataTabPage* ui = nullptr;
    int m_dataType = 0;
    QStringList dataNameList;
    measureDataTable* measureTablePMainPage = nullptr;
    QJsonObject m_ReadDatajsonObject;
    QString m_dataText;
    QStringList m_dataNameList;
};
