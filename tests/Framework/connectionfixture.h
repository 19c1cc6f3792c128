#pragma once

// The real program in this process against the simulated instrument: the application module
// binds probe plug-ins for the host's six ids, and tests talk to the host through them and read
// what the host sent them from probe-events.log ("<id> recv winMain><id>:<comment>=<context>").

#include "../Linnet/instrumentsim.h"

#include "programmodule.h"

#include "cdatabase.h"

#include "pluginsmanager.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace connection_test {

inline const QStringList& broadcastIds()
{
    static const QStringList ids{"PluginBaseInfo", "PluginCorrect", "PluginMeasuer",
                                 "PluginRealTime", "PluginTemplate", "PluginChoose"};
    return ids;
}

// A received message, split from its log line.
struct Message
{
    QString receiver;
    QString comment;
    QString context;
};

class ProgramUnderTest
{
public:
    bool start()
    {
        if (!m_work.isValid())
            return false;
        const QString serialDir = workPath(QStringLiteral("serial"));
        QDir().mkpath(serialDir);
        qputenv("VELMORA_SERIAL_DIR", serialDir.toLocal8Bit());
        parkSerialPort();
        if (!m_program.start(m_work.path()))
            return false;
        window()->Show();
        m_running = QTest::qWaitForWindowExposed(window());
        return m_running;
    }

    // Until a test puts an instrument on COM1, the port opens nothing: a connection must never
    // fall back to a serial port of the machine.
    void parkSerialPort() const
    {
        const QString link = workPath(QStringLiteral("serial/COM1"));
        if (!QFileInfo(link).isSymLink())
            QFile::link(QStringLiteral("/dev/null"), link);
    }

    void stop()
    {
        m_program.stop();
        m_running = false;
    }
    bool running() const { return m_running; }

    winMain* window() const { return winMain::getInstance().data(); }
    QString workPath(const QString& name) const { return QDir(m_work.path()).filePath(name); }

    static void send(const QString& from, const QString& comment, const QVariant& context)
    {
        QPluginLoader* loader = PluginManager::instance()->GetPlugin(from);
        QVERIFY2(loader && loader->instance(), qPrintable(from));
        QVERIFY(QMetaObject::invokeMethod(loader->instance(), "sendToHost", Q_ARG(QString, comment),
                                          Q_ARG(QVariant, context)));
    }

    // Ends the running connection (as the pages' switch does) and waits for its task to end.
    void endConnection()
    {
        send(QStringLiteral("PluginMeasuer"), QStringLiteral("switchDevice"), QStringLiteral("switchDevice"));
        QTRY_VERIFY_WITH_TIMEOUT(!window()->connectionTaskRunning(), 10000);
    }

    qint64 mark() const { return QFileInfo(QStringLiteral("probe-events.log")).size(); }

    // Every message the host sent to a probe since the mark, in delivery order.
    QList<Message> messagesSince(qint64 mark) const
    {
        QList<Message> messages;
        QFile file(QStringLiteral("probe-events.log"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !file.seek(mark))
            return messages;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const int recv = line.indexOf(QLatin1String(" recv winMain>"));
            if (recv < 0)
                continue;
            const int colon = line.indexOf(QLatin1Char(':'), recv);
            const int equals = line.indexOf(QLatin1Char('='), colon);
            messages.append({line.left(recv), line.mid(colon + 1, equals - colon - 1), line.mid(equals + 1)});
        }
        return messages;
    }

    QList<Message> messagesSince(qint64 mark, const QString& comment) const
    {
        QList<Message> matching;
        for (const Message& message : messagesSince(mark)) {
            if (message.comment == comment)
                matching.append(message);
        }
        return matching;
    }

    // Processes events until `comment` has arrived `count` times since the mark.
    bool waitFor(qint64 mark, const QString& comment, int timeoutMs, int count = 1) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (messagesSince(mark, comment).size() >= count)
                return true;
            QTest::qWait(20);
        }
        return messagesSince(mark, comment).size() >= count;
    }

    static int rowCount(const QString& table)
    {
        CDataBase db(QStringLiteral("sqlConn_connectionTest"));
        QSqlQuery query = db.searchData(QStringLiteral("select count(*) from ") + table, {});
        return query.next() ? query.value(0).toInt() : -1;
    }

private:
    QTemporaryDir m_work;
    ProgramModule m_program;
    bool m_running = false;
};

// Counts of a generated instrument tree: measurement files, instant-data files, recordings.
struct TreeCounts
{
    int records = 0;
    int instant = 0;
    int sounds = 0;
};

// Has the simulator write a tree of generated files under root; switches choose model and amount.
inline bool generateTree(const QString& root, const QStringList& switches)
{
    QProcess generator;
    generator.start(InstrumentSim::program(), switches + QStringList{"--root", root, "--generate-only"});
    return generator.waitForFinished(20000);
}

inline TreeCounts countTree(const QString& root)
{
    TreeCounts counts;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
            ++counts.sounds;
        else if (name.contains(QLatin1String("_dre"), Qt::CaseInsensitive))
            ++counts.instant;
        else if (name.endsWith(QLatin1String(".KVR"), Qt::CaseInsensitive))
            ++counts.records;
    }
    return counts;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace connection_test
