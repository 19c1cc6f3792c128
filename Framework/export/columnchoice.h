#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class CDataBase;

// The user's stored column choices (table functionChoiseData, one row per page type 0..7, shared by
// every model) as the workbook exports read them and the language switch rewrites them, and the
// function flags of a model (table dataInfo). Without a database every query is empty and nothing
// is written.
class ColumnChoice
{
public:
    explicit ColumnChoice(CDataBase* db) : m_db(db) {}

    // The hidden names of a page type: its hideList split at ";" with empty parts kept; no row, none.
    QStringList hiddenNames(int pageType) const;
    // The dataInfo flag names ("measureAll" ... "measureINDOOR") that are set for the model.
    QStringList displayFlags(const QString& deviceType) const;

    // Removes from every list the columns that the stored hidden names of the page type hide;
    // offered[i] and identities[i] (the record-table column the export column shows, see
    // ColumnIdentity) are index-aligned with the lists. One stored name hides one column at most.
    // A stored name matches when, trimmed and lower-cased, it equals the offered name lower-cased,
    // or when it stands for the column's identity in either language (the record table stores whole
    // header texts such as "LAFmax/dB", "仪器机号   ▾" or "Cal. Time").
    // An offered name holding "机号" counts as "仪器机号" when numberAsInstrumentNumber is set.
    void prune(int pageType, const QStringList& offered, const QStringList& identities,
               bool numberAsInstrumentNumber, const QVector<QStringList*>& lists) const;

    // Rewrites the names of the fixed name table in both texts into English or Chinese.
    static void translate(QString& display, QString& hide, bool toEnglish);
    // Rewrites every stored row into the language; page types without a row stay without one.
    void translateStoredChoices(bool toEnglish);
    // Stores one page type's choice: updates its row, or inserts one.
    void save(const QString& displayList, const QString& hideList, int pageType);

private:
    CDataBase* m_db = nullptr;
};
