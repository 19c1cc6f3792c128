/*
 * Builds and shows the replace question: title and text are translations of fixed sources, the
 * text listing every existing file on its own line with native separators, in singular or plural
 * wording by the file count.
 */
#include "replacequestion.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

QString ReplaceQuestion::title()
{
    return QCoreApplication::translate("ReplaceQuestion", "导出excel");
}

QString ReplaceQuestion::text(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown << QDir::toNativeSeparators(file);
    const QString names = shown.join(QLatin1Char('\n'));
    return files.size() == 1 ? QCoreApplication::translate("ReplaceQuestion", "%1 已存在。\n您想要替换它吗？").arg(names)
                             : QCoreApplication::translate("ReplaceQuestion", "%1 已存在。\n您想要替换它们吗？").arg(names);
}

bool ReplaceQuestion::ask(QWidget* parent, const QStringList& files)
{
    return QMessageBox::warning(parent, title(), text(files), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
