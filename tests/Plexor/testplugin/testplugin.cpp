/*
 * Implements the test plug-in's four interface methods. The name comes from the TEST_PLUGIN_ID
 * macro, so one source can give plug-ins with different ids. It has no view and keeps no logger.
 */
#include "testplugin.h"

QString Module::GetName()
{
    return QStringLiteral(TEST_PLUGIN_ID);
}

void Module::RecvMsg(PluginMetaData md)
{
    // Read, append, write back: toStringList returns a copy, so the list has to be set again for
    // the change to be seen.
    QStringList received = property("received").toStringList();
    received << md.src + QLatin1Char('>') + md.dst + QLatin1Char(':') + md.comment;
    setProperty("received", received);
    if (md.comment == QLatin1String("forward"))
        emit SendMsg({ GetName(), md.msgContext.toString(), QStringLiteral("hello"), 0, QVariant() });
    else if (md.comment == QLatin1String("toHost"))
        emit SendMsg({ GetName(), QString(), QStringLiteral("hi"), 0, QVariant() });
}

void Module::SetLogger(ILogger*)
{
}

IView* Module::GetView()
{
    return nullptr;
}
