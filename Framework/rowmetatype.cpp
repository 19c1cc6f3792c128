// Ordering QVariant keys is deprecated in Qt 5.15, but this row type is what the program and its
// database exchange; the warning is silenced for this one registration (before the Qt headers,
// where the comparison is instantiated).
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "rowmetatype.h"

#include <QMap>
#include <QMetaType>
#include <QVariant>

void registerRowMetaType()
{
    qRegisterMetaType<QMap<QVariant, QVariant>>("QMap<QVariant,QVariant>");
}
