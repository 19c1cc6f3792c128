/*
 * Maps each browser page type to its measurement kind and untranslated key, and builds the SQL
 * statements that list its entries. Every lookup checks the type's range before it indexes kPages,
 * returning an empty result for a type outside it.
 */
#include "browserpages.h"

#include "recordtable/recordtypes.h"

#include "measuretype.h"
#include "recordids.h"

#include <QtGlobal>

namespace BrowserPages {

namespace {

struct PageRow
{
    // The recordings row holds -1: instantCode never reads this field for it.
    int measureKind; // the measurement kind whose instant-data code the page lists; -1: recordings
    const char* key;
};

// Indexed by soundRecodeDialogType.
const PageRow kPages[kCount] = {
    {measureType_TolData, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据总值数据")},
    {measureType_StaData, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据统计数据")},
    {measureType_OCT1, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据1/1 octave")},
    {measureType_OCT3, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据1/3 octave")},
    {measureType_INDOOR, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据室内测量数据")},
    {measureType_Expose, QT_TRANSLATE_NOOP("soundRecodeView", "瞬时数据声暴露级数据")},
    {-1, QT_TRANSLATE_NOOP("soundRecodeView", "录音文件录音")},
};

} // namespace

// kPages is indexed by the page type itself, so this range test keeps the index inside its seven
// rows only while TolInInstantData is 0 and soundRecodData is 6.
bool isValid(int pageType)
{
    return pageType >= TolInInstantData && pageType <= soundRecodData;
}

bool isInstant(int pageType)
{
    return isValid(pageType) && pageType != soundRecodData;
}

QString instantCode(int pageType)
{
    // The recordings page and invalid types get an empty code; readList still binds it, and the
    // recordings statement has no :dataType to take it.
    return isInstant(pageType) ? RecordIds::instantKindOf(kPages[pageType].measureKind) : QString();
}

const char* pageKey(int pageType)
{
    // An invalid type gives an empty key instead of a null pointer, so callers can pass the result
    // straight to tr().
    return isValid(pageType) ? kPages[pageType].key : "";
}

QString listStatement(int pageType, bool windowed)
{
    // The recordings page reads soundRecord and filters only by channel and, when windowed, by
    // measureTime.
    if (pageType == soundRecodData) {
        return windowed ? QStringLiteral("select * from soundRecord where channel=:channel AND ( measureTime BETWEEN "
                                         ":beginTime AND :endTime) order by measureTime desc")
                        : QStringLiteral("select * from soundRecord where channel=:channel order by measureTime desc");
    }
    if (!windowed)
        return QStringLiteral(
            "select * from instantTime where dataType=:dataType AND channel=:channel order by measureTime desc");
    // The statements of the later kinds carry a second space before the first AND; kept as they are.
    const bool early = pageType <= OCT1InstantData;
    // Example: StaInstantData gets an empty argument, giving ":dataType AND (", while
    // OCT3InstantData gets " ", giving ":dataType  AND (".
    return QStringLiteral("select * from instantTime where dataType=:dataType %1AND ( measureTime BETWEEN :beginTime "
                          "AND :endTime) AND channel=:channel order by measureTime desc")
        .arg(early ? QString() : QStringLiteral(" "));
}

} // namespace BrowserPages
