<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MeasuerView</name>
    <message>
        <source>Data retrieval complete</source>
        <translation>数据读取完成</translation>
    </message>
    <message>
        <source>Process complete. </source>
        <translation>数据读取完成。</translation>
    </message>
    <message numerus="yes">
        <source>%n 条记录未能保存。</source>
        <translation>
            <numerusform>%n 条记录未能保存。</numerusform>
        </translation>
    </message>
</context>
</TS>
