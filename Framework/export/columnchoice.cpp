#include "columnchoice.h"

#include "cdatabase.h"
#include "sqlstatements.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

struct NamePair
{
    const char* english;
    const char* chinese;
};

// Applied in this order, so that longer names never lose a part to a shorter one first.
const NamePair kNameTable[] = {
    { "Model", "仪器型号" },         { "Number", "仪器机号" },      { "Name", "测点名" },
    { "Method", "测量方式" },        { "Start Time", "测量开始时间" }, { "Time Weighting", "时间计权" },
    { "Freq. Weighting", "频率计权" }, { "Cal.SPL", "校准声压级" },    { "Cal. Time", "校准时间" },
    { "Sensitivity", "灵敏度级" },    { "Range", "测量范围" },        { "Lng", "测点经度" },
    { "Lat", "测点纬度" },           { "Index", "指标" },            { "Room Type", "房间类型" },
};

const char* const kFlagNames[] = { "measureAll", "measureSta", "measure1OCT", "measure3OCT",
                                   "measureFFT", "measureExport", "measure24H", "measureINDOOR" };

QMap<QVariant, QVariant> typeBind(int pageType)
{
    return { { QStringLiteral(":functionType"), pageType } };
}

// A stored header text reduced to the column's name: the part before the first "/", without the
// sort arrow the record table keeps at the end of a sortable header.
QString nameOfHeader(const QString& stored)
{
    QString name = stored.section(QLatin1Char('/'), 0, 0).trimmed();
    while (name.endsWith(QChar(0x25B4)) || name.endsWith(QChar(0x25BE)))
        name = name.left(name.size() - 1).trimmed();
    return name.toLower();
}

} // namespace

QStringList ColumnChoice::hiddenNames(int pageType) const
{
    if (!m_db)
        return {};
    QSqlQuery query = m_db->searchData(QString::fromLatin1(SqlStatements::selectFunctionChoise), typeBind(pageType));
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
    while (query.next()) {
        for (const char* flag : kFlagNames) {
            if (query.value(QString::fromLatin1(flag)).toBool())
                flags << QString::fromLatin1(flag);
        }
    }
    return flags;
}

void ColumnChoice::prune(int pageType, const QStringList& offered, bool numberAsInstrumentNumber,
                         const QVector<QStringList*>& lists) const
{
    QStringList hidden = hiddenNames(pageType);
    qDebug() << "selectDataNameList::dataNameList" << offered;
    qDebug() << "selectDataNameList::hideList" << hidden;
    int reach = offered.size();
    for (const QStringList* list : lists)
        reach = std::min(reach, int(list->size()));
    QVector<int> marked;
    for (int i = 0; i < reach; ++i) {
        QString name = offered.at(i);
        if (numberAsInstrumentNumber && name.contains(QStringLiteral("机号")))
            name = QStringLiteral("仪器机号");
        const QString wanted = name.toLower();
        for (int h = 0; h < hidden.size(); ++h) {
            const QString& entry = hidden.at(h);
            if (entry.isEmpty())
                continue;
            if (entry.trimmed().toLower() == wanted || nameOfHeader(entry) == wanted) {
                marked << i;
                hidden.removeAt(h);
                break;
            }
        }
    }
    // From the back, so the earlier positions stay where they are.
    for (int m = marked.size() - 1; m >= 0; --m) {
        for (QStringList* list : lists)
            list->removeAt(marked.at(m));
    }
}

void ColumnChoice::translate(QString& display, QString& hide, bool toEnglish)
{
    for (QString* text : { &display, &hide }) {
        for (const NamePair& pair : kNameTable) {
            const QString english = QString::fromUtf8(pair.english);
            const QString chinese = QString::fromUtf8(pair.chinese);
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
        query.finish();
        for (auto& [display, hide] : rows) {
            qDebug() << "translate before:" << display << hide << type;
            translate(display, hide, toEnglish);
            qDebug() << "translate after:" << display << hide << type;
            save(display, hide, type);
        }
    }
}

void ColumnChoice::save(const QString& displayList, const QString& hideList, int pageType)
{
    if (!m_db)
        return;
    const bool exists = m_db->searchData(QString::fromLatin1(SqlStatements::selectFunctionChoise), typeBind(pageType)).next();
    QMap<QVariant, QVariant> binds = typeBind(pageType);
    binds.insert(QStringLiteral(":displayList"), displayList);
    binds.insert(QStringLiteral(":hideList"), hideList);
    m_db->ExecuteSql(QString::fromLatin1(exists ? SqlStatements::updateFunctionChoise : SqlStatements::insertFunctionChoise), binds);
    qDebug() << "success to recover table functionChoiseData!";
}
