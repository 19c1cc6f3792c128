// Prints how long opening a record takes in the widget library: building the bar chart, the player
// and the (still empty) instant chart, and drawing an hour of instant data the first time (the web
// view is created then) and again (the web view is reused).
// Run headless: QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu".

#include "datahistogram.h"
#include "musicdialog.h"
#include "myecharts.h"
#include "wke.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cmath>

namespace {

QString instantJson(int seconds)
{
    QJsonArray times;
    QJsonArray fast;
    QJsonArray equivalent;
    for (int i = 0; i < seconds; ++i) {
        times.append(QStringLiteral("%1:%2:%3").arg(10 + i / 3600, 2, 10, QLatin1Char('0'))
                         .arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        fast.append(55 + 10 * std::sin(i / 30.0));
        equivalent.append(50 + 3 * std::cos(i / 300.0));
    }
    const QJsonObject json{{"format", "velmora-instant/1"}, {"title", "TOTAL_DRE"}, {"unit", "dB"},
                           {"xAxis", times},
                           {"series", QJsonArray{QJsonObject{{"name", "LAFp"}, {"data", fast}},
                                                 QJsonObject{{"name", "LAeq"}, {"data", equivalent}}}}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Draws and waits until the page has run the drawing (a script answered after it).
double drawMs(MyECharts& chart, const QString& json)
{
    QElapsedTimer clock;
    clock.start();
    chart.setDataJson(json);
    const QVariant points = wkeRunJSResult(chart.webView(),
        "echarts.getInstanceByDom(document.getElementById('chart')).getOption().xAxis[0].data.length", 60000);
    return points.isValid() ? clock.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QList<QVector<double>> values{{}, {}, {}};
    QList<QVector<QString>> names{{}, {}, {}};
    QVector<QString> bands;
    for (int i = 0; i < 36; ++i) {
        bands << QStringLiteral("%1Hz").arg(i);
        for (int s = 0; s < 3; ++s) {
            values[s] << 40 + s * 5 + i % 7;
            names[s] << QStringLiteral("S%1").arg(s);
        }
    }

    constexpr int rounds = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        dataHistogram chart(values, names, bands);
        musicDialog player;
        MyECharts instant;
    }
    out << "record widgets (1/3-octave bar chart, player, empty instant chart): "
        << QString::number(clock.nsecsElapsed() / 1e6 / rounds, 'f', 2) << " ms each\n";

    if (!wkeInitialize()) {
        out << "web engine unavailable: instant drawing not measured\n";
        return 0;
    }
    const QString hour = instantJson(3600);
    MyECharts chart;
    chart.resize(800, 300);
    chart.show();
    out << "first instant drawing (web view created, 3600 s x 2 series): "
        << QString::number(drawMs(chart, hour), 'f', 1) << " ms\n";
    double again = 0;
    for (int i = 0; i < 5; ++i)
        again += drawMs(chart, hour);
    out << "instant drawing again (web view reused): " << QString::number(again / 5, 'f', 1) << " ms\n";
    return 0;
}
