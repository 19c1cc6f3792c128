#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A statement with named placeholders (":name") rewritten for positional binding, and the
// conversion of a bind map into one value per position. Doing this ourselves lets every
// placeholder be bound on every execution (a missing key becomes empty text, never the value of
// an earlier row) and lets keys the statement lacks be ignored.
class NamedStatement
{
public:
    explicit NamedStatement(const QString& sql);

    // The statement text with each placeholder replaced by "?".
    const QString& positionalSql() const { return m_positionalSql; }
    // Placeholder names in position order, colon included; a name used twice appears twice.
    const QStringList& placeholders() const { return m_placeholders; }

    // One value per position: the map's value for that placeholder in its stored form, or empty
    // text when the map has no such key.
    QVector<QVariant> values(const QMap<QVariant, QVariant>& binds) const;
    // The same without copying: for each position a pointer to the map's value, or nullptr when
    // the map has no such key. The pointers live as long as the map is unchanged.
    void collect(const QMap<QVariant, QVariant>& binds, QVector<const QVariant*>& out) const;
    bool isDateTimePlaceholder(int position) const { return m_isDateTime.at(position); }

    // The stored form of a bound value: date-times become "yyyy-MM-dd hh:mm:ss" local time; for a
    // date-time placeholder an ISO text ("2024-05-01T10:00:00") is brought into that form too.
    static QVariant storedForm(const QVariant& value, bool isDateTimePlaceholder);

private:
    QString m_positionalSql;
    QStringList m_placeholders;
    QVector<bool> m_isDateTime;
    QHash<QString, QVector<int>> m_positions;

    // Row maps of one batch usually carry the same keys: the key seen at each map index last time
    // and its positions, so most look-ups are one string comparison instead of a hash look-up.
    struct KeySlot
    {
        QString key;
        const QVector<int>* positions;
    };
    mutable QVector<KeySlot> m_lastLayout;
};
