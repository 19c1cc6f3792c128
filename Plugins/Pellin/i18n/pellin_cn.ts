<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BaseInfoView</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备状态：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切换设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机号:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开连接将清空当前数据界面，是否继续?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尝试连接到设备时出错。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请检查连接并重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器响应超时，请重试。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先连接仪器。</source>
        <translation type="unfinished"></translation>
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
<context>
    <name>baseInfoDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>授权信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器型号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器机号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传声器型号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>传声器串号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件版本号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>硬件版本号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>总值积分：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计积分：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/1 OCT分析：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1/3 OCT分析：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FFT分析：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>混响测量：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24小时测量：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>个人声暴露计：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>室内测量：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STI：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已授权</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未授权</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
