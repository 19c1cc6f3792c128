#pragma once

#include <qcustomplot.h>

// Time-of-day ticks ("hh:mm:ss") on an axis of seconds since the epoch. Ticks stand on whole
// seconds only, so that no two of them read the same time: readings come twice a second and a
// new trend spans just a second or two, where the date-time ticker would put several ticks
// within one second.
class TimeOfDayTicker : public QCPAxisTickerDateTime
{
public:
    TimeOfDayTicker();

protected:
    double getTickStep(const QCPRange& range) override;
};
