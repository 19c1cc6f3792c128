#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QTableWidget;
class QJsonValue;

// A titled two-column table of a JSON object's members. Nested objects and arrays of objects are
// flattened into rows named by their path ("Leq.A", "bands[2].Lmax"); arrays of plain values are
// shown in one row, separated by ";".
class StatContTable : public QWidget
{
    Q_OBJECT
public:
    explicit StatContTable(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

    void setTableData(const QJsonObject& data);

    QTableWidget* table() const { return m_table; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateLanguage();
    void appendValue(const QString& name, const QJsonValue& value);
    void appendRow(const QString& name, const QString& value);

    QLabel* m_title;
    QTableWidget* m_table;
};
