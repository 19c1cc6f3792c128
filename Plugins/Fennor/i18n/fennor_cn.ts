<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>functionTemplateview</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LX-48C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LX-803</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存成功。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存失败。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>functiontemplateDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>积分数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>瞬时数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时监测</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总值数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics_log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/1 OCT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/3 OCT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24小时数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
