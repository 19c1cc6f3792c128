#pragma once

#include "wke.h"

#include <QWidget>

class QLabel;

// The instant-data chart: hosts the chart page htmlEcharts/qzEchartsTest.html of the program folder
// in a web window. The web window is created at the first drawing and reused afterwards.
class MyECharts : public QWidget
{
    Q_OBJECT
public:
    explicit MyECharts(QWidget* parent = nullptr);

    // Draws the instant data of a decoder's JSON text, with its texts in the interface language (the
    // default locale's), and again in the new language after a language change. A blank text empties
    // the chart; a text that is not JSON throws std::invalid_argument and leaves the chart as it was.
    void setDataJson(const QString& json);
    void clear();

    static QString pagePath();

    // The web window, null until the first drawing or when the engine or the page is unavailable.
    wkeWebView webView() const { return m_webView; }
    QString noticeText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool ensureWebView();
    void runPageCall(const QString& script);
    void sendTexts();
    void showNotice(const QString& text);

    wkeWebView m_webView = nullptr;
    QLabel* m_notice;
    QString m_json; // the data shown
};
