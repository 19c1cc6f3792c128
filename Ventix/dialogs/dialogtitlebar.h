#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

// The dark title bar of the library's frameless dialogs: a title, a close button, and dragging
// the bar moves the dialog.
class DialogTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit DialogTitleBar(QWidget* parent);

    void setTitle(const QString& title);
    QString title() const;

signals:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    bool m_dragging = false;
    QPoint m_pressOffset;
};
