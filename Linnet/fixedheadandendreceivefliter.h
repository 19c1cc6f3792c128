#pragma once

#include "ireceivefilter.h"

// Frames of the form head + payload + end ("<N>" ... "</N>"). Bytes outside frames are
// dropped; a head seen inside an open frame starts a new frame (the partial one is
// dropped); a payload longer than the limit is dropped and the filter waits for the next head.
class FixedHeadAndEndReceiveFliter : public IReceiveFilter
{
public:
    static constexpr int kDefaultMaxPayload = 1024 * 1024;

    FixedHeadAndEndReceiveFliter(const QByteArray& head, const QByteArray& end,
                                 int maxPayload = kDefaultMaxPayload);

    void input(const QByteArray& bytes) override;
    bool nextFrame(QByteArray& payload) override;
    void reset() override;
    qint64 droppedBytes() const override { return m_dropped; }

    QByteArray head() const { return m_head; }
    QByteArray end() const { return m_end; }

private:
    void drop(int count);

    QByteArray m_head;
    QByteArray m_end;
    int m_maxPayload;
    QByteArray m_pending;
    int m_start = 0;    // first unconsumed byte of m_pending
    int m_scanFrom = 0; // where the search for the end resumes inside m_pending
    qint64 m_dropped = 0;
};
