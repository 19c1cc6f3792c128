#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace Ui {
class PageWidget;
}

// The paging bar under a record table: total count, previous/next arrows, a window of page labels
// in three groups of blockSize, and a jump box. Tells its owner when the page changes.
class PageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageWidget(int blockSize = 3, QWidget* parent = nullptr);
    ~PageWidget() override;

    int getBlockSize() const;
    int getMaxPage() const;
    int getCurrentPage() const;

    void setMaxPage(int page);
    void setTotalCount(int count);
    void setCurrentPage(int page, bool signalEmitted = false);

signals:
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setBlockSize(int blockSize);
    void initPageLabels();
    void updatePageLabels();
    void showTotalCount();

    Ui::PageWidget* ui = nullptr;
    int blockSize = 3;
    int maxPage = 1;
    int currentPage = 1;
    QList<QLabel*>* pageLabels = nullptr;
    int m_totalCount = 0;
};
