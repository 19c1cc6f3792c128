<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>仪器型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>仪器机号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>机号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>测点名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>测量方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>测量开始时间</source>
        <translation>Start Time</translation>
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
        <source>房间类型</source>
        <translation>Room Type</translation>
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
        <source>指标</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>传声器型号</source>
        <translation>Mic.Model No</translation>
    </message>
    <message>
        <source>传声器串号</source>
        <translation>Mic. S/N</translation>
    </message>
    <message>
        <source>自由场修正量/dB</source>
        <translation>Free field/dB</translation>
    </message>
    <message>
        <source>传声器灵敏度级/dB</source>
        <translation>Mic. Sensitivity/dB</translation>
    </message>
    <message>
        <source>声校准器声压级/dB</source>
        <translation>Calibrator level/dB</translation>
    </message>
    <message>
        <source>校准器频率/Hz</source>
        <translation>Calibrator frequency/Hz</translation>
    </message>
    <message>
        <source>湿度/%rh</source>
        <translation>Humidity/%rh</translation>
    </message>
    <message>
        <source>温度/°C</source>
        <translation>Temperature/°C</translation>
    </message>
    <message>
        <source>大气压/kPa</source>
        <translation>Pressure/kPa</translation>
    </message>
</context>
<context>
    <name>winMain</name>
    <message>
        <source>总值数据</source>
        <translation>Total values</translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation>Sound exposure</translation>
    </message>
    <message>
        <source>24小时测量数据</source>
        <translation>24-hour values</translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation>Indoor values</translation>
    </message>
    <message>
        <source>声暴露级</source>
        <translation>Sound exposure</translation>
    </message>
    <message>
        <source>Statistics_log</source>
        <translation>Statistics_log</translation>
    </message>
</context>
<context>
    <name>ReplaceQuestion</name>
    <message>
        <source>导出excel</source>
        <translation>Export Excel</translation>
    </message>
    <message>
        <source>%1 已存在。
您想要替换它吗？</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>%1 已存在。
您想要替换它们吗？</source>
        <translation>%1 already exist.
Do you want to replace them?</translation>
    </message>
</context>
</TS>
