#pragma once

#include <QObject>
#include <QString>

// The connection state shared by the program and every plug-in: one instance in the whole
// process (GetInstance lives in the library, so plug-ins see the same object). Members are
// read and written directly on the GUI thread.
class DeviceManager : public QObject
{
    Q_OBJECT
public:
    static DeviceManager* GetInstance();

    bool m_isConnected = false;
    QString m_instrumentName;
    QString m_instrumentNum;
    int m_currentChannel = 1;
    int m_realTimeParam = 0;
    bool m_isGiveUpRead = false;
    bool m_isReadingFile = false;

    // Kind codes, equal to the dataType the downloads write (LinnetKind).
    QString m_totalType;
    QString m_staType;
    QString m_oct1Type;
    QString m_oct3Type;
    QString m_exposeType;
    QString m_h24Type;
    QString m_indoorType;
    QString m_fftType;

    void setInstrumentName(const QString& name);
    void setInstrumentNum(const QString& num);
    // Stores the channel, then emits sigChannelChanged(channel).
    void setCurrentChannel(int channel);
    // True while a model is chosen: the channel boxes then follow that model.
    bool deviceChanged() const;

signals:
    void sigDeviceConnected();
    void sigDeviceOffline();
    void sigChannelChanged(int channel);

private:
    DeviceManager();
};
