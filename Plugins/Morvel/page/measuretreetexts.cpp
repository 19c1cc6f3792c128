/*
 * Turns the four static tables of tree texts into the lists and lookup maps the measurement page
 * uses. translatedTitles and translatedItems run each table's source text through
 * QCoreApplication::translate, so every list keeps its table's order and a list index is an index
 * into that table. chineseByEnglish and englishByChinese walk all four tables through forEachText,
 * titles first, and keep only the first text met for each key. toEnglish first looks through the
 * instant-data items when asked about that title, then falls back to englishByChinese; both map
 * functions rebuild their map on every call.
 */
#include "measuretreetexts.h"

#include <QCoreApplication>

namespace MeasureTree {

namespace {
// This has to equal the context given to QT_TRANSLATE_NOOP3 in the tables below, or no lookup
// finds the extracted entries.
const char* const kContext = "MeasuerView";

// Keeps the table's order, so the place of a text in the returned list is its index in the table;
// for the item tables that index is the dataType or dialog type the header names.
template<std::size_t N>
QStringList translate(const std::array<Text, N>& texts)
{
    // With an empty translator, each entry falls back to its Chinese source text.
    QStringList list;
    for (const Text& text : texts)
        list << QCoreApplication::translate(kContext, text.source.text, text.source.disambiguation);
    return list;
}

// Every (source, english) pair of the tree, titles first, in table order.
template<typename Visit>
void forEachText(Visit visit)
{
    // Titles come first, so for a text that is both a title and an item the title's pairing is the
    // one the maps keep.
    for (const Text& t : kTitles)
        visit(t);
    for (const Text& t : kIntegralItems)
        visit(t);
    for (const Text& t : kInstantItems)
        visit(t);
    for (const Text& t : kRecordingItems)
        visit(t);
}
} // namespace

// The order follows the Title enum: index 0 is IntegralTitle, 1 InstantTitle, 2 RecordingTitle.
const std::array<Text, 3> kTitles = { {
    { QT_TRANSLATE_NOOP3("MeasuerView", "积分数据", ""), "Historical record" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "瞬时数据", ""), "Logging" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "录音文件", ""), "Audio recording" },
} };

// The disambiguations "His" and "Logging" let one Chinese text such as "总值数据" translate
// differently here and under the instant-data title.
const std::array<Text, 8> kIntegralItems = { {
    { QT_TRANSLATE_NOOP3("MeasuerView", "总值数据", "His"), "Integral" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "统计数据", ""), "Statistics" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "1/1 octave", "His"), "1/1 octave" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "1/3 octave", "His"), "1/3 octave" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "Statistics_log", ""), "Statistics_log" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "声暴露级数据", ""), "Exposure" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "24小时数据", ""), "24-hour statistics" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "室内测量数据", ""), "Indoor" },
} };

const std::array<Text, 6> kInstantItems = { {
    { QT_TRANSLATE_NOOP3("MeasuerView", "总值数据", "Logging"), "Integrating" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "统计数据", ""), "Statistics" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "1/1 octave", "Logging"), "1/1 octave" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "1/3 octave", "Logging"), "1/3 octave" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "室内测量数据", ""), "Indoor" },
    { QT_TRANSLATE_NOOP3("MeasuerView", "声暴露级数据", ""), "Exposure" },
} };

const std::array<Text, 1> kRecordingItems = { {
    { QT_TRANSLATE_NOOP3("MeasuerView", "录音", ""), "Recording" },
} };

// These column names line up index by index with kIntegralItems and kInstantItems, so the same
// index picks an item and its column.
const std::array<const char*, 8> kIntegralColumns = { "measureAll", "measureSta", "measure1OCT", "measure3OCT",
                                                       "measureFFT", "measureExport", "measure24H", "measureINDOOR" };
const std::array<const char*, 6> kInstantColumns = { "instantAll", "instantSta", "instant1OCT", "instant3OCT",
                                                      "instantINDOOR", "instantIExport" };
const char* const kRecordingColumn = "sound";

QStringList translatedTitles()
{
    return translate(kTitles);
}

QStringList translatedItems(int title)
{
    switch (title) {
    case IntegralTitle: return translate(kIntegralItems);
    case InstantTitle: return translate(kInstantItems);
    case RecordingTitle: return translate(kRecordingItems);
    // Any other number, -1 included, gives an empty list.
    default: return {};
    }
}

QMap<QString, QString> chineseByEnglish()
{
    QMap<QString, QString> map;
    forEachText([&map](const Text& t) {
        // The first English key wins; "Statistics", which appears under two titles, is paired with
        // the same Chinese text both times, so skipping the second costs nothing.
        if (!map.contains(QString::fromUtf8(t.english)))
            map.insert(QString::fromUtf8(t.english), QString::fromUtf8(t.source.text));
    });
    return map;
}

QMap<QString, QString> englishByChinese()
{
    QMap<QString, QString> map;
    forEachText([&map](const Text& t) {
        // The first English form of a Chinese text is the integral one.
        if (!map.contains(QString::fromUtf8(t.source.text)))
            map.insert(QString::fromUtf8(t.source.text), QString::fromUtf8(t.english));
    });
    return map;
}

QString toEnglish(const QString& chinese, int title)
{
    // "总值数据" is "Integrating" under the instant-data title: the browser page's key and the
    // open-file routing need that form after a switch to English.
    if (title == InstantTitle) {
        // A linear search over six items; the first match is returned, so "总值数据" gives
        // "Integrating" here instead of the "Integral" that the map holds.
        for (const Text& t : kInstantItems) {
            if (chinese == QString::fromUtf8(t.source.text))
                return QString::fromUtf8(t.english);
        }
    }
    // Also covers titles and other items; an unknown text gives an empty string, which is
    // QMap::value's default.
    return englishByChinese().value(chinese);
}

QString toChinese(const QString& english)
{
    // "Integral" and "Integrating" are separate keys, so each of them maps back to "总值数据".
    return chineseByEnglish().value(english);
}

} // namespace MeasureTree
