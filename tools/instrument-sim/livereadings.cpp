#include "livereadings.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Band centre frequencies in Hz; the first entry of each list is the overall A-weighted level.
const QStringList& octaveBands()
{
    static const QStringList bands { "SPL(A)", "31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000" };
    return bands;
}

const QStringList& thirdOctaveBands()
{
    static const QStringList bands { "SPL(A)", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200",
                                     "250", "315", "400", "500", "630", "800", "1000" };
    return bands;
}

// A broad spectrum peaking around 500 Hz, falling off by about 5 dB per octave either side.
double bandOffset(double hz, bool thirds)
{
    const double octavesAway = std::abs(std::log2(hz / 500.0));
    return -5.0 * octavesAway - (thirds ? 9.0 : 4.0);
}

} // namespace

LiveReadings::LiveReadings()
{
    m_clock.start();
}

double LiveReadings::levelNow()
{
    const double t = m_clock.elapsed() / 1000.0;
    // A slow swell of traffic and a faster beat on top of a quiet street.
    return 62.0 + 8.0 * std::sin(2 * kPi * t / 20.0) + 3.0 * std::sin(2 * kPi * t / 3.7);
}

double LiveReadings::jitter(double spread)
{
    return (m_random.generateDouble() * 2.0 - 1.0) * spread;
}

QString LiveReadings::text(double level)
{
    return QString::number(level, 'f', 1);
}

QJsonObject LiveReadings::record(const QString& type)
{
    QJsonObject data { { "dataType", type }, { "haveData", true } };
    const double la = levelNow();
    if (type == QLatin1String("Base")) {
        // C and Z weighting let more low-frequency sound through than A; slow and impulse time
        // weightings hold a little lower and higher than fast.
        const double weightings[] = { 0.0, 3.5, 5.5 };
        const char* const names[][3] = { { "LAFp", "LASp", "LAIp" }, { "LCFp", "LCSp", "LCIp" },
                                          { "LZFp", "LZSp", "LZIp" } };
        const char* const equivalents[] = { "LAeq1s", "LCeq1s", "LZeq1s" };
        for (int w = 0; w < 3; ++w) {
            const double fast = la + weightings[w] + jitter(0.8);
            data.insert(QLatin1String(names[w][0]), text(fast));
            data.insert(QLatin1String(names[w][1]), text(fast - 1.2 + jitter(0.3)));
            data.insert(QLatin1String(names[w][2]), text(fast + 2.0 + jitter(0.5)));
            data.insert(QLatin1String(equivalents[w]), text(la + weightings[w] - 0.4 + jitter(0.3)));
        }
    } else if (type == QLatin1String("Sta")) {
        data.insert(QStringLiteral("StaValue"), text(la + jitter(1.0)));
    } else if (type == QLatin1String("Oct1") || type == QLatin1String("Oct3")) {
        const bool thirds = type == QLatin1String("Oct3");
        const QStringList& bands = thirds ? thirdOctaveBands() : octaveBands();
        QJsonArray values;
        for (const QString& band : bands) {
            const double level = band.startsWith(QLatin1String("SPL"))
                ? la + jitter(0.5)
                : la + bandOffset(band.toDouble(), thirds) + jitter(1.5);
            values.append(text(level));
        }
        data.insert(QStringLiteral("Freq") + type, QJsonArray::fromStringList(bands));
        data.insert(QStringLiteral("Data") + type, values);
    } else {
        data.insert(QStringLiteral("haveData"), false);
    }
    return data;
}
