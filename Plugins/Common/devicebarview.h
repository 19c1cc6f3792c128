#pragma once

#include "childview.h"

#include <QPair>
#include <QString>
#include <QVariantMap>

class IPlugin;
class QLabel;
class QPushButton;
class myMessageDialog;
class myProgressBox;

// The device bar's widgets, taken from the page's form.
struct DeviceBarWidgets
{
    QLabel* image = nullptr;          // lab_image
    QLabel* status = nullptr;         // lab_mgs1
    QLabel* model = nullptr;          // lab_insType
    QLabel* numberCaption = nullptr;  // lab_mgs2
    QLabel* number = nullptr;         // lab_insNum
    QPushButton* switchButton = nullptr;  // btn_switch
};

// A page with the device bar at its top right: connecting, the connect progress box, the host's
// connection reports, the question before disconnecting and the home request. The bar's state is
// the process-wide DeviceManager::m_isConnected, so every page's bar follows the same flag.
// Texts are looked up in the translation context of the concrete page's class.
class DeviceBarView : public ChildView
{
    Q_OBJECT
public:
    explicit DeviceBarView(QWidget* parent = nullptr);
    ~DeviceBarView() override;

    // Host messages.
    void setDeviceConnectionInfo(QString instrumenType, QString instrumenNum);  // "connectInfo"
    void setDeviceDisconnection();                                              // "disConnect"
    // port: the ports the host tried, named in the notice when given.
    void setDeviceFailToConnect(const QString& port = QString());               // "deviceFailToConnect"
    // The instrument on the port answered as another model than the one chosen; context
    // {"found", "chosen", "ports"}.
    void setDeviceOtherModel(const QVariantMap& context);                       // "deviceOtherModel"
    // A link that had been made was lost while nothing ran on it.
    void setConnectionLost();                                                   // "connectionLost"
    virtual void setReplayTimeout();                                            // "waitForReplayTimeout"
    void backToHomePage();                                                      // "HomePage"

    void giveUpConnect();
    void activeWindow();

    // "connectInfo" context: model and serial number joined by ";". A context without ";"
    // gives an empty serial number.
    static QPair<QString, QString> splitConnectInfo(const QString& context);

public slots:
    void slotSwitchInstrument();
    void slotChangeEquipment(const bool& isSwitch);
    void slotCancelConnect(const bool& isCancel);
    void slotConnectInstrument(QString instrumenType, QString instrumenNum);
    void slotDisconnectInstrument();

protected:
    // The failed-connect notice's text, naming the port tried when known.
    QString failedConnectText(const QString& port) const;
    // Called by the page's constructor once its form exists; wires the switch button and the dialogs.
    void attachDeviceBar(const DeviceBarWidgets& bar);

    // The page's plug-in interface, or null before SetModule; all sends go through it.
    virtual IPlugin* pluginInterface() const = 0;
    // The page's action buttons in the connected and disconnected bar.
    virtual void enableConnectedActions() = 0;
    virtual void disableActions() = 0;
    // A confirmed disconnection: first the page's running work ends as its Cancel ends it, then
    // the host is sent "switchDevice" (it stores and ends what it still runs), then the page clears.
    virtual void endRunningWork() {}
    virtual void onConfirmedDisconnect() {}
    // Context in which the serial-number caption "机号:" is looked up.
    virtual const char* numberCaptionContext() const;

    // Re-applies the bar's texts after a language switch, from the device manager's state, in the
    // measurement page's context; connectedModel is what the model label shows while connected.
    void retranslateDeviceBar(const QString& connectedModel);

    // The bar shows this instrument as connected (the keep-alive repeats "connectInfo" for it).
    bool showsInstrument(const QString& instrumenType, const QString& instrumenNum) const;
    // Sends a message without payload of its own (the comment is the context) to the host.
    void sendToHost(const QString& comment);
    // The page's translation of a bar text.
    QString barText(const char* source) const;
    void showNotice(const char* title, const QString& text);
    // Every notice of the page goes into its box through here, never while a question is open.
    void showInBox(int dialogStyle, const QString& title, const QString& text);
    void hideProgress();

    myMessageDialog* m_messageDialog = nullptr;
    myProgressBox* m_progressDialog = nullptr;

private:
    void askBeforeDisconnect();
    // The notice that names the model that answered and the one chosen.
    QString otherModelText(const QVariantMap& context) const;
    QString pageName() const;

    DeviceBarWidgets m_bar;
};
