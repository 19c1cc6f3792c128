/*
 * Dosimeter protocol. Static builders make the command frames with no serial number, and
 * handleReply routes each reply by its rsp to a signal. The first reply of a connection that
 * carries sn only identifies the device. Later read replies become a packed record plus a row map
 * keyed by insert placeholders. The row and the record text are both taken from the packed
 * record's fields, not from the JSON. The record is handed over with sigGetData.
 */
#include "kvr7730protocal.h"

#include "measuretype.h"
#include "recordtext.h"
#include "wire.h"

#include <QDateTime>
#include <QJsonDocument>

#include <memory>

namespace {

// Model name used when neither the reply nor the record names one.
const QString kModel = QStringLiteral("KVR7730");

// Returns the text after the first separator, or the whole text when there is none; e.g. "F:98.2"
// with ':' gives "98.2".
QString partAfter(const QString& text, QChar separator)
{
    const int at = text.indexOf(separator);
    return at < 0 ? text : text.mid(at + 1);
}

// Returns the text before the first separator, or an empty string when there is none; e.g.
// "F:98.2" gives "F", and "98.2" gives "".
QString partBefore(const QString& text, QChar separator)
{
    const int at = text.indexOf(separator);
    return at < 0 ? QString() : text.left(at);
}

// "01h00min00s TM=00h30min15s" -> Ts and Tm as hh:mm:ss; Tm from the start and end when
// the dosimeter did not store it.
QPair<QString, QString> durations(const QString& ts, const QString& start, const QString& end)
{
    // Takes its argument by value, so replace and remove work on a copy. "TM=00h30min15s" becomes
    // "TM=00:30min15s", then "TM=00:30:15s", then "TM=00:30:15", and finally "00:30:15". Removing
    // every 's' is safe only because no other 's' occurs in these values.
    auto clock = [](QString text) {
        return text.replace(QLatin1String("h"), QLatin1String(":"))
            .replace(QLatin1String("min"), QLatin1String(":"))
            .remove(QLatin1Char('s'))
            .remove(QLatin1String("TM="));
    };
    // In the stored form, the part before the space is Ts and the part after it is Tm; value()
    // gives an empty string when there is no second part.
    if (ts.contains(QLatin1String("TM="))) {
        const QStringList parts = ts.split(QLatin1Char(' '));
        return { clock(parts.value(0)), clock(parts.value(1)) };
    }
    const QString form = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const QDateTime from = QDateTime::fromString(start, form);
    const QDateTime to = QDateTime::fromString(end, form);
    // Without a stored Tm, Tm is end minus start in seconds. It is clamped at 0 when the end is
    // before the start, and it is 0 when either time fails to parse in the given format; e.g. 3725
    // s gives "01:02:05".
    const qint64 seconds = from.isValid() && to.isValid() ? qMax<qint64>(0, from.secsTo(to)) : 0;
    const QString tm = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return { clock(ts), tm };
}

} // namespace

KVR7730Protocal::KVR7730Protocal(IReceiveFilter* filter, ILogger* logger, QObject* parent)
    : BaseProtocal(filter, logger, parent)
{
}

QByteArray KVR7730Protocal::getCmdRead(int n)
{
    return Wire::command(QStringLiteral("read"), QStringLiteral("1"), QString(),
                         { { QStringLiteral("index"), n } });
}

QByteArray KVR7730Protocal::sendCurrencyCmdReadInfo()
{
    return Wire::command(QStringLiteral("readInfo"), QStringLiteral("2"), QString());
}

QByteArray KVR7730Protocal::sendCmdWriteTemplate(const QJsonObject& tpl)
{
    return Wire::command(QStringLiteral("writeTemplate"), QStringLiteral("3"), QString(),
                         { { QStringLiteral("template"), tpl } });
}

QByteArray KVR7730Protocal::sendCmdReadTimeList()
{
    return Wire::command(QStringLiteral("readTimeList"), QStringLiteral("4"), QString());
}

QByteArray KVR7730Protocal::sendCmdSetTimeList(const QJsonObject& list)
{
    return Wire::command(QStringLiteral("setTimeList"), QStringLiteral("5"), QString(),
                         { { QStringLiteral("list"), list } });
}

void KVR7730Protocal::handleReply(const QJsonObject& reply)
{
    const QString rsp = reply.value(QStringLiteral("rsp")).toString();
    // m_identified is only ever set here, so one protocol object identifies its device once. Any
    // reply with sn seen before that is consumed whatever its rsp; later replies with sn go
    // through the rsp dispatch.
    if (!m_identified && reply.contains(QStringLiteral("sn"))) {
        // The dosimeter has no connect command: the answer to the connection's first read
        // only names it, so no record reaches the database before a download asks for it.
        m_identified = true;
        // toString(kModel) gives the default model when the member is missing or is not a string.
        const QString model = reply.value(QStringLiteral("model")).toString(kModel);
        emit connectDeviceInfo(model, reply.value(QStringLiteral("sn")).toString());
        return;
    }
    if (rsp == QLatin1String("read"))
        handleRecord(reply);
    else if (rsp == QLatin1String("template"))
        emit sigGetTemplateInfo(reply.value(QStringLiteral("template")).toObject());
    else if (rsp == QLatin1String("auth"))
        emit sigGetAuthInfo(reply.value(QStringLiteral("info")).toObject());
    else if (rsp == QLatin1String("writeTemplate"))
        emit sigSetResult(reply.value(QStringLiteral("ok")).toBool());
    else if (rsp == QLatin1String("timeList"))
        emit sigGetTimeListResult(reply.value(QStringLiteral("list")).toObject());
    else if (rsp == QLatin1String("setTimeList"))
        emit sigSetTimeListResult();
    else
        BaseProtocal::handleReply(reply);
}

void KVR7730Protocal::handleRecord(const QJsonObject& reply)
{
    // A reply whose record is missing or not an object emits nothing, so that slot produces no
    // sigGetData.
    const QJsonValue recordValue = reply.value(QStringLiteral("record"));
    if (!recordValue.isObject())
        return; // an empty slot
    const QJsonObject source = recordValue.toObject();
    auto field = [&source](const char* name) { return source.value(QLatin1String(name)).toString(); };

    // The record is held in a unique_ptr while it is filled, so it is freed if anything throws.
    // release() at the emit passes ownership to the receiver.
    auto record = std::make_unique<packRecvAll>();
    PACK_SET(*record, head, QStringLiteral("KVR"));
    // len is the size of the whole packed struct; num is the slot index taken from the reply (0
    // when absent).
    record->len = int(sizeof(packRecvAll));
    record->cmd = 1;
    record->num = reply.value(QStringLiteral("index")).toInt();
    record->state = 0;
    // Only instrumentType falls back to a default (kModel). Every other field takes an empty
    // string when its member is missing or not a string.
    PACK_SET(*record, instrumentType, source.value(QStringLiteral("instrumentType")).toString(kModel));
    PACK_SET(*record, instrumentSerialNumber, field("instrumentSerialNumber"));
    PACK_SET(*record, StartTime, field("StartTime"));
    PACK_SET(*record, EndTime, field("EndTime"));
    PACK_SET(*record, Exposure, field("Exposure"));
    PACK_SET(*record, Dose, field("Dose"));
    PACK_SET(*record, Leq_t, field("Leq_t"));
    PACK_SET(*record, Lex_8h, field("Lex_8h"));
    PACK_SET(*record, Lmax, field("Lmax"));
    PACK_SET(*record, Lmin, field("Lmin"));
    PACK_SET(*record, NLpeak1, field("NLpeak1"));
    PACK_SET(*record, NLpeak2, field("NLpeak2"));
    PACK_SET(*record, NLpeak3, field("NLpeak3"));
    PACK_SET(*record, LCpeak, field("LCpeak"));
    PACK_SET(*record, SEL, field("SEL"));
    PACK_SET(*record, SensitivityLevel, field("SensitivityLevel"));
    PACK_SET(*record, CALSPL, field("CALSPL"));
    PACK_SET(*record, CalibrationDate, field("CalibrationDate"));
    PACK_SET(*record, TS, field("TS"));
    PACK_SET(*record, OverLoad, field("OverLoad"));
    PACK_SET(*record, No2SoftwareName, field("No2SoftwareName"));
    PACK_SET(*record, tail, QStringLiteral("END"));

    // The row and the record text come from the packed record, so both show what the export reads.
    const packRecvAll& r = *record;
    const QString start = PACK_GET(r, StartTime);
    const auto times = durations(PACK_GET(r, TS), start, PACK_GET(r, EndTime));
    const QString lmaxText = PACK_GET(r, Lmax);
    // Lmax arrives as a prefix and a level separated by ':'. The prefix becomes the time weighting
    // and the part after it the level; Lmin is split the same way.
    const QString timeWeight = partBefore(lmaxText, QLatin1Char(':'));
    // The order of this list is the order of the record text's lines and of the jsonKey string.
    // The QJsonObject built from it keeps its own key order.
    const QList<QPair<QString, QString>> pairs = {
        { QStringLiteral("仪器型号"), PACK_GET(r, instrumentType) },
        { QStringLiteral("机号"), PACK_GET(r, instrumentSerialNumber) },
        { QStringLiteral("测量开始时间"), start },
        { QStringLiteral("测量结束时间"), PACK_GET(r, EndTime) },
        { QStringLiteral("Ts"), times.first },
        { QStringLiteral("Tm"), times.second },
        { QStringLiteral("时间计权"), timeWeight },
        { QStringLiteral("频率计权"), QStringLiteral("A") },
        { QStringLiteral("Lmax"), partAfter(lmaxText, QLatin1Char(':')) },
        { QStringLiteral("Lmin"), partAfter(PACK_GET(r, Lmin), QLatin1Char(':')) },
        { QStringLiteral("Leq,T"), PACK_GET(r, Leq_t) },
        { QStringLiteral("LCpeak"), PACK_GET(r, LCpeak) },
        { QStringLiteral("LEX,8h"), PACK_GET(r, Lex_8h) },
        { QStringLiteral("SEL"), PACK_GET(r, SEL) },
        { QStringLiteral("DOSE"), PACK_GET(r, Dose) },
        { QStringLiteral("E"), PACK_GET(r, Exposure) },
        { QStringLiteral("NLApeak>120dB"), partAfter(PACK_GET(r, NLpeak1), QLatin1Char('=')) },
        { QStringLiteral("NLApeak>130dB"), partAfter(PACK_GET(r, NLpeak2), QLatin1Char('=')) },
        { QStringLiteral("NLApeak>140dB"), partAfter(PACK_GET(r, NLpeak3), QLatin1Char('=')) },
        { QStringLiteral("校准声压级"), PACK_GET(r, CALSPL) },
        { QStringLiteral("校准时间"), PACK_GET(r, CalibrationDate) },
        { QStringLiteral("灵敏度级"), PACK_GET(r, SensitivityLevel) },
    };
    QJsonObject json;
    // keys ends every label with ';', e.g. "a;b;" for two labels.
    QString keys;
    for (const auto& pair : pairs) {
        json.insert(pair.first, pair.second);
        keys += pair.first + QLatin1Char(';');
    }
    // The text's two header lines are a fixed heading and the start time, normalized the same way
    // as the row's measureTime; the pairs keep the start time unnormalized.
    const QString text = RecordText::compose(
        { QStringLiteral("KVR7730 个人声暴露计"), QStringLiteral("测量开始时间:") + RecordText::normalizeDateTime(start) },
        pairs);

    // Keys are the insert's named placeholders, each with its leading colon.
    QMap<QVariant, QVariant> row;
    auto put = [&row](const char* key, const QVariant& value) { row.insert(QString::fromLatin1(key), value); };
    put(":channel", 1);
    // Each record draws a fresh id from RecordText::nextId(). id_i and id_s are both -1, one as an
    // int and one as text.
    put(":id_d", RecordText::nextId());
    put(":id_i", -1);
    put(":id_s", QStringLiteral("-1"));
    // dataType is the code of the exposure kind; measureModel and frequentWeight are fixed texts
    // for this model.
    put(":dataType", LinnetKind::codeOf(measureType_Expose));
    put(":measureModel", QStringLiteral("声暴露级"));
    put(":instrumentType", PACK_GET(r, instrumentType));
    put(":frequentWeight", QStringLiteral("A"));
    put(":timeWeight", timeWeight);
    put(":instrumentNum", PACK_GET(r, instrumentSerialNumber));
    put(":measureTime", RecordText::normalizeDateTime(start));
    put(":Tm", times.second);
    put(":E", PACK_GET(r, Exposure));
    put(":DOSE", PACK_GET(r, Dose));
    put(":LeqT", PACK_GET(r, Leq_t));
    put(":LCpeek", PACK_GET(r, LCpeak));
    put(":LEX8h", PACK_GET(r, Lex_8h));
    put(":Lmax", partAfter(lmaxText, QLatin1Char(':')));
    put(":Lmin", partAfter(PACK_GET(r, Lmin), QLatin1Char(':')));
    put(":SEL", PACK_GET(r, SEL));
    put(":CalibratedSoundPressureLevel", PACK_GET(r, CALSPL));
    put(":sensitivity", PACK_GET(r, SensitivityLevel));
    // The calibration date is normalized for the row but left raw in the record text and the JSON.
    put(":calibrationTime", RecordText::normalizeDateTime(PACK_GET(r, CalibrationDate)));
    put(":Ts", times.first);
    put(":dataText", text);
    put(":dataJson", QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    put(":jsonKey", keys);
    put(":NLPeak120", partAfter(PACK_GET(r, NLpeak1), QLatin1Char('=')));
    put(":NLPeak130", partAfter(PACK_GET(r, NLpeak2), QLatin1Char('=')));
    put(":NLPeak140", partAfter(PACK_GET(r, NLpeak3), QLatin1Char('=')));

    // The record's ownership passes with the signal. A queued connection can carry both arguments
    // because their types are registered by registerLinnetMetaTypes.
    emit sigGetData(row, record.release());
}
