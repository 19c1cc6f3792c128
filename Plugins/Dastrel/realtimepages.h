#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// One live page of the real-time panel. The untranslated name is the page's identity (tree rows,
// charts, request types); its translation is only what the tree shows.
struct RealTimePage
{
    const char* name;        // "1/1 octave", "1/3 octave", "Integrating", "Statistics"
    const char* column;      // the dataInfo flag that offers the page
    const char* requestType; // the "askRealTimeData" context and the record's "dataType"
    bool lineChart;          // the statistics trend; the others are bar charts
};

namespace RealTimePages {

// The four pages in their fixed order.
const QVector<RealTimePage>& all();
const RealTimePage* byName(const QString& name);
// The page whose translation (in the current language) is displayName.
const RealTimePage* byDisplayName(const QString& displayName);
QString displayName(const RealTimePage& page);
// The request type of the page named name; empty for no page.
QString requestType(const QString& name);

} // namespace RealTimePages

// The bars of one live record, in display order.
struct RealTimeBars
{
    QVector<QString> names;
    QVector<double> values;
};

namespace RealTimeRecord {

// The twelve level bars of a "Base" record; a missing or non-numeric level reads 0.
RealTimeBars baseLevels(const QMap<QVariant, QVariant>& record);
// The band bars of an "Oct1" or "Oct3" record: band names get "Hz" unless they name a sound
// pressure level ("SPL"). False when the name and value lists differ in length.
bool octaveBands(const QMap<QVariant, QVariant>& record, const QString& kind, RealTimeBars* bars);
// A level text as a number; text that is no number reads 0.
double levelOf(const QVariant& text);

} // namespace RealTimeRecord
