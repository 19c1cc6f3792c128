/*
 * Plays an instrument on the far end of a SimLink. Bytes arrive in onBytes, the filter cuts them
 * into frames, each frame is parsed as a JSON command and passed to handle, and every answer goes
 * through reply and emitFrame to the link, optionally delayed or wrapped in noise. Files are
 * served from the options' root through localPath; KVR7730 answers from an in-memory JSON object,
 * the other groups list folders and stream files in chunks on a timer. m_transfer holds a file
 * announced but not yet sent, m_stream the one going out.
 */
#include "instrument.h"

#include "fixedheadandendreceivefliter.h"
#include "filereceiver.h"
#include "simlink.h"
#include "wire.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>

#include "kvrfile.h"

namespace {

// Recordings are recognised only by a .wav or .mp3 extension, in any case.
bool isSound(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".wav")) || lower.endsWith(QLatin1String(".mp3"));
}

// Any name containing "_dre" in any case counts as instant data.
bool isInstant(const QString& name)
{
    return name.toLower().contains(QLatin1String("_dre"));
}

// Device-side root of the folders: KVR8870 uses /ms, the other groups /data, matching the tree
// that generateTree writes.
QString base(SimGroup group)
{
    return group == SimGroup::KVR8870 ? QStringLiteral("/ms") : QStringLiteral("/data");
}

} // namespace

// The KVR7730 data is loaded once here; later template and time-list writes change only this copy.
Instrument::Instrument(const SimOptions& options, SimLink* link, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_group(groupOfModel(options.model))
    , m_link(link)
    , m_filter(std::make_unique<FixedHeadAndEndReceiveFliter>(Wire::kHead, Wire::kEnd))
{
    if (!m_options.logPath.isEmpty()) {
        m_log.setFileName(m_options.logPath);
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    }
    if (m_group == SimGroup::KVR7730)
        m_7730 = load7730(m_options.root, m_options.serial);
    connect(link, &SimLink::received, this, &Instrument::onBytes);
}

Instrument::~Instrument() = default;

// One call may carry several frames or only part of one; the filter keeps the rest for the next
// call. A frame that isn't a JSON object with a string cmd gets an error with seq 0. Commands are
// logged before the silent check, so silenced ones still appear in the log but don't count towards
// a --late nth. A late entry with nth 0 delays every such reply; otherwise only the reply to the
// nth command of that name is delayed. m_lateMs is reset after handle, so chunks sent later by the
// timer aren't delayed by it.
void Instrument::onBytes(const QByteArray& bytes)
{
    QElapsedTimer clock;
    clock.start();
    m_filter->input(bytes);
    QByteArray payload;
    while (m_filter->nextFrame(payload)) {
        QJsonObject command;
        if (!Wire::parse(payload, command) || !command.value(QStringLiteral("cmd")).isString()) {
            reply(QStringLiteral("error"), 0, { { "for", "" }, { "text", "malformed command" } });
            continue;
        }
        logCommand(command);
        const QString name = command.value(QStringLiteral("cmd")).toString();
        if (m_options.silent.contains(name))
            continue;
        const int number = ++m_received[name];
        const auto late = m_options.late.constFind(name);
        m_lateMs = late != m_options.late.cend() && (late->nth == 0 || late->nth == number) ? late->ms : 0;
        handle(command);
        m_lateMs = 0;
    }
    m_busyNs += clock.nsecsElapsed();
}

void Instrument::logCommand(const QJsonObject& command)
{
    if (!m_log.isOpen())
        return;
    // One line per command: epoch milliseconds, the command name, then the compact JSON.
    const QByteArray line = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' '
        + command.value(QStringLiteral("cmd")).toString().toUtf8() + ' '
        + QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n';
    m_log.write(line);
}

void Instrument::emitFrame(const QByteArray& frame)
{
    QByteArray bytes = frame;
    if (m_options.malformed) {
        // Noise outside frames, a frame that is no JSON, and a frame cut off by the next one.
        bytes = QByteArray("garbage\r\n") + Wire::frame({}).replace("{}", "{not json") + "<N>{\"rsp\":\"tru" + frame;
    }
    const int delayMs = m_options.delayMs + m_lateMs;
    if (delayMs <= 0) {
        m_link->write(bytes);
        return;
    }
    // Constant delay keeps the order of the replies; a --late one comes after later ones.
    QTimer::singleShot(delayMs, this, [this, bytes] { m_link->write(bytes); });
}

void Instrument::reply(const QString& name, int seq, const QJsonObject& fields)
{
    QJsonObject all = fields;
    // Only KVR7730 replies carry the model and serial number in every message.
    if (m_group == SimGroup::KVR7730) {
        all.insert(QStringLiteral("model"), m_options.model);
        all.insert(QStringLiteral("sn"), m_options.serial);
    }
    emitFrame(Wire::reply(name, seq, all));
}

// An alias is looked up by the exact device path and resolved against the root. Any other path is
// cleaned under a leading "/" and appended to the root; if ".." remains after cleaning, the result
// is empty, which startFile treats as no such file.
QString Instrument::localPath(const QString& devicePath) const
{
    if (m_options.aliases.contains(devicePath))
        return QDir(m_options.root).filePath(m_options.aliases.value(devicePath));
    const QString clean = QDir::cleanPath(QStringLiteral("/") + devicePath);
    if (clean.contains(QLatin1String("..")))
        return QString();
    return m_options.root + clean;
}

// Folder numbers used by the folder and entry commands are positions in this name-sorted list.
QStringList Instrument::folders() const
{
    QStringList result;
    QDir dir(m_options.root + base(m_group));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        result.append(base(m_group) + QLatin1Char('/') + name);
    return result;
}

// A recording takes time, point and channel from the first file, in name order, that looks like
// instant data and loads; without one, time falls back to the file's modification time and channel
// to 1. Other files report their head keys, with kind TOTAL_DRE and channel 1 as defaults.
QJsonObject Instrument::entryOf(const QString& localFile, const QString& devicePath) const
{
    const QFileInfo info(localFile);
    QJsonObject entry { { "path", devicePath } };
    if (isSound(info.fileName())) {
        entry.insert(QStringLiteral("type"), QStringLiteral("sound"));
        entry.insert(QStringLiteral("measureType"), QStringLiteral("Audio"));
        // A recording takes its time and place from the folder's instant-data file.
        KvrFile instant;
        const QDir dir = info.dir();
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            if (isInstant(name) && KvrFile::load(dir.filePath(name), instant))
                break;
        }
        entry.insert(QStringLiteral("time"), instant.head.value(QStringLiteral("StartTime"), info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        entry.insert(QStringLiteral("point"), instant.head.value(QStringLiteral("Point")));
        entry.insert(QStringLiteral("channel"), instant.head.value(QStringLiteral("Channel"), QStringLiteral("1")).toInt());
    } else {
        KvrFile file;
        KvrFile::load(localFile, file);
        entry.insert(QStringLiteral("type"), QStringLiteral("instant"));
        entry.insert(QStringLiteral("kind"), file.head.value(QStringLiteral("Kind"), QStringLiteral("TOTAL_DRE")));
        entry.insert(QStringLiteral("measureType"), file.head.value(QStringLiteral("MeasureType")));
        entry.insert(QStringLiteral("time"), file.head.value(QStringLiteral("StartTime")));
        entry.insert(QStringLiteral("point"), file.head.value(QStringLiteral("Point")));
        entry.insert(QStringLiteral("channel"), file.head.value(QStringLiteral("Channel"), QStringLiteral("1")).toInt());
    }
    return entry;
}

// For "/" this returns a summary: every file under the base is counted as scanned, files that are
// neither recordings nor instant data as records, and dirs lists every folder. Any other path
// lists its subfolders and sorts its files into recordings and instant data, both described by
// entryOf, and measurement files, given only by path.
QJsonObject Instrument::listing(const QString& devicePath) const
{
    QJsonObject result { { "path", devicePath } };
    if (devicePath == QLatin1String("/")) {
        int scanned = 0;
        int records = 0;
        QDirIterator it(m_options.root + base(m_group), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            ++scanned;
            if (!isSound(name) && !isInstant(name))
                ++records;
        }
        result.insert(QStringLiteral("dirs"), QJsonArray::fromStringList(folders()));
        result.insert(QStringLiteral("measure"), QJsonArray());
        result.insert(QStringLiteral("scanned"), scanned);
        result.insert(QStringLiteral("records"), records);
        return result;
    }
    const QString local = localPath(devicePath);
    QDir dir(local);
    QJsonArray dirs, measure, instant, sound;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        dirs.append(devicePath + QLatin1Char('/') + name);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const QString path = devicePath + QLatin1Char('/') + name;
        if (isSound(name))
            sound.append(entryOf(dir.filePath(name), path));
        else if (isInstant(name))
            instant.append(entryOf(dir.filePath(name), path));
        else
            measure.append(path);
    }
    result.insert(QStringLiteral("dirs"), dirs);
    result.insert(QStringLiteral("measure"), measure);
    result.insert(QStringLiteral("instant"), instant);
    result.insert(QStringLiteral("sound"), sound);
    return result;
}

// For groups other than KVR8870 the transfer waits after READY until the host answers with ready;
// KVR8870 streams at once. The abort of a running stream carries that stream's seq, not the new
// request's.
void Instrument::startFile(const QString& devicePath, int seq)
{
    // The instrument sends one file at a time: a new request ends the one still going out.
    if (m_stream.active)
        abortStream(QStringLiteral("instrument started another transfer"), m_stream.transfer.seq);
    QFile file(localPath(devicePath));
    if (localPath(devicePath).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        reply(QStringLiteral("error"), seq, { { "for", "file" }, { "path", devicePath }, { "text", "no such file" } });
        return;
    }
    m_transfer = Transfer { devicePath, file.readAll(), seq, m_group != SimGroup::KVR8870 };
    reply(QStringLiteral("ready"), seq, { { "path", devicePath }, { "size", m_transfer.bytes.size() }, { "status", "READY" } });
    if (!m_transfer.waiting)
        streamFile();
}

// Moves the announced transfer into the stream and clears it; the 2 ms timer is created on first
// use and keeps the stream going when the line backs up.
void Instrument::streamFile()
{
    if (m_stream.active)
        abortStream(QStringLiteral("instrument started another transfer"), m_stream.transfer.seq);
    m_stream = Stream { m_transfer, 0, true };
    m_transfer = Transfer();
    if (!m_streamTimer) {
        m_streamTimer = new QTimer(this);
        m_streamTimer->setInterval(2);
        connect(m_streamTimer, &QTimer::timeout, this, &Instrument::streamNextChunk);
    }
    streamNextChunk();
}

// Example with a 10-byte file and chunk size 4: chunks go out at offsets 0, 4 and 8, then the
// offset becomes 12 and end follows in the same pass. An empty file still sends one empty chunk at
// offset 0, then end.
void Instrument::streamNextChunk()
{
    const int chunk = qMax(1, m_options.chunkSize);
    // A paced line takes the next chunk only when the previous one has nearly gone out.
    while (m_stream.active && m_link->backlog() < chunk) {
        const Transfer& t = m_stream.transfer;
        const qint64 offset = m_stream.offset;
        // The timer keeps firing but every pass breaks here, so nothing more is sent.
        if (m_options.stallAfter >= 0 && offset >= m_options.stallAfter && offset < t.bytes.size())
            break; // gone silent; only the host's END (or a new request) ends it
        if (offset < t.bytes.size() || offset == 0) {
            emitFrame(Wire::dataReply(QStringLiteral("chunk"), t.seq, { { "path", t.devicePath }, { "offset", offset } },
                                      t.bytes.mid(offset, chunk)));
            // With abortTransfers only the first chunk goes out before the abort.
            if (m_options.abortTransfers) {
                m_stream.active = false;
                reply(QStringLiteral("abort"), t.seq, { { "path", t.devicePath }, { "reason", "instrument stopped" } });
                break;
            }
            m_stream.offset = offset + chunk;
            if (offset + chunk < t.bytes.size())
                continue;
        }
        m_stream.active = false;
        // With badCrc the value is altered so that the host's check fails; it is sent as a double
        // because JSON numbers are doubles.
        const quint32 crc = crc32(t.bytes) ^ (m_options.badCrc ? 0x5A5Au : 0u);
        reply(QStringLiteral("end"), t.seq, { { "path", t.devicePath }, { "size", t.bytes.size() }, { "crc", double(crc) } });
    }
    // The timer runs only while a stream is active, and each tick sends as much as the backlog
    // allows.
    if (m_stream.active && !m_streamTimer->isActive())
        m_streamTimer->start();
    else if (!m_stream.active)
        m_streamTimer->stop();
}

// Clears the stream before replying, so a later ready END finds nothing active.
void Instrument::abortStream(const QString& reason, int seq)
{
    const QString path = m_stream.transfer.devicePath;
    m_stream = Stream();
    if (m_streamTimer)
        m_streamTimer->stop();
    reply(QStringLiteral("abort"), seq, { { "path", path }, { "reason", reason } });
}

// Caches one folder's entries so that later entry commands for the same folder reuse them. A
// folder number outside the list gives an empty path, so the folder is reported as not found.
void Instrument::listFolderEntries(int folder)
{
    m_listedFolder = folder;
    m_listedEntries = QJsonArray();
    const QString devicePath = folders().value(folder);
    m_listedFolderFound = !devicePath.isEmpty();
    if (!m_listedFolderFound)
        return;
    const QJsonObject list = listing(devicePath);
    // Recordings, then instant data, then measurement files.
    m_listedEntries = list.value(QStringLiteral("sound")).toArray();
    for (const QJsonValue& v : list.value(QStringLiteral("instant")).toArray())
        m_listedEntries.append(v);
    for (const QJsonValue& v : list.value(QStringLiteral("measure")).toArray())
        m_listedEntries.append(QJsonObject { { "type", "measure" }, { "path", v.toString() } });
}

// KVR7730 has its own command set and never reaches the shared commands below.
void Instrument::handle(const QJsonObject& command)
{
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    const int seq = command.value(QStringLiteral("seq")).toInt();
    auto arg = [&command](const char* name) { return command.value(QLatin1String(name)); };

    if (m_group == SimGroup::KVR7730) {
        if (cmd == QLatin1String("read")) {
            const int index = arg("index").toInt();
            // Index 0 reads the template; records are numbered from 1, and an index out of range
            // gives a null record.
            if (index == 0) {
                reply(QStringLiteral("template"), seq, { { "template", m_7730.value(QStringLiteral("template")) } });
                return;
            }
            const QJsonArray records = m_7730.value(QStringLiteral("records")).toArray();
            reply(QStringLiteral("read"), seq, { { "index", index },
                                                 { "record", index >= 1 && index <= records.size() ? records.at(index - 1) : QJsonValue() } });
        } else if (cmd == QLatin1String("readInfo")) {
            reply(QStringLiteral("auth"), seq, { { "info", QJsonObject { { "instrumentSerialType", m_options.model },
                                                                         { "instrumentSerialNumber", m_options.serial },
                                                                         { "Expose", true } } } });
        } else if (cmd == QLatin1String("writeTemplate")) {
            m_7730.insert(QStringLiteral("template"), arg("template"));
            // The value is stored whatever it is; ok only reports whether it was an object.
            reply(QStringLiteral("writeTemplate"), seq, { { "ok", arg("template").isObject() } });
        } else if (cmd == QLatin1String("readTimeList")) {
            reply(QStringLiteral("timeList"), seq, { { "list", m_7730.value(QStringLiteral("timeList")) } });
        } else if (cmd == QLatin1String("setTimeList")) {
            m_7730.insert(QStringLiteral("timeList"), arg("list"));
            reply(QStringLiteral("setTimeList"), seq);
        } else {
            reply(QStringLiteral("error"), seq, { { "for", cmd }, { "text", "unknown command" } });
        }
        return;
    }

    if (cmd == QLatin1String("connect")) {
        reply(QStringLiteral("connect"), seq, { { "model", m_options.model }, { "sn", m_options.serial } });
    } else if (cmd == QLatin1String("auth")) {
        reply(QStringLiteral("auth"), seq, { { "info", QJsonObject {
            { "instrumentSerialType", m_options.model }, { "instrumentSerialNumber", m_options.serial },
            { "microphoneSerialType", "MP201" }, { "microphoneSerialNumber", "M-20481" },
            { "softwareVersion", "V2.3.1" }, { "hardwareVersion", "H1.4" },
            { "total", true }, { "sta", true }, { "OCT1", true }, { "OCT3", true }, { "FFT", m_group == SimGroup::KVR8870 },
            { "reverberation", false }, { "H24", m_group != SimGroup::KVR7740 }, { "Expose", true },
            { "indoor", m_group == SimGroup::KVR8870 }, { "Sti", false } } } });
    } else if (cmd == QLatin1String("calCount")) {
        reply(QStringLiteral("calCount"), seq, { { "count", 3 } });
    } else if (cmd == QLatin1String("calData")) {
        const int index = arg("index").toInt();
        reply(QStringLiteral("calData"), seq, { { "index", index }, { "record", QJsonObject {
            { "instrumentType", m_options.model }, { "instrumentNum", m_options.serial },
            { "calibrationTime", QStringLiteral("2024-02-%1 09:30:00").arg(index + 1, 2, 10, QLatin1Char('0')) },
            { "humidity", "45" }, { "temperature", "22.5" }, { "atmosphericPressure", "101.3" },
            { "microphoneModel", "MP201" }, { "microphoneNum", "M-20481" }, { "freeFieldCorrection", "0.0" },
            { "microphoneSensitivityLevel", "-26.0" }, { "measureRange", "20-130" },
            { "soundCalibrationSoundLevel", "94.0" }, { "calibrationSoundLevel", "93.9" },
            { "calibrationFrequent", "1000" } } } });
    } else if (cmd == QLatin1String("realtime")) {
        reply(QStringLiteral("realtime"), seq, { { "data", m_live.record(arg("type").toString()) } });
    } else if (cmd == QLatin1String("file")) {
        startFile(arg("path").toString(), seq);
    } else if (cmd == QLatin1String("ready")) {
        const QString status = arg("status").toString();
        if (status == QLatin1String("END") && m_stream.active) {
            abortStream(QStringLiteral("host ended the transfer"), seq);
            return;
        }
        // A ready that isn't END, or an END with no stream, acts only on a transfer still waiting
        // after READY.
        if (m_transfer.devicePath.isEmpty() || !m_transfer.waiting)
            return; // nothing waits for an answer
        if (status == QLatin1String("END")) {
            const QString path = m_transfer.devicePath;
            m_transfer = Transfer();
            reply(QStringLiteral("abort"), seq, { { "path", path }, { "reason", "host ended the transfer" } });
        } else {
            streamFile();
        }
    } else if (cmd == QLatin1String("path") && m_group != SimGroup::KVR8870) {
        const QJsonObject list = listing(arg("path").toString());
        reply(QStringLiteral("path"), seq, list);
        // Only the "/" summary has scanned, so only a root listing is followed by an info message,
        // sent with seq 0.
        if (list.contains(QStringLiteral("scanned")))
            reply(QStringLiteral("info"), 0, { { "text", QStringLiteral("%1 files scanned").arg(list.value(QStringLiteral("scanned")).toInt()) } });
    } else if (cmd == QLatin1String("folderCount") && m_group == SimGroup::KVR8870) {
        reply(QStringLiteral("folderCount"), seq, { { "count", folders().size() } });
    } else if ((cmd == QLatin1String("folder") || cmd == QLatin1String("entry")) && m_group == SimGroup::KVR8870) {
        const int folder = arg("folder").toInt();
        // A folder's count is asked before its entries: it reads the folder afresh, and the
        // entries that follow reuse that reading instead of listing the folder per entry.
        if (cmd == QLatin1String("folder") || folder != m_listedFolder)
            listFolderEntries(folder);
        if (!m_listedFolderFound) {
            reply(QStringLiteral("error"), seq, { { "for", cmd }, { "text", "no such folder" } });
            return;
        }
        const QJsonArray& entries = m_listedEntries;
        if (cmd == QLatin1String("folder")) {
            reply(QStringLiteral("folder"), seq, { { "folder", folder }, { "count", entries.size() } });
            return;
        }
        const int file = arg("file").toInt();
        if (file < 0 || file >= entries.size()) {
            reply(QStringLiteral("error"), seq, { { "for", cmd }, { "text", "no such entry" } });
            return;
        }
        QJsonObject entry = entries.at(file).toObject();
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("measure")) {
            QFile content(localPath(entry.value(QStringLiteral("path")).toString()));
            content.open(QIODevice::ReadOnly);
            // Measurement entries carry the file's bytes as base64 text.
            entry.insert(QStringLiteral("content"), QString::fromLatin1(content.readAll().toBase64()));
        }
        reply(QStringLiteral("entry"), seq, { { "folder", folder }, { "file", file }, { "entry", entry } });
    } else {
        reply(QStringLiteral("error"), seq, { { "for", cmd }, { "text", "unknown command" } });
    }
}
