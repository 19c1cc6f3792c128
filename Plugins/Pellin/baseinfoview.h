#pragma once

#include "devicebarview.h"

#include <QJsonObject>

class IBaseInfo;
class baseInfoDialog;

namespace Ui {
class BaseInfoView;
}

// The base-information page: the read button, the device bar and the information panel.
class BaseInfoView : public DeviceBarView
{
    Q_OBJECT
public:
    explicit BaseInfoView(QWidget* parent = nullptr);
    ~BaseInfoView() override;

    void SetModule(IBaseInfo* module);

    // "authInfo": the instrument's description and authorisations.
    void setDeviceAuthInfo(QJsonObject dataJson);
    // "connectInfo": the connected bar; another instrument than the one shown empties the panel first.
    void showConnectedInstrument(const QString& model, const QString& number);
    // "clearUI": disconnected bar and an empty panel.
    void clearUI();

    void updateLanguage() override;

public slots:
    void slotReadData();
    void slotExportData();
    void slotClearData();

protected:
    void changeEvent(QEvent* event) override;

    IPlugin* pluginInterface() const override;
    void enableConnectedActions() override;
    void disableActions() override;
    void onConfirmedDisconnect() override;

private:
    void initUI();
    void setCtrlRange();
    void setStyle();
    void connectSlots();
    void startToConnect();

    Ui::BaseInfoView* ui;
    IBaseInfo* m_baseInfo = nullptr;
    baseInfoDialog* m_infoDialog = nullptr;
};
