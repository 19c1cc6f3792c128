#pragma once

#include "cdatabase.h"
#include "otherprogramlock.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// Makes the database refuse writes as users meet it, whoever runs the test (root included), and
// undoes it on restore() or when it goes:
//   "locked"     another program (a sqlite3 shell in its own process) sits in a write transaction
//   "readOnly"   the connection is reopened for reading only, as a file the user may not write
//   "full"       the process may not grow any file (RLIMIT_FSIZE 0), as on a full disk
//   "queryOnly"  the connection's writes are switched off (PRAGMA query_only)
class DatabaseRefusal
{
public:
    DatabaseRefusal(const QString& condition, const QString& connectionName)
        : m_condition(condition)
        , m_connection(QSqlDatabase::database(connectionName, false))
    {
        if (condition == QLatin1String("locked")) {
            m_otherProgram = std::make_unique<OtherProgramLock>(CDataBase::databaseFilePath());
            m_applied = m_otherProgram->held();
        } else if (condition == QLatin1String("readOnly")) {
            m_connection.close();
            m_connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            m_applied = m_connection.open();
        } else if (condition == QLatin1String("full")) {
            m_applied = getrlimit(RLIMIT_FSIZE, &m_sizeLimit) == 0;
            rlimit none = m_sizeLimit;
            none.rlim_cur = 0;
            std::signal(SIGXFSZ, SIG_IGN);
            m_applied = m_applied && setrlimit(RLIMIT_FSIZE, &none) == 0;
        } else if (condition == QLatin1String("queryOnly")) {
            m_applied = QSqlQuery(m_connection).exec(QStringLiteral("PRAGMA query_only=1"));
        }
    }

    ~DatabaseRefusal() { restore(); }
    DatabaseRefusal(const DatabaseRefusal&) = delete;
    DatabaseRefusal& operator=(const DatabaseRefusal&) = delete;

    // The refusal is in place.
    bool applied() const { return m_applied; }

    void restore()
    {
        if (!m_applied)
            return;
        m_applied = false;
        if (m_condition == QLatin1String("locked")) {
            m_otherProgram.reset();
        } else if (m_condition == QLatin1String("readOnly")) {
            m_connection.close();
            m_connection.setConnectOptions(QString());
            m_connection.open();
        } else if (m_condition == QLatin1String("full")) {
            setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        } else if (m_condition == QLatin1String("queryOnly")) {
            QSqlQuery(m_connection).exec(QStringLiteral("PRAGMA query_only=0"));
        }
    }

private:
    QString m_condition;
    QSqlDatabase m_connection;
    std::unique_ptr<OtherProgramLock> m_otherProgram;
    rlimit m_sizeLimit{};
    bool m_applied = false;
};
