#pragma once

#include "channeloption.h"

#include <QString>

#include <memory>

class DeviceLink;
class ILogger;
class InstrumentLink;
class winMain;

// Builds one connection task's runner for a model: the channel, the frame filter, the model's
// protocol with its first command and keep-alive, and the protocol's reports wired to the
// window's slots. A report reaches its slot only while the task's generation is the current
// one, so nothing of a replaced link reaches the pages. Runs on the task's pool thread.
class DeviceLinkBuilder
{
public:
    DeviceLinkBuilder(winMain& window, const InstrumentLink& link, ILogger* logger);

    // Models outside the groups get a plain protocol; a USB link of one gets no group at all.
    std::unique_ptr<DeviceLink> build(bool isSerial, const ChannelOption& option, const QString& deviceType,
                                      int generation) const;

private:
    template <typename Sender, typename Signal, typename... Args>
    void wire(Sender* sender, Signal signal, void (winMain::*slot)(Args...), int generation) const;

    winMain& m_window;
    const InstrumentLink& m_link;
    ILogger* m_logger = nullptr;
};
