#pragma once

// The small part of the wke web-engine interface that the widget library uses, served by Qt WebEngine.
// A web window is a child widget of the window handed to wkeCreateWebWindow; it is destroyed with that
// window or by wkeDestroyWebWindow. Every function must be called on the GUI thread.

#include <QVariant>

class QWidget;
class QString;

struct wkeWebWindow;
typedef wkeWebWindow* wkeWebView;

enum wkeWindowType {
    WKE_WINDOW_TYPE_POPUP = 0,
    WKE_WINDOW_TYPE_TRANSPARENT = 1,
    WKE_WINDOW_TYPE_CONTROL = 2,
};

// Why the engine cannot run in this process.
enum class wkeProblem {
    None,
    NoWidgetApplication,
    NotGuiThread,
    SwitchedOff,           // VELMORA_DISABLE_WEBENGINE is set
    RootWithoutNoSandbox,  // run as root without QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
    HelperMissing,         // QtWebEngineProcess not found
};

// Prepares the engine; false when it cannot run in this process (see wkeInitializeProblem). Safe to
// call more than once: the first call decides.
bool wkeInitialize();
// What kept the engine from starting, decided by the first call; wkeProblem::None when it runs.
wkeProblem wkeInitializeProblem();
// The reason and, where the user can change it, what to do, for the notice shown instead of a page.
QString wkeProblemText(wkeProblem problem);

// Creates a hidden web window inside parent (null for a top-level window); null when the engine is not
// initialised.
wkeWebView wkeCreateWebWindow(wkeWindowType type, QWidget* parent, int x, int y, int width, int height);
void wkeDestroyWebWindow(wkeWebView webView);
void wkeShowWindow(wkeWebView webView, bool show);

// Loads an HTML text (UTF-8) without a base address: the page cannot reach local or remote files.
void wkeLoadHTML(wkeWebView webView, const char* html);
// Loads a local HTML file; its relative references resolve inside its folder.
void wkeLoadFile(wkeWebView webView, const QString& path);

void wkeResize(wkeWebView webView, int width, int height);
void wkeMoveWindow(wkeWebView webView, int x, int y, int width, int height);

// Runs a script (UTF-8) in the page. Scripts run before the page has finished loading wait and run in
// order once it has, so the page's own functions exist when they are called.
void wkeRunJS(wkeWebView webView, const char* script);

// Runs a script like wkeRunJS and waits up to timeoutMs for its result, processing events meanwhile.
// An invalid QVariant when the page does not answer in time.
QVariant wkeRunJSResult(wkeWebView webView, const char* script, int timeoutMs = 5000);

// True once the last load has ended, whether or not the page loaded without errors.
bool wkeIsLoadComplete(wkeWebView webView);

// The widget of a web window (for layouts and geometry checks); null for a null view.
QWidget* wkeGetWindowWidget(wkeWebView webView);
