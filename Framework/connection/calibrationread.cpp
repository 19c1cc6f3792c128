/*
 * Runs one calibration read on the GUI thread. countAnswered claims the pending count reply,
 * clears the stored records and asks for the records one at a time, blocking in a reply wait for
 * each. recordArrived stores each record and releases that wait. giveUp, or end() with a
 * disconnect, stops the loop from inside those waits by zeroing the count or leaving the Reading
 * state.
 */
#include "calibrationread.h"

#include "instrumentlink.h"
#include "measurementdownload.h"

#include "cdatabase.h"
#include "downloadbatchwriter.h"
#include "kvr3380protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"
#include "sqlstatements.h"

#include <QDebug>

CalibrationRead::CalibrationRead(CalibrationHost& host, const Parts& parts)
    : m_host(host)
    , m_parts(parts)
{
}

void CalibrationRead::countAnswered(DeviceGroup group, int count, const char* slotName)
{
    // A count that comes after its request gave up (or was never asked) starts and empties nothing.
    if (!m_parts.link->takeReply({QStringLiteral("calCount")})) {
        qDebug() << "校准数据总数应答不属于正在进行的读取，已丢弃";
        return;
    }
    // Reading must be set before the first record is asked for, or recordArrived would drop the
    // answers.
    m_state = State::Reading;
    m_count = count;
    // A count of zero keeps the existing records and goes straight from the start report to the
    // finish report.
    if (count > 0)
        m_parts.writer->clearDataBaseTable(QStringLiteral("correctInfo"));
    m_host.startToReadCorrectData(count);
    // m_count is re-read on each pass, so when giveUp() zeroes it during a wait, the current
    // record is counted and the loop then reports finished.
    for (int i = 0; i < m_count; ++i) {
        if (m_parts.download->takeCancel())
            return;
        const QString num = m_host.instrumentNumber();
        QByteArray command;
        switch (group) {
        case DeviceGroup::KVR8870: command = KVR8870Protocal::askCalibrationDataCmd(num, i); break;
        case DeviceGroup::KVR7740: command = KVR7740Protocal::askCalibrationDataCmd(num, i); break;
        default: command = KVR3380Protocal::askCalibrationDataCmd(num, i); break;
        }
        m_parts.link->send(command, /*asData=*/false, /*expectReply=*/true);
        // It returns once recordArrived or giveUp calls replyArrived; a false result is handled as
        // a timeout.
        const bool answered = m_parts.link->waitForReply(0);
        // Ended while it waited (a disconnect): nothing more is asked or told.
        if (m_state != State::Reading)
            return;
        if (!answered) {
            qDebug() << "winMain::" << slotName << " 数据回复超时";
            m_host.waitForReplayTimeout();
            return;
        }
        m_host.haveReadCorrectData(i + 1);
    }
    m_host.finishReadCalibrationData();
}

void CalibrationRead::recordArrived(const QMap<QVariant, QVariant>& dataMap)
{
    if (m_state != State::Reading) {
        qDebug() << "校准记录不属于正在进行的读取，已丢弃";
        return;
    }
    // Without a database the record is neither stored nor acknowledged, so the loop's wait is not
    // released here.
    if (!m_parts.db)
        return;
    m_parts.db->ExecuteSql(SqlStatements::insertCorrectInfo(), dataMap);
    qDebug() << "success to INSERT table correctInfo!";
    // Releasing the reply wait lets the loop in countAnswered ask for the next record.
    m_parts.link->replyArrived();
}

void CalibrationRead::giveUp()
{
    m_count = 0;
    m_parts.link->replyArrived();
}
