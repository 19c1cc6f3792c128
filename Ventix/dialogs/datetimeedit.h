#pragma once

#include <QDateTimeEdit>

// The start and end entries of the filter bars: a date-time shown as "yyyy-MM-dd hh:mm:ss" with a
// calendar to pick the day.
class DateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DateTimeEdit(QWidget* parent = nullptr);
};
