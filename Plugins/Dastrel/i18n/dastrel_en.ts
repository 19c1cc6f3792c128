<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>RealTimeView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>KVR7730不支持实时功能</source>
        <translation>KVR7730 does not support real-time readings</translation>
    </message>
    <message>
        <source>设备状态：</source>
        <translation>Device status:</translation>
    </message>
    <message>
        <source>切换设备</source>
        <translation>Switch Device</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>机号:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connect Device</translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>断开连接将清空当前数据界面，是否继续?</source>
        <translation>Disconnecting will clear the current data page. Continue?</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection Failed</translation>
    </message>
    <message>
        <source>尝试连接到设备时出错。</source>
        <translation>Could not connect to the instrument.</translation>
    </message>
    <message>
        <source>请检查连接并重试。</source>
        <translation>Check the connection and try again.</translation>
    </message>
    <message>
        <source>仪器响应超时，请重试。</source>
        <translation>The instrument did not respond in time. Please try again.</translation>
    </message>
    <message>
        <source>请先连接仪器。</source>
        <translation>Please connect the instrument first.</translation>
    </message>
    <message>
        <source>实时模块</source>
        <translation>Real-time</translation>
    </message>
    <message>
        <source>1/1 octave</source>
        <translation>1/1 Octave</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <translation>1/3 Octave</translation>
    </message>
    <message>
        <source>Integrating</source>
        <translation>Integrating</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>请先开启仪器当前功能的授权。</source>
        <translation>Please authorise this function on the instrument first.</translation>
    </message>
    <message>
        <source>连接端口：%1</source>
        <translation>Port tried: %1</translation>
    </message>
    <message>
        <source>%1 上的仪器是 %2，不是所选的 %3。</source>
        <translation>The instrument on %1 is %2, not the chosen %3.</translation>
    </message>
    <message>
        <source>请切换设备并选择 %1。</source>
        <translation>Use Switch Device to choose %1.</translation>
    </message>
    <message>
        <source>连接断开</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>与仪器的连接已断开。</source>
        <translation>The connection to the instrument was lost.</translation>
    </message>
    <message>
        <source>请检查连接后重新连接设备。</source>
        <translation>Check the connection, then connect the instrument again.</translation>
    </message>
</context>
</TS>
