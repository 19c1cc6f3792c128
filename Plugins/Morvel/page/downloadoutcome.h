#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// How a download asked for by the measurement page ended: complete, or cut short (link lost, the
// instrument silent, the transfer watchdog, the user's cancel) with its reason. The host reports
// the end and the reason in either order; a reason that follows the end at once replaces the
// completion, so a download cut short never reports "complete".
class DownloadOutcome : public QObject
{
    Q_OBJECT
public:
    explicit DownloadOutcome(QObject* parent = nullptr);

    void started();
    // The user stopped it: a later end is reported as cut short.
    void cancelled(const QString& reason);
    // The instrument holds nothing: its notice is the outcome, the end that follows adds none.
    void foundEmpty();
    // The host reported the end; notStored counts the records it could not store.
    void finished(int notStored);
    // A reason to stop arrived; false when no download was running or just ended.
    bool stopped(const QString& reason);
    // Between started() and the end, the cancel or the empty notice.
    bool running() const { return m_running; }

signals:
    void complete(int notStored);
    void cutShort(const QString& reason, int notStored);

private:
    bool m_running = false;
    bool m_empty = false;
    QString m_stopReason;
    // The completion waits for the rest of the host's report.
    QTimer m_completion;
    int m_notStored = 0;
};
