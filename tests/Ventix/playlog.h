#pragma once

// Test helpers for what a recording player really does: tone files to play, and the log of the
// recordings its media player started.

#include <QDataStream>
#include <QFile>
#include <QMediaPlayer>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace player_test {

// A 16-bit mono 440 Hz tone at half scale, long enough to be still playing while a test acts on it.
inline QString writeTone(const QString& path, double seconds = 1.0, int rate = 8000)
{
    QByteArray samples;
    QDataStream data(&samples, QIODevice::WriteOnly);
    data.setByteOrder(QDataStream::LittleEndian);
    const int count = int(seconds * rate);
    for (int i = 0; i < count; ++i)
        data << qint16(16384 * std::sin(2 * M_PI * 440 * i / rate));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    return file.fileName();
}

inline QString mediaOf(const QMediaPlayer* player)
{
    return player->media().request().url().toLocalFile();
}

// The local file of every recording the media player went into the playing state with, in order.
class PlayLog : public QObject
{
public:
    explicit PlayLog(QMediaPlayer* player) : m_player(player)
    {
        connect(player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State state) {
            if (state == QMediaPlayer::PlayingState)
                started << mediaOf(m_player);
        });
    }

    bool isPlaying() const { return m_player->state() == QMediaPlayer::PlayingState; }

    QStringList started;

private:
    QMediaPlayer* m_player;
};

} // namespace player_test
