#pragma once

#include <QWidget>

class QLabel;

// One sub-page row of the category tree: the name in white and, once set, its count "(n)" in orange.
class dataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit dataWidget(QString name, QWidget* parent = nullptr);

    void setDateCount(int count);
    void setCountShow();
    void setCountHide();
    QString getDataName() const;

private:
    QString m_dateName;
    int m_dataCount = 0;
    QLabel* labDateName = nullptr;
    QLabel* labDateCount = nullptr;
};
