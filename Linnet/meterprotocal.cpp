/*
 * Speaks the instrument's JSON command protocol: it builds request commands, dispatches each reply
 * by its rsp field, and drives file transfers through a FileReceiver. A transfer runs from the
 * request recorded by onCommandSent through ready, chunks and end, each matched by path and
 * transfer number; faults, link loss and stalls found by onIdle all end in onFileFailed.
 * stopReadFile marks a path abandoned so its late replies are swallowed until its end or abort.
 * Received measurement files are parsed as KvrFile and turned into database rows, with RecordIds
 * linking instant and sound ids per folder.
 */
#include "meterprotocal.h"

#include "filereceiver.h"
#include "kvrfile.h"
#include "measuretype.h"
#include "recordids.h"
#include "recordtext.h"
#include "wire.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <cmath>

namespace {

constexpr qint64 kLargestFileSize = qint64(1) << 53; // every whole number up to here is exact in JSON

// A count the instrument sends (size, offset, CRC): a whole number from 0 to largest, else false.
bool wholeNumber(const QJsonValue& value, qint64 largest, qint64& number)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The negated range test also rejects NaN, since every comparison with NaN is false; 12.5
    // fails the floor test, -1 the range test, and 4096.0 passes.
    if (!(d >= 0 && d <= double(largest)) || std::floor(d) != d)
        return false;
    // The cast is exact because d is whole and at most 2^53.
    number = qint64(d);
    return true;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Turns a JSON value into what the realtime signal carries: arrays become string lists of their
// items' texts, bools stay bools, objects become variant maps, and everything else becomes its
// text.
QVariant plainVariant(const QJsonValue& value)
{
    if (value.isArray()) {
        QStringList list;
        for (const QJsonValue& item : value.toArray())
            list.append(RecordText::valueText(item));
        return list;
    }
    if (value.isBool())
        return value.toBool();
    if (value.isObject())
        return value.toObject().toVariantMap();
    return RecordText::valueText(value);
}

// Everything before the last slash: "/data/a/b.kvr" gives "/data/a"; a path with no slash gives an
// empty string.
QString folderOf(const QString& devicePath)
{
    const int slash = devicePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : devicePath.left(slash);
}

// False when the file cannot be loaded or has no [Data] members; the outputs then hold only the
// kept kind member.
bool decodeFile(const QString& path, int dataType, QString& text, QJsonObject& json,
                QStringList& keys, bool english)
{
    // The caller's kind member stays; everything else is this file's. A file that is no
    // measurement file leaves nothing of an earlier one behind.
    const QJsonValue kindName = json.value(QStringLiteral("数据类型"));
    text.clear();
    json = QJsonObject();
    keys.clear();
    if (!kindName.isUndefined())
        json.insert(QStringLiteral("数据类型"), kindName);
    KvrFile file;
    if (!KvrFile::load(path, file) || file.data.isEmpty())
        return false;
    // dataType is only the fallback kind; the file's Kind head or its name come first.
    const DecodedRecord record = KvrDecode::decodeMeasurement(file, QFileInfo(path).fileName(), dataType);
    // Either language decodes the same way: the members carry their own names.
    Q_UNUSED(english);
    text = record.text;
    // File members are merged first and the kept kind member is put back afterwards, so a file
    // member of the same name cannot replace it.
    for (auto it = record.json.constBegin(); it != record.json.constEnd(); ++it)
        json.insert(it.key(), it.value());
    if (!kindName.isUndefined())
        json.insert(QStringLiteral("数据类型"), kindName);
    keys = record.keys;
    return true;
}

// False when the file cannot be loaded or decodeInstant finds no samples.
bool decodeInstantFile(const QString& path, QString& json, bool english)
{
    KvrFile file;
    if (!KvrFile::load(path, file))
        return false;
    return KvrDecode::decodeInstant(file, english, json);
}

} // namespace

MeterProtocal::MeterProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : BaseProtocal(filter, logger, parent)
    , m_receiver(std::make_unique<FileReceiver>())
    , m_ids(std::make_unique<RecordIds>())
{
}

MeterProtocal::~MeterProtocal() = default;

// Each command pairs a name with a numeric code and, except connect, the instrument number; extra
// members go in the last argument.
QByteArray MeterProtocal::deviceConnectCmd()
{
    return Wire::command(QStringLiteral("connect"), QStringLiteral("100"), QString());
}

QByteArray MeterProtocal::askAuthInfoCmd(const QString& num)
{
    return Wire::command(QStringLiteral("auth"), QStringLiteral("101"), num);
}

QByteArray MeterProtocal::askCalibrationInfoNumCmd(const QString& num)
{
    return Wire::command(QStringLiteral("calCount"), QStringLiteral("110"), num);
}

QByteArray MeterProtocal::askCalibrationDataCmd(const QString& num, int index)
{
    return Wire::command(QStringLiteral("calData"), QStringLiteral("111"), num,
                         { { QStringLiteral("index"), index } });
}

QByteArray MeterProtocal::askRealTimeDataCmd(const QString& num, const QString& type, int param)
{
    return Wire::command(QStringLiteral("realtime"), QStringLiteral("120"), num,
                         { { QStringLiteral("type"), type }, { QStringLiteral("param"), param } });
}

QByteArray MeterProtocal::askFileCmd(const QString& num, const QString& path)
{
    return Wire::command(QStringLiteral("file"), QStringLiteral("134"), num,
                         { { QStringLiteral("path"), path } });
}

// Reads back the seq of a built file command so replies can be matched to it; 0 when the payload
// does not parse or has no seq.
int MeterProtocal::transferNumber(const QByteArray& fileCommand)
{
    QJsonObject command;
    if (!Wire::parse(Wire::payloadOf(fileCommand), command))
        return 0;
    return command.value(QStringLiteral("seq")).toInt();
}

// Both language variants give the same result, since decodeFile ignores its language flag.
bool MeterProtocal::analysisFile(const QString& path, int dataType, QString& text, QJsonObject& json,
                                 QStringList& keys)
{
    return decodeFile(path, dataType, text, json, keys, false);
}

bool MeterProtocal::analysisFileForEnglish(const QString& path, int dataType, QString& text,
                                           QJsonObject& json, QStringList& keys)
{
    return decodeFile(path, dataType, text, json, keys, true);
}

bool MeterProtocal::analyInstantFile(const QString& path, QString& json)
{
    return decodeInstantFile(path, json, false);
}

bool MeterProtocal::analyInstantFileForEnglish(const QString& path, QString& json)
{
    return decodeInstantFile(path, json, true);
}

// Unknown reply names go first to handleGroupReply and only when it declines to the base class.
void MeterProtocal::handleReply(const QJsonObject& reply)
{
    const QString rsp = reply.value(QStringLiteral("rsp")).toString();
    if (rsp == QLatin1String("connect")) {
        // The model falls back to defaultModel() when the reply has no string model.
        emit connectDeviceInfo(reply.value(QStringLiteral("model")).toString(defaultModel()),
                               reply.value(QStringLiteral("sn")).toString());
    } else if (rsp == QLatin1String("auth")) {
        emit sigGetAuthInfo(reply.value(QStringLiteral("info")).toObject());
    } else if (rsp == QLatin1String("calCount")) {
        emit sigGetCalibrationInfoNum(reply.value(QStringLiteral("count")).toInt());
    } else if (rsp == QLatin1String("calData")) {
        const QJsonObject record = reply.value(QStringLiteral("record")).toObject();
        const int index = reply.value(QStringLiteral("index")).toInt();
        // Keys are the insert's placeholders (":id_c", ":instrumentType", ...), one per column
        // plus the record index.
        QMap<QVariant, QVariant> row;
        static const char* const columns[] = {
            "instrumentType", "instrumentNum", "calibrationTime", "humidity", "temperature",
            "atmosphericPressure", "microphoneModel", "microphoneNum", "freeFieldCorrection",
            "microphoneSensitivityLevel", "measureRange", "soundCalibrationSoundLevel",
            "calibrationSoundLevel", "calibrationFrequent",
        };
        row.insert(QStringLiteral(":id_c"), index);
        for (const char* column : columns) {
            QString value = RecordText::valueText(record.value(QLatin1String(column)));
            // Only the calibration time is normalized; every other column keeps valueText's text.
            if (qstrcmp(column, "calibrationTime") == 0)
                value = RecordText::normalizeDateTime(value);
            row.insert(QLatin1Char(':') + QLatin1String(column), value);
        }
        emit sigGetCalibrationData(row, index);
    } else if (rsp == QLatin1String("realtime")) {
        QMap<QVariant, QVariant> data;
        const QJsonObject object = reply.value(QStringLiteral("data")).toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            data.insert(it.key(), plainVariant(it.value()));
        emit sigGetRealTimeData(data);
    } else if (rsp == QLatin1String("error")) {
        log(LevelWarning, QStringLiteral("instrument error on %1: %2")
                              .arg(reply.value(QStringLiteral("for")).toString(),
                                   reply.value(QStringLiteral("text")).toString()));
        // A file error fails a file only when it names the requested or the receiving path, so an
        // error for an older path leaves the current transfer running.
        if (reply.value(QStringLiteral("for")).toString() == QLatin1String("file")) {
            const QString path = reply.value(QStringLiteral("path")).toString();
            if (path == m_requestedFile || (m_receiver->active() && path == m_receiver->devicePath()))
                failFile(path, false);
        }
        emit getErrorInfo();
    } else if (rsp == QLatin1String("info")) {
        emit transmissionInfo(reply.value(QStringLiteral("text")).toString());
    } else if (rsp == QLatin1String("ready") || rsp == QLatin1String("chunk")
               || rsp == QLatin1String("end") || rsp == QLatin1String("abort")) {
        handleFileReply(rsp, reply);
    } else if (!handleGroupReply(reply)) {
        BaseProtocal::handleReply(reply);
    }
}

// ready is left out because it starts a transfer rather than belonging to one.
bool MeterProtocal::isTransferReply(const QString& rsp) const
{
    return rsp == QLatin1String("chunk") || rsp == QLatin1String("end") || rsp == QLatin1String("abort");
}

bool MeterProtocal::handleGroupReply(const QJsonObject&)
{
    return false;
}

void MeterProtocal::handleFileReply(const QString& rsp, const QJsonObject& reply)
{
    const QString path = reply.value(QStringLiteral("path")).toString();
    // Every file reply, even an ignored one, resets the stall clock that onIdle checks.
    m_lastTransferAt = nowMs();

    // Every reply for an abandoned path is swallowed, ready included; only its end or abort clears
    // the mark and, when stopReadFile deferred the report, reports the failure once as given up.
    if (!m_abandonedFile.isEmpty() && path == m_abandonedFile) {
        // The host gave this transfer up; only its end still matters.
        emit staleTransferBytes();
        if (rsp == QLatin1String("end") || rsp == QLatin1String("abort")) {
            m_abandonedFile.clear();
            if (m_reportAbandoned) {
                m_reportAbandoned = false;
                onFileFailed(path, true, m_abandonedTransfer);
            }
        }
        return;
    }

    if (rsp == QLatin1String("ready")) {
        // A new ready fails any transfer still running, since the receiver holds one file at a
        // time.
        if (m_receiver->active())
            failFile(m_receiver->devicePath(), false);
        // A transfer nobody of this link asked for carries the instrument's seq (0: unsolicited).
        const int transfer = path == m_requestedFile ? m_requestedTransfer : reply.value(QStringLiteral("seq")).toInt();
        m_requestedFile.clear();
        m_requestedTransfer = 0;
        m_endSent = false;
        // A malformed size fails the transfer as Damaged before the receiver is touched.
        qint64 size = 0;
        if (!wholeNumber(reply.value(QStringLiteral("size")), kLargestFileSize, size)) {
            failTransfer(path, transfer, TransferFault::Damaged, QStringLiteral("malformed size"));
            return;
        }
        if (!m_receiver->begin(path, size)) {
            failTransfer(path, transfer, m_receiver->fault(), m_receiver->error());
            return;
        }
        // Set only after begin succeeds; after a failed ready the receiver is inactive, so later
        // chunks are rejected as stale whatever m_transfer holds.
        m_transfer = transfer;
        emit transferProgress();
        onReadyStatus(path, reply.value(QStringLiteral("status")).toString());
        return;
    }
    // A chunk or end of an earlier transfer of the same file (its request gave up) is not this
    // transfer's: its number tells them apart.
    const int seq = reply.value(QStringLiteral("seq")).toInt();
    // abort is accepted whatever its seq, and m_transfer 0 accepts any seq; with m_transfer 7 a
    // chunk of seq 5 is ignored.
    const bool otherTransfer = rsp != QLatin1String("abort") && m_transfer != 0 && seq != m_transfer;
    if (!m_receiver->active() || path != m_receiver->devicePath() || otherTransfer) {
        log(LevelWarning, QStringLiteral("file reply for %1 outside its transfer ignored").arg(path));
        emit staleTransferBytes();
        return;
    }
    if (rsp == QLatin1String("chunk")) {
        qint64 offset = 0;
        if (!wholeNumber(reply.value(QStringLiteral("offset")), kLargestFileSize, offset)) {
            failTransfer(path, m_transfer, TransferFault::Damaged, QStringLiteral("malformed chunk offset"));
        } else if (!m_receiver->append(offset, frameData())) {
            failTransfer(path, m_transfer, m_receiver->fault(), m_receiver->error());
        } else {
            emit transferProgress();
        }
    } else if (rsp == QLatin1String("end")) {
        qint64 size = 0;
        qint64 crc = 0;
        // The CRC must fit 32 bits before it is narrowed to quint32, so 0x100000000 fails as
        // Damaged instead of wrapping to 0.
        if (!wholeNumber(reply.value(QStringLiteral("size")), kLargestFileSize, size)
            || !wholeNumber(reply.value(QStringLiteral("crc")), 0xFFFFFFFFLL, crc)) {
            failTransfer(path, m_transfer, TransferFault::Damaged, QStringLiteral("malformed size or CRC"));
            return;
        }
        // finish returns the local file path, or an empty string when size or CRC do not match
        // what was received.
        const QString local = m_receiver->finish(size, quint32(crc));
        if (local.isEmpty())
            failTransfer(path, m_transfer, m_receiver->fault(), m_receiver->error());
        else
            onFileReceived(path, local, m_transfer);
    } else { // abort
        log(LevelTrace, QStringLiteral("transfer of %1 aborted: %2").arg(path, reply.value(QStringLiteral("reason")).toString()));
        m_receiver->abandon();
        // The instrument's abort counts as given up only when this side already sent a ready with
        // status END.
        onFileFailed(path, m_endSent, m_transfer);
    }
}

void MeterProtocal::failTransfer(const QString& devicePath, int transfer, TransferFault fault, const QString& why)
{
    // Damaged faults log as warnings and any other fault as an error; every failure here is
    // reported as not given up.
    log(fault == TransferFault::Damaged ? LevelWarning : LevelError,
        QStringLiteral("transfer of %1 failed: %2").arg(devicePath, why));
    emit transferFailed(fault, why);
    m_receiver->abandon();
    onFileFailed(devicePath, false, transfer);
}

int MeterProtocal::transferOf(const QString& devicePath) const
{
    // The running transfer wins over the pending request; a path matching neither gives 0.
    if (m_receiver->active() && devicePath == m_receiver->devicePath())
        return m_transfer;
    return devicePath == m_requestedFile ? m_requestedTransfer : 0;
}

void MeterProtocal::failFile(const QString& devicePath, bool givenUp)
{
    // The number is read before abandon and the clearing below, which would make transferOf return
    // 0.
    const int transfer = transferOf(devicePath);
    m_receiver->abandon();
    if (devicePath == m_requestedFile) {
        m_requestedFile.clear();
        m_requestedTransfer = 0;
    }
    onFileFailed(devicePath, givenUp, transfer);
}

void MeterProtocal::onFileReceived(const QString&, const QString& localPath, int transfer)
{
    // Success and failure share one signal: false with the local path on success, true with an
    // empty path on failure.
    emit sigHaveReadFileFromDevice(false, localPath, transfer);
}

void MeterProtocal::onFileFailed(const QString&, bool, int transfer)
{
    emit sigHaveReadFileFromDevice(true, QString(), transfer);
}

void MeterProtocal::onReadyStatus(const QString&, const QString&)
{
}

void MeterProtocal::stopReadFile(bool reportNow)
{
    // Either the running file or the pending request is stopped; the running one wins when both
    // exist.
    QString path = m_receiver->active() ? m_receiver->devicePath() : m_requestedFile;
    const int transfer = transferOf(path);
    m_receiver->abandon();
    m_requestedFile.clear();
    m_requestedTransfer = 0;
    // Nothing was in hand, so there is no path to mark abandoned and nothing to report.
    if (path.isEmpty())
        return;
    m_abandonedFile = path;
    m_abandonedTransfer = transfer;
    // With reportNow false the failure is reported later, when the instrument's end or abort for
    // this path arrives.
    m_reportAbandoned = !reportNow;
    if (reportNow)
        onFileFailed(path, true, transfer);
}

void MeterProtocal::abandonReadFile()
{
    // Like a deferred stop, but the deferred report is cancelled, so the file is never reported
    // while its late replies are still swallowed.
    stopReadFile(false);
    m_reportAbandoned = false;
}

void MeterProtocal::onLinkLost()
{
    // A lost link fails the running or requested file as not given up.
    const QString path = m_receiver->active() ? m_receiver->devicePath() : m_requestedFile;
    if (!path.isEmpty())
        failFile(path, false);
}

void MeterProtocal::onCommandSent(const QJsonObject& command)
{
    const QString name = command.value(QStringLiteral("cmd")).toString();
    // m_endSent is read by the abort branch of handleFileReply and reset by the next ready.
    if (name == QLatin1String("ready") && command.value(QStringLiteral("status")).toString() == QLatin1String("END"))
        m_endSent = true;
    if (name == QLatin1String("file")) {
        m_requestedFile = command.value(QStringLiteral("path")).toString();
        m_requestedTransfer = command.value(QStringLiteral("seq")).toInt();
        m_requestedAt = nowMs();
        // Requesting an abandoned path again lifts the mark, so the new transfer's replies are not
        // swallowed.
        if (m_requestedFile == m_abandonedFile)
            m_abandonedFile.clear();
    }
}

void MeterProtocal::onIdle(qint64 now)
{
    // A request without a ready, or else a running transfer without any reply, is failed as given
    // up after m_stallMs; with 5000 ms and a request at 10000, now 15001 fails it. At most one
    // file fails per call.
    if (!m_requestedFile.isEmpty() && now - m_requestedAt > m_stallMs) {
        log(LevelWarning, QStringLiteral("no answer to the request of %1").arg(m_requestedFile));
        failFile(m_requestedFile, true);
    } else if (m_receiver->active() && now - m_lastTransferAt > m_stallMs) {
        log(LevelWarning, QStringLiteral("transfer of %1 stalled").arg(m_receiver->devicePath()));
        failFile(m_receiver->devicePath(), true);
    }
}

void MeterProtocal::emitMeasureRecord(const QByteArray& content, const QString& devicePath,
                                      const QString& folderKey)
{
    KvrFile file;
    QString error;
    const QString fileName = QFileInfo(devicePath).fileName();
    // Every failure path emits an empty row with kind -1, so each call emits exactly one
    // sigGetMeasureData.
    if (!KvrFile::parse(content, file, &error) || file.data.isEmpty()) {
        log(LevelWarning, QStringLiteral("measurement file %1 skipped: %2")
                              .arg(devicePath, error.isEmpty() ? QStringLiteral("no members") : error));
        emit sigGetMeasureData(QMap<QVariant, QVariant>(), -1);
        return;
    }
    // Fallback -1 means the kind comes only from the Kind head or the file name.
    const DecodedRecord record = KvrDecode::decodeMeasurement(file, fileName, -1);
    if (record.kind < 0) {
        log(LevelWarning, QStringLiteral("measurement file %1 of unknown kind skipped").arg(devicePath));
        emit sigGetMeasureData(QMap<QVariant, QVariant>(), -1);
        return;
    }
    // A null folderKey means the file's own device folder; an empty but non-null key is used as it
    // stands.
    const QString folder = folderKey.isNull() ? folderOf(devicePath) : folderKey;
    // A fresh id_d, the instant id recorded for this folder and kind, and the folder's sound ids
    // link the record to earlier listing entries.
    const QMap<QVariant, QVariant> row = KvrDecode::measurementRow(
        record, file, fileName, RecordText::nextId(), m_ids->instantFor(folder, record.kind), m_ids->soundIds(folder));
    emit sigGetMeasureData(row, record.kind);
}

// Sound and instant ids are recorded per folder in m_ids, so measurement rows of the same folder
// can link to them.
void MeterProtocal::emitEntry(const QJsonObject& entry, const QString& folderKey)
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    // A missing channel gives 1, and 0 or negative values are raised to 1.
    const int channel = qMax(1, entry.value(QStringLiteral("channel")).toInt(1));
    const QString path = entry.value(QStringLiteral("path")).toString();
    const QString folder = folderKey.isNull() ? folderOf(path) : folderKey;
    QMap<QVariant, QVariant> row;
    row.insert(QStringLiteral(":channel"), channel);
    row.insert(QStringLiteral(":measureType"), entry.value(QStringLiteral("measureType")).toString());
    row.insert(QStringLiteral(":measureTime"),
               RecordText::normalizeDateTime(entry.value(QStringLiteral("time")).toString()));
    row.insert(QStringLiteral(":measurePoint"), entry.value(QStringLiteral("point")).toString());
    if (type == QLatin1String("sound")) {
        const int id = RecordText::nextId();
        m_ids->addSound(folder, id);
        row.insert(QStringLiteral(":id_s"), id);
        row.insert(QStringLiteral(":soundPath"), path);
        emit sigGetSoundRecode(row);
    } else if (type == QLatin1String("instant")) {
        const int id = RecordText::nextId();
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        m_ids->addInstant(folder, id, kind);
        // Only sounds already recorded for the folder are linked, so sound entries must come
        // before instant entries.
        const QString sounds = m_ids->soundIds(folder);
        row.insert(QStringLiteral(":id_i"), id);
        // soundIds gives "-1" when the folder has none; here that becomes an empty id_s, while
        // measurementRow receives it unchanged.
        row.insert(QStringLiteral(":id_s"), sounds == QLatin1String("-1") ? QString() : sounds);
        row.insert(QStringLiteral(":dataType"), kind);
        row.insert(QStringLiteral(":filePath"), path);
        emit sigGetInstantData(row);
    } else {
        log(LevelWarning, QStringLiteral("listing entry of unknown type %1 skipped").arg(type));
    }
}
