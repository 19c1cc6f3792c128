/*
 * Implements a paging bar with 3*blockSize page labels, created once and split into left, centre
 * and right groups. updatePageLabels rewrites their texts and visibility whenever maxPage or
 * currentPage changes. Clicks on labels and arrows, and Enter in the jump box, reach eventFilter
 * and go to setCurrentPage, which clamps, redraws and optionally emits currentPageChanged. kLook
 * styles every label marked with the "page" property and highlights the hovered label and the one
 * whose "currentPage" is "true".
 */
#include "pagewidget.h"

#include "pagewidgetform.h"

#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>

namespace {

const char* const kLook =
    "QLabel[page=\"true\"] { color: rgb(85, 85, 85); background-color: rgb(255, 255, 255);"
    " border: 1px solid rgb(185, 185, 185); }"
    "QLabel[currentPage=\"true\"], QLabel[page=\"true\"]:hover { color: rgb(56, 168, 168);"
    " border: 1px solid rgb(56, 168, 168); }";

void markPageLabel(QLabel* label)
{
    label->setProperty("page", "true");
    label->setFixedSize(32, 32);
    label->setAlignment(Qt::AlignCenter);
}

} // namespace

PageWidget::PageWidget(int blockSize, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::PageWidget)
{
    ui->setupUi(this);
    // Must run before initPageLabels, which creates 3*blockSize labels.
    setBlockSize(blockSize);
    initPageLabels();
    maxPage = 1;
    currentPage = 1;
    updatePageLabels();
    setStyleSheet(QString::fromLatin1(kLook));
}

PageWidget::~PageWidget()
{
    delete ui;
    delete pageLabels;
}

int PageWidget::getBlockSize() const
{
    return blockSize;
}

int PageWidget::getMaxPage() const
{
    return maxPage;
}

int PageWidget::getCurrentPage() const
{
    return currentPage;
}

// For example, 4 becomes 5 and 1 becomes 3.
void PageWidget::setBlockSize(int size)
{
    // Odd and at least 3, so the current page can sit in the middle of the centre group.
    size = qMax(size, 3);
    if (size % 2 == 0)
        ++size;
    blockSize = size;
}

void PageWidget::initPageLabels()
{
    markPageLabel(ui->previousPageLabel);
    markPageLabel(ui->nextPageLabel);
    ui->previousPageLabel->installEventFilter(this);
    ui->nextPageLabel->installEventFilter(this);
    ui->pageLineEdit->installEventFilter(this);
    // The validator only limits typed input; numbers above maxPage are still clamped by
    // setCurrentPage.
    ui->pageLineEdit->setValidator(new QIntValidator(1, 10000000, this));

    pageLabels = new QList<QLabel*>;
    for (int i = 0; i < 3 * blockSize; ++i) {
        QWidget* group = i < blockSize       ? ui->leftPagesWidget
                         : i < 2 * blockSize ? ui->centerPagesWidget
                                             : ui->rightPagesWidget;
        auto* label = new QLabel(QString::number(i + 1), group);
        markPageLabel(label);
        label->installEventFilter(this);
        group->layout()->addWidget(label);
        pageLabels->append(label);
    }
}

// A new maximum resets to page 1 without emitting currentPageChanged.
void PageWidget::setMaxPage(int page)
{
    page = qMax(page, 1);
    if (page == maxPage)
        return;
    maxPage = page;
    currentPage = 1;
    updatePageLabels();
}

void PageWidget::setTotalCount(int count)
{
    m_totalCount = count;
    showTotalCount();
}

void PageWidget::showTotalCount()
{
    ui->label_total->setText(tr("共%1条").arg(m_totalCount));
}

// With maxPage 20, 0 becomes 1 and 25 becomes 20. The signal fires only on a real change, and only
// when asked; the default is silent.
void PageWidget::setCurrentPage(int page, bool signalEmitted)
{
    page = qMin(qMax(page, 1), maxPage);
    if (page == currentPage)
        return;
    currentPage = page;
    updatePageLabels();
    if (signalEmitted)
        emit currentPageChanged(page);
}

void PageWidget::updatePageLabels()
{
    const int n = blockSize;
    const int m = maxPage;
    const int c = currentPage;
    ui->leftSeparateLabel->hide();
    ui->rightSeparateLabel->hide();

    // Changing a dynamic property does not restyle by itself. Setting a style sheet makes the
    // property selectors in kLook be evaluated again.
    const auto restyle = [](QLabel* label, bool current) {
        label->setProperty("currentPage", current ? "true" : "false");
        label->setStyleSheet(QStringLiteral("/**/"));
    };

    // All pages fit: labels 1..m are shown, the rest are hidden, and no separators appear.
    if (m <= 3 * n) {
        for (int i = 0; i < pageLabels->count(); ++i) {
            QLabel* label = pageLabels->at(i);
            if (i < m) {
                label->setText(QString::number(i + 1));
                label->show();
            } else {
                label->hide();
            }
            restyle(label, c == i + 1);
        }
        return;
    }

    // With n=3 and m=20, c≤5 gives centre 4,5,6 with only the right "..", c≥16 gives centre
    // 15,16,17 with only the left "..", and c=10 gives 9,10,11 with both. The left group is always
    // 1..n and the right group always m-n+1..m.
    int start = 0;
    if (c >= 1 && c <= n + n / 2 + 1) {
        start = n + 1;
        ui->rightSeparateLabel->show();
    } else if (c >= m - n - n / 2 && c <= m) {
        start = m - 2 * n + 1;
        ui->leftSeparateLabel->show();
    } else {
        start = c - n / 2;
        ui->leftSeparateLabel->show();
        ui->rightSeparateLabel->show();
    }

    for (int i = 0; i < n; ++i) {
        pageLabels->at(i)->setText(QString::number(i + 1));
        pageLabels->at(n + i)->setText(QString::number(start + i));
        pageLabels->at(3 * n - 1 - i)->setText(QString::number(m - i));
    }
    for (QLabel* label : qAsConst(*pageLabels)) {
        restyle(label, label->text().toInt() == c);
        label->show();
    }
}

bool PageWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ui->previousPageLabel) {
            setCurrentPage(currentPage - 1, true);
            return true;
        }
        if (watched == ui->nextPageLabel) {
            setCurrentPage(currentPage + 1, true);
            return true;
        }
        // A page label jumps to the number in its own text.
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && pageLabels->contains(label)) {
            setCurrentPage(label->text().toInt(), true);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == ui->pageLineEdit) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            // An empty box gives toInt() == 0, which setCurrentPage clamps to page 1.
            setCurrentPage(ui->pageLineEdit->text().toInt(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PageWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi resets label_total to the form's default text, so the real count is
        // written again.
        showTotalCount();
    }
    QWidget::changeEvent(event);
}
