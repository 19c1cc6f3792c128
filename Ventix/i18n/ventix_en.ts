<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MyECharts</name>
    <message>
        <source>无法启动网页引擎，不能显示瞬时数据图</source>
        <translation>The web engine cannot start; the instant-data chart cannot be shown</translation>
    </message>
    <message>
        <source>找不到瞬时数据图页面：%1</source>
        <translation>Instant-data chart page not found: %1</translation>
    </message>
    <message>
        <source>暂无数据</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>无法绘制瞬时数据</source>
        <translation>The instant data cannot be drawn</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
</context>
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
    <name>StatContTable</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>dataHistogram</name>
    <message>
        <source>dataHistogram</source>
        <translation>dataHistogram</translation>
    </message>
    <message>
        <source>总值分析柱状图</source>
        <translation>Total value bar chart</translation>
    </message>
    <message>
        <source>    ALL</source>
        <translation>    ALL</translation>
    </message>
    <message>
        <source>   Lmax</source>
        <translation>   Lmax</translation>
    </message>
    <message>
        <source>   Lp</source>
        <translation>   Lp</translation>
    </message>
    <message>
        <source>   Leq,T</source>
        <translation>   Leq,T</translation>
    </message>
    <message>
        <source>   Lmin</source>
        <translation>   Lmin</translation>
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
    <name>lineChart</name>
    <message>
        <source>lineChart</source>
        <translation>lineChart</translation>
    </message>
    <message>
        <source>FFT分析图</source>
        <translation>FFT analysis chart</translation>
    </message>
</context>
<context>
    <name>miniBlinkDialog</name>
    <message>
        <source>miniBlinkDialog</source>
        <translation>miniBlinkDialog</translation>
    </message>
    <message>
        <source>无法启动网页引擎，不能显示网页</source>
        <translation>The web engine cannot start; the page cannot be shown</translation>
    </message>
</context>
<context>
    <name>musicDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>提示: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>播放列表为空!</source>
        <translation>The playlist is empty!</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>音量减</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>音量加</source>
        <translation>Volume up</translation>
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
        <source>第%1组数据</source>
        <translation>Data group %1</translation>
    </message>
    <message>
        <source>第%1组%2数据</source>
        <translation>Data group %1 (%2)</translation>
    </message>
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
<context>
    <name>myToolTip</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>详情</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>wke</name>
    <message>
        <source>程序没有图形界面。</source>
        <translation>The program has no graphical interface.</translation>
    </message>
    <message>
        <source>网页引擎只能在界面线程中启动。</source>
        <translation>The web engine can only start on the interface thread.</translation>
    </message>
    <message>
        <source>网页引擎已被环境变量 VELMORA_DISABLE_WEBENGINE 关闭。</source>
        <translation>The web engine is switched off by the variable VELMORA_DISABLE_WEBENGINE.</translation>
    </message>
    <message>
        <source>程序以 root 身份运行，网页引擎的沙箱不能在 root 下运行。若确需以 root 运行，请设置环境变量 QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox 后重新启动程序。</source>
        <translation>The program runs as root, and the web engine's sandbox does not run as root. To run as root anyway, set the variable QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox and start the program again.</translation>
    </message>
    <message>
        <source>找不到网页引擎的辅助程序 QtWebEngineProcess。</source>
        <translation>The web engine's helper program QtWebEngineProcess was not found.</translation>
    </message>
</context>
</TS>
