#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>

// The live readings the simulated meter answers "realtime" with: a sound level that drifts slowly
// and flickers a little, seen through the meter's weightings, time weightings and band filters,
// so that a watched chart moves the way a real one does.
class LiveReadings
{
public:
    LiveReadings();

    // The "data" of a "realtime" answer for type "Base", "Sta", "Oct1" or "Oct3"; any other type
    // answers "haveData" false.
    QJsonObject record(const QString& type);

private:
    // The A-weighted level now, in dB.
    double levelNow();
    double jitter(double spread);
    static QString text(double level);

    QElapsedTimer m_clock;
    QRandomGenerator m_random { 42 };
};
