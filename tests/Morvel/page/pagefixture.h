/*
 * Test helpers for the measurement page. RecordingModule stands in for the IMeasure module and
 * keeps every PluginMetaData emitted through its SendMsg signal in sent, so tests can read back
 * their comments. ScriptedDialogs answers both file dialogs from a Shared block that the test
 * owns, and it notes how each dialog was asked. TreeView reads the category tree through named
 * QLabel children of each row's item widget, and it can click a row.
 */
#pragma once

// The measurement page built directly, as the module builds it, with a module that records what the
// page sends and file dialogs that answer from a script.

#include "imeasure.h"
#include "page/filedialogs.h"
#include "page/measuerview.h"

#include "mytreewidget.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTreeWidgetItem>

class RecordingModule : public QObject, public IMeasure
{
    Q_OBJECT
    Q_INTERFACES(IMeasure)
public:
    QString GetName() override { return QStringLiteral("PluginMeasuer"); }
    void RecvMsg(PluginMetaData) override {}
    void SetLogger(ILogger*) override {}
    IView* GetView() override { return nullptr; }

    QList<PluginMetaData> sent;
    QStringList comments() const
    {
        QStringList list;
        for (const PluginMetaData& md : sent)
            list << md.comment;
        return list;
    }

signals:
    void SendMsg(PluginMetaData md) override;

public:
    RecordingModule()
    {
        // The recording connection is made here, so only messages emitted after construction land
        // in sent, in the order they were emitted.
        connect(this, &RecordingModule::SendMsg, this, [this](const PluginMetaData& md) { sent << md; });
    }
};

// Answers each dialog with the next scripted path and remembers how it was asked.
class ScriptedDialogs : public MeasureFileDialogs
{
public:
    struct Shared
    {
        QString answer;
        QString caption;
        QString start;  // folder or default name
        QString filter;
        int asked = 0;
    };
    explicit ScriptedDialogs(Shared* shared)
        : m_shared(shared)
    {
    }
    QString openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override
    {
        return note(caption, folder, filter);
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& defaultName, const QString& filter) override
    {
        return note(caption, defaultName, filter);
    }

private:
    // Both dialog kinds write to the same fields, so a test sees only the latest caption, start
    // and filter, while asked counts every call; the same answer is returned each time until the
    // test changes it.
    QString note(const QString& caption, const QString& start, const QString& filter)
    {
        m_shared->caption = caption;
        m_shared->start = start;
        m_shared->filter = filter;
        ++m_shared->asked;
        return m_shared->answer;
    }
    // This pointer is not owned: the test's Shared must outlive these dialogs.
    Shared* m_shared;
};

// What the category tree shows.
struct TreeView
{
    myTreeWidget* tree;

    QStringList titles() const
    {
        QStringList list;
        for (int t = 0; t < tree->topLevelItemCount(); ++t)
            list << tree->topLevelItem(t)->text(0);
        return list;
    }
    // The child is requested without a null check, so title must name an existing top-level item.
    QTreeWidgetItem* row(int title, int index) const { return tree->topLevelItem(title)->child(index); }
    QString label(QTreeWidgetItem* row, const char* name) const
    {
        QWidget* widget = tree->itemWidget(row, 0);
        QLabel* label = widget ? widget->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        // A row with no item widget or no such label reads as an empty string.
        return label ? label->text() : QString();
    }
    QStringList items(int title) const
    {
        QStringList list;
        QTreeWidgetItem* top = tree->topLevelItem(title);
        // Because top is checked, a title past the end yields an empty list.
        for (int r = 0; top && r < top->childCount(); ++r)
            list << label(top->child(r), "labDateName");
        return list;
    }
    // The count shown beside an item, "(n)", or empty.
    QString count(int title, const QString& item) const
    {
        QTreeWidgetItem* top = tree->topLevelItem(title);
        for (int r = 0; top && r < top->childCount(); ++r) {
            if (label(top->child(r), "labDateName") == item)
                return label(top->child(r), "labDateCount");
        }
        // "absent" sets a missing item apart from a present item whose count label is empty.
        return QStringLiteral("absent");
    }
    void click(int title, const QString& item) const
    {
        QTreeWidgetItem* top = tree->topLevelItem(title);
        for (int r = 0; top && r < top->childCount(); ++r) {
            if (label(top->child(r), "labDateName") == item) {
                // Only the first row with a matching name is clicked; if no row matches, nothing
                // happens.
                tree->slotClicked(top->child(r), 0);
                return;
            }
        }
    }
};
