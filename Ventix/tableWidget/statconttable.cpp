/*
 * Shows a JSON object as name/value rows in a two-column, read-only table under a title label.
 * setTableData clears the rows, then appendValue recurses through each member. Objects extend the
 * name with ".key". Arrays whose elements are all plain go into one ";"-joined row; other arrays
 * extend the name with "[i]". appendRow adds the actual row, and the headers are translated text
 * that is set again on each language change.
 */
#include "statconttable.h"


#include <QEvent>

#include <algorithm>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonValue>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Null and undefined count as plain, so they do not force an array to be expanded.
bool isPlain(const QJsonValue& value)
{
    return !value.isObject() && !value.isArray();
}

QString plainText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    // With 'g' and 12 digits, 0.1 gives "0.1" and 1e15 gives "1e+15".
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 12);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();
    }
}

} // namespace

StatContTable::StatContTable(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_table(new QTableWidget(0, 2, this))
{
    m_title->setObjectName(QStringLiteral("label_title"));
    m_title->setStyleSheet(QStringLiteral("QLabel{font: 75 12pt;}"));
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_table);
    updateLanguage();
}

void StatContTable::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString StatContTable::title() const
{
    return m_title->text();
}

void StatContTable::setTableData(const QJsonObject& data)
{
    // Rows follow QJsonObject iteration order, which is sorted by key.
    m_table->setRowCount(0);
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        appendValue(it.key(), it.value());
}

void StatContTable::appendValue(const QString& name, const QJsonValue& value)
{
    // For example, {"Leq":{"A":1}} gives the row "Leq.A" with "1", and [1,{"a":2}] under "x" gives
    // "x[0]" with "1" and "x[1].a" with "2".
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            appendValue(name + QLatin1Char('.') + it.key(), it.value());
        return;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // An empty array passes all_of and yields a single row with an empty value. Null elements
        // contribute empty texts between the ";" separators.
        if (std::all_of(array.begin(), array.end(), isPlain)) {
            QStringList texts;
            for (const QJsonValue& element : array)
                texts << plainText(element);
            appendRow(name, texts.join(QLatin1Char(';')));
            return;
        }
        for (int i = 0; i < array.size(); ++i)
            appendValue(QStringLiteral("%1[%2]").arg(name).arg(i), array.at(i));
        return;
    }
    appendRow(name, plainText(value));
}

void StatContTable::appendRow(const QString& name, const QString& value)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(name));
    auto* valueItem = new QTableWidgetItem(value);
    // The tooltip shows the full text when the stretched column cuts it off.
    valueItem->setToolTip(value);
    m_table->setItem(row, 1, valueItem);
}

void StatContTable::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    QWidget::changeEvent(event);
}

void StatContTable::updateLanguage()
{
    m_table->setHorizontalHeaderLabels({tr("名称"), tr("数值")});
}
