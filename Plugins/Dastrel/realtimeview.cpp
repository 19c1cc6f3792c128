#include "realtimeview.h"

#include "devicemanager.h"
#include "irealtime.h"
#include "ui_realtimeview.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>

namespace {
// The device bar looks these up in this page's context at run time; listed here for lupdate.
[[maybe_unused]] const char* const kDeviceBarTexts[] = {
    QT_TRANSLATE_NOOP("RealTimeView", "已连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "未连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "断开连接"),
    QT_TRANSLATE_NOOP("RealTimeView", "连接设备"),
    QT_TRANSLATE_NOOP("RealTimeView", "操作提示"),
    QT_TRANSLATE_NOOP("RealTimeView", "断开连接将清空当前数据界面，是否继续?"),
    QT_TRANSLATE_NOOP("RealTimeView", "连接失败"),
    QT_TRANSLATE_NOOP("RealTimeView", "尝试连接到设备时出错。"),
    QT_TRANSLATE_NOOP("RealTimeView", "请检查连接并重试。"),
    QT_TRANSLATE_NOOP("RealTimeView", "仪器响应超时，请重试。"),
};
} // namespace

RealTimeView::RealTimeView(QWidget* parent)
    : DeviceBarView(parent)
    , ui(new Ui::RealTimeView)
{
    ui->setupUi(this);
    attachDeviceBar({ ui->lab_image, ui->lab_mgs1, ui->lab_insType, ui->lab_mgs2, ui->lab_insNum, ui->btn_switch });
    m_flashTimer.setInterval(500);
    ui->btn_stop->setEnabled(false);
    setTreeList();
    slotDisconnectInstrument();
    qApp->installEventFilter(this);

    connect(ui->btn_start, &QPushButton::clicked, this, &RealTimeView::slotStart);
    connect(ui->btn_stop, &QPushButton::clicked, this, &RealTimeView::slotStop);
    connect(&m_flashTimer, &QTimer::timeout, this, &RealTimeView::timerSlot);
}

RealTimeView::~RealTimeView()
{
    delete ui;
    qDebug() << "~RealTimeView";
}

void RealTimeView::SetModule(IRealTime* module)
{
    m_realTime = module;
}

IPlugin* RealTimeView::pluginInterface() const
{
    return m_realTime;
}

const char* RealTimeView::numberCaptionContext() const
{
    return "MeasuerView";
}

void RealTimeView::enableConnectedActions()
{
    ui->btn_start->setEnabled(true);
}

void RealTimeView::disableActions()
{
    ui->btn_start->setEnabled(false);
    ui->btn_stop->setEnabled(false);
}

void RealTimeView::setInstrumentType(QString type)
{
    m_instrumentType = type;
}

QString RealTimeView::instrumentType() const
{
    return m_instrumentType;
}

void RealTimeView::setTreeList()
{
    // The page tree of m_instrumentType's real-time pages arrives with the chart widgets.
}

void RealTimeView::setTreeList(QString type, QString current)
{
    if (type == current)
        setTreeList();
}

void RealTimeView::reflashData(QMap<QVariant, QVariant> record)
{
    // Drawing arrives with the chart widgets; only the page's type decides whether a record is for it.
    Q_UNUSED(record)
}

void RealTimeView::clearUI()
{
    slotDisconnectInstrument();
    m_flashTimer.stop();
}

void RealTimeView::setReplayTimeout()
{
    slotStop();
    if (m_progressDialog) {
        hideProgress();
        activeWindow();
    }
    showNotice("操作提示", barText("仪器响应超时，请重试。"));
}

void RealTimeView::slotStart()
{
    qDebug() << "开始按钮响应槽函数";
    if (ui->lab_insType->text().contains(QLatin1String("7730"))) {
        showNotice("操作提示", tr("KVR7730不支持实时功能"));
    } else if (DeviceManager::GetInstance()->m_isConnected) {
        ui->btn_start->setEnabled(false);
        ui->btn_stop->setEnabled(true);
        m_flashTimer.start(500);
    } else {
        showNotice("操作提示", tr("请先连接仪器。"));
    }
}

void RealTimeView::slotStop()
{
    qDebug() << "停止按钮响应槽函数";
    ui->btn_start->setEnabled(true);
    ui->btn_stop->setEnabled(false);
    m_flashTimer.stop();
}

QString RealTimeView::requestType() const
{
    if (DataPage == QLatin1String("Integrating"))
        return QStringLiteral("Base");
    if (DataPage == QLatin1String("Statistics"))
        return QStringLiteral("Sta");
    if (DataPage == QLatin1String("1/1 octave"))
        return QStringLiteral("Oct1");
    if (DataPage == QLatin1String("1/3 octave"))
        return QStringLiteral("Oct3");
    return QString();
}

void RealTimeView::timerSlot()
{
    if (!m_realTime)
        return;
    PluginMetaData md;
    md.src = m_realTime->GetName();
    md.comment = QStringLiteral("askRealTimeData");
    md.msgContext = requestType();
    m_realTime->SendMsg(md);
}

bool RealTimeView::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the page stops polling.
    if (event->type() == QEvent::Hide && watched->objectName().contains(QLatin1String("RealTimeView")))
        slotStop();
    return DeviceBarView::eventFilter(watched, event);
}

void RealTimeView::updateLanguage()
{
    ui->retranslateUi(this);
    retranslateDeviceBar(DeviceManager::GetInstance()->m_instrumentName);
}

void RealTimeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
