#pragma once

#include <QLabel>
#include <QStringList>

// The text of a notice box. Word-wrapped like a QLabel, except that a run longer than a line (a
// path, a file name of 255 bytes) breaks anywhere rather than running past the box's edge, so
// every character of the text shows. Plain text; "\r\n", "\r" and "\n" end a line.
class NoticeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NoticeLabel(QWidget* parent = nullptr);

    // The text's lines as they are laid out at this widget width.
    QStringList lines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    // The text laid out for textWidth: lines placed from y = 0.
    void layOut(Layout& layout, qreal textWidth) const;
    int horizontalFrame() const;
    int verticalFrame() const;
};
