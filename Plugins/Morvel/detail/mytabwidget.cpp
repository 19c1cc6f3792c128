#include "mytabwidget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

MyTabBar::MyTabBar(QWidget* parent)
    : QTabBar(parent)
    , m_parent(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setMovable(true);
    setTabsClosable(true);
    // Tabs keep their fixed widths; a record title ("yyyyMMddhhmmss_kind") fits them in a
    // slightly smaller font, and a longer one keeps its start (the record's time) and ends in
    // "…" instead of being cut at both ends. The whole title is the tab's tool tip.
    QFont titleFont = font();
    titleFont.setPixelSize(12);
    setFont(titleFont);
    setElideMode(Qt::ElideRight);
}

void MyTabBar::setTitle(const QString& title)
{
    if (title.contains(QLatin1String("Statistics_log")))
        m_width = 230;
    else if (title.contains(QLatin1String("octave")))
        m_width = 220;
    else
        m_width = 210;
}

QSize MyTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(index == 0 ? kFirstTabWidth : m_width);
    return size;
}

void MyTabBar::mousePressEvent(QMouseEvent* event)
{
    QTabBar::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && currentIndex() >= 0)
        theDragPress = true;
}

void MyTabBar::mouseMoveEvent(QMouseEvent* event)
{
    QTabBar::mouseMoveEvent(event);
    if (!theDragPress || event->buttons() == Qt::NoButton || theDragOut)
        return;
    if (contentsRect().contains(event->pos()))
        return;
    theDragOut = true;
    emit beginDragOut(currentIndex());
    // Ends the tab drag as if the user had let go here.
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, mapFromGlobal(QCursor::pos()),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::postEvent(this, release);
}

void MyTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    theDragPress = false;
    theDragOut = false;
}

MyTabWidget::MyTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    initTabBar();
}

void MyTabWidget::initTabBar()
{
    m_tabBar = new MyTabBar(this);
    setTabBar(m_tabBar);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &MyTabWidget::removeNormalIndex);
}

int MyTabWidget::appendNormalPage(QWidget* page, const QString& title)
{
    if (!page)
        return -1;
    // The fixed tabs count too: with one fixed tab ten detail tabs fit.
    if (count() > m_MaxPageNum)
        return -1;
    page->setAttribute(Qt::WA_DeleteOnClose);
    m_tabBar->setTitle(title);
    const int index = addTab(page, title);
    setTabToolTip(index, title);
    setCurrentIndex(index);
    return index;
}

void MyTabWidget::removeNormalIndex(int index)
{
    if (!indexValid(index))
        return;
    QWidget* page = widget(index);
    if (!page || fixedPage.contains(page))
        return;
    removeTab(index);
    page->close();
}

void MyTabWidget::clearNormalPage()
{
    for (int index = count() - 1; index >= 0; --index)
        removeNormalIndex(index);
}

void MyTabWidget::setFixedIndex(int index)
{
    if (!indexValid(index))
        return;
    QWidget* page = widget(index);
    if (!page || fixedPage.contains(page))
        return;
    fixedPage.append(page);
    m_tabBar->setTabButton(index, QTabBar::RightSide, nullptr);
}

bool MyTabWidget::indexValid(int index) const
{
    return index >= 0 && index < count();
}

void MyTabWidget::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    for (int index = 0; index < count(); ++index) {
        if (QWidget* page = widget(index))
            page->setAttribute(Qt::WA_DeleteOnClose);
    }
}
