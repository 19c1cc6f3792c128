#include "qmain.h"

#include "applicationtranslator.h"
#include "appsettings.h"
#include "cdatabase.h"
#include "databasefilecheck.h"
#include "datafolder.h"
#include "debugoutput.h"
#include "iview.h"
#include "module.h"
#include "programonly.h"
#include "rtlogger.h"
#include "rtmessagebox.h"
#include "singleton.h"
#include "startform.h"
#include "terminationsignals.h"
#include "winmain.h"

#include <QApplication>
#include <QAudioDeviceInfo>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>

#include <cerrno>
#include <cstring>

namespace {

// Where the sound server is looked for: PulseAudio's own order.
QString soundServerTried()
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (!server.isEmpty())
        return QStringLiteral("PULSE_SERVER=%1").arg(server);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/pulse/native");
    return QStringLiteral("the user's runtime folder (XDG_RUNTIME_DIR is not set) and /var/run/pulse/native");
}

void reportAudioOutput()
{
    const QAudioDeviceInfo output = QAudioDeviceInfo::defaultOutputDevice();
    qDebug() << "scan output device num0:" << QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).size()
             << "default:" << output.deviceName() << "is available:" << !output.isNull();
    // Without a sound server the sound system's own warnings ("pa_context_connect() failed" now,
    // "Failed to connect: Connection refused" when the player opens a recording) say nothing of
    // what was tried or what it means; the log does.
    if (output.isNull())
        qInfo().noquote() << "sound output: no default output device; the PulseAudio sound server was tried at"
                          << soundServerTried() << "and did not answer. Recordings still open, but play without"
                          << "sound; the sound system reports each opened recording as \"Failed to connect:"
                          << "Connection refused\".";
}

void installLanguage()
{
    const bool english = AppSettings::language() != 0;
    if (!ApplicationTranslator::switchTo(english))
        qDebug() << (english ? "load english language failed" : "load chinese language failed");
}

// Why the data folder's lock could not be made, for the user.
QString dataFolderLockFailure(ProgramOnlyCheck check)
{
    switch (check) {
    case ProgramOnlyCheck::NoPermission:
        return QCoreApplication::translate("qMain", "没有在其中创建文件的权限。");
    case ProgramOnlyCheck::ReadOnly:
        return QCoreApplication::translate("qMain", "其所在的文件系统为只读。");
    case ProgramOnlyCheck::DiskFull:
        return QCoreApplication::translate("qMain", "磁盘已满，无法创建锁文件 velmora.lock。");
    case ProgramOnlyCheck::NotWritten:
        return QCoreApplication::translate("qMain", "无法创建锁文件 velmora.lock。");
    case ProgramOnlyCheck::NotALock:
        return QCoreApplication::translate("qMain", "其中的 velmora.lock 不是可读的锁文件。");
    default:
        return QString();
    }
}

void installFont()
{
    const int id = QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath()
                                                     + QStringLiteral("/fonts/Helvetica-Neue.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug() << "未找到对应字体";
        return;
    }
    QApplication::setFont(QFont(families.first()));
    qDebug() << "设置全局字体" << families.first();
}

// Why the database file could not be read, for the user.
QString unreadableReason(int systemError)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("qMain", "没有读取该文件的权限。");
    case EIO:
        return QCoreApplication::translate("qMain", "读取时发生输入/输出错误。");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("qMain", "打开的文件过多。");
    case 0:
        return QCoreApplication::translate("qMain", "无法打开该文件。");
    default:
        return QCoreApplication::translate("qMain", "%1。").arg(QString::fromLocal8Bit(std::strerror(systemError)));
    }
}

// A damaged database is set aside before anything opens it; empty when the file is usable.
QString databaseNotice(const DatabaseFileCheck::Result& check)
{
    switch (check.verdict) {
    case DatabaseFileCheck::Verdict::Usable:
        return QString();
    case DatabaseFileCheck::Verdict::SetAside:
        return QCoreApplication::translate("qMain", "数据库文件 %1 已损坏或不是本程序的数据库，已将其移到 %2。"
                                                    "程序将使用新的数据库和默认设置启动。")
            .arg(check.file, check.setAsideAs);
    case DatabaseFileCheck::Verdict::Unreadable:
        return QCoreApplication::translate("qMain", "无法读取数据库文件 %1：%2文件保持原样，程序不启动。")
            .arg(check.file, unreadableReason(check.systemError));
    case DatabaseFileCheck::Verdict::Locked:
        return QCoreApplication::translate("qMain", "数据库文件 %1 正被其他程序使用，无法在其中建立本程序的数据表。"
                                                    "请关闭该程序后重新启动本程序。")
            .arg(check.file);
    case DatabaseFileCheck::Verdict::Unusable:
        break;
    }
    return QCoreApplication::translate("qMain", "数据库文件 %1 已损坏或不是本程序的数据库，且无法将其移开。"
                                                "请移走该文件后重新启动程序。")
        .arg(check.file);
}

} // namespace

int qMain(int argc, char** argv)
{
    // The chart pages' web engine shares GL contexts with the widgets; it must be set before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(framework);
    // Settings, database, work folder and logs are relative to the data folder, never to the
    // folder the program happened to be started from.
    QString dataFolderError;
    if (!DataFolder::enter(&dataFolderError)) {
        qCritical().noquote() << dataFolderError;
        return 1;
    }
    // Debug lines go to log/Debug.log from here on; the terminal keeps warnings and errors.
    DebugOutput debugOutput(DebugOutput::terminalOfThisProcess());
    TerminationSignals terminationSignals;

    reportAudioOutput();

    // The single-copy boxes speak the user's language: the settings are readable from here on.
    installLanguage();
    const ProgramOnlyCheck only = checkProgramOnly();
    if (only == ProgramOnlyCheck::OtherCopyRuns) {
        // On the terminal too, whatever the build: a start from a script learns it without the box.
        const QString text = QCoreApplication::translate("qMain", "程序已运行");
        qWarning().noquote() << text;
        RTMessageBox box(TOTAST_WARNING, text);
        box.exec();
        return 0;
    }
    if (only != ProgramOnlyCheck::Only) {
        // Not another copy: the folder itself refuses the lock, and the user must learn which and why.
        const QString folder = QDir::currentPath();
        const QString reason = dataFolderLockFailure(only);
        qCritical().noquote() << "the data folder cannot be written:" << folder << "-" << reason;
        RTMessageBox box(TOTAST_WARNING, QString(),
                         QCoreApplication::translate("qMain", "无法写入数据文件夹：%1").arg(folder), reason);
        box.exec();
        return 1;
    }

    app.setStyleSheet(QStringLiteral("file:///:/qss/assets/normal.qss"));

    const DatabaseFileCheck::Result databaseCheck = DatabaseFileCheck::prepare(CDataBase::databaseFilePath());
    const QString databaseText = databaseNotice(databaseCheck);
    if (!databaseText.isEmpty())
        qWarning().noquote() << databaseText << "--" << databaseCheck.detail;
    if (databaseCheck.verdict != DatabaseFileCheck::Verdict::Usable
        && databaseCheck.verdict != DatabaseFileCheck::Verdict::SetAside) {
        // Its settings cannot be read or its tables cannot be made: the program does not run as
        // if they were there.
        RTMessageBox box(TOTAST_WARNING, databaseText);
        box.exec();
        return 1;
    }

    int exitCode = 0;
    {
        StartForm startForm;
        QCoreApplication::processEvents();
        installFont();

        RTLogger& logger = Singleton<RTLogger>::getInstance();
        logger.Init("UI");

        // Destroyed before the start form, so its exit steps still find the window and the plug-ins.
        Module module(&logger);
        module.Init();

        // From here a signal from outside ends the program as the close question does.
        QObject::connect(&terminationSignals, &TerminationSignals::received, winMain::getInstance().data(),
                         &winMain::endProgram);
        winMain::getInstance()->Show();
        startForm.hide();
        if (!databaseText.isEmpty()) {
            auto* notice = new RTMessageBox(TOTAST_WARNING, databaseText);
            // Over the window and gone with it: an unread notice never keeps the program running.
            notice->setParent(winMain::getInstance().data(), notice->windowFlags());
            notice->setAttribute(Qt::WA_DeleteOnClose);
            notice->show();
        }
        exitCode = app.exec();
    }
    // The window goes before the application object.
    winMain::releaseInstance();
    ApplicationTranslator::remove();
    return exitCode;
}
