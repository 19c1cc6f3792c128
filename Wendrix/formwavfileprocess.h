#pragma once

#include "wavdata.h"
#include "wendrix_global.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QFile;

// Writes a louder or quieter copy of a PCM WAV recording beside it ("<name>_new.WAV").
// Reading and writing run as tasks on the global thread pool; the caller waits for each in
// whole one-second steps while its own thread keeps serving events, so ProcessingAudio must
// be called on the thread that created the object.
class WENDRIX_EXPORT formWavFileProcess : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxSourceBytes = 20971520;
    static constexpr int kWaitStepMs = 1000;
    static constexpr int kWaitSteps = 30;

    explicit formWavFileProcess(QObject* parent = nullptr);
    ~formWavFileProcess() override;

    // path and result are UTF-8. Returns path unchanged when the source is over 20 MiB, another
    // call on this object is still under way or the caller is on another thread; otherwise the
    // output's path, written or not.
    std::string ProcessingAudio(std::string path, double factor);

    // The write task: the last file read, scaled by the call's factor, into the output path.
    void writeNewWavFile();

    // Waits milliseconds while serving this thread's events.
    void Sleep(int milliseconds);

public slots:
    void slotReadFinish();

private:
    enum class WaitOutcome { Finished, TimedOut, Destroyed };

    bool isBusy() const;
    // Runs the read task and then the write task; false when the object was destroyed meanwhile.
    bool runTasks();
    WaitOutcome waitWhile(bool formWavFileProcess::*running);
    static QString newPathFor(const QString& sourcePath);

    WavData m_wav;
    QString m_sourcePath;
    QString m_newPath;
    double m_gainFactor = 0.0;
    QFile* m_newFile = nullptr;
    std::unique_ptr<QFutureWatcher<void>> m_watcher;
    bool m_isReading = true;
    bool m_isWriting = false;
    // A call is under way; its waits serve events, through which another call could arrive.
    bool m_isProcessing = false;
};
