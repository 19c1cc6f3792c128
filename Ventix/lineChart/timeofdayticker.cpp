#include "timeofdayticker.h"

TimeOfDayTicker::TimeOfDayTicker()
{
    setDateTimeFormat(QStringLiteral("hh:mm:ss"));
}

double TimeOfDayTicker::getTickStep(const QCPRange& range)
{
    const double step = QCPAxisTickerDateTime::getTickStep(range);
    if (step >= 60 * 60)
        return step;
    // Steps a clock reads well, all whole seconds (the date-time ticker also offers 0.2 s or 2.5 s).
    static const QVector<double> wholeSeconds{ 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600 };
    mDateStrategy = dsNone;
    return pickClosest(step, wholeSeconds);
}
