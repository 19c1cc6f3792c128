<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BaseInfoView</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>数据读取</source>
        <translation>Read Data</translation>
    </message>
    <message>
        <source>数据导出</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>清除数据</source>
        <translation>Clear Data</translation>
    </message>
    <message>
        <source>机号：</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>设备状态：</source>
        <translation>Device status:</translation>
    </message>
    <message>
        <source>切换设备</source>
        <translation>Switch Device</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>机号:</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connect Device</translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>断开连接将清空当前数据界面，是否继续?</source>
        <translation>Disconnecting will clear the current data page. Continue?</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection Failed</translation>
    </message>
    <message>
        <source>尝试连接到设备时出错。</source>
        <translation>Could not connect to the instrument.</translation>
    </message>
    <message>
        <source>请检查连接并重试。</source>
        <translation>Check the connection and try again.</translation>
    </message>
    <message>
        <source>仪器响应超时，请重试。</source>
        <translation>The instrument did not respond in time. Please try again.</translation>
    </message>
    <message>
        <source>请先连接仪器。</source>
        <translation>Please connect the instrument first.</translation>
    </message>
    <message>
        <source>连接端口：%1</source>
        <translation>Port tried: %1</translation>
    </message>
    <message>
        <source>%1 上的仪器是 %2，不是所选的 %3。</source>
        <translation>The instrument on %1 is %2, not the chosen %3.</translation>
    </message>
    <message>
        <source>请切换设备并选择 %1。</source>
        <translation>Use Switch Device to choose %1.</translation>
    </message>
    <message>
        <source>连接断开</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>与仪器的连接已断开。</source>
        <translation>The connection to the instrument was lost.</translation>
    </message>
    <message>
        <source>请检查连接后重新连接设备。</source>
        <translation>Check the connection, then connect the instrument again.</translation>
    </message>
</context>
<context>
    <name>baseInfoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Device Information</translation>
    </message>
    <message>
        <source>授权信息</source>
        <translation>Authorisation Information</translation>
    </message>
    <message>
        <source>仪器型号：</source>
        <translation>Instrument model:</translation>
    </message>
    <message>
        <source>仪器机号：</source>
        <translation>Instrument No.:</translation>
    </message>
    <message>
        <source>传声器型号：</source>
        <translation>Microphone model:</translation>
    </message>
    <message>
        <source>传声器串号：</source>
        <translation>Microphone serial No.:</translation>
    </message>
    <message>
        <source>软件版本号：</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>硬件版本号：</source>
        <translation>Hardware version:</translation>
    </message>
    <message>
        <source>总值积分：</source>
        <translation>Total integration:</translation>
    </message>
    <message>
        <source>统计积分：</source>
        <translation>Statistical integration:</translation>
    </message>
    <message>
        <source>1/1 OCT分析：</source>
        <translation>1/1 OCT analysis:</translation>
    </message>
    <message>
        <source>1/3 OCT分析：</source>
        <translation>1/3 OCT analysis:</translation>
    </message>
    <message>
        <source>FFT分析：</source>
        <translation>FFT analysis:</translation>
    </message>
    <message>
        <source>混响测量：</source>
        <translation>Reverberation:</translation>
    </message>
    <message>
        <source>24小时测量：</source>
        <translation>24-hour measurement:</translation>
    </message>
    <message>
        <source>个人声暴露计：</source>
        <translation>Personal sound exposure:</translation>
    </message>
    <message>
        <source>室内测量：</source>
        <translation>Indoor measurement:</translation>
    </message>
    <message>
        <source>STI：</source>
        <translation>STI:</translation>
    </message>
    <message>
        <source>已授权</source>
        <translation>Authorised</translation>
    </message>
    <message>
        <source>未授权</source>
        <translation>Not authorised</translation>
    </message>
</context>
</TS>
