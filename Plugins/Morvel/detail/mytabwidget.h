#pragma once

#include <QList>
#include <QTabBar>
#include <QTabWidget>

// Tab bar of the detail tabs: movable and closable tabs, a narrow first tab and one common width
// for the others chosen from the last title added, and a drag that ends once the pointer leaves
// the bar (so a tab is never dragged away from its page).
class MyTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit MyTabBar(QWidget* parent = nullptr);

    // Picks the width of every tab but the first from the title of the tab about to be added.
    void setTitle(const QString& title);
    int tabWidth() const { return m_width; }
    bool isDragPressed() const { return theDragPress; }
    bool isDraggedOut() const { return theDragOut; }

    static constexpr int kFirstTabWidth = 80;

signals:
    void beginDragOut(int index);

protected:
    QSize tabSizeHint(int index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool theDragPress = false;
    bool theDragOut = false;
    QWidget* m_parent = nullptr;
    int m_width = 210;
};

// The tabs of a data category page: fixed pages (no close button, never closed here) and at most
// m_MaxPageNum tabs in all; a closed page is destroyed.
class MyTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit MyTabWidget(QWidget* parent = nullptr);

    void initTabBar();
    // Adds a closable tab and makes it current; -1 (page untouched, still the caller's) for a null
    // page or when the widget is full.
    int appendNormalPage(QWidget* page, const QString& title);
    void removeNormalIndex(int index);
    void clearNormalPage();
    void setFixedIndex(int index);
    bool indexValid(int index) const;

    int maxPageNum() const { return m_MaxPageNum; }
    MyTabBar* myTabBar() const { return m_tabBar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> fixedPage;
    int m_MaxPageNum = 10;
    MyTabBar* m_tabBar = nullptr;
};
