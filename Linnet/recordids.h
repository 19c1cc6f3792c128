#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// Which instant-data and recording entries a download has seen in each folder, so that the
// folder's measurement records can point at them (id_i, id_s).
class RecordIds
{
public:
    void reset() { m_folders.clear(); }
    void addSound(const QString& folder, int id_s) { m_folders[folder].sounds.append(id_s); }
    void addInstant(const QString& folder, int id_i, const QString& instantKind)
    {
        m_folders[folder].instants.append({ id_i, instantKind });
    }
    // The folder's recording ids joined by ';', or "-1" when it has none.
    QString soundIds(const QString& folder) const;
    // The folder's instant-data entry of the record's kind, else its first one, else -1.
    int instantFor(const QString& folder, int measureKind) const;

    // The instant-data kind code ("TOTAL_DRE") that belongs to a measurement kind.
    static QString instantKindOf(int measureKind);

private:
    struct Folder
    {
        QList<int> sounds;
        QList<QPair<int, QString>> instants;
    };
    QHash<QString, Folder> m_folders;
};
