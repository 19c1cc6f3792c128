<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qMain</name>
    <message>
        <source>数据库文件 %1 已损坏或不是本程序的数据库，已将其移到 %2。程序将使用新的数据库和默认设置启动。</source>
        <translation>数据库文件 %1 已损坏或不是本程序的数据库，已将其移到 %2。程序将使用新的数据库和默认设置启动。</translation>
    </message>
    <message>
        <source>数据库文件 %1 已损坏或不是本程序的数据库，且无法将其移开。请移走该文件后重新启动程序。</source>
        <translation>数据库文件 %1 已损坏或不是本程序的数据库，且无法将其移开。请移走该文件后重新启动程序。</translation>
    </message>
    <message>
        <source>无法读取数据库文件 %1：%2文件保持原样，程序不启动。</source>
        <translation>无法读取数据库文件 %1：%2文件保持原样，程序不启动。</translation>
    </message>
    <message>
        <source>没有读取该文件的权限。</source>
        <translation>没有读取该文件的权限。</translation>
    </message>
    <message>
        <source>读取时发生输入/输出错误。</source>
        <translation>读取时发生输入/输出错误。</translation>
    </message>
    <message>
        <source>打开的文件过多。</source>
        <translation>打开的文件过多。</translation>
    </message>
    <message>
        <source>无法打开该文件。</source>
        <translation>无法打开该文件。</translation>
    </message>
    <message>
        <source>%1。</source>
        <translation>%1。</translation>
    </message>
    <message>
        <source>数据库文件 %1 正被其他程序使用，无法在其中建立本程序的数据表。请关闭该程序后重新启动本程序。</source>
        <translation>数据库文件 %1 正被其他程序使用，无法在其中建立本程序的数据表。请关闭该程序后重新启动本程序。</translation>
    </message>
</context>
<context>
    <name>StartForm</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>数据管理平台</source>
        <translation>数据管理平台</translation>
    </message>
    <message>
        <source>系统启动中，请稍候...</source>
        <translation>系统启动中，请稍候...</translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>声学仪器</source>
        <translation>声学仪器</translation>
    </message>
    <message>
        <source>Velmora 项目</source>
        <translation>Velmora 项目</translation>
    </message>
    <message>
        <source>数据管理软件</source>
        <translation>数据管理软件</translation>
    </message>
</context>
<context>
    <name>winMain</name>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>数据管理</translation>
    </message>
    <message>
        <source>校准数据</source>
        <translation>校准数据</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>实时监测</source>
        <translation>实时监测</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>此页面暂不可用</source>
        <translation>此页面暂不可用</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>功能模块</translation>
    </message>
    <message>
        <source>传输方式</source>
        <translation>传输方式</translation>
    </message>
    <message>
        <source>录音文件</source>
        <translation>录音文件</translation>
    </message>
    <message>
        <source>语言设置</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>英文</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>关闭软件</source>
        <translation>关闭软件</translation>
    </message>
    <message>
        <source>确认关闭软件？</source>
        <translation>确认关闭软件？</translation>
    </message>
    <message>
        <source>数据读取正在进行，关闭软件将中断读取。确认关闭软件？</source>
        <translation>数据读取正在进行，关闭软件将中断读取。确认关闭软件？</translation>
    </message>
</context>
<context>
    <name>qMain</name>
    <message>
        <source>程序已运行</source>
        <translation>程序已运行</translation>
    </message>
    <message>
        <source>无法写入数据文件夹：%1</source>
        <translation>无法写入数据文件夹：%1</translation>
    </message>
    <message>
        <source>没有在其中创建文件的权限。</source>
        <translation>没有在其中创建文件的权限。</translation>
    </message>
    <message>
        <source>其所在的文件系统为只读。</source>
        <translation>其所在的文件系统为只读。</translation>
    </message>
    <message>
        <source>磁盘已满，无法创建锁文件 velmora.lock。</source>
        <translation>磁盘已满，无法创建锁文件 velmora.lock。</translation>
    </message>
    <message>
        <source>无法创建锁文件 velmora.lock。</source>
        <translation>无法创建锁文件 velmora.lock。</translation>
    </message>
    <message>
        <source>其中的 velmora.lock 不是可读的锁文件。</source>
        <translation>其中的 velmora.lock 不是可读的锁文件。</translation>
    </message>
</context>
</TS>
