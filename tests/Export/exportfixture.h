/*
 * Each fixture gets its own temporary directory and a numbered connection name, and the database
 * path is put in the environment before the CDataBase is built. The exporter's two callbacks write
 * into the public members. Each save result is appended to answers, and each replace question
 * appends its file list to questions and returns whatever replace holds at that moment. addRecord
 * stores a JSON record as a measureData row with a rising id. setFlags rewrites one model's
 * dataInfo flags and passes the model to the exporter, and hide saves a column hide list for one
 * page type.
 */
#pragma once

// A fresh database per test with helpers to store records, flags and column choices, and an
// exporter whose answers and replace questions are collected.

#include "export/workbookexporter.h"

#include "cdatabase.h"
#include "sqlstatements.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class ExportFixture
{
public:
    ExportFixture()
    {
        // The counter gives fixtures in one run distinct connection names, first
        // sqlConn_exportTest1, then sqlConn_exportTest2.
        static int number = 0;
        ++number;
        // m_dir is declared before m_db, so the directory already exists when its path goes into
        // the environment.
        qputenv("VELMORA_DB", QDir(m_dir.path()).filePath(QStringLiteral("velmora.db")).toUtf8());
        m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_exportTest%1").arg(number));
        // Both lambdas capture this, so the fixture must outlive any export it starts.
        exporter = std::make_unique<WorkbookExporter>(m_db.get(), [this](bool saved) { answers << saved; },
                                                      [this](const QStringList& files) {
                                                          questions << files;
                                                          // Tests set replace before an export to choose the
                                                          // answer every question gets.
                                                          return replace;
                                                      });
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    CDataBase* db() const { return m_db.get(); }

    void addRecord(const QString& kind, int channel, const QString& time, const QJsonObject& record,
                   const QString& language = QStringLiteral("zh"), const QString& jsonKey = QString())
    {
        // An empty jsonKey argument binds a null QString; the record is stored as compact JSON
        // text.
        m_db->ExecuteSql(QStringLiteral("insert into measureData(id_d,channel,dataType,language,dataJson,jsonKey,measureTime)"
                                        " values(:id_d,:channel,:dataType,:language,:dataJson,:jsonKey,:measureTime)"),
                         { { ":id_d", ++m_id }, { ":channel", channel }, { ":dataType", kind }, { ":language", language },
                           { ":dataJson", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)) },
                           { ":jsonKey", jsonKey }, { ":measureTime", time } });
    }

    // Only these dataInfo flags set for the model.
    void setFlags(const QString& model, const QStringList& flags)
    {
        // One assignment is built per flag. For flags {measureAll} this gives
        // measureAll=1,measureSta=0,… through measureINDOOR=0, and chop then drops the final
        // comma.
        QString sql = QStringLiteral("update dataInfo set ");
        const QStringList all{ "measureAll", "measureSta", "measure1OCT", "measure3OCT", "measureFFT",
                               "measureExport", "measure24H", "measureINDOOR" };
        for (const QString& flag : all)
            sql += flag + (flags.contains(flag) ? QStringLiteral("=1,") : QStringLiteral("=0,"));
        sql.chop(1);
        // Only rows of this instrumentType change; the model is bound as a value, while the flag
        // names come from the fixed list.
        m_db->ExecuteSql(sql + QStringLiteral(" where instrumentType=:m"), { { ":m", model } });
        exporter->setDeviceType(model);
    }

    void hide(int pageType, const QString& hideList)
    {
        // Stores hideList for pageType, with an empty QString as the first value.
        exporter->columnChoice().save(QString(), hideList, pageType);
    }

    std::unique_ptr<WorkbookExporter> exporter;
    QList<bool> answers;
    // The files each replace question named, and the user's answer to it.
    QList<QStringList> questions;
    // The answer every replace question gets; true unless a test changes it.
    bool replace = true;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CDataBase> m_db;
    // The last id used, so the first record gets id 1.
    int m_id = 0;
};

// The three band values as one JSON object, all kept as strings.
inline QJsonObject band(const QString& lmax, const QString& lmin, const QString& leq)
{
    return { { "Lmax", lmax }, { "Lmin", lmin }, { "Leq,T", leq } };
}
