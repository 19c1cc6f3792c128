#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>

// One file a page asked for ("readFileFromDevice"), answered exactly once with the number of
// the request it answers. GUI thread only.
//
//   Idle / Answered --ask()--> Asked --bytes arrive--> Receiving
//   Asked / Receiving --answer() (file, failure, cancel, silence, link end)--> Answered
// A refused request (no link, no file fetch for the model, a download running) goes straight
// to Answered; a request made while another fetch is pending is refused without touching it.
class FileFetch
{
public:
    enum class State { Idle, Asked, Receiving, Answered };
    // The transfer number of the host's own end of the fetch (a cancel, silence, the link's end).
    static constexpr int kHostEnd = -1;
    // No transfer is asked for (the library numbers a transfer no request started 0 too).
    static constexpr int kNoTransfer = 0;

    State state() const { return m_state; }
    // Asked or receiving: the page still waits for the answer.
    bool pending() const { return m_state == State::Asked || m_state == State::Receiving; }

    // The number the page gave its request (0 when it gave none); the answer names it.
    void setRequestNumber(int request) { m_request = request; }
    int requestNumber() const { return m_request; }

    // The request goes to the instrument; received recordings are named after folderPrefix.
    void ask(const QString& folderPrefix);
    const QString& folderPrefix() const { return m_folderPrefix; }
    // The file request went out as this transfer (MeterProtocal::transferNumber).
    void setTransfer(int transfer) { m_transfer = transfer; }
    // A library report of this transfer may answer the request in progress (a page's fetch or a
    // download's file): its own transfer, once, or the host's own end; a report of an earlier
    // transfer, or a second report of this one, never does.
    bool answeredBy(int transfer) const
    {
        return transfer == kHostEnd || (transfer != kNoTransfer && transfer == m_transfer);
    }
    // The report of the transfer was taken: nothing more of it answers anything.
    void transferEnded() { m_transfer = kNoTransfer; }
    // Bytes of the transfer arrived; true when the page is due a report that its file still comes.
    bool bytesArrived();

    // The answer's context {"isFail", "newFailPath", "request"}; the fetch is answered.
    QVariantMap answer(bool isFail, const QString& path);
    // The failed answer to a request the host did not take up, naming that request.
    static QVariantMap refusal(int request);

private:
    static QVariantMap answerFor(int request, bool isFail, const QString& path);
    static constexpr int kProgressIntervalMs = 1000;

    State m_state = State::Idle;
    int m_request = 0;
    int m_transfer = kNoTransfer;
    QString m_folderPrefix;
    QElapsedTimer m_progressTold;  // when the page last heard that the file still comes
};
