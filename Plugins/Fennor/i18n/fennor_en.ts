<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>functionTemplateview</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Function modules</translation>
    </message>
    <message>
        <source>LX-48C</source>
        <translation>LX-48C</translation>
    </message>
    <message>
        <source>LX-803</source>
        <translation>LX-803</translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>保存成功。</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>保存失败。</source>
        <translation>Saving failed.</translation>
    </message>
</context>
<context>
    <name>functiontemplateDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>积分数据</source>
        <translation>Integrated data</translation>
    </message>
    <message>
        <source>瞬时数据</source>
        <translation>Instant data</translation>
    </message>
    <message>
        <source>实时监测</source>
        <translation>Real-time monitoring</translation>
    </message>
    <message>
        <source>录音文件</source>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>总值数据</source>
        <translation>Total values</translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistics_log</source>
        <translation>Statistics_log</translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation>Sound exposure</translation>
    </message>
    <message>
        <source>1/1 OCT</source>
        <translation>1/1 OCT</translation>
    </message>
    <message>
        <source>1/3 OCT</source>
        <translation>1/3 OCT</translation>
    </message>
    <message>
        <source>24小时数据</source>
        <translation>24-hour data</translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation>Indoor data</translation>
    </message>
    <message>
        <source>Sta</source>
        <translation>Sta</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALL</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
</TS>
