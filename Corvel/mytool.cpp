/*
 * A wait that keeps the calling thread's events flowing, and a formatter that turns seconds into
 * clock text.
 */
#include "mytool.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace myTool {

void Sleep(int ms)
{
    // A zero or negative wait processes pending events once, and only if the thread has a
    // dispatcher.
    if (ms <= 0) {
        if (QAbstractEventDispatcher::instance(QThread::currentThread()))
            QCoreApplication::processEvents();
        return;
    }
    if (!QAbstractEventDispatcher::instance(QThread::currentThread())) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QEventLoop loop;
    // The nested loop delivers queued events until the precise single-shot timer quits it.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString timeFormat(long long seconds)
{
    if (seconds < 0)
        seconds = 0;
    // For example, 3725 s gives 01:02:05.
    const long long hours = seconds / 3600;
    const long long minutes = (seconds % 3600) / 60;
    const long long secs = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

} // namespace myTool
