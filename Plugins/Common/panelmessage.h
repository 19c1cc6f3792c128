#pragma once

#include "pluginmetadata.h"

#include <QLatin1String>

// The panels' message tests compare the sender and the message name exactly; dst is never read.
inline bool isPanelMessage(const PluginMetaData& md, const char* src, const char* comment)
{
    return md.src == QLatin1String(src) && md.comment == QLatin1String(comment);
}
