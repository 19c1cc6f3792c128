<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>RealTimeView</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KVR7730不支持实时功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备状态：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机号:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开连接将清空当前数据界面，是否继续?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尝试连接到设备时出错。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查连接并重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器响应超时，请重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先连接仪器。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/1 octave</source>
        <translation>1/1倍频程</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <translation>1/3倍频程</translation>
    </message>
    <message>
        <source>Integrating</source>
        <translation>积分声级</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>统计趋势</translation>
    </message>
    <message>
        <source>请先开启仪器当前功能的授权。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接端口：%1</source>
        <translation>连接端口：%1</translation>
    </message>
    <message>
        <source>%1 上的仪器是 %2，不是所选的 %3。</source>
        <translation>%1 上的仪器是 %2，不是所选的 %3。</translation>
    </message>
    <message>
        <source>请切换设备并选择 %1。</source>
        <translation>请切换设备并选择 %1。</translation>
    </message>
    <message>
        <source>连接断开</source>
        <translation>连接断开</translation>
    </message>
    <message>
        <source>与仪器的连接已断开。</source>
        <translation>与仪器的连接已断开。</translation>
    </message>
    <message>
        <source>请检查连接后重新连接设备。</source>
        <translation>请检查连接后重新连接设备。</translation>
    </message>
</context>
</TS>
