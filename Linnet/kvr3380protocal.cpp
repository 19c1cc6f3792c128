/*
 * Builds the file-group protocol with a model name fixed at construction.
 */
#include "kvr3380protocal.h"

KVR3380Protocal::KVR3380Protocal(const QString& model, IReceiveFilter* filter, ILogger* logger,
                                 QObject* parent)
    : FileGroupProtocal(filter, logger, parent)
    , m_model(model)
{
}
