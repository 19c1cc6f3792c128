/*
 * The base-information page. The constructor builds the form, attaches the device-bar widgets and
 * connects the read, export and clear buttons to their slots. The owned baseInfoDialog panel shows
 * the data. Reading asks the host for authorisation info, but only when the device manager reports
 * a connection. The reply arrives as a JSON object, which setDeviceAuthInfo turns into
 * instrumentData. Connecting to a different instrument, a confirmed disconnection or the host's
 * clearUI empties the panel. A language change retranslates the form and the device bar.
 */
#include "baseinfoview.h"

#include "baseinfodialog.h"
#include "devicemanager.h"
#include "ibaseinfo.h"
#include "ui_baseinfoview.h"

#include <QDebug>
#include <QEvent>

namespace {
// The device bar looks these up in this page's context at run time; listed here for lupdate.
[[maybe_unused]] const char* const kDeviceBarTexts[] = {
    QT_TRANSLATE_NOOP("BaseInfoView", "已连接"),
    QT_TRANSLATE_NOOP("BaseInfoView", "未连接"),
    QT_TRANSLATE_NOOP("BaseInfoView", "机号:"),
    QT_TRANSLATE_NOOP("BaseInfoView", "断开连接"),
    QT_TRANSLATE_NOOP("BaseInfoView", "连接设备"),
    QT_TRANSLATE_NOOP("BaseInfoView", "操作提示"),
    QT_TRANSLATE_NOOP("BaseInfoView", "断开连接将清空当前数据界面，是否继续?"),
    QT_TRANSLATE_NOOP("BaseInfoView", "连接失败"),
    QT_TRANSLATE_NOOP("BaseInfoView", "尝试连接到设备时出错。"),
    QT_TRANSLATE_NOOP("BaseInfoView", "请检查连接并重试。"),
    QT_TRANSLATE_NOOP("BaseInfoView", "%1 上的仪器是 %2，不是所选的 %3。"),
    QT_TRANSLATE_NOOP("BaseInfoView", "请切换设备并选择 %1。"),
    QT_TRANSLATE_NOOP("BaseInfoView", "仪器响应超时，请重试。"),
};
} // namespace

BaseInfoView::BaseInfoView(QWidget* parent)
    : DeviceBarView(parent)
    , ui(new Ui::BaseInfoView)
{
    ui->setupUi(this);
    attachDeviceBar({ ui->lab_image, ui->lab_mgs1, ui->lab_insType, ui->lab_mgs2, ui->lab_insNum, ui->btn_switch });
    initUI();
    setCtrlRange();
    setStyle();
    connectSlots();
}

BaseInfoView::~BaseInfoView()
{
    // Deleting the panel here also removes it from the form widget that addWidget made its parent,
    // so the form's own cleanup does not delete it a second time.
    delete m_infoDialog;
    delete ui;
    qDebug() << "~BaseInfoView";
}

void BaseInfoView::SetModule(IBaseInfo* module)
{
    m_baseInfo = module;
}

IPlugin* BaseInfoView::pluginInterface() const
{
    return m_baseInfo;
}

void BaseInfoView::initUI()
{
    // Created without a parent; adding it to the grid layout reparents it into the form.
    m_infoDialog = new baseInfoDialog(nullptr);
    ui->gridLayout_3->addWidget(m_infoDialog, 0, 1);
    // The page starts out disconnected, and export is disabled for good because slotExportData
    // does nothing.
    slotDisconnectInstrument();
    ui->btn_export->setEnabled(false);
}

void BaseInfoView::setCtrlRange()
{
}

void BaseInfoView::setStyle()
{
}

void BaseInfoView::startToConnect()
{
}

void BaseInfoView::connectSlots()
{
    connect(ui->btn_readData, &QPushButton::clicked, this, &BaseInfoView::slotReadData);
    connect(ui->btn_export, &QPushButton::clicked, this, &BaseInfoView::slotExportData);
    connect(ui->btn_clearData, &QPushButton::clicked, this, &BaseInfoView::slotClearData);
}

void BaseInfoView::enableConnectedActions()
{
    // Only the read button depends on the connection; export is never enabled.
    ui->btn_readData->setEnabled(true);
}

void BaseInfoView::disableActions()
{
    ui->btn_readData->setEnabled(false);
}

void BaseInfoView::onConfirmedDisconnect()
{
    // A disconnection the user has confirmed empties the panel.
    slotClearData();
}

void BaseInfoView::slotReadData()
{
    qDebug() << "数据读取按钮响应槽函数";
    // DeviceManager's own flag decides, so a click while disconnected only shows a notice and
    // sends nothing.
    if (!DeviceManager::GetInstance()->m_isConnected) {
        showNotice("操作提示", tr("请先连接仪器。"));
        return;
    }
    // The answer comes back later as the host's authInfo message, which Module routes to
    // setDeviceAuthInfo.
    sendToHost(QStringLiteral("readAuthInfo"));
}

void BaseInfoView::slotExportData()
{
    // The export button stays disabled: the page has nothing to export.
}

void BaseInfoView::slotClearData()
{
    qDebug() << "数据清除响应槽函数";
    m_infoDialog->clearData();
}

void BaseInfoView::setDeviceAuthInfo(QJsonObject dataJson)
{
    instrumentData data;
    // Missing keys and values that are not strings read as empty strings.
    data.instrumentType = dataJson.value(QStringLiteral("instrumentSerialType")).toString();
    data.instrumentNum = dataJson.value(QStringLiteral("instrumentSerialNumber")).toString();
    data.microphoneType = dataJson.value(QStringLiteral("microphoneSerialType")).toString();
    data.microphoneNum = dataJson.value(QStringLiteral("microphoneSerialNumber")).toString();
    data.hardWareVersion = dataJson.value(QStringLiteral("hardwareVersion")).toString();
    data.softWareVersion = dataJson.value(QStringLiteral("softwareVersion")).toString();
    // A flag that is missing or not a JSON boolean counts as not authorised.
    data.hasIni = dataJson.value(QStringLiteral("total")).toBool(false);
    data.hasSta = dataJson.value(QStringLiteral("sta")).toBool(false);
    data.has1OCT = dataJson.value(QStringLiteral("OCT1")).toBool(false);
    data.has3OCT = dataJson.value(QStringLiteral("OCT3")).toBool(false);
    data.hasFFT = dataJson.value(QStringLiteral("FFT")).toBool(false);
    // The key names do not match the fields: "Expose" fills hasPersonal and "total" fills hasIni.
    data.hasPersonal = dataJson.value(QStringLiteral("Expose")).toBool(false);
    data.hasSti = dataJson.value(QStringLiteral("Sti")).toBool(false);
    data.hasHr24 = dataJson.value(QStringLiteral("H24")).toBool(false);
    data.hasIndoor = dataJson.value(QStringLiteral("indoor")).toBool(false);
    data.hasRever = dataJson.value(QStringLiteral("reverberation")).toBool(false);
    // The panel stores the data as well as showing it, so a later language change can redraw it.
    m_infoDialog->setIndtrumentData(data);
}

void BaseInfoView::showConnectedInstrument(const QString& model, const QString& number)
{
    // The check runs before the bar is updated to the new model and number.
    if (!showsInstrument(model, number))
        slotClearData();
    setDeviceConnectionInfo(model, number);
}

void BaseInfoView::clearUI()
{
    slotDisconnectInstrument();
    slotClearData();
}

void BaseInfoView::updateLanguage()
{
    ui->retranslateUi(this);
    const DeviceManager* device = DeviceManager::GetInstance();
    // The KVR3380 protocol serves the LX-48C, which is the name the user chose.
    const QString model = device->m_instrumentName.contains(QLatin1String("KVR3380")) ? QStringLiteral("LX-48C")
                                                                                     : device->m_instrumentName;
    // The bar's texts are retranslated with this model name in them.
    retranslateDeviceBar(model);
}

void BaseInfoView::changeEvent(QEvent* event)
{
    // Language changes retranslate the page; every other change goes to QWidget's handler.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
