#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSet>

// The requests of a link that still wait for their answers, by the seq their commands carry
// (docs/instrument-protocol.md, section 2). The host opens a request's seq as it sends it and
// closes every open one when a wait gives up; the protocol hands a reply on only while its seq
// is open, and taking it closes it, so a late answer, a duplicate or the answer to a request
// that gave up reaches nothing. Shared by the host's thread and the link's thread.
class ReplyGate
{
public:
    // A command goes out expecting an answer that carries its seq. The transfer's "ready" echo
    // opens nothing: what answers it (the file's bytes) carries the file request's seq.
    void expect(const QByteArray& commandFrame);
    // Every wait gave up: no answer to a command sent so far is taken any more.
    void closeAll();
    // The reply carrying seq may go on (closing its seq); false when no request waits for it.
    bool take(int seq);

private:
    QMutex m_mutex;
    QSet<int> m_open;
};
