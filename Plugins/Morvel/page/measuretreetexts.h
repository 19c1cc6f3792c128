#pragma once

// The category tree's texts of the measurement page: three titles and the items of each, as
// source texts of the "MeasuerView" translation context, with the English forms the language
// switch maps the tree through.

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace MeasureTree {

// A source text of the "MeasuerView" context; the disambiguation lets one Chinese text translate
// differently under two titles.
struct Text
{
    struct Source
    {
        const char* text;
        const char* disambiguation;
    } source;
    const char* english;
};

enum Title { IntegralTitle = 0, InstantTitle = 1, RecordingTitle = 2, TitleCount = 3 };

extern const std::array<Text, 3> kTitles;
extern const std::array<Text, 8> kIntegralItems;  // index = dataType
extern const std::array<Text, 6> kInstantItems;   // index = soundRecodeDialogType 0..5
extern const std::array<Text, 1> kRecordingItems; // soundRecodData

// The dataInfo columns that switch the items on, in item order.
extern const std::array<const char*, 8> kIntegralColumns;
extern const std::array<const char*, 6> kInstantColumns;
extern const char* const kRecordingColumn;

// The items of a title, translated in the current language.
QStringList translatedTitles();
QStringList translatedItems(int title);

// English tree text -> Chinese (m_Chinese), and Chinese -> English (m_English). The Chinese total
// item has one English form per title: the map holds the integral one, englishOf() knows both.
QMap<QString, QString> chineseByEnglish();
QMap<QString, QString> englishByChinese();

// A tree text in the other language, for an item under the given title (-1 for a title itself);
// empty when the text is not a tree text of the source language.
QString toEnglish(const QString& chinese, int title);
QString toChinese(const QString& english);

} // namespace MeasureTree
