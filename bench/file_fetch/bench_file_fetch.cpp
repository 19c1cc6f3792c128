// Opens a record whose recording is megabytes over the simulated LX-48C paced as a 115 200-baud
// serial line, cancels the same fetch of another record mid-way, and opens that one again.
// Prints how long each step took and checks that every stored recording path belongs to its row.
//
//   QT_QPA_PLATFORM=offscreen bench/bench_file_fetch          (BENCH_SOUND_BYTES: default 2000000)

#include "instrumentsim.h"
#include "programmodule.h"

#include "cdatabase.h"
#include "devicemanager.h"
#include "measuretype.h"
#include "pluginsmanager.h"
#include "iview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <memory>

class BenchFileFetch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void openCancelAndRetry();

private:
    QWidget* page(const char* pluginId) const
    {
        QPluginLoader* loader = PluginManager::instance()->GetPlugin(QLatin1String(pluginId));
        IPlugin* plugin = loader ? qobject_cast<IPlugin*>(loader->instance()) : nullptr;
        return plugin ? plugin->GetView()->GetQWidget() : nullptr;
    }
    QWidget* measurePage() const { return page("PluginMeasuer"); }
    QWidget* progressBox() const
    {
        for (QWidget* w : measurePage()->findChildren<QWidget*>())
            if (w->inherits("myProgressBox"))
                return w;
        return nullptr;
    }
    QString noticeText() const
    {
        for (QWidget* dialog : measurePage()->findChildren<QWidget*>())
            if (dialog->inherits("myMessageDialog") && dialog->isVisible())
                return dialog->findChild<QLabel*>("lab_text")->text();
        return QString();
    }
    void dismissNotice()
    {
        for (QWidget* dialog : measurePage()->findChildren<QWidget*>())
            if (dialog->inherits("myMessageDialog"))
                dialog->hide();
    }
    QWidget* categoryPage(int kind) const
    {
        QList<QWidget*> pages;
        for (QWidget* w : measurePage()->findChildren<QWidget*>())
            if (w->inherits("dataTabPage"))
                pages << w;
        return pages.value(kind);
    }
    QPushButton* firstViewButton(int kind) const
    {
        for (QPushButton* button : categoryPage(kind)->findChildren<QPushButton*>())
            if (button->text() == QCoreApplication::translate("measureDataTable", "View"))
                return button;
        return nullptr;
    }
    QString soundInfo(int id_s)
    {
        QSqlQuery q = m_db->searchData(QStringLiteral("SELECT soundInfo FROM soundRecord WHERE id_s=%1").arg(id_s), {});
        return q.next() ? q.value(0).toString() : QString();
    }
    int fileRequests(const QString& devicePath) const
    {
        QFile log(m_simLog);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(log.readAll()).count(QStringLiteral("\"path\":\"%1\"").arg(devicePath));
    }

    QTemporaryDir m_work;
    ProgramModule m_program;
    std::unique_ptr<CDataBase> m_db;
    InstrumentSim m_sim;
    QString m_simLog;
    qint64 m_soundBytes = 2000000;
};

void BenchFileFetch::initTestCase()
{
    // The figures show as they come, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsSet("BENCH_SOUND_BYTES"))
        m_soundBytes = qEnvironmentVariable("BENCH_SOUND_BYTES").toLongLong();
    qputenv("VELMORA_INSTRUMENT_SIM", INSTRUMENT_SIM);
    const QDir work(m_work.path());
    QVERIFY(work.mkpath("serial") && work.mkpath("plugins") && work.mkpath("tool"));
    for (const char* name : { "Quenby", "Morvel" }) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        QVERIFY(QFile::copy(QDir(QStringLiteral(BUILT_PLUGIN_DIR)).filePath(file), work.filePath("plugins/" + file)));
    }
    qputenv("VELMORA_PLUGIN_DIR", work.filePath("plugins").toLocal8Bit());
    qputenv("VELMORA_SERIAL_DIR", work.filePath("serial").toLocal8Bit());
    qputenv("VELMORA_HOME", m_work.path().toLocal8Bit());
    qputenv("VELMORA_TOOL_DIR", work.filePath("tool").toLocal8Bit());

    // Six folders of one record each: recordings in the first and the sixth.
    const QString root = work.filePath("tree");
    QProcess generator;
    generator.start(InstrumentSim::program(), { "--model", "LX-48C", "--serial", "SN048777", "--generate", "6",
                                                "--per-folder", "1", "--sound-size", QString::number(m_soundBytes),
                                                "--root", root, "--generate-only" });
    QVERIFY(generator.waitForFinished(60000) && generator.exitCode() == 0);
    m_simLog = work.filePath("sim.log");
    QVERIFY2(m_sim.start({ "--model", "LX-48C", "--serial", "SN048777", "--root", root, "--baud", "115200",
                           "--log", m_simLog, "--pty", work.filePath("serial/COM1") }),
             m_sim.errors().constData());

    QVERIFY(m_program.start(m_work.path()));
    measurePage()->window()->show();
    m_db = std::make_unique<CDataBase>(QStringLiteral("sqlConn_benchFileFetch"));
    page("PluginChoose")->findChild<QPushButton*>("btn_LX_48C")->click();
    page("PluginChoose")->findChild<QPushButton*>("btn_confirm_device")->click();
    QTRY_COMPARE_WITH_TIMEOUT(measurePage()->findChild<QLabel*>("lab_insNum")->text(), QStringLiteral("SN048777"), 30000);
    QElapsedTimer clock;
    clock.start();
    measurePage()->findChild<QPushButton*>("btn_readData")->click();
    // Untranslated: no catalogue is installed here.
    QTRY_VERIFY2_WITH_TIMEOUT(noticeText().startsWith(QStringLiteral("Process complete")), qPrintable(noticeText()), 300000);
    std::printf("download notice: %s\n", qPrintable(noticeText().simplified()));
    dismissNotice();
    std::printf("download of 6 records at 115200 baud: %.1f s\n", clock.elapsed() / 1000.0);
}

void BenchFileFetch::cleanupTestCase()
{
    m_db.reset();
    m_program.stop();
    m_sim.stop();
}

void BenchFileFetch::openCancelAndRetry()
{
    // The records that link a recording, by the folder they came from.
    struct Linked { int kind; int id_s; QString soundPath; };
    QList<Linked> linked;
    QSqlQuery rows = m_db->searchData(QStringLiteral("SELECT m.dataType, s.id_s, s.soundPath FROM measureData m "
                                                     "JOIN soundRecord s ON m.id_s = CAST(s.id_s AS TEXT) ORDER BY s.soundPath"), {});
    while (rows.next()) {
        int kind = -1;
        for (int k = 0; k < 8; ++k)
            if (LinnetKind::codeOf(k) == rows.value(0).toString())
                kind = k;
        linked.append({ kind, rows.value(1).toInt(), rows.value(2).toString() });
    }
    QCOMPARE(linked.size(), 2);
    const double lineSeconds = m_soundBytes / 11520.0;
    std::printf("recording: %lld bytes, at least %.0f s on the line\n", m_soundBytes, lineSeconds);

    // 1. The whole recording, longer than any old limit, opens in its record's detail.
    const Linked& first = linked.at(0);
    QTabWidget* tabs = categoryPage(first.kind)->findChild<QTabWidget*>();
    const int tabsBefore = tabs->count();
    QElapsedTimer clock;
    clock.start();
    firstViewButton(first.kind)->click();
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), tabsBefore + 1, int(lineSeconds * 3000) + 60000);
    const double opened = clock.elapsed() / 1000.0;
    const QString stored = soundInfo(first.id_s);
    QVERIFY2(QFileInfo(stored).size() == m_soundBytes, qPrintable(stored));
    std::printf("detail with its recording opened after %.1f s (%.1f KB/s)\n", opened, m_soundBytes / 1024.0 / opened);

    // 2. The other record: cancel a third of the way through. The click runs its fetch in the
    //    page's wait, so the user's actions come from the event loop meanwhile.
    const Linked& second = linked.at(1);
    const int asksBefore = fileRequests(second.soundPath);
    bool boxShown = false;
    int tabsAfterOtherClick = -1;
    QElapsedTimer cancel;
    QTimer::singleShot(int(lineSeconds * 1000 / 3), this, [&] {
        boxShown = progressBox()->isVisible();
        // Nothing else can start meanwhile: a View in the first table does nothing.
        firstViewButton(first.kind)->click();
        tabsAfterOtherClick = tabs->count();
        cancel.start();
        QMetaObject::invokeMethod(progressBox(), "cancelReadFile", Q_ARG(bool, true));
    });
    clock.restart();
    firstViewButton(second.kind)->click();
    const qint64 usableAfter = cancel.isValid() ? cancel.elapsed() : -1;
    QVERIFY(boxShown);
    QCOMPARE(tabsAfterOtherClick, tabsBefore + 1);
    QCOMPARE(fileRequests(second.soundPath), asksBefore + 1);
    QVERIFY(!progressBox()->isVisible());
    std::printf("cancel after %.1f s: the click ended %lld ms later\n", (clock.elapsed() - usableAfter) / 1000.0,
                usableAfter);
    QCOMPARE(soundInfo(second.id_s), QString());
    dismissNotice();

    // 3. Open it again: asked for again, on a quiet line, and it arrives whole.
    QTabWidget* secondTabs = categoryPage(second.kind)->findChild<QTabWidget*>();
    const int secondTabsBefore = secondTabs->count();
    const int asksAfterCancel = fileRequests(second.soundPath);
    clock.restart();
    firstViewButton(second.kind)->click();
    QTRY_VERIFY_WITH_TIMEOUT(fileRequests(second.soundPath) > asksAfterCancel, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(secondTabs->count(), secondTabsBefore + 1, int(lineSeconds * 3000) + 60000);
    std::printf("reopened after the cancel: detail after %.1f s\n", clock.elapsed() / 1000.0);
    QCOMPARE(QFileInfo(soundInfo(second.id_s)).size(), m_soundBytes);

    // Every stored path is its own row's file: named after that row's instrument folder and file.
    for (const Linked& l : linked) {
        const QString path = soundInfo(l.id_s);
        const QStringList parts = l.soundPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QVERIFY2(QFileInfo(path).fileName() == parts.value(1) + QLatin1Char('_') + parts.value(2), qPrintable(path));
    }
    QCOMPARE(noticeText(), QString());
}

int main(int argc, char* argv[])
{
    // Each step takes minutes at this line rate: far more than a test function's usual limit.
    qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");
    QApplication app(argc, argv);
    BenchFileFetch bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_file_fetch.moc"
