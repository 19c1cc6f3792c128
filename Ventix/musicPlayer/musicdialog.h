#pragma once

#include "childview.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "waveform.h"

class QMediaPlaylist;
class QMessageBox;
class QModelIndex;
namespace Ui {
class musicDialog;
}

// Player of sound recordings: the name of the current recording, a seek slider with elapsed and total
// time, volume, previous, play/pause and next buttons, and the list of loaded recordings. The play
// button shows "playing" only while the player really plays.
class musicDialog : public ChildView
{
    Q_OBJECT
public:
    enum PlayState {
        play_state_idle = 0,
        play_state_playing = 1,
        play_state_pause = 2,
    };
    Q_ENUM(PlayState)

    explicit musicDialog(QWidget* parent = nullptr);
    ~musicDialog() override;

    // Adds recordings to the list: one path, or several joined by "##". Paths already listed are not
    // added twice; empty paths are ignored. While nothing plays, the first recording of the call
    // becomes current (and only its waveform is read); the others wait in the list.
    void addSoundRecode(QString path);
    void addSoundRecode(QStringList paths);
    void clear();
    void stopPlay();

    // An owner that can load recordings of its own turns this on: the buttons then play and step
    // through what the player holds, and ask the owner (sig_Play, sig_Last, sig_Next) only for what
    // the player cannot do itself: play with nothing loaded, a step beyond either end of its list.
    void setNavigationByOwner(bool byOwner) { m_navigationByOwner = byOwner; }
    bool navigationByOwner() const { return m_navigationByOwner; }
    // Plays the listed recording at index; the current one goes on from where it was paused.
    void playRecording(int index);
    // Plays what the player holds: the row chosen in its list, or the first recording when none is
    // chosen; the current one goes on from where it was paused. False when it holds nothing.
    bool playChosen();

    PlayState playState() const;
    bool isPlaying() const { return isPlay; }
    bool isMuted() const { return isMute; }
    int volume() const { return music_volume; }
    int position() const { return music_position; }
    int currentIndex() const;
    QStringList recordings() const { return m_paths; }
    QMediaPlayer* mediaPlayer() const { return player; }

    // "hh:mm:ss" of a duration in milliseconds; the hours go on past 23.
    static QString formatTime(qint64 milliseconds);

    void updateLanguage() override;

public slots:
    // Replace the list with these recordings; nothing starts playing.
    void slotAddSoundRecode(QStringList fileNames);
    void addWavFail(QStringList fileNames);

    void slotBtnPlay();
    void slotBtnLast();
    void slotBtnNext();
    void slotBtnValueDown();
    void slotBtnValueUp();
    void slotSetMute();
    void slotPlayDataChange();
    void slotPlayerPositionChange(qint64 position);
    void slotMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void on_seekSlider_sliderReleased();
    void on_list_doubleClicked(const QModelIndex& index);

signals:
    void waveDataReceive(QVector<double> x, QVector<double> y);
    void clearWaveData();
    void sig_Play();
    void sig_Last();
    void sig_Next();

protected:
    void changeEvent(QEvent* event) override;

private:
    void IniUI();
    void setConnect();
    bool warnIfEmpty();
    void step(int delta);
    void askOwnerToStep(int delta);
    void appendRow(const QString& path);
    void loadEntry(int index);
    void playEntry(int index);
    void showPlayState(bool playing);
    void changeVolume(int step);
    void showDuration(qint64 duration);
    void readWaveform(const QString& path);

    Ui::musicDialog* ui;
    bool isPlay = false;
    bool isMute = false;
    bool m_navigationByOwner = false;
    int music_position = 0;
    int music_volume = 50;
    QMediaPlayer* player = nullptr;
    QMediaPlaylist* playList = nullptr;
    QStringList m_paths;
    QPointer<QMessageBox> m_warning;
    int m_waveRequest = 0;
};
