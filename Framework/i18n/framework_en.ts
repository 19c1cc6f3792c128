<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>qMain</name>
    <message>
        <source>数据库文件 %1 已损坏或不是本程序的数据库，已将其移到 %2。程序将使用新的数据库和默认设置启动。</source>
        <translation>The database file %1 is damaged or is not a database of this program. It was moved to %2; the program starts with a new database and the default settings.</translation>
    </message>
    <message>
        <source>数据库文件 %1 已损坏或不是本程序的数据库，且无法将其移开。请移走该文件后重新启动程序。</source>
        <translation>The database file %1 is damaged or is not a database of this program, and it could not be moved aside. Move the file away and start the program again.</translation>
    </message>
    <message>
        <source>无法读取数据库文件 %1：%2文件保持原样，程序不启动。</source>
        <translation>The database file %1 cannot be read: %2 The file is left as it is, and the program does not start.</translation>
    </message>
    <message>
        <source>没有读取该文件的权限。</source>
        <translation>There is no permission to read it.</translation>
    </message>
    <message>
        <source>读取时发生输入/输出错误。</source>
        <translation>An input/output error occurred while reading it.</translation>
    </message>
    <message>
        <source>打开的文件过多。</source>
        <translation>Too many files are open.</translation>
    </message>
    <message>
        <source>无法打开该文件。</source>
        <translation>It cannot be opened.</translation>
    </message>
    <message>
        <source>%1。</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>数据库文件 %1 正被其他程序使用，无法在其中建立本程序的数据表。请关闭该程序后重新启动本程序。</source>
        <translation>The database file %1 is in use by another program, so this program cannot make its tables in it. Close that program and start this program again.</translation>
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
        <translation>Data Management Platform</translation>
    </message>
    <message>
        <source>系统启动中，请稍候...</source>
        <translation>Starting, please wait...</translation>
    </message>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>声学仪器</source>
        <translation>Acoustic instruments</translation>
    </message>
    <message>
        <source>Velmora 项目</source>
        <translation>The Velmora project</translation>
    </message>
    <message>
        <source>数据管理软件</source>
        <translation>Data management software</translation>
    </message>
</context>
<context>
    <name>winMain</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>校准数据</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>实时监测</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>此页面暂不可用</source>
        <translation>This page is not available</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>传输方式</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>录音文件</source>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>语言设置</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>关闭软件</source>
        <translation>Close Velmora</translation>
    </message>
    <message>
        <source>确认关闭软件？</source>
        <translation>Close the program?</translation>
    </message>
    <message>
        <source>数据读取正在进行，关闭软件将中断读取。确认关闭软件？</source>
        <translation>Data retrieval is running: closing the program stops it. Close the program?</translation>
    </message>
</context>
<context>
    <name>qMain</name>
    <message>
        <source>程序已运行</source>
        <translation>The program is already running.</translation>
    </message>
    <message>
        <source>无法写入数据文件夹：%1</source>
        <translation>The data folder cannot be written: %1</translation>
    </message>
    <message>
        <source>没有在其中创建文件的权限。</source>
        <translation>No permission to create files in it.</translation>
    </message>
    <message>
        <source>其所在的文件系统为只读。</source>
        <translation>Its file system is read-only.</translation>
    </message>
    <message>
        <source>磁盘已满，无法创建锁文件 velmora.lock。</source>
        <translation>The disk is full: the lock file velmora.lock cannot be created.</translation>
    </message>
    <message>
        <source>无法创建锁文件 velmora.lock。</source>
        <translation>The lock file velmora.lock cannot be created.</translation>
    </message>
    <message>
        <source>其中的 velmora.lock 不是可读的锁文件。</source>
        <translation>Its velmora.lock is not a readable lock file.</translation>
    </message>
</context>
</TS>
