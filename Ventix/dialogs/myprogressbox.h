#pragma once

#include "baseview.h"
#include "dialogstyles.h"

class DialogTitleBar;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress box of downloads (type_readStyle), connection attempts (type_connectStyle) and
// file fetches or parsing (type_analyStyle). Cancelling hides it and emits cancelRead,
// cancelConnect or cancelReadFile with true, by the style.
class myProgressBox : public BaseView
{
    Q_OBJECT

public:
    explicit myProgressBox(QWidget* parent = nullptr);

    void setDialogStyle(int style);
    int dialogStyle() const { return m_style; }
    void resetProgress();
    void setDataCount(int total);
    void setInfo(QString info);

    void updateLanguage() override;

    // How the box shows a progress text of the page in the interface language.
    static QString progressLine(const QString& text);

public slots:
    void slotUpdataProgress(int count, QString text);
    void slotUpdateFileCount(int count);
    void slotUpdateProcessingFilename(QString name);

signals:
    void cancelRead(const bool& isCancel);
    void cancelConnect(const bool& isCancel);
    void cancelReadFile(const bool& isCancel);

protected:
    // A close from the desktop (Alt+F4, the window manager) leaves the box up: only the end of
    // its transfer or its Cancel closes it. The close goes on to the program's window, which asks.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Over the middle of the main window, not of the page that owns the box.
    void showEvent(QShowEvent* event) override;

private:
    void cancel();
    void showFileLine();

    DialogTitleBar* m_titleBar = nullptr;
    QLabel* m_state = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_file = nullptr;
    QPushButton* m_btnCancel = nullptr;
    int m_style = type_readStyle;
    // The last progress text as the page sent it, shown again after a language change.
    QString m_progressText;
    int m_fileCount = -1;
    QString m_fileName;
};
