/*
 * Builds a two-level tree from a listMember: one top-level item per title and, under it, one row
 * per name whose only content is a dataWidget in column 0. The checked row is kept as a one-entry
 * map (title -> name) plus its title and row indices, and checkRow updates all three together.
 * setInstrument drops and rebuilds every item, then restoreCheckedRow looks the remembered row up
 * again by name. If the map is empty, the first row of the first title that has rows is checked;
 * if the name is gone, only the row at the old indices is made current. A click on a row checks it
 * and emits sigTreeWidgetChoseMsg.
 */
#include "mytreewidget.h"

#include "datawidget.h"
#include "listmember.h"

#include <QDebug>
#include <QHeaderView>
#include <QIcon>

namespace {

// Titles not in the table get an empty path from value(), and setInstrument then leaves them
// without an icon.
QString iconOf(const QString& title)
{
    static const QMap<QString, QString> icons{
        {QStringLiteral("积分数据"), QStringLiteral(":/images/IniDate.png")},
        {QStringLiteral("瞬时数据"), QStringLiteral(":/images/instantaneousData.png")},
        {QStringLiteral("录音文件"), QStringLiteral(":/images/soundRecording.png")},
        {QStringLiteral("实时模块"), QStringLiteral(":/images/IniDate.png")},
        {QStringLiteral("模板列表"), QStringLiteral(":/images/instantaneousData.png")},
        {QStringLiteral("功能模块配置"), QStringLiteral(":/images/equipment.png")},
        {QStringLiteral("传输方式设置"), QStringLiteral(":/images/transmission.png")},
    };
    return icons.value(title);
}

// Style sheet set by applyLook; the branch image goes on every item that has children, which here
// means the titles.
const char* const kLook =
    "QTreeWidget{border: none; outline: none;}"
    "QTreeWidget::item{height: 40px; border-radius: 2px; background: transparent; color: rgb(255, 255, 255);"
    " border: none;}"
    "QTreeWidget::item:hover, QTreeWidget::item:selected{background-color: rgb(1, 160, 165);}"
    "QTreeWidget::branch:has-children{image: url(:/images/Calendar.png);}";

} // namespace

myTreeWidget::myTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    applyLook();
    // A single click expands the clicked index, because applyLook turns off expanding on double
    // click.
    connect(this, SIGNAL(clicked(QModelIndex)), this, SLOT(expand(QModelIndex)));
    connect(this, SIGNAL(itemClicked(QTreeWidgetItem*, int)), this, SLOT(slotClicked(QTreeWidgetItem*, int)));
}

void myTreeWidget::initItemList()
{
    // A fresh tree: the first rebuild checks its first row.
    m_checkedItemMap.clear();
    // With -1 indices, topLevelItem and child return null, so the position fallback in
    // restoreCheckedRow finds nothing.
    m_checkedTitleIndex = -1;
    m_checkedRowIndex = -1;
}

void myTreeWidget::setInstrument(listMember* model)
{
    // Every title and row goes away here, so any row pointer held from before the rebuild is stale
    // afterwards.
    clear();
    if (model) {
        const QStringList titles = model->getTitleNameList();
        for (const QString& title : titles) {
            auto* titleItem = new QTreeWidgetItem(this, QStringList(title));
            const QString icon = iconOf(title);
            if (!icon.isEmpty())
                titleItem->setIcon(0, QIcon(icon));
            const QStringList names = model->getStringList(title);
            for (const QString& name : names) {
                auto* row = new QTreeWidgetItem(titleItem);
                // The row has no text of its own: its name lives only in the dataWidget, which is
                // why findRow and checkRow read it through rowWidget.
                setItemWidget(row, 0, new dataWidget(name));
            }
        }
    }
    // Runs again after the rebuild so that expandAll also reaches the new items.
    applyLook();
    restoreCheckedRow();
}

void myTreeWidget::applyLook()
{
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setExpandsOnDoubleClick(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setStyleSheet(QString::fromLatin1(kLook));
    expandAll();
    setIndentation(0);
}

void myTreeWidget::restoreCheckedRow()
{
    // A tree without a choice checks its first row, so the map names an existing row from the start.
    if (m_checkedItemMap.isEmpty()) {
        for (int t = 0; t < topLevelItemCount(); ++t) {
            if (QTreeWidgetItem* first = topLevelItem(t)->child(0)) {
                checkRow(first);
                return;
            }
        }
        return;
    }
    // The map holds at most one entry, because every writer clears it before inserting.
    if (QTreeWidgetItem* row = findRow(m_checkedItemMap.firstKey(), m_checkedItemMap.first())) {
        checkRow(row);
        return;
    }
    // The map keeps naming the row that was chosen, even when this rebuild lacks it; the row at
    // the same place (the names may be in another language now) is only shown as the current one.
    setCurrentItem(nullptr);
    // The indices come from the last checkRow. A name stored by setItemChecked for a row that was
    // never built leaves them where an earlier check put them.
    if (QTreeWidgetItem* title = topLevelItem(m_checkedTitleIndex)) {
        if (QTreeWidgetItem* row = title->child(m_checkedRowIndex))
            setCurrentItem(row);
    }
}

QTreeWidgetItem* myTreeWidget::findRow(const QString& title, const QString& name) const
{
    // Only the first title whose text matches is searched. A later title with the same text is
    // never reached, because the loop returns at the end of that first match.
    for (int t = 0; t < topLevelItemCount(); ++t) {
        QTreeWidgetItem* titleItem = topLevelItem(t);
        if (titleItem->text(0) != title)
            continue;
        for (int r = 0; r < titleItem->childCount(); ++r) {
            const dataWidget* widget = rowWidget(titleItem->child(r));
            if (widget && widget->getDataName() == name)
                return titleItem->child(r);
        }
        return nullptr;
    }
    return nullptr;
}

dataWidget* myTreeWidget::rowWidget(QTreeWidgetItem* item, int column) const
{
    // Returns null for an item without a widget or with a widget of another type.
    return qobject_cast<dataWidget*>(itemWidget(item, column));
}

void myTreeWidget::checkRow(QTreeWidgetItem* row)
{
    QTreeWidgetItem* title = row->parent();
    const dataWidget* widget = rowWidget(row);
    // Title items (no parent) and rows without a dataWidget leave the checked state untouched.
    if (!title || !widget)
        return;
    m_checkedItemMap.clear();
    m_checkedItemMap.insert(title->text(0), widget->getDataName());
    m_checkedTitleIndex = indexOfTopLevelItem(title);
    m_checkedRowIndex = title->indexOfChild(row);
    setCurrentItem(row);
}

void myTreeWidget::setDateNum(QString title, QString name, int count)
{
    // findRow only returns rows that carry a dataWidget, so rowWidget is non-null here; an absent
    // row makes the call do nothing.
    if (QTreeWidgetItem* row = findRow(title, name))
        rowWidget(row)->setDateCount(count);
}

void myTreeWidget::setItemChecked(QString title, QString item)
{
    // Unlike checkRow, the fallback below stores only the names and leaves the indices at their
    // old values.
    if (QTreeWidgetItem* row = findRow(title, item)) {
        checkRow(row);
        return;
    }
    // Not built yet: the next rebuild finds it.
    m_checkedItemMap.clear();
    m_checkedItemMap.insert(title, item);
}

void myTreeWidget::setItemChecked(QString item)
{
    // Titles are tried in order and the first title holding a row of that name wins. If none holds
    // it, nothing changes, which differs from the two-argument overload.
    for (int t = 0; t < topLevelItemCount(); ++t) {
        if (QTreeWidgetItem* row = findRow(topLevelItem(t)->text(0), item)) {
            checkRow(row);
            return;
        }
    }
}

QMap<QString, QString> myTreeWidget::recoverTreeListState()
{
    // If the remembered row is in the tree, it is checked again, which also makes it current and
    // refreshes the indices. The map is returned either way, even when it names a row the tree
    // lacks.
    if (!m_checkedItemMap.isEmpty()) {
        if (QTreeWidgetItem* row = findRow(m_checkedItemMap.firstKey(), m_checkedItemMap.first()))
            checkRow(row);
    }
    return m_checkedItemMap;
}

// count is the clicked column and is passed on to rowWidget.
void myTreeWidget::slotClicked(QTreeWidgetItem* item, int count)
{
    if (!item)
        return;
    QTreeWidgetItem* title = item->parent();
    if (!title) {
        // A title click only logs; its expansion comes from the clicked connection in the
        // constructor.
        qDebug() << "点击的是根节点" << item->text(0);
        return;
    }
    const dataWidget* widget = rowWidget(item, count);
    if (!widget)
        return;
    // The state is updated before the signal goes out, so a receiver that reads m_checkedItemMap
    // already sees the new row.
    checkRow(item);
    emit sigTreeWidgetChoseMsg(title->text(0), widget->getDataName());
}
