// The host's side of the plug-in requests: winMain::RecvMsg and the connection steps it starts.
#include "winmain.h"
#include "ui_winmain.h"

#include "connection/instrumentlink.h"
#include "devicemanager.h"

#include <QDebug>

void winMain::RecvMsg(PluginMetaData metaData)
{
    // Messages one plug-in addresses to another are delivered by the plug-in manager.
    if (!metaData.dst.isEmpty())
        return;

    if (metaData.src == QLatin1String("PluginChoose")) {
        qDebug() << "选择仪器信息为：" << metaData.msgContext;
        m_deviceType = metaData.msgContext.toString();
        DeviceManager* deviceManager = DeviceManager::GetInstance();
        deviceManager->setInstrumentName(m_deviceType);
        emit deviceManager->sigDeviceConnected();
        setMenuButtonEnable(false);
        setButtonChecked(1, false);
        SlotMeasure();
        const bool isDosimeter = m_deviceType == QLatin1String("KVR7730");
        ui->btnCorrect->setEnabled(!isDosimeter);
        ui->btnRealTime->setEnabled(!isDosimeter);
        if (m_deviceType != QLatin1String("LX-803") && m_deviceType != QLatin1String("LX803"))
            deviceManager->m_currentChannel = 1;
        readDeviceConnectInfo();
    }
    dispatchInstrumentMessage(metaData);
}

void winMain::giveUpDeviceConnection()
{
    m_link->giveUp();
    DeviceManager::GetInstance()->m_isConnected = false;
}

void winMain::setDeviceThreadStop()
{
    // Called as the program ends: a bridge script still running is not waited for.
    m_link->endProgram();
}
