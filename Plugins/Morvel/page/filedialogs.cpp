#include "filedialogs.h"

#include <QFileDialog>

QString SystemFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString SystemFileDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, defaultName, filter);
}
