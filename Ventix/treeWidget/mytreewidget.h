#pragma once

#include <QMap>
#include <QString>
#include <QTreeWidget>

class dataWidget;
class listMember;

// The two-level category tree of the pages: titles with their sub-page rows and counts. It reports
// clicks on rows and keeps the checked row (m_checkedItemMap, title -> row name) across rebuilds.
class myTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum ListType {
        Measure = 0,
        RealTime = 1,
        TemplateManager = 2,
        FunctionTemplate = 3,
        Transmission = 4,
        EmptyType = 5,
    };

    explicit myTreeWidget(QWidget* parent = nullptr);

    void initItemList();
    void setInstrument(listMember* model);
    void setDateNum(QString title, QString name, int count);
    void setItemChecked(QString title, QString item);
    void setItemChecked(QString item);
    QMap<QString, QString> recoverTreeListState();

    // Written and read directly by the pages.
    int m_listType = EmptyType;
    QMap<QString, QString> m_checkedItemMap;

signals:
    void sigTreeWidgetChoseMsg(QString title, QString msg);

public slots:
    void slotClicked(QTreeWidgetItem* item, int count);

private:
    QTreeWidgetItem* findRow(const QString& title, const QString& name) const;
    dataWidget* rowWidget(QTreeWidgetItem* item, int column = 0) const;
    void checkRow(QTreeWidgetItem* row);
    void restoreCheckedRow();
    void applyLook();

    // Where the checked row sat, to find it again when a rebuild renamed it (language switch).
    int m_checkedTitleIndex = -1;
    int m_checkedRowIndex = -1;
};
