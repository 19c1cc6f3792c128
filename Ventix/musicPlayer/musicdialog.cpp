/*
 * Plays a list of recordings with QMediaPlayer and keeps the list, the labels, the play button and
 * the seek slider in step with the player. appendRow appends to m_paths, playList's media and the
 * list widget's rows together, and clear empties all three, so one index addresses each of them.
 * loadEntry makes an entry current and starts a background read of its waveform. That result is
 * sent through waveDataReceive only while m_waveRequest still matches the read. Depending on
 * m_navigationByOwner, the play and step buttons play within the list or emit sig_Play, sig_Last
 * and sig_Next so the owner can supply entries.
 */
#include "musicdialog.h"

#include "ui_musicdialog.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QMediaMetaData>
#include <QMediaPlaylist>
#include <QMessageBox>
#include <QUrl>
#include <QtConcurrent>

namespace {

constexpr int kVolumeStep = 10;
constexpr int kRowHeight = 34;

const char* const kPlayingStyle =
    "QPushButton#btn_play:hover{border-image: url(:/images/stopState.png);}"
    "QPushButton#btn_play:!hover{border-image: url(:/images/runState.png);}"
    "QPushButton#btn_play:pressed{border-image: url(:/images/stopState.png);}";
const char* const kPausedStyle =
    "QPushButton#btn_play:hover{border-image: url(:/images/startState.png);}"
    "QPushButton#btn_play:!hover{border-image: url(:/images/stopState.png);}"
    "QPushButton#btn_play:pressed{border-image: url(:/images/runState.png);}";

const char* const kListStyle =
    "QListWidget{color: rgb(255, 255, 255);                            font: 10px;                            "
    "border-width: 1px;                            border-style: solid;                            "
    "border-color: rgb(185, 185, 185);}QListWidget:item:selected { background-color: rgb(88,164,176) }"
    "QScrollBar{background-color:rgb(218,222,223); width:10px;}QScrollBar::handle{background-color:rgb(180, 180, "
    "180); border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background-color:rgb(139, "
    "139, 139);}QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";

} // namespace

musicDialog::musicDialog(QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::musicDialog)
{
    ui->setupUi(this); // also connects on_seekSlider_sliderReleased and on_list_doubleClicked by name
    IniUI();
    setConnect();
}

musicDialog::~musicDialog()
{
    // The player must not report to a half-destroyed dialog.
    player->disconnect(this);
    player->stop();
    delete ui;
}

void musicDialog::IniUI()
{
    isPlay = false;
    isMute = false;
    music_position = 0;
    music_volume = 50;
    player = new QMediaPlayer(this);
    playList = new QMediaPlaylist(this);
    playList->setPlaybackMode(QMediaPlaylist::Sequential);
    player->setVolume(music_volume);
    ui->list->setStyleSheet(QString::fromLatin1(kListStyle));
    // Sets isPlay false and the paused look before any player signal arrives.
    showPlayState(false);
    updateLanguage();
}

void musicDialog::setConnect()
{
    connect(ui->btn_play, SIGNAL(clicked()), this, SLOT(slotBtnPlay()));
    connect(ui->btn_last, SIGNAL(clicked()), this, SLOT(slotBtnLast()));
    connect(ui->btn_next, SIGNAL(clicked()), this, SLOT(slotBtnNext()));
    connect(ui->btn_valueDown, SIGNAL(clicked()), this, SLOT(slotBtnValueDown()));
    connect(ui->btn_valueUp, SIGNAL(clicked()), this, SLOT(slotBtnValueUp()));
    connect(player, SIGNAL(metaDataAvailableChanged(bool)), this, SLOT(slotPlayDataChange()));
    connect(player, SIGNAL(positionChanged(qint64)), this, SLOT(slotPlayerPositionChange(qint64)));
    connect(player, SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)), this,
            SLOT(slotMediaStatusChanged(QMediaPlayer::MediaStatus)));
    // What the button shows follows what the player does, also when it fails or has no back end.
    connect(player, &QMediaPlayer::stateChanged, this,
            [this](QMediaPlayer::State state) { showPlayState(state == QMediaPlayer::PlayingState); });
    connect(player, &QMediaPlayer::durationChanged, this, &musicDialog::showDuration);
}

QString musicDialog::formatTime(qint64 milliseconds)
{
    // Negative times show as zero. For example 3725000 ms gives 01:02:05; hours keep more than two
    // digits past 99.
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

musicDialog::PlayState musicDialog::playState() const
{
    // No media loaded means idle, whatever isPlay holds.
    if (player->media().isNull())
        return play_state_idle;
    return isPlay ? play_state_playing : play_state_pause;
}

int musicDialog::currentIndex() const
{
    return playList->currentIndex();
}

void musicDialog::slotAddSoundRecode(QStringList fileNames)
{
    // Replaces the whole list; duplicate paths are kept here, unlike in addSoundRecode.
    clear();
    for (const QString& path : qAsConst(fileNames))
        appendRow(path);
}

void musicDialog::addWavFail(QStringList fileNames)
{
    slotAddSoundRecode(std::move(fileNames));
}

void musicDialog::addSoundRecode(QString path)
{
    // Paths are joined with "##" and empty pieces are dropped, so "a.wav####b.wav" gives two
    // paths.
    addSoundRecode(path.split(QStringLiteral("##"), Qt::SkipEmptyParts));
}

void musicDialog::addSoundRecode(QStringList paths)
{
    int first = -1;
    for (const QString& path : qAsConst(paths)) {
        if (path.trimmed().isEmpty())
            continue;
        // A path already in the list is not added again; its existing row is used.
        int index = m_paths.indexOf(path);
        if (index < 0) {
            appendRow(path);
            index = m_paths.size() - 1;
        }
        if (first < 0)
            first = index;
    }
    // Loading one record's recordings starts it from its first; what plays goes on undisturbed.
    if (first >= 0 && !isPlay)
        loadEntry(first);
}

void musicDialog::appendRow(const QString& path)
{
    m_paths.append(path);
    playList->addMedia(QUrl::fromLocalFile(path));
    auto* item = new QListWidgetItem(QFileInfo(path).fileName(), ui->list);
    item->setToolTip(path);
    item->setSizeHint(QSize(ui->list->width(), kRowHeight));
}

void musicDialog::clear()
{
    player->stop();
    // Empty media makes playState() report idle.
    player->setMedia(QMediaContent());
    playList->clear();
    ui->list->clear();
    m_paths.clear();
    music_position = 0;
    // Bumped so that a waveform read still running for an old recording is dropped when it
    // finishes.
    ++m_waveRequest;
    ui->lab_name->clear();
    ui->lab_runTime->setText(formatTime(0));
    ui->lab_totalTime->setText(formatTime(0));
    ui->seekSlider->setRange(0, 0);
    showPlayState(false);
    emit clearWaveData();
}

void musicDialog::stopPlay()
{
    player->stop();
    // The next play starts from the beginning, because playEntry seeks to music_position.
    music_position = 0;
    showPlayState(false);
}

bool musicDialog::warnIfEmpty()
{
    if (!m_paths.isEmpty())
        return false;
    // While m_warning is set, the same box is shown again instead of a new one.
    if (!m_warning) {
        // Shown, not run: the page goes on while the notice is up.
        m_warning = new QMessageBox(QMessageBox::Warning, tr("提示: "), tr("播放列表为空!"), QMessageBox::Ok, this);
        m_warning->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_warning->show();
    m_warning->raise();
    return true;
}

void musicDialog::loadEntry(int index)
{
    if (index < 0 || index >= m_paths.size())
        return;
    // Loading the current entry again would reset its position. Returning here lets playEntry
    // resume a paused recording: paused at 30 s, music_position 30000 is sought and play resumes
    // there.
    if (playList->currentIndex() == index && !player->media().isNull())
        return;
    playList->setCurrentIndex(index);
    // The player is given single media, not the playlist, so moving to the next recording is done
    // by slotMediaStatusChanged.
    player->setMedia(playList->media(index));
    music_position = 0;
    ui->seekSlider->setValue(0);
    ui->lab_runTime->setText(formatTime(0));
    // Sets the name and the selection now; metadata that arrives later updates them again through
    // metaDataAvailableChanged.
    slotPlayDataChange();
    readWaveform(m_paths.at(index));
}

void musicDialog::playEntry(int index)
{
    loadEntry(index);
    // This is 0 after a fresh load, or the saved position when the entry was already loaded.
    player->setPosition(music_position);
    player->play();
}

void musicDialog::playRecording(int index)
{
    if (index >= 0 && index < m_paths.size())
        playEntry(index);
}

bool musicDialog::playChosen()
{
    if (m_paths.isEmpty())
        return false;
    // A row the user picked in the list wins over the current recording; nothing picked: the first.
    const int chosen = ui->list->currentRow();
    playEntry(chosen >= 0 && chosen < m_paths.size() ? chosen : 0);
    return true;
}

void musicDialog::slotBtnPlay()
{
    // isPlay follows the player's state signal, so this pauses whatever is playing.
    if (isPlay) {
        player->pause();
        return;
    }
    if (m_navigationByOwner && m_paths.isEmpty()) {
        emit sig_Play(); // the owner loads an entry of its own and plays it
        return;
    }
    if (warnIfEmpty())
        return;
    // When the dialog navigates itself, sig_Play is emitted only after playing has started, to
    // inform the owner.
    playChosen();
    if (!m_navigationByOwner)
        emit sig_Play();
}

void musicDialog::slotBtnLast()
{
    step(-1);
}

void musicDialog::slotBtnNext()
{
    step(1);
}

void musicDialog::step(int delta)
{
    // No wrap-around: beyond either end there is nothing to play in this list.
    const int target = playList->currentIndex() + delta;
    // For example, current 0 with delta -1 gives target -1, which is outside the list.
    const bool inList = target >= 0 && target < m_paths.size();
    if (m_navigationByOwner) {
        if (inList)
            playEntry(target);
        else
            askOwnerToStep(delta); // the owner steps to its neighbouring entry
        return;
    }
    if (warnIfEmpty())
        return;
    // The owner is told of every step, even when the target is outside the list and nothing plays
    // here.
    askOwnerToStep(delta);
    if (inList)
        playEntry(target);
}

void musicDialog::askOwnerToStep(int delta)
{
    if (delta < 0)
        emit sig_Last();
    else
        emit sig_Next();
}

void musicDialog::on_list_doubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        playEntry(index.row());
}

void musicDialog::slotMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    // Only the end of a recording is handled; other statuses are ignored.
    if (status != QMediaPlayer::EndOfMedia)
        return;
    // The list plays through in order and stops after the last recording.
    const int next = playList->currentIndex() + 1;
    if (next < m_paths.size()) {
        playEntry(next);
    } else {
        // The next press of play starts this recording from the beginning.
        music_position = 0;
        showPlayState(false);
    }
}

void musicDialog::changeVolume(int step)
{
    // Any volume change ends muting. At 95 a step up gives 100; at 5 a step down gives 0.
    isMute = false;
    music_volume = std::clamp(music_volume + step, 0, 100);
    player->setVolume(music_volume);
}

void musicDialog::slotBtnValueDown()
{
    changeVolume(-kVolumeStep);
}

void musicDialog::slotBtnValueUp()
{
    changeVolume(kVolumeStep);
}

void musicDialog::slotSetMute()
{
    isMute = !isMute;
    // music_volume is kept while muted, so unmuting restores the earlier level.
    player->setVolume(isMute ? 0 : music_volume);
}

void musicDialog::slotPlayDataChange()
{
    const int index = playList->currentIndex();
    // An index of -1, meaning no current entry, clears the selection.
    ui->list->setCurrentRow(index);
    const QString title = player->metaData(QMediaMetaData::Title).toString();
    const QString author = player->metaData(QMediaMetaData::Author).toStringList().join(QStringLiteral(", "));
    // A title "Take 1" without an author shows "Take 1-"; with neither, the row's file name is
    // shown.
    if (!title.isEmpty() || !author.isEmpty())
        ui->lab_name->setText(title + QLatin1Char('-') + author);
    else if (QListWidgetItem* item = ui->list->item(index))
        ui->lab_name->setText(item->text());
    else
        ui->lab_name->clear();
    // The duration may still be 0 here; durationChanged sets the total and the slider range later.
    showDuration(player->duration());
    ui->lab_runTime->setText(formatTime(0));
    music_position = 0;
}

void musicDialog::showDuration(qint64 duration)
{
    ui->lab_totalTime->setText(formatTime(duration));
    // Capped to int, the slider's value type.
    ui->seekSlider->setRange(0, int(std::min<qint64>(duration, INT_MAX)));
}

void musicDialog::slotPlayerPositionChange(qint64 position)
{
    ui->seekSlider->setValue(int(std::min<qint64>(position, INT_MAX)));
    music_position = int(std::min<qint64>(position, INT_MAX));
    ui->lab_runTime->setText(formatTime(position));
}

void musicDialog::on_seekSlider_sliderReleased()
{
    // Seeks once, when the slider is released.
    music_position = ui->seekSlider->value();
    player->setPosition(music_position);
}

void musicDialog::showPlayState(bool playing)
{
    // Apart from its starting value in IniUI, isPlay is set only here, so it follows the player
    // through the stateChanged connection.
    isPlay = playing;
    ui->btn_play->setToolTip(playing ? tr("暂停") : tr("播放"));
    ui->btn_play->setStyleSheet(QString::fromLatin1(playing ? kPlayingStyle : kPausedStyle));
}

void musicDialog::readWaveform(const QString& path)
{
    emit clearWaveData();
    // Each read gets a new number, and its result is kept only if no later read or clear has
    // bumped m_waveRequest since.
    const int request = ++m_waveRequest;
    // One watcher per read; a read still running for an earlier recording ends unobserved.
    auto* watcher = new QFutureWatcher<Waveform>(this);
    connect(watcher, &QFutureWatcher<Waveform>::finished, this, [this, watcher, request] {
        // Deleted later, because the watcher is still emitting this signal.
        watcher->deleteLater();
        // A result for a recording that is no longer current is dropped.
        const Waveform wave = watcher->result();
        if (request == m_waveRequest && !wave.x.isEmpty())
            emit waveDataReceive(wave.x, wave.y);
    });
    // Waveform::read runs on the global thread pool; path is captured by value because this call
    // returns before the read ends.
    watcher->setFuture(QtConcurrent::run([path] { return Waveform::read(path); }));
}

void musicDialog::updateLanguage()
{
    ui->retranslateUi(this);
    // The play tool tip depends on isPlay, so it is set again in the new language.
    ui->btn_play->setToolTip(isPlay ? tr("暂停") : tr("播放"));
    ui->btn_last->setToolTip(tr("上一个"));
    ui->btn_next->setToolTip(tr("下一个"));
    ui->btn_valueDown->setToolTip(tr("音量减"));
    ui->btn_valueUp->setToolTip(tr("音量加"));
}

void musicDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    ChildView::changeEvent(event);
}
