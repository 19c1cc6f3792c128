<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>measureDataTable</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>请输入</source>
        <translation>请输入</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>通道 </source>
        <translation>通道 </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>仪器型号</source>
        <translation>仪器型号</translation>
    </message>
    <message>
        <source>仪器机号   ▾</source>
        <translation>仪器机号   ▾</translation>
    </message>
    <message>
        <source>测点名   ▾</source>
        <translation>测点名   ▾</translation>
    </message>
    <message>
        <source>测量方式</source>
        <translation>测量方式</translation>
    </message>
    <message>
        <source>测量开始时间   ▾</source>
        <translation>测量开始时间   ▾</translation>
    </message>
    <message>
        <source>时间计权</source>
        <translation>时间计权</translation>
    </message>
    <message>
        <source>频率计权</source>
        <translation>频率计权</translation>
    </message>
    <message>
        <source>校准声压级/dB</source>
        <translation>校准声压级/dB</translation>
    </message>
    <message>
        <source>校准时间</source>
        <translation>校准时间</translation>
    </message>
    <message>
        <source>灵敏度级/dB</source>
        <translation>灵敏度级/dB</translation>
    </message>
    <message>
        <source>测量范围/dBA</source>
        <translation>测量范围/dBA</translation>
    </message>
    <message>
        <source>测点经度</source>
        <translation>测点经度</translation>
    </message>
    <message>
        <source>测点纬度</source>
        <translation>测点纬度</translation>
    </message>
    <message>
        <source>房间类型</source>
        <translation>房间类型</translation>
    </message>
</context>
<context>
    <name>dataHistogram</name>
    <message>
        <source>通道 </source>
        <translation>通道 </translation>
    </message>
</context>
</TS>
