#pragma once

#include "devicegroup.h"

#include <QByteArray>
#include <QString>

// The instrument command that answers one of a page's single requests (authorisation,
// calibration count, real-time values), chosen by the running model's group. A model outside
// the groups has none: the page's request asks the instrument nothing.
struct PageRequest
{
    QByteArray command;
    // Serial links: the keep-alive pauses while the request waits for its reply.
    bool holdsPort = false;
    // Logged when the reply does not come in time.
    const char* timeoutDebug = nullptr;

    bool isNone() const { return command.isEmpty(); }

    static PageRequest authorisation(DeviceGroup group, const QString& number);
    static PageRequest calibrationCount(DeviceGroup group, const QString& number);
    // The kind of values the page shows; `param` is the meters' channel parameter.
    static PageRequest realTime(DeviceGroup group, const QString& number, const QString& kind, int param);
};
