/*
 * Draws a QLabel's text elided in the middle to fit the contents rectangle, and keeps the tool tip
 * in step with whether the text had to be shortened.
 */
#include "elidedlabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    const QString shown = shownText();
    // The tool tip tells the whole text only when the label had to shorten it.
    const QString tip = shown == text() ? QString() : text();
    // Compared first, so each paint does not set the tool tip again.
    if (toolTip() != tip)
        setToolTip(tip);

    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The style's widget background is drawn first, so style sheets still apply; the text is drawn
    // here in place of QLabel's own painting.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
