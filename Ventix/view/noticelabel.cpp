/*
 * Lays the label's text out with one QTextLayout per paragraph, wrapping at word boundaries or
 * anywhere. The same layout routine serves lines(), heightForWidth, sizeHint and painting, so the
 * height reported matches what is drawn. Nothing is cached: each call lays the text out again.
 */
#include "noticelabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <memory>
#include <vector>

// Paragraphs stacked top to bottom; height is the sum of all their line heights.
struct NoticeLabel::Layout
{
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    qreal height = 0;
};

NoticeLabel::NoticeLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    QSizePolicy policy = sizePolicy();
    // Without this flag, layouts would not ask heightForWidth for the label's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void NoticeLabel::layOut(Layout& layout, qreal textWidth) const
{
    QString content = text();
    // "\r\n" is replaced first so that it ends one line. Doing "\r" first would turn "a\r\nb" into
    // "a\n\nb", adding an empty paragraph.
    content.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only the horizontal part of the alignment goes into the text option; paintEvent handles the
    // vertical part.
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (const QString& paragraph : content.split(QLatin1Char('\n'))) {
        auto lines = std::make_unique<QTextLayout>(paragraph, font());
        lines->setTextOption(option);
        lines->beginLayout();
        for (QTextLine line = lines->createLine(); line.isValid(); line = lines->createLine()) {
            line.setLineWidth(textWidth);
            // y keeps running across paragraphs, so each paragraph's lines sit below the previous
            // one's.
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        lines->endLayout();
        layout.paragraphs.push_back(std::move(lines));
    }
    layout.height = y;
}

int NoticeLabel::horizontalFrame() const
{
    const QMargins margins = contentsMargins();
    // The frame is the contents margins plus margin() on each side, matching the area paintEvent
    // draws in.
    return margins.left() + margins.right() + 2 * margin();
}

int NoticeLabel::verticalFrame() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * margin();
}

QStringList NoticeLabel::lines(int width) const
{
    Layout layout;
    // qMax(1, …) keeps the layout width positive when the widget is narrower than its own frame.
    layOut(layout, qMax(1, width - horizontalFrame()));
    QStringList result;
    for (const auto& paragraph : layout.paragraphs) {
        for (int i = 0; i < paragraph->lineCount(); ++i) {
            const QTextLine line = paragraph->lineAt(i);
            // The break characters were removed by split, so each entry holds only the visible
            // text of that line.
            result << paragraph->text().mid(line.textStart(), line.textLength());
        }
    }
    return result;
}

int NoticeLabel::heightForWidth(int width) const
{
    Layout layout;
    layOut(layout, qMax(1, width - horizontalFrame()));
    // Fractional heights round up: three lines of 17.4 px give 52.2, hence 53 plus the frame.
    return qCeil(layout.height) + verticalFrame();
}

QSize NoticeLabel::sizeHint() const
{
    // As wide as the longest line wants, up to a notice's width; as tall as that width needs.
    const int width = qMin(QLabel::sizeHint().width(), fontMetrics().averageCharWidth() * 60 + horizontalFrame());
    return QSize(width, heightForWidth(width));
}

QSize NoticeLabel::minimumSizeHint() const
{
    // A path may break anywhere: a few characters' width is enough.
    const int width = fontMetrics().averageCharWidth() * 4 + horizontalFrame();
    return QSize(width, fontMetrics().height() + verticalFrame());
}

void NoticeLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The drawing area is the contents rectangle inset by margin(), the same frame that
    // horizontalFrame and verticalFrame subtract.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    Layout layout;
    layOut(layout, area.width());
    qreal top = area.top();
    // A 50 px area with 34 px of text starts 8 px lower. Text taller than the area gives a
    // negative offset and overflows equally at top and bottom.
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - layout.height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - layout.height;
    painter.setPen(palette().color(foregroundRole()));
    for (const auto& paragraph : layout.paragraphs)
        paragraph->draw(&painter, QPointF(area.left(), top));
}
