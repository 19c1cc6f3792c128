/*
 * Gives every page the behaviour of its device bar. Clicking the switch button either asks before
 * disconnecting, registering the question's box with the NoticeHold, or shows the progress box and
 * sends "connectDevice" to the host. The host's reports arrive through the setDevice… and similar
 * methods, which hide the progress box and then update the bar or show a notice. Notices go
 * through the NoticeHold so they wait while a question is open. The answer in slotChangeEquipment
 * first releases what waited, then runs the disconnect steps. Connected state is the shared
 * DeviceManager flag that every page reads and writes.
 */
#include "devicebarview.h"

#include "devicebarresources.h"
#include "devicemanager.h"
#include "mymessagedialog.h"
#include "myprogressbox.h"
#include "plugininterface.h"
#include "pluginsmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// Set for both the connected and the disconnected bar.
const char* const kConnectIconStyle = "border-image: url(:/images/connect.png);background-repeat: no-repeat;";

bool isDeviceConnected()
{
    return DeviceManager::GetInstance()->m_isConnected;
}

void setDeviceConnected(bool connected)
{
    DeviceManager::GetInstance()->m_isConnected = connected;
}
} // namespace

DeviceBarView::DeviceBarView(QWidget* parent)
    : ChildView(parent)
    , m_messageDialog(new myMessageDialog(this))
    , m_progressDialog(new myProgressBox(this))
{
    // Registered in the constructor, before any bar state applies a style that names the icon.
    ensureDeviceBarResources();
}

DeviceBarView::~DeviceBarView()
{
    delete m_messageDialog;
    m_messageDialog = nullptr;
    delete m_progressDialog;
    m_progressDialog = nullptr;
}

void DeviceBarView::attachDeviceBar(const DeviceBarWidgets& bar)
{
    m_bar = bar;
    // Model and number come from the instrument: never rendered as rich text.
    m_bar.model->setTextFormat(Qt::PlainText);
    m_bar.number->setTextFormat(Qt::PlainText);

    connect(m_bar.switchButton, &QPushButton::clicked, this, &DeviceBarView::slotSwitchInstrument);
    connect(m_messageDialog, &myMessageDialog::sigChangeEquipment, this, &DeviceBarView::slotChangeEquipment);
    connect(m_progressDialog, &myProgressBox::cancelConnect, this, &DeviceBarView::slotCancelConnect);
}

QPair<QString, QString> DeviceBarView::splitConnectInfo(const QString& context)
{
    // "M100;A123" gives ("M100", "A123"); "M100" gives ("M100", "") because value() returns an
    // empty string for a missing index; parts after the second are ignored.
    const QStringList parts = context.split(QLatin1Char(';'));
    return { parts.value(0), parts.value(1) };
}

QString DeviceBarView::pageName() const
{
    // metaObject() is virtual, so this is the concrete page's class, not DeviceBarView.
    return QString::fromLatin1(metaObject()->className());
}

QString DeviceBarView::barText(const char* source) const
{
    return QCoreApplication::translate(metaObject()->className(), source);
}

const char* DeviceBarView::numberCaptionContext() const
{
    return metaObject()->className();
}

void DeviceBarView::sendToHost(const QString& comment)
{
    // Before the page has its module nothing is sent.
    IPlugin* plugin = pluginInterface();
    if (!plugin)
        return;
    PluginMetaData md;
    md.src = plugin->GetName();
    md.comment = comment;
    // The comment doubles as the context, which the host reads.
    md.msgContext = comment;
    plugin->SendMsg(md);
}

void DeviceBarView::showNotice(const char* title, const QString& text)
{
    showInBox(type_redIconOneBtn, barText(title), text);
}

void DeviceBarView::showInBox(int dialogStyle, const QString& title, const QString& text)
{
    // The box may hold the question before disconnecting, or another box may ask: the notice
    // waits for the answer instead of replacing the question.
    QPointer<myMessageDialog> box = m_messageDialog;
    PluginManager::instance()->noticeHold().showNotice([box, dialogStyle, title, text] {
        if (!box)
            return;
        box->setDialogStyle(dialogStyle, type_other, title, text);
        box->Show();
    });
}

void DeviceBarView::hideProgress()
{
    if (m_progressDialog)
        m_progressDialog->hide();
}

void DeviceBarView::askBeforeDisconnect()
{
    if (!m_messageDialog)
        return;
    m_messageDialog->setDialogStyle(type_redIconTwoBtn, type_changeEquipment, barText("操作提示"),
                                    barText("断开连接将清空当前数据界面，是否继续?"));
    // Shown before it is registered: holding() counts only visible boxes and would drop a hidden
    // one at once.
    m_messageDialog->Show();
    // The host's notices (a download's end) would replace the question in this box: they wait.
    PluginManager::instance()->noticeHold().questionOpened(m_messageDialog);
}

void DeviceBarView::slotSwitchInstrument()
{
    qDebug() << "断开连接响应槽函数";
    if (isDeviceConnected()) {
        askBeforeDisconnect();
        return;
    }
    qDebug() << "执行连接设备操作";
    // With no plug-in nothing could be sent, so the progress box is not shown either.
    if (!pluginInterface())
        return;
    // The box is up before the host starts connecting: the host processes events while it works.
    if (m_progressDialog) {
        m_progressDialog->setDialogStyle(type_connectStyle);
        m_progressDialog->show();
    }
    sendToHost(QStringLiteral("connectDevice"));
}

void DeviceBarView::slotChangeEquipment(const bool& isSwitch)
{
    // What waited for the answer happened before it: the page hears it first, then the answer acts.
    PluginManager::instance()->noticeHold().questionAnswered(m_messageDialog);
    if (!isSwitch)
        return;
    qDebug() << "用户选择断开连接操作";
    // Order: the bar clears, running work ends, the host is told, then the page clears.
    slotDisconnectInstrument();
    // Nothing of a download is written after the clearing: it ends, and the host stores what
    // arrived, before the page clears.
    endRunningWork();
    sendToHost(QStringLiteral("switchDevice"));
    onConfirmedDisconnect();
}

void DeviceBarView::slotCancelConnect(const bool& isCancel)
{
    if (!isCancel)
        return;
    qDebug().noquote() << pageName() + QStringLiteral("::slotCancelConnect 用户取消連接操作");
    m_progressDialog->hide();
    // Brings the page back to the front once the progress box is hidden.
    activeWindow();
    giveUpConnect();
}

void DeviceBarView::giveUpConnect()
{
    qDebug().noquote() << pageName() + QStringLiteral("::giveUpConnect 放棄連接儀器");
    // The bar clears locally before the host is told to drop the connection.
    slotDisconnectInstrument();
    sendToHost(QStringLiteral("disconnectDevice"));
}

void DeviceBarView::slotConnectInstrument(QString instrumenType, QString instrumenNum)
{
    m_bar.image->setStyleSheet(QString::fromLatin1(kConnectIconStyle));
    m_bar.status->setText(barText("已连接"));
    m_bar.model->setText(instrumenType);
    m_bar.numberCaption->setText(QCoreApplication::translate(numberCaptionContext(), "机号:"));
    m_bar.number->setText(instrumenNum);
    m_bar.switchButton->setText(barText("断开连接"));
    enableConnectedActions();
    // The shared flag changes after labels and actions, so every page reads the new state from
    // here on.
    setDeviceConnected(true);
}

void DeviceBarView::slotDisconnectInstrument()
{
    m_bar.image->setStyleSheet(QString::fromLatin1(kConnectIconStyle));
    m_bar.status->setText(barText("未连接"));
    for (QLabel* label : { m_bar.model, m_bar.numberCaption, m_bar.number }) {
        label->clear();
        // Cleared labels shrink to nothing, so the disconnected bar shows no empty space where
        // they stood.
        label->resize(0, 0);
    }
    m_bar.switchButton->setText(barText("连接设备"));
    disableActions();
    setDeviceConnected(false);
}

void DeviceBarView::setDeviceConnectionInfo(QString instrumenType, QString instrumenNum)
{
    hideProgress();
    slotConnectInstrument(instrumenType, instrumenNum);
}

bool DeviceBarView::showsInstrument(const QString& instrumenType, const QString& instrumenNum) const
{
    // The disconnected bar clears both labels, so it never shows an instrument.
    return !m_bar.model->text().isEmpty() && m_bar.model->text() == instrumenType
           && m_bar.number->text() == instrumenNum;
}

void DeviceBarView::setDeviceDisconnection()
{
    slotDisconnectInstrument();
}

void DeviceBarView::setDeviceFailToConnect(const QString& port)
{
    hideProgress();
    showNotice("连接失败", failedConnectText(port));
}

QString DeviceBarView::failedConnectText(const QString& port) const
{
    QString text = barText("尝试连接到设备时出错。");
    // Older hosts carry the message name as the context.
    if (!port.isEmpty() && port != QLatin1String("deviceFailToConnect"))
        text += QStringLiteral("\r\n") + barText("连接端口：%1").arg(port);
    // With port "COM3" the notice has three lines; with an empty port or the message name as port,
    // it has two.
    return text + QStringLiteral("\r\n") + barText("请检查连接并重试。");
}

void DeviceBarView::setDeviceOtherModel(const QVariantMap& context)
{
    hideProgress();
    showNotice("连接失败", otherModelText(context));
}

QString DeviceBarView::otherModelText(const QVariantMap& context) const
{
    const QString found = context.value(QStringLiteral("found")).toString();
    const QString chosen = context.value(QStringLiteral("chosen")).toString();
    const QString ports = context.value(QStringLiteral("ports")).toString();
    // arg fills %1, %2 and %3 in order: ports, found model, chosen model.
    return barText("%1 上的仪器是 %2，不是所选的 %3。").arg(ports, found, chosen) + QStringLiteral("\r\n")
           + barText("请切换设备并选择 %1。").arg(found);
}

void DeviceBarView::setConnectionLost()
{
    hideProgress();
    showNotice("连接断开", barText("与仪器的连接已断开。") + QStringLiteral("\r\n") + barText("请检查连接后重新连接设备。"));
}

void DeviceBarView::setReplayTimeout()
{
    hideProgress();
    showNotice("操作提示", barText("仪器响应超时，请重试。"));
}

void DeviceBarView::backToHomePage()
{
    qDebug() << "返回首页";
    // When not connected, the home request acts at once as a confirmed switch; when connected it
    // asks first.
    if (!isDeviceConnected())
        slotChangeEquipment(true);
    else
        askBeforeDisconnect();
}

void DeviceBarView::retranslateDeviceBar(const QString& connectedModel)
{
    const DeviceManager* device = DeviceManager::GetInstance();
    // These texts always use the "MeasuerView" context, whatever the page, and the serial number
    // comes from the device manager.
    if (device->m_isConnected) {
        m_bar.status->setText(QCoreApplication::translate("MeasuerView", "已连接"));
        m_bar.numberCaption->setText(QCoreApplication::translate("MeasuerView", "机号:"));
        m_bar.switchButton->setText(QCoreApplication::translate("MeasuerView", "断开连接"));
        m_bar.model->setText(connectedModel);
        m_bar.number->setText(device->m_instrumentNum);
    } else {
        m_bar.status->setText(QCoreApplication::translate("MeasuerView", "未连接"));
        m_bar.numberCaption->clear();
        m_bar.switchButton->setText(QCoreApplication::translate("MeasuerView", "连接设备"));
        m_bar.model->clear();
        m_bar.number->clear();
    }
}

void DeviceBarView::activeWindow()
{
    // Shows the page, puts it above its siblings and gives it focus.
    show();
    raise();
    activateWindow();
}
