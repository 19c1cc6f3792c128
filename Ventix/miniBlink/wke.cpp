/*
 * Implements the wke calls on Qt WebEngine. Each web view is a wkeWebWindow widget, created hidden
 * by wkeCreateWebWindow and driven by the other functions through its pointer. Whether the engine
 * may start is decided once, by the first call to wkeInitialize or wkeInitializeProblem. That
 * check covers the application type, the thread, the environment, the sandbox and the helper
 * process, and may switch the scene graph to software. Scripts go through wkeWebWindow::run, which
 * holds them while a load is running and replays them in order when it ends; wkeRunJSResult
 * instead waits in a local event loop.
 */
#include "wke.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <utility>
#include <unistd.h>

// The web window is the view itself, so it ends with the window it was created in.
struct wkeWebWindow : public QWebEngineView
{
    explicit wkeWebWindow(QWidget* parent)
        : QWebEngineView(parent)
    {
        // Pages are local; they must not reach the network or local files beyond their own folder.
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // Any new load, including one the page starts itself, makes later scripts wait again.
        connect(this, &QWebEngineView::loadStarted, this, [this] { loadComplete = false; });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
            loadComplete = true;
            // The bool is ignored, so queued scripts also run after a failed load. The list is
            // taken out first and left empty for the next load.
            const QStringList scripts = std::exchange(pendingScripts, {});
            for (const QString& script : scripts)
                page()->runJavaScript(script);
        });
    }

    void run(const QString& script)
    {
        if (loadComplete)
            page()->runJavaScript(script);
        else
            pendingScripts.append(script);
    }

    bool loadComplete = false;
    QStringList pendingScripts;
};

namespace {

bool chromiumFlagGiven(const char* flag)
{
    // A substring test, so the flag counts even when the variable holds other flags beside it.
    if (QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).contains(QLatin1String(flag)))
        return true;
    return QCoreApplication::arguments().contains(QLatin1String(flag));
}

bool helperProgramPresent()
{
    if (chromiumFlagGiven("--single-process"))
        return true;
    const QString given = QString::fromLocal8Bit(qgetenv("QTWEBENGINEPROCESS_PATH"));
    // When the variable is set, only that path is checked.
    if (!given.isEmpty())
        return QFileInfo(given).isExecutable();
    return QFileInfo(QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath)
                     + QStringLiteral("/QtWebEngineProcess")).isExecutable();
}

// True when OpenGL is there and drawn by a graphics device. A software rasteriser (a virtual X
// server, a remote desktop) gives the engine's compositor a context it cannot draw through: the
// charts stay white.
bool hardwareOpenGl()
{
    QOpenGLContext context;
    // No OpenGL context at all counts as no hardware OpenGL.
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString name = QString::fromLatin1(renderer ? renderer : "").toLower();
    context.doneCurrent();
    // An empty renderer name, or one naming a software rasteriser, counts as software.
    return !name.isEmpty() && !name.contains(QLatin1String("llvmpipe")) && !name.contains(QLatin1String("softpipe"))
        && !name.contains(QLatin1String("software"));
}

wkeProblem findProblem()
{
    // The checks run in this order, and the first one that fails is the problem reported.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return wkeProblem::NoWidgetApplication;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return wkeProblem::NotGuiThread;
    if (qEnvironmentVariableIsSet("VELMORA_DISABLE_WEBENGINE"))
        return wkeProblem::SwitchedOff;
    // The engine's sandbox does not run as root; running without it as root is refused unless the
    // user asks for it, rather than switched off silently.
    if (geteuid() == 0 && !chromiumFlagGiven("--no-sandbox"))
        return wkeProblem::RootWithoutNoSandbox;
    if (!helperProgramPresent())
        return wkeProblem::HelperMissing;
    return wkeProblem::None;
}

wkeProblem checkEngine()
{
    const wkeProblem problem = findProblem();
    if (problem != wkeProblem::None) {
        qWarning().noquote() << "wkeInitialize:" << wkeProblemText(problem);
        return problem;
    }
    // Without usable OpenGL (headless, remote sessions) the engine aborts or paints nothing unless
    // its scene graph draws in software; the choice must be made before the first web window exists.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && !hardwareOpenGl())
        qputenv("QT_QUICK_BACKEND", "software");
    return wkeProblem::None;
}

} // namespace

wkeProblem wkeInitializeProblem()
{
    // A function-local static, so the checks and any change to QT_QUICK_BACKEND run once, on the
    // first call; later calls return the same result.
    static const wkeProblem problem = checkEngine();
    return problem;
}

bool wkeInitialize()
{
    return wkeInitializeProblem() == wkeProblem::None;
}

QString wkeProblemText(wkeProblem problem)
{
    switch (problem) {
    case wkeProblem::None:
        return QString();
    case wkeProblem::NoWidgetApplication:
        return QCoreApplication::translate("wke", "程序没有图形界面。");
    case wkeProblem::NotGuiThread:
        return QCoreApplication::translate("wke", "网页引擎只能在界面线程中启动。");
    case wkeProblem::SwitchedOff:
        return QCoreApplication::translate("wke", "网页引擎已被环境变量 VELMORA_DISABLE_WEBENGINE 关闭。");
    case wkeProblem::RootWithoutNoSandbox:
        return QCoreApplication::translate("wke", "程序以 root 身份运行，网页引擎的沙箱不能在 root 下运行。"
                                                  "若确需以 root 运行，请设置环境变量 "
                                                  "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox 后重新启动程序。");
    case wkeProblem::HelperMissing:
        return QCoreApplication::translate("wke", "找不到网页引擎的辅助程序 QtWebEngineProcess。");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

wkeWebView wkeCreateWebWindow(wkeWindowType type, QWidget* parent, int x, int y, int width, int height)
{
    if (!wkeInitialize())
        return nullptr;
    auto* window = new wkeWebWindow(parent);
    // Popup and transparent types become frameless top-level windows even when given a parent; the
    // control type stays a child widget.
    if (type != WKE_WINDOW_TYPE_CONTROL)
        window->setWindowFlags(window->windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    if (type == WKE_WINDOW_TYPE_TRANSPARENT) {
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->page()->setBackgroundColor(Qt::transparent);
    }
    window->setGeometry(x, y, width, height);
    // Hidden until wkeShowWindow, so a caller can load the page before showing it.
    window->hide();
    return window;
}

void wkeDestroyWebWindow(wkeWebView webView)
{
    delete webView;
}

void wkeShowWindow(wkeWebView webView, bool show)
{
    if (webView)
        webView->setVisible(show);
}

void wkeLoadHTML(wkeWebView webView, const char* html)
{
    if (!webView)
        return;
    // Cleared here and not only at loadStarted, so scripts run right after this call wait for the
    // new page.
    webView->loadComplete = false;
    webView->setHtml(QString::fromUtf8(html ? html : ""));
}

void wkeLoadFile(wkeWebView webView, const QString& path)
{
    if (!webView)
        return;
    webView->loadComplete = false;
    webView->load(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void wkeResize(wkeWebView webView, int width, int height)
{
    if (webView)
        webView->resize(width, height);
}

void wkeMoveWindow(wkeWebView webView, int x, int y, int width, int height)
{
    if (webView)
        webView->setGeometry(x, y, width, height);
}

void wkeRunJS(wkeWebView webView, const char* script)
{
    if (webView && script)
        webView->run(QString::fromUtf8(script));
}

QVariant wkeRunJSResult(wkeWebView webView, const char* script, int timeoutMs)
{
    if (!webView || !script)
        return {};
    // QPointer becomes null if the view is deleted while events are processed below, which ends
    // both waits.
    QPointer<wkeWebWindow> window(webView);
    QElapsedTimer clock;
    clock.start();
    // Waits for the load in steps of up to 20 ms of event processing. Both waits share one clock,
    // so timeoutMs bounds the whole call.
    while (window && !window->loadComplete && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!window || !window->loadComplete)
        return {};
    // The answer arrives asynchronously; the shared state outlives this call if the view does not answer.
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    window->page()->runJavaScript(QString::fromUtf8(script), [answer](const QVariant& result) {
        answer->first = true;
        answer->second = result;
    });
    while (window && !answer->first && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer->second;
}

bool wkeIsLoadComplete(wkeWebView webView)
{
    // A null view counts as not loaded.
    return webView && webView->loadComplete;
}

QWidget* wkeGetWindowWidget(wkeWebView webView)
{
    return webView;
}
