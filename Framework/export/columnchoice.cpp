/*
 * Reads and stores per-page column choices and an instrument type's display flags through the main
 * database object. prune() removes hidden columns from several parallel lists, translate() swaps
 * the stored term pairs between languages, and save() updates a page type's row when one exists
 * and inserts it otherwise. Without a database every method does nothing or answers an empty list.
 */
#include "columnchoice.h"

#include "cdatabase.h"
#include "columnidentity.h"
#include "sqlstatements.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Column names of the display flags, in the order displayFlags reports those whose value reads
// true.
const char* const kFlagNames[] = { "measureAll", "measureSta", "measure1OCT", "measure3OCT",
                                   "measureFFT", "measureExport", "measure24H", "measureINDOOR" };

QMap<QVariant, QVariant> typeBind(int pageType)
{
    return { { QStringLiteral(":functionType"), pageType } };
}

} // namespace

QStringList ColumnChoice::hiddenNames(int pageType) const
{
    if (!m_db)
        return {};
    QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectFunctionChoise), typeBind(pageType));
    // Only the first stored row for the page type is used; its hide list is split on ";".
    if (!query.next())
        return {};
    return query.value(QStringLiteral("hideList")).toString().split(QLatin1Char(';'));
}

QStringList ColumnChoice::displayFlags(const QString& deviceType) const
{
    QStringList flags;
    if (!m_db)
        return flags;
    QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectDataInfo),
                                       { { QStringLiteral(":instrumentType"), deviceType } });
    // Flags are appended per row, so several rows for one instrument type can repeat a flag.
    while (query.next()) {
        for (const char* flag : kFlagNames) {
            if (query.value(QString::fromLatin1(flag)).toBool())
                flags << QString::fromLatin1(flag);
        }
    }
    return flags;
}

void ColumnChoice::prune(int pageType, const QStringList& offered, const QStringList& identities,
                         bool numberAsInstrumentNumber, const QVector<QStringList*>& lists) const
{
    QStringList hidden = hiddenNames(pageType);
    qDebug() << "selectDataNameList::dataNameList" << offered;
    qDebug() << "selectDataNameList::hideList" << hidden;
    // Only positions that every list has are examined, so the shortest list limits which columns
    // can be hidden.
    int reach = offered.size();
    for (const QStringList* list : lists)
        reach = std::min(reach, int(list->size()));
    QVector<int> marked;
    for (int i = 0; i < reach; ++i) {
        QString name = offered.at(i);
        // With numberAsInstrumentNumber, any offered name containing the number term is compared
        // as the fixed instrument-number name, whatever its offered text.
        if (numberAsInstrumentNumber && name.contains(QStringLiteral("机号")))
            name = QStringLiteral("仪器机号");
        const QString wanted = name.toLower();
        const QString identity = identities.value(i);
        for (int h = 0; h < hidden.size(); ++h) {
            const QString& entry = hidden.at(h);
            if (entry.isEmpty())
                continue;
            // A name matches case-blind against the trimmed entry, or by column identity when one
            // is known; empty entries, such as the one an empty hide list splits into, never
            // match.
            if (entry.trimmed().toLower() == wanted || (!identity.isEmpty() && ColumnIdentity::same(entry, identity))) {
                marked << i;
                // Each entry hides at most one column: a name listed once hides only its first
                // occurrence among the offered names.
                hidden.removeAt(h);
                break;
            }
        }
    }
    // From the back, so the earlier positions stay where they are.
    for (int m = marked.size() - 1; m >= 0; --m) {
        // With positions 1 and 3 marked, 3 is removed first, so position 1 still names the same
        // column in every list.
        for (QStringList* list : lists)
            list->removeAt(marked.at(m));
    }
}

void ColumnChoice::translate(QString& display, QString& hide, bool toEnglish)
{
    for (QString* text : { &display, &hide }) {
        // Pairs are applied one after another to text already changed, so a term produced by one
        // pair can be rewritten by a later pair.
        for (const auto& [english, chinese] : ColumnIdentity::terms()) {
            if (toEnglish)
                text->replace(chinese, english);
            else
                text->replace(english, chinese);
        }
    }
}

void ColumnChoice::translateStoredChoices(bool toEnglish)
{
    if (!m_db)
        return;
    for (int type = 0; type < 8; ++type) {
        // Read first, write after: the rows are stored back through the same connection.
        QVector<QPair<QString, QString>> rows;
        QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectFunctionChoise), typeBind(type));
        while (query.next())
            rows.append({ query.value(QStringLiteral("displayList")).toString(), query.value(QStringLiteral("hideList")).toString() });
        // Ends the read query before any write goes through the connection.
        query.finish();
        for (auto& [display, hide] : rows) {
            qDebug() << "translate before:" << display << hide << type;
            translate(display, hide, toEnglish);
            qDebug() << "translate after:" << display << hide << type;
            // save looks the page type up again, so it finds the row just read and updates it
            // instead of inserting a second one.
            save(display, hide, type);
        }
    }
}

void ColumnChoice::save(const QString& displayList, const QString& hideList, int pageType)
{
    if (!m_db)
        return;
    // The lookup decides between update and insert, so one call serves both a new page type and a
    // changed one.
    const bool exists = m_db->searchData(QString::fromLatin1(SqlStatements::selectFunctionChoise), typeBind(pageType)).next();
    QMap<QVariant, QVariant> binds = typeBind(pageType);
    binds.insert(QStringLiteral(":displayList"), displayList);
    binds.insert(QStringLiteral(":hideList"), hideList);
    m_db->ExecuteSql(QString::fromLatin1(exists ? SqlStatements::updateFunctionChoise : SqlStatements::insertFunctionChoise), binds);
    qDebug() << "success to recover table functionChoiseData!";
}
