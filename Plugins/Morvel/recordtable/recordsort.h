#pragma once

// Ordering of a record list by instrument number, place or start time. Keys are taken once per
// record and compared as a strict weak ordering: records without a usable key go last in both
// directions; instrument numbers that read as integers come before the others and compare as
// numbers, the rest as text; descending is the exact reverse of ascending.

#include "recordreader.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace RecordSort {

enum class Key { Number, Place, StartTime };

struct SortKey
{
    bool missing = true; // no usable key: last in both directions
    bool isText = false; // numbers before texts
    qint64 number = 0;
    QString text;
};

SortKey numberKey(const QString& instrumentNum);
SortKey placeKey(const QString& measurePlace);
SortKey startTimeKey(const QString& measureTime);

// Strictly before, by present keys only.
bool presentKeyLess(const SortKey& a, const SortKey& b);

inline bool goesBefore(const SortKey& a, const SortKey& b, bool ascending)
{
    if (a.missing || b.missing)
        return !a.missing && b.missing;
    return ascending ? presentKeyLess(a, b) : presentKeyLess(b, a);
}

template <class Record>
SortKey keyOf(const Record* record, Key key)
{
    if (!record)
        return SortKey();
    switch (key) {
    case Key::Number:
        return numberKey(record->instrumentNum);
    case Key::Place:
        return placeKey(record->measurePlace);
    case Key::StartTime:
        return startTimeKey(record->measureTime);
    }
    return SortKey();
}

// Sorts the list in place; records of equal keys keep their order.
template <class Record>
void sortRecords(QList<Record*>& list, Key key, bool ascending)
{
    std::vector<std::pair<SortKey, Record*>> keyed;
    keyed.reserve(size_t(list.size()));
    for (Record* record : qAsConst(list))
        keyed.emplace_back(keyOf(record, key), record);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return goesBefore(a.first, b.first, ascending);
    });
    for (int i = 0; i < list.size(); ++i)
        list[i] = keyed[size_t(i)].second;
}

} // namespace RecordSort
