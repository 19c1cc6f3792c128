#pragma once

#include "childview.h"
#include "wke.h"

#include <QPoint>

class QLabel;
namespace Ui {
class miniBlinkDialog;
}

// A frameless dialog hosting the HTML page of a file in a web window that always covers it. The page
// is told its size through setSize() at every resize; pressing anywhere on the dialog drags it. When
// the web engine cannot start, the dialog shows a notice instead.
class miniBlinkDialog : public ChildView
{
    Q_OBJECT
public:
    miniBlinkDialog(QString m_url, QWidget* parent = nullptr);
    ~miniBlinkDialog() override;

    virtual void runJS(QString& js);
    bool iswkeIsLoadComplete();
    wkeWebView getWebView() const { return webView; }
    QString noticeText() const;

    // Dragging for callers without a Qt mouse event: the screen cursor position is used.
    void onMouseDown(int x, int y);
    void onMouseMove(int x, int y);
    void onMouseUp(int x, int y);

    QPoint GetMyCursorPoint() const;
    QPoint GetScreenPoint(int x, int y) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startDrag(const QPoint& globalPos);
    void dragTo(const QPoint& globalPos);
    void showEngineNotice();
    QString engineNotice() const;

    Ui::miniBlinkDialog* ui;
    bool mMoveing = false;
    QPoint mMovePosition;
    wkeWebView webView = nullptr;
    QLabel* m_notice = nullptr;
};
