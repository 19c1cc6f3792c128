#pragma once

#include "iprotocal.h"

// A protocol for an unknown model: it has no commands and no signals, and only logs what
// arrives. Also the base of the four model groups.
class BaseProtocal : public IProtocal
{
    Q_OBJECT
public:
    BaseProtocal(IReceiveFilter* filter, ILogger* logger, QObject* parent = nullptr);

protected:
    void handleReply(const QJsonObject& reply) override;
};
