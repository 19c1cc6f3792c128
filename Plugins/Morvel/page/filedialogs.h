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

// The system's dialogs.
class SystemFileDialogs : public MeasureFileDialogs
{
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                         const QString& filter) override;
};
