#pragma once

#include "devicegroup.h"

#include <QMap>
#include <QString>
#include <QVariant>

class CDataBase;
class DownloadBatchWriter;
class InstrumentLink;
class MeasurementDownload;

// What a calibration read tells the calibration page.
class CalibrationHost
{
public:
    virtual ~CalibrationHost() = default;
    virtual void startToReadCorrectData(int count) = 0;
    virtual void haveReadCorrectData(int count) = 0;
    virtual void finishReadCalibrationData() = 0;
    // A record's request got no reply in time.
    virtual void waitForReplayTimeout() = 0;
    virtual QString instrumentNumber() const = 0;
};

// One read of the instrument's calibration records: the count's answer clears the table and
// asks each record in turn inside the count's reply wait; a record is stored only while the
// records are asked. GUI thread only.
//
//   Idle --the count answered--> Reading --end(): its request returned, or a disconnect--> Idle
class CalibrationRead
{
public:
    enum class State { Idle, Reading };

    struct Parts
    {
        InstrumentLink* link = nullptr;
        DownloadBatchWriter* writer = nullptr;
        MeasurementDownload* download = nullptr;  // its cancel stops the loop
        CDataBase* db = nullptr;
    };

    CalibrationRead(CalibrationHost& host, const Parts& parts);

    State state() const { return m_state; }
    // The count's answer: a count no request waits for starts and empties nothing.
    void countAnswered(DeviceGroup group, int count, const char* slotName);
    // One record; one that comes while no record is asked is dropped.
    void recordArrived(const QMap<QVariant, QVariant>& dataMap);
    // The page's cancel: the loop asks no further record.
    void giveUp();
    // The read's request returned, or the link ended: later records are dropped.
    void end() { m_state = State::Idle; }

private:
    CalibrationHost& m_host;
    Parts m_parts;
    State m_state = State::Idle;
    // Read on every pass of the loop: giveUp() ends it by zeroing it.
    int m_count = 0;
};
