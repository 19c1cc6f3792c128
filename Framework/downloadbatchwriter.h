#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include "cdatabase.h"

// Collects the rows a download delivers in six lists and writes each list with one batch call of
// the main window's database object: when a list grows past 100 rows and once more when the
// download ends. The main window owns one and forwards its download slots to it.
class DownloadBatchWriter : public QObject
{
    Q_OBJECT

public:
    using RowMap = QMap<QVariant, QVariant>;
    using RowList = QList<RowMap>;

    // A list is written as soon as it holds more than this many rows.
    static constexpr int BatchThreshold = 100;

    // db may be null: nothing is then written and the lists keep their rows.
    explicit DownloadBatchWriter(CDataBase* db, QObject* parent = nullptr);

    void setDataBase(CDataBase* db);

    // Measurement rows by kind.
    void saveTotalData(const RowMap& dataMap);
    void saveStatData(const RowMap& dataMap);
    void saveExposeData(const RowMap& dataMap);
    void saveOtherData(const RowMap& dataMap);
    // Routes a measurement row by its kind code (0 total values ... 7 indoor); a code outside
    // 0..7 saves nothing and answers false.
    bool saveMeasureData(const RowMap& dataMap, int dataType);
    // Instant-data file and recording entries.
    void saveInIData(const RowMap& dataMap);
    void saveSoundData(const RowMap& dataMap);

    void writeTotalDataToDB();
    void writeStatDataToDB();
    void writeExposeDataToDB();
    void writeOtherDataToDB();
    void writeInIDataToDB();
    void writeSoundDataToDB();
    // End of a download: statistics, total values, exposure, other kinds, instant data, recordings.
    void writeAllToDB();

    // Writes one row at once (models that deliver a record per request); false when it was not stored.
    bool writeRow(const QString& sql, const RowMap& row);

    // Rows of this download a batch could not store, and why the first such batch failed.
    int rowsNotStored() const { return m_rowsNotStored; }
    CDataBase::WriteFault writeFault() const { return m_writeFault; }

    // Start of a download: the lists and the count of rows not stored.
    void clearAllLists();
    // Only the four measurement lists (the file-based groups keep the instant and sound lists).
    void clearMeasureLists();

    // Deletes every row of "measureData", "instantTime", "soundRecord" or "correctInfo";
    // any other name does nothing. Answers why the rows could not be deleted (None: they were,
    // or there is no database to clear).
    CDataBase::WriteFault clearDataBaseTable(const QString& tableName);

    const RowList& totalDataMapList() const { return m_totalDataMapList; }
    const RowList& statDataMapList() const { return m_statDataMapList; }
    const RowList& exposeDataMapList() const { return m_exposeDataMapList; }
    const RowList& otherDataMapList() const { return m_otherDataMapList; }
    const RowList& iniDataMapList() const { return m_IniDataMapList; }
    const RowList& soundDataMapList() const { return m_SoundDataMapList; }

signals:
    // The instant-data or recording writer ran: the main window clears its waiting-for-reply flag.
    void waitReplyCleared();

private:
    void save(RowList& list, const RowMap& dataMap, void (DownloadBatchWriter::*writer)());
    bool write(RowList& list, const QString& sql, const char* doneLine);
    void noteOutcome(int rows, const CDataBase::BatchOutcome& outcome);

    CDataBase* m_pDB;
    RowList m_totalDataMapList;
    RowList m_statDataMapList;
    RowList m_exposeDataMapList;
    RowList m_otherDataMapList;
    RowList m_IniDataMapList;
    RowList m_SoundDataMapList;
    int m_rowsNotStored = 0;
    CDataBase::WriteFault m_writeFault = CDataBase::WriteFault::None;
};
