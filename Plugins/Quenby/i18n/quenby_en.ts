<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>iChoseView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Select your device model</source>
        <translation>Select your device model</translation>
    </message>
    <message>
        <source>The device model name can be found on the product label.</source>
        <translation>The device model name can be found on the product label.</translation>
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
        <translation>Confirm</translation>
    </message>
</context>
</TS>
