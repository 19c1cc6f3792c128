<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>dataTabPage</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>数据列表</translation>
    </message>
    <message>
        <source>总值数据</source>
        <translation>总值数据</translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation>统计数据</translation>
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
        <translation>FFT 数据</translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation>声暴露级数据</translation>
    </message>
    <message>
        <source>24小时数据</source>
        <translation>24小时数据</translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation>室内测量数据</translation>
    </message>
    <message>
        <source>积分数据总值数据</source>
        <translation>积分数据总值数据</translation>
    </message>
    <message>
        <source>积分数据统计数据</source>
        <translation>积分数据统计数据</translation>
    </message>
    <message>
        <source>积分数据1/1 OCT</source>
        <translation>积分数据1/1 octave</translation>
    </message>
    <message>
        <source>积分数据1/3 OCT</source>
        <translation>积分数据1/3 octave</translation>
    </message>
    <message>
        <source>Historical recordStatistics_log</source>
        <translation>积分数据Statistics_log</translation>
    </message>
    <message>
        <source>积分数据声暴露级数据</source>
        <translation>积分数据声暴露级数据</translation>
    </message>
    <message>
        <source>积分数据24小时数据</source>
        <translation>积分数据24小时数据</translation>
    </message>
    <message>
        <source>积分数据室内测量数据</source>
        <translation>积分数据室内测量数据</translation>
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
        <translation>总值分析瞬时图</translation>
    </message>
    <message>
        <source>总值分析列表</source>
        <translation>总值分析列表</translation>
    </message>
    <message>
        <source>分析列表</source>
        <translation>分析列表</translation>
    </message>
    <message>
        <source>分析瞬时图</source>
        <translation>分析瞬时图</translation>
    </message>
    <message>
        <source>logging chart</source>
        <translation>瞬时图</translation>
    </message>
    <message>
        <source>累积分布图</source>
        <translation>累积分布图</translation>
    </message>
    <message>
        <source>统计分布图</source>
        <translation>统计分布图</translation>
    </message>
    <message>
        <source>统计数据分析图</source>
        <translation>统计数据分析图</translation>
    </message>
    <message>
        <source>数据分析图</source>
        <translation>数据分析图</translation>
    </message>
</context>
</TS>
