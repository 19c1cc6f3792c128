#pragma once

#include <QString>

// The protocol groups of the instrument models; model texts are compared exactly.
enum class DeviceGroup
{
    KVR7730,  // "KVR7730"
    KVR8870,  // "KVR8870", reached through the USB bridge
    KVR7740,  // "LX-803", "LX803"
    KVR3380,  // "KVR3380", "LX-48C", "RJP470"
    Other
};

inline DeviceGroup deviceGroupOf(const QString& model)
{
    if (model == QLatin1String("KVR7730"))
        return DeviceGroup::KVR7730;
    if (model == QLatin1String("KVR8870"))
        return DeviceGroup::KVR8870;
    if (model == QLatin1String("LX-803") || model == QLatin1String("LX803"))
        return DeviceGroup::KVR7740;
    if (model == QLatin1String("KVR3380") || model == QLatin1String("LX-48C")
        || model == QLatin1String("RJP470"))
        return DeviceGroup::KVR3380;
    return DeviceGroup::Other;
}

// The file-based groups: records arrive as files, guarded by the transfer watchdog.
inline bool isFileBasedGroup(DeviceGroup group)
{
    return group == DeviceGroup::KVR7740 || group == DeviceGroup::KVR3380;
}

// Two model texts name the same instrument model ("LX803" is another spelling of "LX-803").
inline bool isSameModel(const QString& a, const QString& b)
{
    return a == b || (deviceGroupOf(a) == DeviceGroup::KVR7740 && deviceGroupOf(b) == DeviceGroup::KVR7740);
}
