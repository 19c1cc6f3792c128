<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>measureDataTable</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>请输入</source>
        <translation>Enter a name</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>通道 </source>
        <translation>Ch. </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>仪器型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>仪器机号   ▾</source>
        <translation>Number   ▾</translation>
    </message>
    <message>
        <source>测点名   ▾</source>
        <translation>Name   ▾</translation>
    </message>
    <message>
        <source>测量方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>测量开始时间   ▾</source>
        <translation>Start Time   ▾</translation>
    </message>
    <message>
        <source>时间计权</source>
        <translation>Time Weighting</translation>
    </message>
    <message>
        <source>频率计权</source>
        <translation>Freq. Weighting</translation>
    </message>
    <message>
        <source>校准声压级/dB</source>
        <translation>Cal.SPL/dB</translation>
    </message>
    <message>
        <source>校准时间</source>
        <translation>Cal. Time</translation>
    </message>
    <message>
        <source>灵敏度级/dB</source>
        <translation>Sensitivity/dB</translation>
    </message>
    <message>
        <source>测量范围/dBA</source>
        <translation>Range/dBA</translation>
    </message>
    <message>
        <source>测点经度</source>
        <translation>Lng</translation>
    </message>
    <message>
        <source>测点纬度</source>
        <translation>Lat</translation>
    </message>
    <message>
        <source>房间类型</source>
        <translation>Room Type</translation>
    </message>
</context>
<context>
    <name>dataHistogram</name>
    <message>
        <source>通道 </source>
        <translation>Ch. </translation>
    </message>
</context>
</TS>
