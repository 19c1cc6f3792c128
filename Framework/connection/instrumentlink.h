#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class DeviceLink;
class ILogger;
class QTimer;
class ReplyGate;

// What a connection task on a pool thread shares with the GUI thread: nothing else of the
// session is touched off the GUI thread.
//
//   running        task: true once its runner started; GUI: false to end the loop.
//   generation     GUI only writes (each attempt and each stop counts it up); the task's loop
//                  runs while its own generation is still the current one.
//   useDevice      GUI: a request owns the port, the keep-alive pauses.
//   awaitingReply  GUI: set by a request, cleared by the reply; task: set after its first command.
//   lastActivity   both: the time of the last request or keep-alive (ms since the epoch).
//   ending         GUI: the program ends, a running bridge script is killed rather than waited for.
//   tasks          GUI counts up before it queues a task; the task counts down as its last step.
//   attemptAsked   GUI: a page asked for this attempt; the task takes it at its end to report a
//                  failure once (the answer, a refusal, the time limit or a cancel take it first).
//   attemptGeneration GUI: the generation of the latest attempt; only its tasks take attemptAsked.
//   givenUp        GUI: the user gave the attempt up while it was starting; the task clears it.
//   switchedAway   GUI: the window went back to the chooser, no failure or loss is told; the next
//                  task clears it as it starts.
struct LinkHandover
{
    std::atomic<bool> running{false};
    std::atomic<int> generation{0};
    std::atomic<bool> useDevice{false};
    std::atomic<bool> awaitingReply{false};
    std::atomic<qint64> lastActivity{0};
    std::atomic<bool> ending{false};
    std::atomic<int> tasks{0};
    std::atomic<bool> attemptAsked{false};
    std::atomic<int> attemptGeneration{0};
    std::atomic<bool> givenUp{false};
    std::atomic<bool> switchedAway{false};
};

// The lifetime of the link to the instrument: its state, the connection tasks and their
// generation, the current runner, the reply wait, the keep-alive loop and the connect time limit.
// Lives on the GUI thread; only runLoop() and closeTask() run on a connection task's pool thread.
class InstrumentLink : public QObject
{
    Q_OBJECT
public:
    // Where the link stands for the user. Only Connected counts when a link ends: losing a made
    // link is told as a loss, the end of an attempt or of a stopped link is not.
    enum class State {
        Unconnected,  // no link and none asked
        Connecting,   // an attempt runs: tasks are queued, no instrument has answered yet
        Connected,    // the instrument answered as the chosen model
        Closing,      // stopped by the user or the program; its task is still ending
    };

    explicit InstrumentLink(QObject* parent = nullptr);
    ~InstrumentLink() override;

    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    State exchangeState(State state) { return m_state.exchange(state); }
    // Stopped by the user or the program: Closing while a task still ends, else Unconnected.
    void close();

    // ---- The user's and the program's steps (GUI thread)
    // A page asks to connect: older tasks end, and the end of an older link is neither a loss
    // nor a failed attempt.
    void prepareAttempt();
    // ... and the attempt goes ahead: its failure will be told once, unless answered within ms.
    void askAttempt(int ms);
    // The user gives the attempt or the link up ("disconnectDevice", the chooser page).
    void giveUp();
    bool givenUp() const { return m_shared.givenUp; }
    // The window goes back to the chooser ("switchDevice"): no failure or loss is told until
    // the next task starts.
    void switchAway();
    bool switchedAway() const { return m_shared.switchedAway; }
    // The attempt is over without a failure to tell at the task's end (refused, timed out).
    void dropAttempt();
    // The instrument answered as the chosen model.
    void markConnected();
    // The program ends: a running bridge script is killed rather than waited for.
    void endProgram();
    const std::atomic<bool>* endingFlag() const { return &m_shared.ending; }

    // A new attempt: tasks of an earlier connection see the new generation and end.
    int beginAttempt()
    {
        const int generation = ++m_shared.generation;
        m_shared.attemptGeneration = generation;
        return generation;
    }
    bool isCurrent(int generation) const { return m_shared.generation == generation; }
    // Ends the connection loop of every task, including one that is still starting.
    void stopTasks();
    // The program's end: stops every task and waits, without a limit, until none runs.
    void endTasks();
    // Counted up before a task is queued, down as it ends.
    void taskQueued() { ++m_shared.tasks; }
    void taskFinished() { --m_shared.tasks; }
    bool taskRunning() const { return m_shared.tasks > 0; }
    bool loopRunning() const { return m_shared.running; }

    // The runner of the last connection task; a request takes its own reference.
    std::shared_ptr<DeviceLink> current() const;
    void setCurrent(std::shared_ptr<DeviceLink> link);
    // Pool thread: link becomes the current one only while its task's generation is current;
    // false for a task a newer attempt or a stop has replaced (it must not connect).
    bool adopt(std::shared_ptr<DeviceLink> link, int generation);
    QString deviceType() const;
    // The current runner's task still runs.
    bool alive() const;

    // A request: sent to the current runner, the reply awaited when expectReply; only a reply
    // carrying the request's seq is taken (see ReplyGate). False without a runner.
    bool send(const QByteArray& command, bool asData, bool expectReply);
    void setUseDevice(bool use);
    bool awaitingReply() const { return m_shared.awaitingReply; }
    void setAwaitingReply(bool awaiting) { m_shared.awaitingReply = awaiting; }
    // A reply arrived: the request waiting for it goes on.
    void replyArrived()
    {
        m_shared.awaitingReply = false;
        m_awaitedCommand.clear();
    }
    // The instrument answered the first command or a keep-alive: only the link's own wait (for
    // the first command) ends; a page's request keeps waiting for the reply to its own command.
    void instrumentAnswered()
    {
        if (m_awaitedCommand.isEmpty())
            m_shared.awaitingReply = false;
    }
    // The wait gave up: no answer to a request sent so far is taken any more.
    void giveUpReply();
    // A reply to one of these commands arrived: true (the waiting request goes on) when the
    // request in progress is one of them; false for a reply whose request has given up or been
    // followed by a request of another kind, which then answers nothing.
    bool takeReply(const QStringList& commands);
    // The polls left of the reply's time limit (2 ms each); false when they ran out (the wait
    // gives up, as giveUpReply).
    bool waitForReply(int count);
    // Processes the GUI thread's events until the reply arrives (true), the link ends or ms pass.
    bool awaitReply(int ms);

    // The single-shot limit of an attempt a page asked for.
    void startConnectTimer(int ms);
    void stopConnectTimer();
    bool connectTimerActive() const;

    // Pool thread: the USB bridge of a KVR8870 task of this generation, opened before its task
    // connects (the opening script is killed when the program ends) and closed after its loop.
    // The bridge belongs to the task whose opening began last: an older task closes nothing
    // once a newer task's opening has begun.
    bool openUsbBridge(int generation);
    bool closeUsbBridge(int generation);
    // GUI thread: the bridge stops the file it is sending (stopSendFile.sh).
    bool stopUsbFileSend();
    // The connection log (none: the bridge steps are only traced to the debug output).
    void setLogger(ILogger* logger) { m_logger = logger; }

    // Pool thread: a task begins; false (nothing to do) when a newer attempt or a stop came first.
    bool taskStarted(int generation);
    // Pool thread: starts the runner, sends the first command and keeps the link alive until it
    // is stopped or replaced. Returns when the loop ends.
    void runLoop(DeviceLink& link, bool isSerial, int generation);
    // Pool thread: stops the runner and marks the link ended; true when a page's attempt was
    // still unanswered and this task was started for it (its failure is reported once, here).
    // A give-up is spent.
    bool closeTask(DeviceLink& link, int generation);

signals:
    void connectTimedOut();

private:
    template <typename Text>
    void trace(const Text& text) const;
    // Runs a bridge script that ends one of the bridge's jobs; true when it reported doneMarker.
    // succeeded and failed are the debug lines of its outcome.
    bool runClosingScript(const QString& script, const QStringList& arguments, int finishMs,
                          const QString& doneMarker, const std::atomic<bool>* killWhen,
                          const char* succeeded, const char* failed);

    LinkHandover m_shared;
    ILogger* m_logger = nullptr;
    std::atomic<State> m_state{State::Unconnected};
    std::shared_ptr<DeviceLink> m_current;
    mutable QMutex m_currentMutex;
    // The generation whose bridge opening began last; held while a close script runs, so an
    // opening never starts under a closing.
    QMutex m_bridgeMutex;
    int m_bridgeGeneration = 0;
    int m_replyPolls = 2000;
    // The command the request in progress waits for the reply to (GUI thread).
    QString m_awaitedCommand;
    // The seqs of the requests that wait for their answers; every runner's protocol checks it.
    const std::shared_ptr<ReplyGate> m_gate;
    QTimer* m_connectTimer = nullptr;
};
