/*
 * Buffers download rows per kind and hands each buffer to the database as one batch. A save
 * appends and, past the threshold, calls the matching writer through a member pointer; write
 * passes the rows to ExecuteSqls, counts rows the outcome reports as unwritten and empties the
 * buffer. The end of a download calls writeAllToDB, and clearAllLists resets the buffers and the
 * loss count before the next one.
 */
#include "downloadbatchwriter.h"

#include "sqlstatements.h"

#include <QDebug>

DownloadBatchWriter::DownloadBatchWriter(CDataBase* db, QObject* parent)
    : QObject(parent)
    , m_pDB(db)
{
}

void DownloadBatchWriter::setDataBase(CDataBase* db)
{
    m_pDB = db;
}

void DownloadBatchWriter::save(RowList& list, const RowMap& dataMap, void (DownloadBatchWriter::*writer)())
{
    list.append(dataMap);
    // Strictly greater, so the 101st row triggers the write. Without a database the writer keeps
    // the list, and every later save tries again.
    if (list.size() > BatchThreshold)
        (this->*writer)();
}

void DownloadBatchWriter::saveTotalData(const RowMap& dataMap)
{
    save(m_totalDataMapList, dataMap, &DownloadBatchWriter::writeTotalDataToDB);
}

void DownloadBatchWriter::saveStatData(const RowMap& dataMap)
{
    save(m_statDataMapList, dataMap, &DownloadBatchWriter::writeStatDataToDB);
}

void DownloadBatchWriter::saveExposeData(const RowMap& dataMap)
{
    save(m_exposeDataMapList, dataMap, &DownloadBatchWriter::writeExposeDataToDB);
}

void DownloadBatchWriter::saveOtherData(const RowMap& dataMap)
{
    save(m_otherDataMapList, dataMap, &DownloadBatchWriter::writeOtherDataToDB);
}

void DownloadBatchWriter::saveInIData(const RowMap& dataMap)
{
    save(m_IniDataMapList, dataMap, &DownloadBatchWriter::writeInIDataToDB);
}

void DownloadBatchWriter::saveSoundData(const RowMap& dataMap)
{
    save(m_SoundDataMapList, dataMap, &DownloadBatchWriter::writeSoundDataToDB);
}

bool DownloadBatchWriter::saveMeasureData(const RowMap& dataMap, int dataType)
{
    // Codes 0, 1 and 5 have lists of their own; 2, 3, 4, 6 and 7 share the other list.
    switch (dataType) {
    case 0: // TolData
        saveTotalData(dataMap);
        return true;
    case 1: // StaData
        saveStatData(dataMap);
        return true;
    case 5: // Expose
        saveExposeData(dataMap);
        return true;
    case 2: // OCT1
    case 3: // OCT3
    case 4: // FFT
    case 6: // H24
    case 7: // INDOOR
        saveOtherData(dataMap);
        return true;
    default:
        return false;
    }
}

bool DownloadBatchWriter::write(RowList& list, const QString& sql, const char* doneLine)
{
    if (!m_pDB)
        return false;
    CDataBase::BatchOutcome outcome;
    // The done line is logged only when the batch call reports success; losses are counted either
    // way.
    if (m_pDB->ExecuteSqls(sql, &list, &outcome))
        qDebug() << doneLine;
    // Measured against the list's size before it is cleared: 101 rows with 90 written adds 11 to
    // the loss.
    noteOutcome(list.size(), outcome);
    // Rows of a refused batch are counted, not kept: the next batch would meet the same refusal.
    list.clear();
    // True once the database was asked, whatever it answered; false only without a database, which
    // decides whether the instant and sound writers emit their signal.
    return true;
}

bool DownloadBatchWriter::writeRow(const QString& sql, const RowMap& row)
{
    if (!m_pDB)
        return false;
    CDataBase::BatchOutcome outcome;
    const RowList rows{row};
    const bool stored = m_pDB->ExecuteSqls(sql, &rows, &outcome);
    noteOutcome(1, outcome);
    return stored;
}

void DownloadBatchWriter::noteOutcome(int rows, const CDataBase::BatchOutcome& outcome)
{
    // A written count at or above the row count means nothing was lost, and nothing is noted.
    const int lost = rows - outcome.written;
    if (lost <= 0)
        return;
    m_rowsNotStored += lost;
    // Only the first losing batch sets the fault; a loss the database gave no reason for is
    // recorded as Refused.
    if (m_writeFault == CDataBase::WriteFault::None)
        m_writeFault = outcome.fault == CDataBase::WriteFault::None ? CDataBase::WriteFault::Refused
                                                                   : outcome.fault;
    qWarning().noquote() << "DownloadBatchWriter:" << lost << "rows not stored ("
                         << CDataBase::faultName(m_writeFault) << ")";
}

void DownloadBatchWriter::writeTotalDataToDB()
{
    write(m_totalDataMapList, SqlStatements::insertTotalData(),
          "success to INSERT totalDataMapList INTO table measureData!");
}

void DownloadBatchWriter::writeStatDataToDB()
{
    write(m_statDataMapList, SqlStatements::insertStatData(),
          "success to INSERT statDataMapList INTO table measureData!");
}

void DownloadBatchWriter::writeExposeDataToDB()
{
    write(m_exposeDataMapList, SqlStatements::insertExposeData(),
          "success to INSERT exposeDataMapList INTO table measureData!");
}

void DownloadBatchWriter::writeOtherDataToDB()
{
    write(m_otherDataMapList, SqlStatements::insertOtherData(), "success to INSERT table measureData!");
}

void DownloadBatchWriter::writeInIDataToDB()
{
    // Emitted even when the batch failed; skipped only without a database.
    if (write(m_IniDataMapList, SqlStatements::insertInstantTime(), "success to INSERT table instantTime!"))
        emit waitReplyCleared();
}

void DownloadBatchWriter::writeSoundDataToDB()
{
    if (write(m_SoundDataMapList, SqlStatements::insertSoundRecord(), "success to INSERT table soundRecord!"))
        emit waitReplyCleared();
}

void DownloadBatchWriter::writeAllToDB()
{
    writeStatDataToDB();
    writeTotalDataToDB();
    writeExposeDataToDB();
    writeOtherDataToDB();
    writeInIDataToDB();
    writeSoundDataToDB();
}

void DownloadBatchWriter::clearAllLists()
{
    // The loss count and first fault belong to one download, so they are reset with the lists.
    m_rowsNotStored = 0;
    m_writeFault = CDataBase::WriteFault::None;
    clearMeasureLists();
    m_IniDataMapList.clear();
    m_SoundDataMapList.clear();
}

void DownloadBatchWriter::clearMeasureLists()
{
    m_totalDataMapList.clear();
    m_statDataMapList.clear();
    m_exposeDataMapList.clear();
    m_otherDataMapList.clear();
}

CDataBase::WriteFault DownloadBatchWriter::clearDataBaseTable(const QString& tableName)
{
    const QString sql = SqlStatements::deleteAllRowsOf(tableName);
    // An empty statement means the name is not one of the clearable tables; None is answered
    // because nothing was attempted.
    if (sql.isEmpty()) {
        qWarning() << "DownloadBatchWriter::clearDataBaseTable: refused to clear" << tableName;
        return CDataBase::WriteFault::None;
    }
    // Without a database None is answered as well, the same as a successful delete.
    if (!m_pDB || m_pDB->ExecuteSql(sql))
        return CDataBase::WriteFault::None;
    return m_pDB->lastFault();
}
