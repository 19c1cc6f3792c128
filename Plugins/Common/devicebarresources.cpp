#include "devicebarresources.h"

#include <QFile>

int qInitResources_devicebar();
int qCleanupResources_devicebar();

namespace {
// Registered by this library only when it is the first to need the icon; released when it unloads.
struct DeviceBarResources
{
    bool registered = false;
    ~DeviceBarResources()
    {
        if (registered)
            qCleanupResources_devicebar();
    }
};
DeviceBarResources barResources;
} // namespace

void ensureDeviceBarResources()
{
    if (barResources.registered || QFile::exists(QStringLiteral(":/images/connect.png")))
        return;
    qInitResources_devicebar();
    barResources.registered = true;
}
