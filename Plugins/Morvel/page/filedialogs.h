#pragma once

#include <QString>

class QWidget;

// The file dialogs of the measurement page, behind a seam so that tests answer them without a
// modal dialog. Each returns the chosen path, or an empty text when the user cancelled.
class MeasureFileDialogs
{
public:
    virtual ~MeasureFileDialogs() = default;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                                 const QString& filter) = 0;
};

// The system's dialogs. The save dialog writes the name as typed: Qt's own dialog would read text
// in double quotes as a list of names and keep only the first one quoted. It asks nothing about a
// file that is there: the export asks about all the files it will write.
class SystemFileDialogs : public MeasureFileDialogs
{
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                         const QString& filter) override;
};

// Where the page's file dialogs start: the folder of the last file chosen in one of them while it
// exists, otherwise the user's documents folder, otherwise the home folder. Never the program's
// working folder, which is its hidden data folder.
class DialogFolder
{
public:
    QString start() const;
    void remember(const QString& chosenFile);

private:
    QString m_last;
};
