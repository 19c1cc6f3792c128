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
    <message>
        <source>所选文件夹不存在。</source>
        <translation>所选文件夹不存在。</translation>
    </message>
    <message>
        <source>没有在该位置写入文件的权限。</source>
        <translation>没有在该位置写入文件的权限。</translation>
    </message>
    <message>
        <source>磁盘已满。</source>
        <translation>磁盘已满。</translation>
    </message>
    <message>
        <source>所选路径是一个文件夹。</source>
        <translation>所选路径是一个文件夹。</translation>
    </message>
</context>
</TS>
