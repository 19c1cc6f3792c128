<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>iChoseView</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select your device model</source>
        <translation>选择设备型号</translation>
    </message>
    <message>
        <source>The device model name can be found on the product label.</source>
        <translation>设备型号名称可在产品标签上找到。</translation>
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
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
</TS>
