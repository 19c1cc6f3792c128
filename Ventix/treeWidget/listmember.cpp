/*
 * Holds an ordered title list and a title-to-names map that are kept separately: title changes
 * never touch the map, and child changes never touch the list.
 */
#include "listmember.h"

listMember::listMember(QString memberType)
    : m_memberType(memberType)
{
}

void listMember::setTitleNameList(QStringList titles)
{
    m_titleNameList = titles;
}

QStringList listMember::getTitleNameList() const
{
    return m_titleNameList;
}

void listMember::addTitleName(QString title)
{
    m_titleNameList.append(title);
}

void listMember::delTitleName(QString title)
{
    m_titleNameList.removeAll(title);
}

void listMember::setStringList(QString title, QStringList names)
{
    m_root.insert(title, names);
}

// operator[] on the non-const map inserts an empty list for an unknown title.
QStringList listMember::getStringList(QString title)
{
    return m_root[title];
}

void listMember::addChildName(QString title, QString name)
{
    // Creates the title's entry if it is absent.
    m_root[title].append(name);
}

void listMember::delChildName(QString title, QString name)
{
    auto it = m_root.find(title);
    if (it != m_root.end())
        it->removeAll(name);
}

QString listMember::getName() const
{
    return m_memberType;
}

int listMember::getListCount() const
{
    return m_titleNameList.count();
}

void listMember::clearMember()
{
    m_memberType.clear();
    m_titleNameList.clear();
    m_root.clear();
}
