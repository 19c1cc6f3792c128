#pragma once

#include <QDateTime>
#include <QString>

class QDateTimeEdit;
class QLineEdit;

// The time window and place a page's screening controls ask for. Shared by the record tables and
// the browser pages, which screen alike.
struct ScreeningRequest
{
    QDateTime begin;
    QDateTime end;
    QString place;
};

// Reads the controls; a reversed window is swapped, and shown swapped.
ScreeningRequest takeScreeningRequest(QDateTimeEdit* begin, QDateTimeEdit* end, QLineEdit* place);
// After screening the controls go back to their start: 2020-01-01 to now, no place.
void resetScreeningControls(QDateTimeEdit* begin, QDateTimeEdit* end, QLineEdit* place);
