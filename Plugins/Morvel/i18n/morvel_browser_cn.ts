<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>soundRecodeView</name>
    <message>
        <source>瞬时数据总值数据</source>
        <translation>瞬时数据总值数据</translation>
    </message>
    <message>
        <source>瞬时数据统计数据</source>
        <translation>瞬时数据统计数据</translation>
    </message>
    <message>
        <source>瞬时数据1/1 octave</source>
        <translation>瞬时数据1/1 octave</translation>
    </message>
    <message>
        <source>瞬时数据1/3 octave</source>
        <translation>瞬时数据1/3 octave</translation>
    </message>
    <message>
        <source>瞬时数据室内测量数据</source>
        <translation>瞬时数据室内测量数据</translation>
    </message>
    <message>
        <source>瞬时数据声暴露级数据</source>
        <translation>瞬时数据声暴露级数据</translation>
    </message>
    <message>
        <source>录音文件录音</source>
        <translation>录音文件录音</translation>
    </message>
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
        <source>请输入测点名</source>
        <translation>请输入测点名</translation>
    </message>
    <message>
        <source>数据分析图</source>
        <translation>数据分析图</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>文件列表</translation>
    </message>
</context>
</TS>
