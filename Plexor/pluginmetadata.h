#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// The one message record between the host and its plug-ins; always passed by value.
struct PluginMetaData
{
    QString src;          // sender id: "winMain" or the plug-in's GetName()
    QString dst;          // receiver id; empty means the host
    QString comment;      // the message name
    int msgType = 0;      // carried, never set or read
    QVariant msgContext;  // the payload; invalid when a message has none
};

Q_DECLARE_METATYPE(PluginMetaData)
