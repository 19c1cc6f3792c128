/*
 * Builds the keys that sortRecords compares, one per record and field. An instrument number
 * becomes an integer key when its trimmed text parses in base 10, otherwise a text key. A place is
 * always a text key, and a start time becomes its numeric date-time key. Blank or unreadable input
 * leaves the key missing.
 */
#include "recordsort.h"

namespace RecordSort {

SortKey numberKey(const QString& instrumentNum)
{
    SortKey key;
    const QString trimmed = instrumentNum.trimmed();
    if (trimmed.isEmpty())
        return key;
    key.missing = false;
    bool isNumber = false;
    // For example, " 42 " trims to "42" and gives number 42, while "A7" fails to parse and keeps
    // the text "A7".
    key.number = trimmed.toLongLong(&isNumber, 10);
    key.isText = !isNumber;
    if (!isNumber)
        key.text = trimmed;
    return key;
}

SortKey placeKey(const QString& measurePlace)
{
    SortKey key;
    if (measurePlace.isEmpty())
        return key;
    key.missing = false;
    key.isText = true;
    key.text = measurePlace;
    return key;
}

SortKey startTimeKey(const QString& measureTime)
{
    SortKey key;
    const qint64 time = RecordReader::storedDateTimeKey(measureTime);
    if (time < 0)
        return key;
    key.missing = false;
    key.number = time;
    return key;
}

bool presentKeyLess(const SortKey& a, const SortKey& b)
{
    if (a.isText != b.isText)
        return !a.isText;
    if (a.isText)
        return a.text < b.text; // UTF-16 code units, letter case included
    return a.number < b.number;
}

} // namespace RecordSort
