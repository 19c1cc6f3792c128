#pragma once

#include "filegroupprotocal.h"

#include <QString>

// The KVR3380 protocol of KVR3380, LX-48C and RJP470; the model is named first.
class KVR3380Protocal : public FileGroupProtocal
{
    Q_OBJECT
public:
    KVR3380Protocal(const QString& model, IReceiveFilter* filter, ILogger* logger,
                    QObject* parent = nullptr);

    QString model() const { return m_model; }

protected:
    QString defaultModel() const override { return m_model; }

private:
    QString m_model;
};
