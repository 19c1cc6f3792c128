#pragma once

#include "common/filerequestwait.h"

#include <QPointer>

#include "childview.h"
#include "recordtable/recordtypes.h"

#include <QDateTime>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class CDataBase;

class MusicWavePlot;
class MyECharts;
class musicDialog;

namespace Ui {
class soundRecodeView;
}

// One page of the instant-data and recording browser: the downloaded instant-data files of one kind
// (types 0..5, drawn as a chart) or the sound recordings (type 6, drawn as a waveform), of the
// current channel, newest first. A click opens an entry, fetching its file from the instrument
// through the measurement page when it is not stored yet; every page has a player.
class soundRecodeView : public ChildView
{
    Q_OBJECT
public:
    explicit soundRecodeView(int dataType, QWidget* parent = nullptr);
    ~soundRecodeView() override;

    // The translated page key; the measurement page matches it against its tree's title + item.
    QString getDataType();
    int pageType() const { return m_dataType; }
    bool isInstantPage() const;

    // Reloads the whole list of the page's type; the number of entries listed.
    int readDataFromDB();

    int readTotalDataFromDB();
    int readStatDataFromDB();
    int readOCT1DataFromDB();
    int readOCT3DataFromDB();
    int readINDOORDataFromDB();
    int readExposeDataFromDB();
    int readSoundRecordFromDB();
    // Within [beginTime, endTime] and with meadsurePlace in the measurement point (case-sensitive).
    int readTotalDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readStatDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readOCT1DataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readOCT3DataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readINDOORDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readExposeDataFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);
    int readSoundRecordFromDB(QDateTime beginTime, QDateTime endTime, QString meadsurePlace);

    void addListItem(QString measureData, QString measurePlace, QString groupName, QMap<QString, QString> id_map);
    // Empties the list and the player.
    void clearData();

    // Opening entries (the map is an item's Qt::UserRole data).
    QString getInstantFilePath(QMap<QString, QVariant> dataMap);
    QString getInstantFileFromDB(int id_i, QString filepath);
    QString getSoundRecordFilePath(QMap<QString, QVariant> dataMap);
    QString getSoundRecordFromDB(QString id_s, QString filepath);
    // Asks for the file at the instrument-side path and waits; the local path, empty on failure.
    QString getFileFromDevice(QString filePath);

    void updataDataJsonToInstantTimeDB(int id_i, QString dataJSon);
    void updataSoundInfoToSoundRecordDB(int id_s, QString newFilePath);

    static bool checkInstantFileMatch(QString filename);
    static bool checkAudioFileMatch(QString filename);

    // A local instant-data file opened from disk: decoded and drawn (instant-data pages).
    void setFilePath(QString filePath, bool isEnglish);
    // Decodes with the decoder of the connected model; false when it failed or none serves it.
    bool analyInstantFile(QString filePath, QString& jsonStr, bool isEnglish);
    void drawingData(QString jsonData);
    void clearJsonData();
    // A local sound file opened from disk, handed to the player.
    void musicAddMusic(QString filePath);

    // True while an entry is being opened (clicks and player requests are then ignored).
    bool isBusy() const { return m_busy; }

    musicDialog* player() const { return m_musicDialog; }
    MyECharts* chart() const { return m_myEcharts; }
    MusicWavePlot* wavePlot() const { return m_plotDialog; }
    FileRequestWait* fileWait() const { return m_fileWait; }
    // The program's one file wait, shared with every other page; the page's own one otherwise.
    void setFileWait(FileRequestWait* wait);

    void updateLanguage() override;

signals:
    void sigAskFileFromDevice(QString filePath);
    void sigShowPeogressDialog(bool isShow);
    void fileOpenFail();
    void sigUpdateProcessingFileCount(int count);

public slots:
    void slotwaveDataReceive(QVector<double> xValue, QVector<double> yValue);
    void slotClearWaveData();
    void on_list_left_clicked(const QModelIndex& index);
    void slotScreenData();
    void on_cb_channel_currentTextChanged(const QString& text);
    void slot_Play();
    void slot_Last();
    void slot_Next();

    // The host's answer to the pending file request (the measurement page relays it).
    void setReadFileFromDeviceReplay(bool isFail, QString newFilePath);
    // Stops loading the remaining linked recordings of the click being opened (a disconnect).
    void setStopReadFile();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Window
    {
        QDateTime begin;
        QDateTime end;
        QString place;
    };

    void IniUI();
    int readList(int pageType, const Window* window);
    // Opens the current item (offline check, progress, fetch, chart/player); false when nothing opened.
    bool openCurrentItem();
    // Puts the recordings into the player, replacing what it held unless it is the same list.
    void loadPlayer(const QStringList& paths);
    // Opens the current item for a player button and plays its first recording, if any arrived.
    void openAndPlay();
    void moveAndOpen(int step);

    Ui::soundRecodeView* ui;
    int m_dataType;
    musicDialog* m_musicDialog = nullptr;
    MusicWavePlot* m_plotDialog = nullptr;
    MyECharts* m_myEcharts = nullptr;
    CDataBase* m_pDB = nullptr;
    QPointer<FileRequestWait> m_fileWait;

    bool isAskFile = false;
    QString m_newFilePath;
    bool failToAskFile = false;
    bool m_isContinue = true;
    bool m_channelOptOK = false;
    bool m_busy = false;
};
