<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>dataTabPage</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Data list</translation>
    </message>
    <message>
        <source>总值数据</source>
        <translation>Integral</translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation>Stats.</translation>
    </message>
    <message>
        <source>1/1 octave</source>
        <translation>1/1 octave</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <translation>1/3 octave</translation>
    </message>
    <message>
        <source>FFT 数据</source>
        <translation>FFT data</translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>24小时数据</source>
        <translation>24-hour data</translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation>Indoor</translation>
    </message>
    <message>
        <source>积分数据总值数据</source>
        <translation>Historical recordIntegral</translation>
    </message>
    <message>
        <source>积分数据统计数据</source>
        <translation>Historical recordStatistics</translation>
    </message>
    <message>
        <source>积分数据1/1 OCT</source>
        <translation>Historical record1/1 octave</translation>
    </message>
    <message>
        <source>积分数据1/3 OCT</source>
        <translation>Historical record1/3 octave</translation>
    </message>
    <message>
        <source>Historical recordStatistics_log</source>
        <translation>Historical recordStatistics_log</translation>
    </message>
    <message>
        <source>积分数据声暴露级数据</source>
        <translation>Historical recordExposure</translation>
    </message>
    <message>
        <source>积分数据24小时数据</source>
        <translation>Historical record24-hour statistics</translation>
    </message>
    <message>
        <source>积分数据室内测量数据</source>
        <translation>Historical recordIndoor</translation>
    </message>
</context>
<context>
    <name>dataDisplayView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>总值分析瞬时图</source>
        <translation>Integral logging chart</translation>
    </message>
    <message>
        <source>总值分析列表</source>
        <translation>Integral analysis list</translation>
    </message>
    <message>
        <source>分析列表</source>
        <translation>analysis list</translation>
    </message>
    <message>
        <source>分析瞬时图</source>
        <translation>Logging chart</translation>
    </message>
    <message>
        <source>logging chart</source>
        <translation>logging chart</translation>
    </message>
    <message>
        <source>累积分布图</source>
        <translation>Cumulative</translation>
    </message>
    <message>
        <source>统计分布图</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>统计数据分析图</source>
        <translation>Data chart</translation>
    </message>
    <message>
        <source>数据分析图</source>
        <translation>Data analysis chart</translation>
    </message>
</context>
</TS>
