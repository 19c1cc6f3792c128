#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one question an export asks before it replaces workbooks that are there already: Qt's own
// words for a file that exists, naming every such file, answered Yes or No (No by default).
class ReplaceQuestion
{
public:
    static QString title();
    static QString text(const QStringList& files);
    // True when the user chose to replace the files.
    static bool ask(QWidget* parent, const QStringList& files);
};
