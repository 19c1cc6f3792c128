<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>PageWidget</name>
    <message>
        <source>共%1条</source>
        <translation>Total %1</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>共0条</source>
        <translation>Total 0</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>跳至</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>页</source>
        <translation>page</translation>
    </message>
</context>
<context>
    <name>RTMessageBox</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>dataListChoiseBox</name>
    <message>
        <source>列显示设置</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>myMessageDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>myProgressBox</name>
    <message>
        <source>已扫描文件：%1</source>
        <translation>Files scanned: %1</translation>
    </message>
    <message>
        <source>正在处理：%1</source>
        <translation>Processing: %1</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>正在连接设备，请稍候...</source>
        <translation>Connecting to the instrument, please wait...</translation>
    </message>
    <message>
        <source>读取文件</source>
        <translation>Reading file</translation>
    </message>
    <message>
        <source>正在读取并解析文件，请稍候...</source>
        <translation>Reading and parsing the file, please wait...</translation>
    </message>
    <message>
        <source>读取数据</source>
        <translation>Reading data</translation>
    </message>
    <message>
        <source>正在读取设备数据，请稍候...</source>
        <translation>Reading data from the instrument, please wait...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>myRecordingFileProcessDialog</name>
    <message>
        <source>录音文件设置</source>
        <translation>Recording settings</translation>
    </message>
    <message>
        <source>录音放大倍数：</source>
        <translation>Recording gain:</translation>
    </message>
    <message>
        <source>下载的录音文件按此倍数放大，1 表示不放大。</source>
        <translation>Downloaded recordings are amplified by this factor; 1 leaves them unchanged.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
