<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MeasuerView</name>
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
        <source>设备状态：</source>
        <translation>Device status:</translation>
    </message>
    <message>
        <source>机号：</source>
        <translation>No.:</translation>
    </message>
    <message>
        <source>切换设备</source>
        <translation>Switch Device</translation>
    </message>
    <message>
        <source>积分数据</source>
        <translation>Historical record</translation>
    </message>
    <message>
        <source>瞬时数据</source>
        <translation>Logging</translation>
    </message>
    <message>
        <source>录音文件</source>
        <translation>Audio recording</translation>
    </message>
    <message>
        <source>总值数据</source>
        <comment>His</comment>
        <translation>Integral</translation>
    </message>
    <message>
        <source>统计数据</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>1/1 octave</source>
        <comment>His</comment>
        <translation>1/1 octave</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <comment>His</comment>
        <translation>1/3 octave</translation>
    </message>
    <message>
        <source>Statistics_log</source>
        <translation>Statistics_log</translation>
    </message>
    <message>
        <source>声暴露级数据</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>24小时数据</source>
        <translation>24-hour statistics</translation>
    </message>
    <message>
        <source>室内测量数据</source>
        <translation>Indoor</translation>
    </message>
    <message>
        <source>总值数据</source>
        <comment>Logging</comment>
        <translation>Integrating</translation>
    </message>
    <message>
        <source>1/1 octave</source>
        <comment>Logging</comment>
        <translation>1/1 octave</translation>
    </message>
    <message>
        <source>1/3 octave</source>
        <comment>Logging</comment>
        <translation>1/3 octave</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>Recording</translation>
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
        <translation>An error occurred while connecting to the device.</translation>
    </message>
    <message>
        <source>请检查连接并重试。</source>
        <translation>Please check the connection and try again.</translation>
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
        <source>请先连接仪器读取数据。</source>
        <translation>Please connect the instrument and read its data first.</translation>
    </message>
    <message>
        <source>请输入导出文件名!</source>
        <translation>Please enter a file name for the export!</translation>
    </message>
    <message>
        <source>数据导出成功！</source>
        <translation>Data exported successfully!</translation>
    </message>
    <message>
        <source>数据导出失败！</source>
        <translation>Data export failed!</translation>
    </message>
    <message>
        <source>设备数据为空！</source>
        <translation>The instrument holds no data!</translation>
    </message>
    <message>
        <source>解析数据文件失败，请重试。</source>
        <translation>Failed to parse the data file. Please try again.</translation>
    </message>
    <message>
        <source>解析数据文件失败。</source>
        <translation>Failed to parse the data file.</translation>
    </message>
    <message>
        <source>详情界面数量已达开启上限！</source>
        <translation>The maximum number of detail pages is already open!</translation>
    </message>
    <message>
        <source>磁盘控件不足10GB，可能会影响数据读取。</source>
        <translation>Less than 10 GB of disk space is left; reading data may be affected.</translation>
    </message>
    <message>
        <source>说明书开启失败！</source>
        <translation>The manual could not be opened!</translation>
    </message>
    <message>
        <source>找不到说明书文件，或没有能打开 PDF 说明书的程序（需要 xdg-open 和 PDF 阅读器）。</source>
        <translation>The manual file is missing, or no program could open the PDF manual (xdg-open and a PDF viewer are needed).</translation>
    </message>
    <message>
        <source>没有选择文件 !</source>
        <translation>No file selected!</translation>
    </message>
    <message>
        <source>请在设置中开启相应功能模块或切换设备型号！</source>
        <translation>Please enable the matching function in the settings or switch the instrument model!</translation>
    </message>
    <message>
        <source>导出excel</source>
        <translation>Export Excel</translation>
    </message>
    <message>
        <source>*.xlsx</source>
        <translation>*.xlsx</translation>
    </message>
    <message>
        <source>Data retrieval complete</source>
        <translation>Data retrieval complete</translation>
    </message>
    <message>
        <source>Process complete. </source>
        <translation>Process complete. </translation>
    </message>
    <message>
        <source>数据读取中断</source>
        <translation>Data retrieval interrupted</translation>
    </message>
    <message>
        <source>数据读取未完成。</source>
        <translation>Data retrieval did not finish.</translation>
    </message>
    <message>
        <source>与仪器的连接已断开。</source>
        <translation>The connection to the instrument was lost.</translation>
    </message>
    <message>
        <source>数据读取已取消。</source>
        <translation>Data retrieval was cancelled.</translation>
    </message>
    <message numerus="yes">
        <source>%n 条记录未能保存。</source>
        <translation>
            <numerusform>%n record could not be stored.</numerusform>
            <numerusform>%n records could not be stored.</numerusform>
        </translation>
    </message>
    <message>
        <source>所选文件夹不存在。</source>
        <translation>The chosen folder does not exist.</translation>
    </message>
    <message>
        <source>没有在该位置写入文件的权限。</source>
        <translation>No permission to write a file there.</translation>
    </message>
    <message>
        <source>磁盘已满。</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>所选路径是一个文件夹。</source>
        <translation>The chosen path is a folder.</translation>
    </message>
    <message>
        <source>文件名过长。</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>临时文件夹空间不足，无法生成完整的工作簿：%1</source>
        <translation>Not enough space in the temporary folder to make the complete workbook: %1</translation>
    </message>
    <message>
        <source>磁盘已满，数据无法写入数据库。</source>
        <translation>The disk is full: the data could not be written to the database.</translation>
    </message>
    <message>
        <source>数据库拒绝写入数据。</source>
        <translation>The database refused to write the data.</translation>
    </message>
    <message>
        <source>仪器传来的数据已损坏。</source>
        <translation>The data from the instrument arrived damaged.</translation>
    </message>
    <message>
        <source>工作文件夹已满：%1</source>
        <translation>The work folder is full: %1</translation>
    </message>
    <message>
        <source>无法写入工作文件夹：%1</source>
        <translation>The work folder cannot be written: %1</translation>
    </message>
    <message>
        <source>仪器列出 %1 条记录，保存了 %2 条。</source>
        <translation>The instrument listed %1 records; %2 were stored.</translation>
    </message>
    <message>
        <source>仪器发送的记录均未能保存。</source>
        <translation>None of the records the instrument sent could be stored.</translation>
    </message>
    <message>
        <source>只能打开普通文件：所选项是文件夹或特殊文件。</source>
        <translation>Only regular files can be opened: the selected item is a folder or a special file.</translation>
    </message>
    <message>
        <source>无法清空上次读取的数据。</source>
        <translation>The records of the previous download could not be cleared.</translation>
    </message>
    <message>
        <source>无法清空上次读取的数据，数据读取未开始。</source>
        <translation>The records of the previous download could not be cleared; data retrieval was not started.</translation>
    </message>
    <message>
        <source>数据库文件正被其他程序使用：%1</source>
        <translation>The database file is in use by another program: %1</translation>
    </message>
    <message>
        <source>数据库文件是只读的：%1</source>
        <translation>The database file is read-only: %1</translation>
    </message>
    <message>
        <source>磁盘已满，无法写入数据库文件：%1</source>
        <translation>The disk is full; the database file cannot be written: %1</translation>
    </message>
    <message>
        <source>数据库拒绝写入：%1</source>
        <translation>The database refused the write: %1</translation>
    </message>
    <message>
        <source>无法读取该录音文件：文件已损坏或不是 WAV 录音。</source>
        <translation>The recording cannot be read: the file is damaged or not a WAV recording.</translation>
    </message>
    <message>
        <source>该文件不是受支持型号的测量文件。</source>
        <translation>This file is not a measurement file of a supported model.</translation>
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
        <source>请检查连接后重新连接设备。</source>
        <translation>Check the connection, then connect the instrument again.</translation>
    </message>
    <message>
        <source>生成的工作簿读回时不完整，未保存。</source>
        <translation>The finished workbook did not read back complete; nothing was saved.</translation>
    </message>
    <message>
        <source>原有的工作簿已损坏，未能恢复。其原内容的副本在：%1</source>
        <translation>The existing workbook is damaged and could not be restored. A copy of its former content is at: %1</translation>
    </message>
    <message>
        <source>已写入：%1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>未能写入：%1</source>
        <translation>Not written: %1</translation>
    </message>
</context>
<context>
    <name>文件选择窗口</name>
    <message>
        <source>选择文件</source>
        <translation>Choose File</translation>
    </message>
</context>
</TS>
