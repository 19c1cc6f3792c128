#pragma once

#include <QDialog>
#include <QStringList>

class DialogTitleBar;
class QListWidget;
class QPushButton;

// The column chooser of a record table: one check box per column header, checked when shown; a
// header is unchecked when a hidden name stands for its column, in either language.
// OK reports the choice through sigDataListChoiseResult and hides the box; Cancel hides it and
// keeps the last reported choice.
class dataListChoiseBox : public QDialog
{
    Q_OBJECT

public:
    explicit dataListChoiseBox(QStringList header, QWidget* parent = nullptr);

    void setHeaderList(QStringList header);
    void setDisplayAndHide(QStringList hide);

signals:
    void sigDataListChoiseResult(QStringList display, QStringList hide);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateLanguage();
    bool marksHidden(const QString& header) const;
    void fillList();
    void confirm();
    void setAllChecked(bool checked);

    DialogTitleBar* m_titleBar = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_btnAll = nullptr;
    QPushButton* m_btnConfirm = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QStringList m_header;
    QStringList m_hidden;
};
