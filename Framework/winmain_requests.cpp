// The dispatcher's tests 2 to 17: connection control, downloads, file fetch, exports and the
// single instrument requests of the plug-ins.
#include "winmain.h"

#include "connection/instrumentlink.h"
#include "connection/measurementdownload.h"
#include "connection/pagerequest.h"
#include "devicemanager.h"
#include "kvr7730protocal.h"

#include "ilogger.h"
#include "mytool.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonObject>

namespace {

const QString kMeasure = QStringLiteral("PluginMeasuer");
const QString kBaseInfo = QStringLiteral("PluginBaseInfo");
const QString kTemplate = QStringLiteral("PluginTemplate");
const QString kCorrect = QStringLiteral("PluginCorrect");
const QString kRealTime = QStringLiteral("PluginRealTime");
// Longer than an ending task's last keep-alive exchange and bridge script stop.
constexpr qint64 kOldTaskEndWaitMs = 5000;

} // namespace

void winMain::dispatchInstrumentMessage(const PluginMetaData& metaData)
{
    const QString& src = metaData.src;
    const QString& comment = metaData.comment;

    if (comment == QLatin1String("switchDevice")) {
        qDebug() << "插件" << src << "申请执行设备切换操作";
        // Stored and told before the pages clear; nothing of it is written afterwards.
        m_download->endAsCancelled();
        m_calibration->end();
        m_link->switchAway();
        naviHomePage();
        setMenuButtonEnable(true);
        setButtonChecked(0, false);
        clearUI();
    }
    if (comment == QLatin1String("connectDevice")) {
        qDebug() << "插件" << src << "申请执行设备连接操作";
        // From here the end of an older link is no lost link and no failed attempt.
        m_link->prepareAttempt();
        myTool::Sleep(1000);
        m_sendPlugin = src;
        // A click right after the instrument came back may find the lost link's task still
        // ending: the attempt waits for it instead of being dropped without a word.
        QElapsedTimer ending;
        ending.start();
        while (connectionTaskRunning() && ending.elapsed() < kOldTaskEndWaitMs)
            myTool::Sleep(20);
        if (connectionTaskRunning()) {
            qDebug() << "上一个连接任务仍在运行，无法开始连接";
            slotSendDeviceDisconnect();
            return;
        }
        if (m_link->givenUp()) {
            qDebug() << "用户放弃连接操作";
        } else {
            qDebug() << "执行连接仪器操作：读取仪器连接配置信息";
            m_logger->LoggerWrite(LevelTrace, std::string("start to connect device"));
            m_logger->LoggerWrite(LevelTrace, std::string("start the timer"));
            m_link->askAttempt(m_connectLimitMs);
            readDeviceConnectInfo();
        }
    }
    if (comment == QLatin1String("disconnectDevice")) {
        qDebug() << "插件" << src << "取消仪器连接操作";
        m_download->endAsCancelled();
        m_calibration->end();
        m_link->giveUp();
        // The attempt is over: its time limit must not report a failure the user no longer waits for.
        m_link->stopConnectTimer();
        myTool::Sleep(200);
    }
    if (src == kMeasure && comment == QLatin1String("readData")) {
        const QString model = metaData.msgContext.toString().section(QLatin1Char(';'), 0, 0);
        if (!model.isEmpty() && model == runningDeviceType()) {
            switch (deviceGroupOf(model)) {
            case DeviceGroup::KVR7730:
            case DeviceGroup::KVR7740:
            case DeviceGroup::KVR3380:
                setUseDevice(true);
                startToReadDeviceData(model, kMeasure);
                setUseDevice(false);
                break;
            case DeviceGroup::KVR8870:
                startToReadDeviceData(model, kMeasure);
                break;
            case DeviceGroup::Other:
                break;
            }
        }
    }
    if (comment == QLatin1String("exportData"))
        dispatchExport(metaData);
    if (src == kMeasure && comment == QLatin1String("giveUpReadMeasureData"))
        m_download->cancel();
    if (src == kMeasure && comment == QLatin1String("readFileFromDevice"))
        readFileFromDevice(metaData.msgContext);
    if (src == kMeasure && comment == QLatin1String("cancelReadFile")) {
        // A page's fetch: its answer goes now and the transfer is dropped without a second one.
        if (m_fetch.pending())
            stopFileFetch();
        else switch (deviceGroupOf(runningDeviceType())) {
        case DeviceGroup::KVR8870: stopReadFileFromKVR8870(); break;
        case DeviceGroup::KVR7740: stopReadFileFromKVR7740(); break;
        case DeviceGroup::KVR3380: stopReadFileFromKVR3380(); break;
        default: break;
        }
    }
    dispatchInstrumentRequest(metaData);
}

void winMain::dispatchExport(const PluginMetaData& metaData)
{
    const QString context = metaData.msgContext.toString();
    if (!context.contains(QLatin1Char(';')))
        return;
    const QString model = context.section(QLatin1Char(';'), 0, 0);
    const QString path = context.section(QLatin1Char(';'), 1);
    m_sendPlugin = metaData.src;
    const bool fromMeasure = metaData.src == kMeasure;
    const bool fromCorrect = metaData.src == kCorrect;
    switch (deviceGroupOf(model)) {
    case DeviceGroup::KVR7730:
        qDebug() << "执行KVR7730数据导出操作";
        KVR7730ExportDataToExcel(path);
        break;
    case DeviceGroup::KVR8870:
        qDebug() << "执行KVR8870数据导出操作";
        if (fromMeasure)
            KVR8870ExportDataToExcel(path);
        else if (fromCorrect)
            KVR8870ExportCorrectToExcel(path);
        break;
    case DeviceGroup::KVR7740:
        qDebug() << "执行KVR7740数据导出操作" << path;
        if (fromMeasure)
            KVR7740ExportDataToExcel(path);
        else if (fromCorrect)
            KVR7740ExportCorrectToExcel(path);
        break;
    case DeviceGroup::KVR3380:
        qDebug() << "执行KVR3380数据导出操作" << path;
        if (fromMeasure)
            KVR3380ExportDataToExcel(path);
        else if (fromCorrect)
            KVR3380ExportCorrectToExcel(path);
        break;
    case DeviceGroup::Other:
        break;
    }
}

void winMain::runRequest(const PageRequest& request)
{
    if (request.isNone())
        return;
    if (request.holdsPort)
        setUseDevice(true);
    if (!sendRequestAndWait(request.command)) {
        if (request.timeoutDebug)
            qDebug() << request.timeoutDebug;
        // A wait the link's end cut short (a disconnect, a loss) is not the instrument's silence:
        // that end is told on its own, and the page asking may be gone with it.
        if (m_link->state() == InstrumentLink::State::Connected)
            waitForReplayTimeout();
        else
            qDebug() << "请求随连接结束而终止，不报超时";
    }
    if (request.holdsPort)
        setUseDevice(false);
}

void winMain::dispatchInstrumentRequest(const PluginMetaData& metaData)
{
    const QString& src = metaData.src;
    const QString& comment = metaData.comment;
    const DeviceGroup group = deviceGroupOf(runningDeviceType());
    const QString& num = m_deviceNum;

    if (src == kBaseInfo && comment == QLatin1String("readAuthInfo"))
        runRequest(PageRequest::authorisation(group, num));

    const bool templateRequest = src == kTemplate
        && (comment == QLatin1String("readTemplateInfo") || comment == QLatin1String("writeTemplateInfo")
            || comment == QLatin1String("readTimeListInfo") || comment == QLatin1String("writeTimeListInfo"));
    if (templateRequest && group != DeviceGroup::KVR7730) {
        qDebug() << "仪器型号不匹配";
    } else if (templateRequest) {
        const QJsonObject json = metaData.msgContext.toJsonObject();
        if (comment == QLatin1String("readTemplateInfo")) {
            runRequest({ KVR7730Protocal::getCmdRead(0), true, "读取仪器模板指令 数据回复超时" });
        } else if (comment == QLatin1String("readTimeListInfo")) {
            runRequest({ KVR7730Protocal::sendCmdReadTimeList(), true, "读取时间列表 数据回复超时" });
        } else {
            const bool isTemplate = comment == QLatin1String("writeTemplateInfo");
            const QByteArray command = isTemplate ? KVR7730Protocal::sendCmdWriteTemplate(json)
                                                  : KVR7730Protocal::sendCmdSetTimeList(json);
            // A write while an earlier request waits for its reply is dropped.
            if (m_link->awaitingReply())
                return;
            setUseDevice(true);
            const bool sent = sendRequest(command);
            if (isTemplate && sent)
                is7730WriteTemplate = true;
            if (!m_link->waitForReply(0)) {
                qDebug() << (isTemplate ? "7730写模板 数据回复超时" : "7730写时间列表数据回复超时");
                waitForReplayTimeout();
            }
            setUseDevice(false);
        }
    }

    if (src == kCorrect && comment == QLatin1String("readCalibrationData")) {
        if (group == DeviceGroup::KVR8870)
            clearDataBaseTable(QStringLiteral("correctInfo"));
        // The count's answer runs the whole read inside the request's wait.
        runRequest(PageRequest::calibrationCount(group, num));
        m_calibration->end();
    }
    if (src == kCorrect && comment == QLatin1String("giveUpReadCorrectData") && group == DeviceGroup::KVR8870) {
        m_calibration->giveUp();
    }
    // A poll that outlives its link is dropped: a connection that is ending or has ended is never asked.
    if (src == kRealTime && comment == QLatin1String("askRealTimeData") && m_link->loopRunning() && connectionAlive()) {
        runRequest(PageRequest::realTime(group, num, metaData.msgContext.toString(),
                                         DeviceManager::GetInstance()->m_realTimeParam));
    }
}
