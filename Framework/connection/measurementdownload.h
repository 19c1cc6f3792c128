#pragma once

#include "devicegroup.h"
#include "transferfault.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class CDataBase;
class DownloadBatchWriter;
class FileFetch;
class FileTransfer;
class ILogger;
class InstrumentLink;

// What a download tells the measurement page, in the order it reaches each step.
class DownloadHost
{
public:
    virtual ~DownloadHost() = default;
    virtual void startToReadMeasureData(int count) = 0;
    virtual void haveReadMeasureData(int count) = 0;
    virtual void haveReadMeasureData(QString folderAndKind) = 0;
    // The end: the records that could not be stored (0: all were), then the storage fault that
    // refused a write ("diskFull", "locked", "readOnly" or "refused") if one did, else why records
    // were lost in the transfer ("damaged", "workFolderFull;<folder>", "workFolderUnwritable;<folder>",
    // or "noneStored" for a complete download that stored none of them) if any were, or
    // "incomplete;<listed>;<stored>" for a walk that did not ask for each listed record once. A download
    // whose tables could not be cleared tells only the fault: it asked the instrument for nothing.
    virtual void downloadEnded(int notStored) = 0;
    virtual void downloadStorageFailed(const QString& reason) = 0;
    virtual void downloadRecordsLost(const QString& reason) = 0;
    // A request of the download got no reply in time.
    virtual void waitForReplayTimeout() = 0;
    // The dosimeter's packets of an earlier download are dropped.
    virtual void emptyKVR7730Records() = 0;
    // KVR3380: the instrument's walk and its transfer are stopped ("END").
    virtual void stopReadFileFromKVR3380() = 0;
    virtual QString instrumentNumber() const = 0;
};

// One download of measurement records: the request sequence of the instrument's group, the
// progress told to the page, the cancel, the records not stored and the single end. GUI thread
// only; the protocol's reports reach it through the window's slots.
//
//   Idle / Ended --start()--> Listing --count or first folder--> Receiving
//   Listing / Receiving --last record, cancel, silence, link end--> Ending --rows stored--> Ended
//   Listing / Receiving --no reply to a request--> Ended (the page hears the time-out instead)
//   Listing --the tables cannot be cleared--> Ended (the page hears the storage fault instead)
// Every download ends once, with one outcome, however many of those paths reach the end.
// Each start counts a generation up: a step that waited on the link goes on only while its own
// download still runs, and an answer that no running step asked for is dropped with a log line.
class MeasurementDownload : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Idle,       // none since the program started
        Listing,    // asked for the authorisation, the count or the first folder
        Receiving,  // records are asked for and arrive
        Ending,     // what arrived goes to the database
        Ended,      // the outcome was told
    };
    enum class Outcome { None, Complete, Cancelled, NoReply, TransferSilent, LinkLost, NotCleared };

    struct Parts
    {
        InstrumentLink* link = nullptr;
        DownloadBatchWriter* writer = nullptr;
        FileTransfer* transfer = nullptr;
        FileFetch* fetch = nullptr;  // read, and told the transfer of a page's file request
        CDataBase* db = nullptr;
        ILogger* logger = nullptr;  // none: nothing is logged
    };

    MeasurementDownload(DownloadHost& host, const Parts& parts, QObject* parent = nullptr);

    State state() const { return m_state; }
    Outcome outcome() const { return m_outcome; }
    // Between the start and the end.
    bool running() const
    {
        return m_state == State::Listing || m_state == State::Receiving || m_state == State::Ending;
    }

    // Starts the group's sequence; a model outside the groups starts nothing.
    void start(DeviceGroup group);
    // The page's Cancel: the running sequence ends at its next step and keeps what arrived; a
    // KVR3380 walk is stopped and ends at once. A cancel with no download running waits for the
    // next step that looks (a calibration read).
    void cancel();
    // Takes a waiting cancel: true once per cancel.
    bool takeCancel();
    // A cancel left from a download that is no longer running is dropped.
    void dropStaleCancel();
    // Stores what arrived and tells the page, once.
    void finish(Outcome outcome);
    // A file of this download did not reach the work folder (its record arrives as not stored).
    void transferFailed(TransferFault fault, const QString& detail);
    // A confirmed disconnect or program end: the running download ends now, as by its Cancel
    // (what arrived is stored, the page is told once); its steps still waiting stop there.
    void endAsCancelled();
    // KVR7730: a block's record is this download's while it runs, and after it completed (the
    // last blocks are not waited for); after any other end it is dropped.
    bool takesKvr7730Record() const { return running() || m_outcome == Outcome::Complete; }

    // KVR8870: the folder count, one folder's file count, its records.
    void folderCount(int folders);
    void folderFiles(int folder, int files);
    void kvr8870Record(const QMap<QVariant, QVariant>& dataMap, int dataType);
    void kvr8870Instant(const QMap<QVariant, QVariant>& dataMap);
    void kvr8870Sound(const QMap<QVariant, QVariant>& dataMap);

    // KVR7740 and KVR3380 walk the instrument's folders and send files.
    void folderListed(DeviceGroup group, const QString& path);
    void fileListed(DeviceGroup group, const QString& filePath);
    void fileCount(int count);
    void fileRecord(const QMap<QVariant, QVariant>& dataMap, int dataType);
    void readyStatus(DeviceGroup group, const QString& status);
    void instantRow(const QMap<QVariant, QVariant>& dataMap);
    void soundRow(const QMap<QVariant, QVariant>& dataMap);

signals:
    // Once per download, as it ends.
    void ended(MeasurementDownload::Outcome outcome);

private:
    void readKvr7730();
    void readKvr8870();
    void readFileGroup(DeviceGroup group);
    // Ends without the finish message: the page is told of the time-out instead.
    void endWithoutRecords(Outcome outcome);
    void setEnded(Outcome outcome);
    // The download numbered `download` is the one running: a step that waited goes on.
    bool isCurrent(int download) const { return running() && download == m_generation; }
    // An answer no running step asked for: logged, and nothing else.
    void dropAnswer(const char* answer);
    // A file transfer serves the running download or a page's pending fetch.
    bool transferWanted() const;
    // KVR8870: a folder's entries are being asked for.
    bool awaitingKvr8870Entry() const { return running() && m_folderStep == FolderStep::Asked; }
    bool storeRecord(const QMap<QVariant, QVariant>& dataMap, int dataType);
    // After the end: why records were lost in the transfer, logged and told to the page.
    void tellLostRecords(Outcome outcome, int notStored);
    // File groups: a complete walk asked for each record the instrument listed exactly once.
    bool walkWhole(Outcome outcome) const;
    // False (and the download ended) when a table kept its rows: records of the earlier download
    // would be listed as this one's.
    bool clearTables();
    bool clearTable(const QString& table);
    void armWatchdog();
    bool sendRequest(const QByteArray& command, bool asData = false, bool expectReply = true);
    bool sendRequestAndWait(const QByteArray& command, bool asData = false);
    QString number() const { return m_host.instrumentNumber(); }

    DownloadHost& m_host;
    const Parts m_parts;
    State m_state = State::Idle;
    Outcome m_outcome = Outcome::None;
    // The page's Cancel, until the sequence's next step acts on it.
    bool m_cancelAsked = false;
    // Counted up by every start.
    int m_generation = 0;
    // KVR8870: the folder being read (its file count, then its entries), or none once all its
    // files were asked for.
    enum class FolderStep { None, Asked, Read };
    int m_folder = -1;
    FolderStep m_folderStep = FolderStep::None;
    // File groups: the records announced and received.
    int m_expected = 0;
    int m_received = 0;
    int m_notStored = 0;
    int m_stored = 0;  // records handed to the database
    // File groups: the files asked for (a repeat counted apart) and those whose record was stored.
    DeviceGroup m_group = DeviceGroup::Other;
    QString m_fileAsked;
    QSet<QString> m_filesAsked;
    int m_filesAskedAgain = 0;
    QSet<QString> m_filesStored;
    TransferFault m_transferFault = TransferFault::None;
};

Q_DECLARE_METATYPE(MeasurementDownload::Outcome)
