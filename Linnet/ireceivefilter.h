#pragma once

#include <QByteArray>

// Cuts the byte stream of a channel into frame payloads.
class IReceiveFilter
{
public:
    virtual ~IReceiveFilter() = default;

    // Adds received bytes; any split of the stream gives the same frames.
    virtual void input(const QByteArray& bytes) = 0;
    // Takes the next complete payload; false when none is ready.
    virtual bool nextFrame(QByteArray& payload) = 0;
    // Forgets partial input.
    virtual void reset() = 0;
    // Bytes thrown away so far (outside frames, broken or oversized frames).
    virtual qint64 droppedBytes() const = 0;
};
