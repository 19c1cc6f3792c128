/*
 * Turns the per-folder lists that the add calls fill, in arrival order, into the links a
 * measurement record stores: its recordings as one text and one instant-data id.
 */
#include "recordids.h"

#include "measuretype.h"

#include <QStringList>

QString RecordIds::soundIds(const QString& folder) const
{
    const auto it = m_folders.constFind(folder);
    // An unknown folder and one without recordings both give "-1"; ids 3 and 5 give "3;5".
    if (it == m_folders.constEnd() || it->sounds.isEmpty())
        return QStringLiteral("-1");
    QStringList ids;
    for (int id : it->sounds)
        ids.append(QString::number(id));
    return ids.join(QLatin1Char(';'));
}

int RecordIds::instantFor(const QString& folder, int measureKind) const
{
    const auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd() || it->instants.isEmpty())
        return -1;
    const QString wanted = instantKindOf(measureKind);
    // The first match in arrival order wins, and with none the folder's first entry is used:
    // entries (4, STATS_DRE) and (7, TOTAL_DRE) give 7 for the total kind and 4 for a kind with no
    // code.
    for (const auto& instant : it->instants) {
        if (instant.second == wanted)
            return instant.first;
    }
    return it->instants.first().first;
}

QString RecordIds::instantKindOf(int measureKind)
{
    switch (measureKind) {
    case measureType_TolData: return QStringLiteral("TOTAL_DRE");
    case measureType_StaData: return QStringLiteral("STATS_DRE");
    case measureType_OCT1: return QStringLiteral("1/1OCT_DRE");
    case measureType_OCT3: return QStringLiteral("1/3OCT_DRE");
    case measureType_Expose: return QStringLiteral("Expose_DRE");
    case measureType_INDOOR: return QStringLiteral("INDOOR_DRE");
    default: return QString();
    }
}
