/*
 * Turns a record-table column name into one identity that does not depend on the display language.
 * The identity is the text before the first slash, with trailing sort arrows and blanks removed;
 * an English term from the fixed term table is then replaced by its paired name. same() compares
 * two names only through that identity. The term table is built on the first call and shared by
 * every later call.
 */
#include "columnidentity.h"

namespace ColumnIdentity {

const QVector<QPair<QString, QString>>& terms()
{
    static const QVector<QPair<QString, QString>> table{
        { QStringLiteral("Model"), QStringLiteral("仪器型号") },
        { QStringLiteral("Number"), QStringLiteral("仪器机号") },
        { QStringLiteral("Name"), QStringLiteral("测点名") },
        { QStringLiteral("Method"), QStringLiteral("测量方式") },
        { QStringLiteral("Start Time"), QStringLiteral("测量开始时间") },
        { QStringLiteral("Time Weighting"), QStringLiteral("时间计权") },
        { QStringLiteral("Freq. Weighting"), QStringLiteral("频率计权") },
        { QStringLiteral("Cal.SPL"), QStringLiteral("校准声压级") },
        { QStringLiteral("Cal. Time"), QStringLiteral("校准时间") },
        { QStringLiteral("Sensitivity"), QStringLiteral("灵敏度级") },
        { QStringLiteral("Range"), QStringLiteral("测量范围") },
        { QStringLiteral("Lng"), QStringLiteral("测点经度") },
        { QStringLiteral("Lat"), QStringLiteral("测点纬度") },
        { QStringLiteral("Index"), QStringLiteral("指标") },
        { QStringLiteral("Room Type"), QStringLiteral("房间类型") },
    };
    return table;
}

QString of(const QString& name)
{
    // section(…, 0, 0) keeps the text before the first '/', or the whole name when it has none:
    // "Leq/dB(A)" gives "Leq".
    QString base = name.section(QLatin1Char('/'), 0, 0).trimmed();
    // This loops, so several arrows with blanks between them all go: "Name ▴ ▾" loses "▾", is
    // trimmed, then loses "▴".
    while (base.endsWith(QChar(0x25B4)) || base.endsWith(QChar(0x25BE)))
        base = base.left(base.size() - 1).trimmed();
    // Whole names only: a term inside a longer name ("Lat" in "Latency") is no column of its own.
    for (const auto& [english, chinese] : terms()) {
        if (base == english)
            return chinese;
    }
    // A name that is no English term, such as a Chinese name or "LAeqT", is its own identity.
    return base;
}

bool same(const QString& a, const QString& b)
{
    const QString identity = of(a);
    // An empty identity matches nothing, not even another empty one. An example is a name that is
    // only "/dB" or only arrows.
    return !identity.isEmpty() && identity.compare(of(b), Qt::CaseInsensitive) == 0;
}

} // namespace ColumnIdentity
