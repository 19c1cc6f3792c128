/*
 * Holds the fixed table of the four live pages and turns live records into bar lists. A page is
 * found either by its untranslated name or by the text the tree shows, which is that name
 * translated in the page's context. requestType turns a page name into the type that the poll asks
 * for. The record helpers read each level as a double from text, and anything that is not a number
 * reads 0.
 */
#include "realtimepages.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// The tree's names are translated in the page's context.
const char* const kContext = "RealTimeView";
} // namespace

namespace RealTimePages {

const QVector<RealTimePage>& all()
{
    // A function-local static is built once, on the first call, so the pointers that byName and
    // byDisplayName return stay valid for the program's life.
    static const QVector<RealTimePage> pages{
        { QT_TRANSLATE_NOOP("RealTimeView", "1/1 octave"), "realTime1OCT", "Oct1", false },
        { QT_TRANSLATE_NOOP("RealTimeView", "1/3 octave"), "realTime3OCT", "Oct3", false },
        { QT_TRANSLATE_NOOP("RealTimeView", "Integrating"), "realTimeAll", "Base", false },
        { QT_TRANSLATE_NOOP("RealTimeView", "Statistics"), "realTimeSta", "Sta", true },
    };
    return pages;
}

const RealTimePage* byName(const QString& name)
{
    for (const RealTimePage& page : all()) {
        if (name == QLatin1String(page.name))
            return &page;
    }
    return nullptr;
}

const RealTimePage* byDisplayName(const QString& name)
{
    for (const RealTimePage& page : all()) {
        // Compares against the current language's translation, so a text shown before a language
        // change no longer matches.
        if (name == displayName(page))
            return &page;
    }
    return nullptr;
}

QString displayName(const RealTimePage& page)
{
    return QCoreApplication::translate(kContext, page.name);
}

QString requestType(const QString& name)
{
    const RealTimePage* page = byName(name);
    // For example, "Integrating" gives "Base"; an unknown or empty name gives an empty string.
    return page ? QString::fromLatin1(page->requestType) : QString();
}

} // namespace RealTimePages

namespace RealTimeRecord {

double levelOf(const QVariant& text)
{
    // Read in double precision: a level widened from a float would show as 62.0999985 for 62.1.
    return text.toString().toDouble();
}

RealTimeBars baseLevels(const QMap<QVariant, QVariant>& record)
{
    // Record key and the bar it is shown as; the three 1 s equivalent levels read as "Leq,t".
    static const char* const kLevels[][2] = {
        { "LAFp", "LAFp" }, { "LASp", "LASp" }, { "LAIp", "LAIp" },
        { "LCFp", "LCFp" }, { "LCSp", "LCSp" }, { "LCIp", "LCIp" },
        { "LZFp", "LZFp" }, { "LZSp", "LZSp" }, { "LZIp", "LZIp" },
        { "LAeq1s", "LAeq,t" }, { "LCeq1s", "LCeq,t" }, { "LZeq1s", "LZeq,t" },
    };
    RealTimeBars bars;
    for (const auto& level : kLevels) {
        bars.names << QString::fromLatin1(level[1]);
        // A record without the key yields an invalid QVariant, whose text is empty and so reads 0.
        bars.values << levelOf(record.value(QString::fromLatin1(level[0])));
    }
    return bars;
}

bool octaveBands(const QMap<QVariant, QVariant>& record, const QString& kind, RealTimeBars* bars)
{
    const QStringList bands = record.value(QStringLiteral("Freq") + kind).toStringList();
    const QStringList values = record.value(QStringLiteral("Data") + kind).toStringList();
    // When the lists differ in length, *bars is left untouched.
    if (bands.size() != values.size())
        return false;
    *bars = RealTimeBars();
    for (int i = 0; i < bands.size(); ++i) {
        const QString& band = bands.at(i);
        // For example, a band "500" becomes "500Hz", while a band whose name contains "SPL" stays
        // as it is.
        bars->names << (band.contains(QLatin1String("SPL")) ? band : band + QStringLiteral("Hz"));
        bars->values << levelOf(values.at(i));
    }
    return true;
}

} // namespace RealTimeRecord
