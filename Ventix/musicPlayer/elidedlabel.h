#pragma once

#include <QLabel>

// A one-line label that shows as much of its text as its width allows, shortened in the middle
// with "…" (a file name keeps its start and its extension), with the whole text as tool tip.
// text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the label's current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
