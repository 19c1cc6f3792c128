#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One column of an export sheet, in its four parallel forms: the header text (the source text
// the header cell translates), the member read from Chinese and from English records, and the
// name the stored column choices are compared with under an English interface; and the identity
// of the record-table column it shows (ColumnIdentity), by which a column hidden in the table is
// hidden in the workbook whatever language the choice was stored in.
struct ExportColumn
{
    QString header;
    QString keyZh;
    QString keyEn;
    QString name;
    QString identity;
};

// The fixed column sets of the workbooks, before the user's choice removes any. Page types are
// the data kinds 0..7 (total, statistics, 1/1 octave, 1/3 octave, FFT or statistics log,
// exposure, 24-hour, indoor).
namespace ExportColumns {

QVector<ExportColumn> kvr8870(int pageType);
QVector<ExportColumn> lx803(int pageType);
// One language only: keyZh and keyEn are the same member, name is the header before its "/".
QVector<ExportColumn> kvr3380(int pageType);
QVector<ExportColumn> kvr7730();
// The nine hour statistics of the 24-hour sheets: their headers and the members they read.
const QStringList& hourHeaders();
const QStringList& hourMembers();
// The identity of an export column known only by the name it offers (its own English names such
// as "Serial number" or "Cal.Time" included).
QString identityOfName(const QString& name);

} // namespace ExportColumns
