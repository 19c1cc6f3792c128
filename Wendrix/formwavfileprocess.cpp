/*
 * Makes a gain-scaled copy of a WAV file beside the source by running a read task and then a write
 * task on Qt's global thread pool through one QFutureWatcher. ProcessingAudio refuses calls made
 * from another thread or while busy, checks the size limit, fixes the output path and hands off to
 * runTasks. Before each task, runTasks sets m_isReading or m_isWriting and polls that flag through
 * waitWhile. Only slotReadFinish clears the flag, when the watcher's finished signal reaches this
 * object's thread. The member m_wav carries the samples from the read task to the write task.
 */
#include "formwavfileprocess.h"

#include "mytool.h"
#include "wavsamples.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

formWavFileProcess::formWavFileProcess(QObject* parent)
    : QObject(parent)
    , m_watcher(std::make_unique<QFutureWatcher<void>>())
{
    // slotReadFinish serves both tasks; the same watcher is reused, so this one connection covers
    // the read and the write.
    connect(m_watcher.get(), SIGNAL(finished()), this, SLOT(slotReadFinish()));
}

formWavFileProcess::~formWavFileProcess()
{
    qDebug() << "~formWavFileProcess被调用了";
    // A task still running works on this object's members.
    m_watcher->waitForFinished();
}

std::string formWavFileProcess::ProcessingAudio(std::string path, double factor)
{
    const QString sourcePath = QString::fromStdString(path);
    if (QThread::currentThread() != thread()) {
        // The tasks' ends are delivered to the object's thread; a wait elsewhere would never see them.
        qDebug() << "ProcessingAudio: called outside the object's thread - not processed:" << sourcePath;
        return path;
    }
    if (isBusy()) {
        qDebug() << "ProcessingAudio: still busy with" << m_sourcePath << "- not processed:" << sourcePath;
        return path;
    }
    m_gainFactor = factor;
    m_sourcePath = sourcePath;
    // A missing file measures 0 bytes and passes, then the read fails and nothing is written.
    // kMaxSourceBytes is 20 × 1024 × 1024, so a file of exactly that size is processed and one
    // byte more returns path unchanged.
    const qint64 size = QFileInfo(m_sourcePath).size();
    qDebug().noquote().nospace() << m_sourcePath << " size:" << size;
    if (size > kMaxSourceBytes)
        return path;

    m_newPath = newPathFor(m_sourcePath);
    const std::string result = m_newPath.toStdString();
    m_isProcessing = true;
    // After a timeout runTasks still returns true, and isBusy keeps refusing calls through the
    // watcher until the running task ends; a destroyed object is not touched.
    if (runTasks())
        m_isProcessing = false;
    return result;
}

bool formWavFileProcess::runTasks()
{
    m_isReading = true;
    // The lambda keeps its own copy of the path, encoded in the local 8-bit form that fopen takes.
    const std::string bytePath = QFile::encodeName(m_sourcePath).toStdString();
    m_watcher->setFuture(QtConcurrent::run([this, bytePath] { m_wav.WavRead(bytePath); }));
    switch (waitWhile(&formWavFileProcess::m_isReading)) {
    case WaitOutcome::Destroyed:
        return false;
    case WaitOutcome::TimedOut:
        // The object stays busy until the task ends; the write must not overlap it.
        qDebug() << "ProcessingAudio: reading" << m_sourcePath << "did not finish in time; nothing written";
        return true;
    case WaitOutcome::Finished:
        break;
    }
    if (!m_wav.isLoaded()) {
        qDebug() << "ProcessingAudio:" << m_sourcePath << "was not read; no output written";
        return true;
    }

    m_isWriting = true;
    m_watcher->setFuture(QtConcurrent::run([this] { writeNewWavFile(); }));
    const WaitOutcome outcome = waitWhile(&formWavFileProcess::m_isWriting);
    if (outcome == WaitOutcome::TimedOut)
        qDebug() << "ProcessingAudio: writing" << m_newPath << "did not finish in time";
    return outcome != WaitOutcome::Destroyed;
}

void formWavFileProcess::writeNewWavFile()
{
    if (!m_wav.isLoaded())
        return; // never write samples that were not read
    m_newFile = new QFile(m_newPath);
    if (!m_newFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "writeNewWavFile: cannot open" << m_newPath << m_newFile->errorString();
    } else if (!m_wav.WavWrite(*m_newFile, WavSamples::gainFor(m_gainFactor, m_wav.sampleRate()))
               || !m_newFile->flush()) {
        // A cut-short copy would pass for the amplified recording.
        qDebug() << "writeNewWavFile: writing" << m_newPath << "failed:" << m_newFile->errorString();
        m_newFile->remove();
    }
    delete m_newFile;
    m_newFile = nullptr;
    m_wav.release();
}

void formWavFileProcess::slotReadFinish()
{
    // Reading and writing never overlap, so at most one flag is set when the signal arrives.
    if (m_isReading)
        m_isReading = false;
    else if (m_isWriting)
        m_isWriting = false;
}

void formWavFileProcess::Sleep(int milliseconds)
{
    myTool::Sleep(milliseconds);
}

bool formWavFileProcess::isBusy() const
{
    // The watcher reports finished only once the task's end has been delivered to this thread.
    return m_isProcessing || !m_watcher->isFinished();
}

formWavFileProcess::WaitOutcome formWavFileProcess::waitWhile(bool formWavFileProcess::*running)
{
    // Each Sleep step may delete the object; QPointer is null then and no member is touched. With
    // 30 steps of 1000 ms a task gets about 30 s.
    const QPointer<formWavFileProcess> alive(this);
    for (int step = 0; step < kWaitSteps && this->*running; ++step) {
        Sleep(kWaitStepMs);
        if (!alive)
            return WaitOutcome::Destroyed;
    }
    return this->*running ? WaitOutcome::TimedOut : WaitOutcome::Finished;
}

QString formWavFileProcess::newPathFor(const QString& sourcePath)
{
    const QFileInfo source(sourcePath);
    // completeBaseName drops only the last suffix, so /rec/a.b.wav becomes /rec/a.b_new.WAV.
    return source.absolutePath() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral("_new.WAV");
}
