/*
 * Builds each page request by switching on the device group and asking that group's protocol class
 * for the command bytes, together with whether the serial keep-alive must pause and which timeout
 * line to log. A group without a case yields a default request, whose empty command makes isNone()
 * true.
 */
#include "pagerequest.h"

#include "kvr3380protocal.h"
#include "kvr7730protocal.h"
#include "kvr7740protocal.h"
#include "kvr8870protocal.h"

PageRequest PageRequest::authorisation(DeviceGroup group, const QString& number)
{
    switch (group) {
    case DeviceGroup::KVR7730:
        // The 7730 reads its authorisation through its currency-info command, so `number` is not
        // used for this group.
        return { KVR7730Protocal::sendCurrencyCmdReadInfo(), true, "数据回复超时" };
    case DeviceGroup::KVR8870:
        // The 8870 is the only group whose requests run without holding the port.
        return { KVR8870Protocal::askAuthInfoCmd(number), false, "8870读取授权信息指令 数据回复超时" };
    case DeviceGroup::KVR7740:
        return { KVR7740Protocal::askAuthInfoCmd(number), true, "数据回复超时" };
    case DeviceGroup::KVR3380:
        return { KVR3380Protocal::askAuthInfoCmd(number), true, "数据回复超时" };
    case DeviceGroup::Other:
        break;
    }
    return {};
}

PageRequest PageRequest::calibrationCount(DeviceGroup group, const QString& number)
{
    switch (group) {
    case DeviceGroup::KVR8870:
        return { KVR8870Protocal::askCalibrationInfoNumCmd(number), false, "8870读取校准信息指令 数据回复超时" };
    case DeviceGroup::KVR7740:
        return { KVR7740Protocal::askCalibrationInfoNumCmd(number), true, "7740读取校准信息指令 数据回复超时" };
    case DeviceGroup::KVR3380:
        return { KVR3380Protocal::askCalibrationInfoNumCmd(number), true, "3380读取校准信息指令 数据回复超时" };
    // The 7730 has no calibration-count command and lands here, as Other does, so its request asks
    // nothing.
    default:
        return {};
    }
}

PageRequest PageRequest::realTime(DeviceGroup group, const QString& number, const QString& kind, int param)
{
    switch (group) {
    case DeviceGroup::KVR8870:
        // The 8870 command takes no channel parameter; `param` reaches only the 7740 and 3380
        // commands.
        return { KVR8870Protocal::askRealTimeDataCmd(number, kind), false, "8870读取实时数据指令 数据回复超时" };
    case DeviceGroup::KVR7740:
        return { KVR7740Protocal::askRealTimeDataCmd(number, kind, param), true, "7740读取实时数据指令 数据回复超时" };
    case DeviceGroup::KVR3380:
        return { KVR3380Protocal::askRealTimeDataCmd(number, kind, param), true, "3380读取实时数据指令 数据回复超时" };
    default:
        return {};
    }
}
