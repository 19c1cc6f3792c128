#include "desktopopener.h"

#include <QDebug>
#include <QProcess>

DesktopOpener::DesktopOpener(QObject* parent)
    : QObject(parent)
{
}

DesktopOpener::~DesktopOpener()
{
    // An opener of a bare desktop stays until its viewer closes; the viewer is a process of its
    // own and stays open when the program ends.
    for (QProcess* opener : findChildren<QProcess*>()) {
        disconnect(opener, nullptr, this, nullptr);
        if (opener->state() != QProcess::NotRunning) {
            opener->kill();
            opener->waitForFinished(1000);
        }
    }
}

void DesktopOpener::open(const QUrl& url)
{
    auto* opener = new QProcess(this);
    opener->setProgram(QStringLiteral("xdg-open"));
    // A local file goes as its path: every opener takes an absolute path, not every one a URL.
    opener->setArguments({ url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded) });
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::errorOccurred, this, [this, opener, url](QProcess::ProcessError error) {
        // A crash also ends in finished(), which answers it.
        if (error != QProcess::FailedToStart)
            return;
        qDebug() << "the desktop opener could not be started:" << opener->errorString();
        opener->deleteLater();
        emit failed(url);
    });
    connect(opener, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, opener, url](int exitCode, QProcess::ExitStatus status) {
                opener->deleteLater();
                if (status == QProcess::NormalExit && exitCode == 0)
                    return;
                qDebug() << "the desktop opener did not open" << url << "exit code" << exitCode;
                emit failed(url);
            });
    opener->start();
}
