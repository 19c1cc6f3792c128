#include "filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

// Qt's save dialog taking the name in its name field as one name. Qt's widget dialog reads
// `site "B" noise` as the list of names between quotes and saves "B" in the folder shown; here
// text with quotes is the path written, quotes and all. Other text Qt already reads as typed.
class LiteralSaveDialog : public QFileDialog
{
public:
    LiteralSaveDialog(QWidget* parent, const QString& caption, const QString& defaultName, const QString& filter)
        : QFileDialog(parent, caption, defaultName, filter)
    {
        setAcceptMode(AcceptSave);
        // The export asks once about every file it will write (the name with ".xlsx" and a
        // channel's suffix added); a question here for the name typed would ask twice.
        setOption(DontConfirmOverwrite);
    }

    QString chosenPath() const { return m_typed.isEmpty() ? selectedFiles().value(0) : m_typed; }

    void accept() override
    {
        QLineEdit* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameField || !nameField->isVisible() || !nameField->text().contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString path = typedPath(nameField->text());
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            nameField->clear();
            return;
        }
        m_typed = path;
        QDialog::accept();
    }

private:
    // The typed text as a path: from the folder shown unless absolute; "~" is the home folder, as
    // Qt reads it.
    QString typedPath(const QString& text) const
    {
        QString name = text;
        if (name == QLatin1String("~") || name.startsWith(QLatin1String("~/")))
            name = QDir::homePath() + name.mid(1);
        return QDir::cleanPath(directory().absoluteFilePath(name));
    }

    QString m_typed;
};

} // namespace

QString SystemFileDialogs::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString SystemFileDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& defaultName,
                                        const QString& filter)
{
    LiteralSaveDialog dialog(parent, caption, defaultName, filter);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

QString DialogFolder::start() const
{
    if (!m_last.isEmpty() && QFileInfo(m_last).isDir())
        return m_last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void DialogFolder::remember(const QString& chosenFile)
{
    m_last = QFileInfo(chosenFile).absolutePath();
}
