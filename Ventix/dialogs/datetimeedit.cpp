/*
 * Sets the display format, calendar popup and minimum size once, at construction.
 */
#include "datetimeedit.h"

DateTimeEdit::DateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    setCalendarPopup(true);
    setMinimumSize(170, 32);
}
