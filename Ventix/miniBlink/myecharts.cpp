/*
 * Draws instant data in a chart page shown inside a web window that fills the widget. setDataJson
 * turns the JSON into an init() call through PageCalls and creates the web window when first
 * needed through ensureWebView, which loads the page and sends the translated texts and the size.
 * Scripts sent before the page has finished loading wait in the web window and run in order.
 * m_json keeps the data shown, so a language change can draw it again. When the engine or the page
 * is missing, a centred label says why in place of the page.
 */
#include "myecharts.h"

#include "pagecalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QVBoxLayout>

MyECharts::MyECharts(QWidget* parent)
    : QWidget(parent)
    , m_notice(new QLabel(this))
{
    setMinimumSize(200, 150);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); background: transparent;"));
    m_notice->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_notice);
}

QString MyECharts::pagePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/htmlEcharts/qzEchartsTest.html");
}

QString MyECharts::noticeText() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

namespace {
// The program keeps the default locale in the interface language.
bool englishInterface()
{
    return QLocale().language() == QLocale::English;
}
} // namespace

void MyECharts::setDataJson(const QString& json)
{
    // Whitespace alone counts as blank, so it clears the chart instead of reaching the parser,
    // which would throw.
    if (json.trimmed().isEmpty()) {
        clear();
        return;
    }
    const QString script = PageCalls::init(json, englishInterface()); // throws before anything changes
    // Stored only after init() has parsed it, so a bad text leaves the earlier data for a later
    // language change.
    m_json = json;
    if (ensureWebView())
        runPageCall(script);
}

void MyECharts::clear()
{
    m_json.clear();
    // Before the first drawing there is no page to clear, so only m_json is reset.
    if (m_webView)
        runPageCall(QStringLiteral("clearEchart()"));
}

bool MyECharts::ensureWebView()
{
    if (m_webView)
        return true;
    if (!wkeInitialize()) {
        // What failed, then why and what the user can do about it.
        showNotice(tr("无法启动网页引擎，不能显示瞬时数据图") + QLatin1Char('\n')
                   + wkeProblemText(wkeInitializeProblem()));
        return false;
    }
    if (!QFileInfo(pagePath()).isReadable()) {
        showNotice(tr("找不到瞬时数据图页面：%1").arg(pagePath()));
        return false;
    }
    // Created at the widget's current size; later sizes come from resizeEvent.
    m_webView = wkeCreateWebWindow(WKE_WINDOW_TYPE_CONTROL, this, 0, 0, width(), height());
    if (!m_webView)
        return false;
    // Removes a notice left by an earlier attempt that found the page missing.
    m_notice->hide();
    // The page is loaded as a file so that it finds the chart library beside it.
    wkeLoadFile(m_webView, pagePath());
    wkeShowWindow(m_webView, true);
    // Both calls queue until the page has loaded, so setTexts and setSize reach the page before
    // the init() that setDataJson sends next.
    sendTexts();
    runPageCall(PageCalls::setSize(width(), height()));
    return true;
}

void MyECharts::runPageCall(const QString& script)
{
    wkeRunJS(m_webView, script.toUtf8().constData());
}

void MyECharts::sendTexts()
{
    const QJsonObject texts{{QStringLiteral("noData"), tr("暂无数据")},
                            {QStringLiteral("badData"), tr("无法绘制瞬时数据")},
                            {QStringLiteral("time"), tr("时间")},
                            {QStringLiteral("point"), tr("序号")}};
    runPageCall(QStringLiteral("setTexts(%1)")
                    .arg(QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact))));
}

void MyECharts::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->show();
}

void MyECharts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until the web window exists there is nothing to size; ensureWebView sends the size when it
    // creates it.
    if (!m_webView)
        return;
    const QSize size = event->size();
    wkeResize(m_webView, size.width(), size.height());
    // The geometry is set at the origin, so the web window keeps covering the whole widget.
    wkeMoveWindow(m_webView, 0, 0, size.width(), size.height());
    runPageCall(PageCalls::setSize(size.width(), size.height()));
}

void MyECharts::changeEvent(QEvent* event)
{
    // Only when the web view exists; before that, ensureWebView sends the texts in whatever
    // language is current then.
    if (event->type() == QEvent::LanguageChange && m_webView) {
        sendTexts();
        // The shown data again, with its title in the new language.
        if (!m_json.isEmpty())
            runPageCall(PageCalls::init(m_json, englishInterface()));
    }
    QWidget::changeEvent(event);
}
