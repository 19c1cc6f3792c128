/*
 * Holds one process-wide DeviceManager for connection state and the measurement kind codes.
 * Setters store values directly, and only the channel setter emits a signal.
 */
#include "devicemanager.h"

#include "measuretype.h"

DeviceManager* DeviceManager::GetInstance()
{
    // Created on first use (thread-safe), alive until the process ends; defined here so the
    // program and every plug-in share it.
    static DeviceManager* const instance = new DeviceManager();
    // The pointer is never deleted, so the object outlives every plug-in that still holds it.
    return instance;
}

DeviceManager::DeviceManager()
    : m_totalType(QString::fromLatin1(LinnetKind::TolData))
    , m_staType(QString::fromLatin1(LinnetKind::StaData))
    , m_oct1Type(QString::fromLatin1(LinnetKind::OCT1))
    , m_oct3Type(QString::fromLatin1(LinnetKind::OCT3))
    , m_exposeType(QString::fromLatin1(LinnetKind::Expose))
    , m_h24Type(QString::fromLatin1(LinnetKind::H24))
    , m_indoorType(QString::fromLatin1(LinnetKind::INDOOR))
    , m_fftType(QString::fromLatin1(LinnetKind::FFT))
{
}

void DeviceManager::setInstrumentName(const QString& name)
{
    m_instrumentName = name;
}

void DeviceManager::setInstrumentNum(const QString& num)
{
    m_instrumentNum = num;
}

void DeviceManager::setCurrentChannel(int channel)
{
    m_currentChannel = channel;
    // Emits even when the channel is unchanged, so every listener resynchronises on each call.
    emit sigChannelChanged(channel);
}

bool DeviceManager::deviceChanged() const
{
    // Any non-empty instrument name counts as a chosen model; an empty name turns this false
    // again.
    return !m_instrumentName.isEmpty();
}
