#pragma once

#include "devicebarview.h"

#include <QMap>
#include <QTimer>
#include <QVariant>

class IRealTime;

namespace Ui {
class RealTimeView;
}

// The real-time page: the device bar, Start/Stop and the 500 ms poll for live readings.
// The page tree and the charts join with the chart widgets.
class RealTimeView : public DeviceBarView
{
    Q_OBJECT
    Q_PROPERTY(QString instrumentType READ instrumentType)
public:
    explicit RealTimeView(QWidget* parent = nullptr);
    ~RealTimeView() override;

    void SetModule(IRealTime* module);

    void setInstrumentType(QString type);  // "ChoseData"
    QString instrumentType() const;
    void setTreeList();
    void setTreeList(QString type, QString current);  // "FlashData"
    void reflashData(QMap<QVariant, QVariant> record);  // "realTime"
    void clearUI();                                     // "clearUI"
    void setReplayTimeout() override;

    void updateLanguage() override;

public slots:
    void slotStart();
    void slotStop();
    void timerSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    IPlugin* pluginInterface() const override;
    void enableConnectedActions() override;
    void disableActions() override;
    const char* numberCaptionContext() const override;

private:
    QString requestType() const;

    Ui::RealTimeView* ui;
    IRealTime* m_realTime = nullptr;
    QString m_instrumentType = QStringLiteral("KVR8870");
    QTimer m_flashTimer;
    QString DataPage;
};
