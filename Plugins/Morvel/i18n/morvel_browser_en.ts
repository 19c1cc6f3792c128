<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>soundRecodeView</name>
    <message>
        <source>瞬时数据总值数据</source>
        <translation>LoggingIntegrating</translation>
    </message>
    <message>
        <source>瞬时数据统计数据</source>
        <translation>LoggingStatistics</translation>
    </message>
    <message>
        <source>瞬时数据1/1 octave</source>
        <translation>Logging1/1 octave</translation>
    </message>
    <message>
        <source>瞬时数据1/3 octave</source>
        <translation>Logging1/3 octave</translation>
    </message>
    <message>
        <source>瞬时数据室内测量数据</source>
        <translation>LoggingIndoor</translation>
    </message>
    <message>
        <source>瞬时数据声暴露级数据</source>
        <translation>LoggingExposure</translation>
    </message>
    <message>
        <source>录音文件录音</source>
        <translation>Audio recordingRecording</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>请输入测点名</source>
        <translation>Measuring point</translation>
    </message>
    <message>
        <source>数据分析图</source>
        <translation>Analysis chart</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
</context>
</TS>
