#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The model of the category tree: ordered titles and, per title, its ordered sub-page names.
class listMember
{
public:
    explicit listMember(QString memberType = QString());

    void setTitleNameList(QStringList titles);
    QStringList getTitleNameList() const;
    void addTitleName(QString title);
    void delTitleName(QString title);

    void setStringList(QString title, QStringList names);
    QStringList getStringList(QString title);
    void addChildName(QString title, QString name);
    void delChildName(QString title, QString name);

    QString getName() const;
    int getListCount() const;
    void clearMember();

private:
    QString m_memberType;
    QStringList m_titleNameList;
    QMap<QString, QStringList> m_root;
};
