/*
 * Shows an HTML file in a miniblink web view embedded in the widget. The widget can be dragged
 * with the mouse, either through its own mouse events or through the onMouse callbacks. If the
 * engine fails to start, a centred label says why in place of the page and is retranslated along
 * with the form. Resizing keeps the web view filling the widget and tells the page its new size
 * through a script.
 */
#include "miniblinkdialog.h"

#include "pagecalls.h"
#include "ui_miniblinkdialog.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

miniBlinkDialog::miniBlinkDialog(QString m_url, QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::miniBlinkDialog)
    , mMovePosition(0, 0)
{
    // Started before the form is set up, so its result decides between the web view and the
    // notice.
    const bool engineReady = wkeInitialize();
    ui->setupUi(this);
    mMoveing = false;
    setStyleSheet(QStringLiteral("QDialog{border:1px solid black;}"));
    if (!engineReady) {
        showEngineNotice();
        return;
    }
    // Placed at 0,30 with a size of 800 by 600 until the first resize makes it fill the widget.
    webView = wkeCreateWebWindow(WKE_WINDOW_TYPE_CONTROL, this, 0, 30, 800, 600);
    wkeShowWindow(webView, true);
    // A file that cannot be opened gives an empty page.
    QByteArray html;
    QFile file(m_url);
    if (file.open(QIODevice::ReadOnly))
        html = file.readAll();
    wkeLoadHTML(webView, html.constData());
}

miniBlinkDialog::~miniBlinkDialog()
{
    delete ui;
}

void miniBlinkDialog::showEngineNotice()
{
    m_notice = new QLabel(this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notice);
    m_notice->setText(engineNotice());
}

QString miniBlinkDialog::engineNotice() const
{
    // What failed, then why and what the user can do about it.
    return tr("无法启动网页引擎，不能显示网页") + QLatin1Char('\n') + wkeProblemText(wkeInitializeProblem());
}

QString miniBlinkDialog::noticeText() const
{
    return m_notice ? m_notice->text() : QString();
}

void miniBlinkDialog::runJS(QString& js)
{
    wkeRunJS(webView, js.toUtf8().constData());
}

bool miniBlinkDialog::iswkeIsLoadComplete()
{
    return wkeIsLoadComplete(webView);
}

void miniBlinkDialog::resizeEvent(QResizeEvent* event)
{
    ChildView::resizeEvent(event);
    if (!webView)
        return;
    wkeResize(webView, width(), height());
    wkeMoveWindow(webView, 0, 0, width(), height());
    // The page learns its new size through a script.
    QString script = PageCalls::setSize(width(), height());
    runJS(script);
}

void miniBlinkDialog::startDrag(const QPoint& globalPos)
{
    mMoveing = true;
    // Offset of the cursor from the window's top-left, kept through the drag: pressing at (500,
    // 300) with the window at (400, 200) gives (100, 100).
    mMovePosition = globalPos - pos();
}

void miniBlinkDialog::dragTo(const QPoint& globalPos)
{
    if ((globalPos - mMovePosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    // Keeps the grabbed point under the cursor: with that offset, the cursor at (520, 310) puts
    // the window at (420, 210).
    move(globalPos - mMovePosition);
    mMovePosition = globalPos - pos();
}

void miniBlinkDialog::mousePressEvent(QMouseEvent* event)
{
    startDrag(event->globalPos());
    ChildView::mousePressEvent(event);
}

void miniBlinkDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Moves the window only while a button is held.
    if (mMoveing && event->buttons() != Qt::NoButton)
        dragTo(event->globalPos());
    ChildView::mouseMoveEvent(event);
}

void miniBlinkDialog::mouseReleaseEvent(QMouseEvent* event)
{
    mMoveing = false;
    ChildView::mouseReleaseEvent(event);
}

// The page's coordinates are not used; the drag works on the global cursor position read at this
// moment.
void miniBlinkDialog::onMouseDown(int, int)
{
    startDrag(GetMyCursorPoint());
}

void miniBlinkDialog::onMouseMove(int, int)
{
    if (mMoveing)
        dragTo(GetMyCursorPoint());
}

void miniBlinkDialog::onMouseUp(int, int)
{
    mMoveing = false;
}

QPoint miniBlinkDialog::GetMyCursorPoint() const
{
    return QCursor::pos();
}

QPoint miniBlinkDialog::GetScreenPoint(int x, int y) const
{
    return mapToGlobal(QPoint(x, y));
}

void miniBlinkDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The notice text comes from tr, so it is rebuilt in the new language.
        if (m_notice)
            m_notice->setText(engineNotice());
    }
    ChildView::changeEvent(event);
}
