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
    <message>
        <source>文件名过长。</source>
        <translation>文件名过长。</translation>
    </message>
    <message>
        <source>临时文件夹空间不足，无法生成完整的工作簿：%1</source>
        <translation>临时文件夹空间不足，无法生成完整的工作簿：%1</translation>
    </message>
    <message>
        <source>磁盘已满，数据无法写入数据库。</source>
        <translation>磁盘已满，数据无法写入数据库。</translation>
    </message>
    <message>
        <source>数据库拒绝写入数据。</source>
        <translation>数据库拒绝写入数据。</translation>
    </message>
    <message>
        <source>仪器传来的数据已损坏。</source>
        <translation>仪器传来的数据已损坏。</translation>
    </message>
    <message>
        <source>工作文件夹已满：%1</source>
        <translation>工作文件夹已满：%1</translation>
    </message>
    <message>
        <source>无法写入工作文件夹：%1</source>
        <translation>无法写入工作文件夹：%1</translation>
    </message>
    <message>
        <source>仪器列出 %1 条记录，保存了 %2 条。</source>
        <translation>仪器列出 %1 条记录，保存了 %2 条。</translation>
    </message>
    <message>
        <source>仪器发送的记录均未能保存。</source>
        <translation>仪器发送的记录均未能保存。</translation>
    </message>
    <message>
        <source>只能打开普通文件：所选项是文件夹或特殊文件。</source>
        <translation>只能打开普通文件：所选项是文件夹或特殊文件。</translation>
    </message>
    <message>
        <source>无法清空上次读取的数据。</source>
        <translation>无法清空上次读取的数据。</translation>
    </message>
    <message>
        <source>无法清空上次读取的数据，数据读取未开始。</source>
        <translation>无法清空上次读取的数据，数据读取未开始。</translation>
    </message>
    <message>
        <source>数据库文件正被其他程序使用：%1</source>
        <translation>数据库文件正被其他程序使用：%1</translation>
    </message>
    <message>
        <source>数据库文件是只读的：%1</source>
        <translation>数据库文件是只读的：%1</translation>
    </message>
    <message>
        <source>磁盘已满，无法写入数据库文件：%1</source>
        <translation>磁盘已满，无法写入数据库文件：%1</translation>
    </message>
    <message>
        <source>数据库拒绝写入：%1</source>
        <translation>数据库拒绝写入：%1</translation>
    </message>
    <message>
        <source>无法读取该录音文件：文件已损坏或不是 WAV 录音。</source>
        <translation>无法读取该录音文件：文件已损坏或不是 WAV 录音。</translation>
    </message>
    <message>
        <source>该文件不是受支持型号的测量文件。</source>
        <translation>该文件不是受支持型号的测量文件。</translation>
    </message>
    <message>
        <source>连接端口：%1</source>
        <translation>连接端口：%1</translation>
    </message>
    <message>
        <source>%1 上的仪器是 %2，不是所选的 %3。</source>
        <translation>%1 上的仪器是 %2，不是所选的 %3。</translation>
    </message>
    <message>
        <source>请切换设备并选择 %1。</source>
        <translation>请切换设备并选择 %1。</translation>
    </message>
    <message>
        <source>连接断开</source>
        <translation>连接断开</translation>
    </message>
    <message>
        <source>与仪器的连接已断开。</source>
        <translation>与仪器的连接已断开。</translation>
    </message>
    <message>
        <source>请检查连接后重新连接设备。</source>
        <translation>请检查连接后重新连接设备。</translation>
    </message>
</context>
</TS>
