/*
 * Checks the music player dialog: the name label that shortens text in the middle, volume and
 * mute, how recording paths load, how play, previous and next move through the list or ask the
 * owner through sig_Play, sig_Last and sig_Next, time formatting, and the waveform sent for
 * plotting. Recordings arrive as a path list or as one text joined by ##. The tests read back list
 * rows, currentIndex(), the media set on the dialog's QMediaPlayer and the labels. player_test
 * helpers write real tones into temporary directories and a PlayLog records which media started,
 * so playback checks use QTRY to wait for the media back end.
 */
#include "elidedlabel.h"
#include "musicdialog.h"
#include "musicwaveplot.h"
#include "playlog.h"

#include <QDataStream>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlaylist>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the tone inside the temporary directory. The returned path is what the tests later
// compare with recordings() and the current media.
QString writeTone(const QTemporaryDir& dir, const QString& name)
{
    return player_test::writeTone(dir.filePath(name));
}

// Row texts in list order. The rows show only the file name, with its case kept, not the full
// path.
QStringList rows(const musicDialog& player)
{
    QStringList texts;
    const auto* list = player.findChild<QListWidget*>("list");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QString labelText(const musicDialog& player, const char* name)
{
    return player.findChild<QLabel*>(name)->text();
}

// Reads back the media the dialog has set on its QMediaPlayer, whether or not it is playing.
QString currentMedia(const musicDialog& player)
{
    return player_test::mediaOf(player.mediaPlayer());
}

QPushButton* button(const musicDialog& player, const QString& name)
{
    return player.findChild<QPushButton*>(name);
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT
private slots:
    void setUpState();
    void nameLabelShortensToItsWidth_data();
    void nameLabelShortensToItsWidth();
    void nameStaysInsideThePicture();
    void volumeSteps_data();
    void volumeSteps();
    void muteRestoresVolume();
    void emptyListWarns_data();
    void emptyListWarns();
    void loadingAListReplacesTheOldOne();
    void addingRecordingsKeepsOneRowEach();
    void previousAndNextStopAtTheEnds();
    void severalRecordingsStartAtTheFirst_data();
    void severalRecordingsStartAtTheFirst();
    void aLoadLeavesWhatPlaysPlaying();
    void ownerIsAskedOnlyBeyondWhatThePlayerHolds_data();
    void ownerIsAskedOnlyBeyondWhatThePlayerHolds();
    void playShowsPlayingOnlyWhilePlaying();
    void timeFormat_data();
    void timeFormat();
    void waveformOfTheCurrentRecording();
    void wavePlotShowsAndClears();
};

// A new dialog starts idle and unmuted at volume 50, on both itself and its media player. The
// total time label reads three minutes before anything is loaded, and each control button carries
// a fixed tool tip.
void TestPlayer::setUpState()
{
    musicDialog player;
    QCOMPARE(player.volume(), 50);
    QCOMPARE(player.mediaPlayer()->volume(), 50);
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.isMuted());
    QCOMPARE(player.playState(), musicDialog::play_state_idle);
    QCOMPARE(labelText(player, "lab_runTime"), QString("00:00:00"));
    QCOMPARE(labelText(player, "lab_totalTime"), QString("00:03:00"));
    const QMap<QString, QString> tips{{"btn_play", "播放"}, {"btn_last", "上一个"}, {"btn_next", "下一个"},
                                      {"btn_valueDown", "音量减"}, {"btn_valueUp", "音量加"}};
    for (auto it = tips.begin(); it != tips.end(); ++it)
        QCOMPARE(player.findChild<QPushButton*>(it.key())->toolTip(), it.value());
}

void TestPlayer::nameLabelShortensToItsWidth_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << QStringLiteral("a.wav") << false;
    QTest::newRow("too long") << QStringLiteral("0026_REC_0026_a_very_long_recording_name.wav") << true;
}

void TestPlayer::nameLabelShortensToItsWidth()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);
    // text() keeps the full name, while shownText() is what fits the 120-pixel-wide label. The
    // tool tip carries the full name only when the text was shortened and is empty otherwise.
    ElidedLabel label;
    label.setText(name);
    label.resize(120, 30);
    label.grab(); // paints once, which decides the tool tip

    QCOMPARE(label.text(), name);
    const QString shown = label.shownText();
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
    QCOMPARE(shown != name, shortened);
    QCOMPARE(label.toolTip(), shortened ? name : QString());
    if (shortened) {
        // Shortened in the middle: the start and the extension stay.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith(name.left(2)));
        QVERIFY(shown.endsWith(QLatin1String("wav")));
    }
}

void TestPlayer::nameStaysInsideThePicture()
{
    musicDialog player;
    player.slotAddSoundRecode({ "/rec/0026_REC_0026_a_very_long_recording_name.wav" });
    player.resize(430, 200); // a detail view's small player
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    auto* picture = player.findChild<QWidget*>("widget_Ico");
    auto* name = player.findChild<ElidedLabel*>("lab_name");
    QVERIFY(picture && name);
    // QTRY_VERIFY retries while pending layout events settle the name label's geometry after the
    // window is exposed.
    QTRY_VERIFY(picture->rect().contains(name->geometry()));
}

// Each press moves the volume by 10 within 0..100, starting from 50. Five downs reach 0 and five
// ups reach 100, while down, down, up gives 50 - 20 + 10 = 40.
void TestPlayer::volumeSteps_data()
{
    QTest::addColumn<QString>("presses");
    QTest::addColumn<int>("volume");

    QTest::newRow("down five times from 50") << "-----" << 0;
    QTest::newRow("a sixth time stays 0") << "------" << 0;
    QTest::newRow("up to the top") << "+++++" << 100;
    QTest::newRow("beyond the top stays 100") << "++++++" << 100;
    QTest::newRow("down and up") << "--+" << 40;
}

void TestPlayer::volumeSteps()
{
    QFETCH(QString, presses);
    QFETCH(int, volume);
    musicDialog player;
    for (QChar press : presses)
        player.findChild<QPushButton*>(press == '+' ? "btn_valueUp" : "btn_valueDown")->click();
    QCOMPARE(player.volume(), volume);
    QCOMPARE(player.mediaPlayer()->volume(), volume);
}

void TestPlayer::muteRestoresVolume()
{
    musicDialog player;
    // Up takes the volume to 60. Muting sets the media player to 0, and unmuting restores the
    // remembered 60.
    player.slotBtnValueUp();
    player.slotSetMute();
    QVERIFY(player.isMuted());
    QCOMPARE(player.mediaPlayer()->volume(), 0);
    player.slotSetMute();
    QCOMPARE(player.mediaPlayer()->volume(), 60);
    player.slotSetMute();
    // The step is taken from the remembered 60, giving 50 rather than staying silent.
    player.slotBtnValueDown(); // a volume step ends the muting
    QVERIFY(!player.isMuted());
    QCOMPARE(player.mediaPlayer()->volume(), 50);
}

void TestPlayer::emptyListWarns_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("play") << "btn_play";
    QTest::newRow("previous") << "btn_last";
    QTest::newRow("next") << "btn_next";
}

// Without owner navigation, any of the three buttons on an empty list opens a message box as a
// child of the dialog. click() returns with the box visible, so the box is not run through a
// blocking exec(). Nothing plays, the play tool tip stays, and the owner is not asked.
void TestPlayer::emptyListWarns()
{
    QFETCH(QString, button);
    musicDialog player;
    QSignalSpy asks(&player, &musicDialog::sig_Play);
    player.findChild<QPushButton*>(button)->click();
    auto* box = player.findChild<QMessageBox*>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QString::fromUtf8("提示: "));
    QCOMPARE(box->text(), QString::fromUtf8("播放列表为空!"));
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.findChild<QPushButton*>("btn_play")->toolTip(), QString::fromUtf8("播放"));
    QCOMPARE(asks.count(), 0);
    player.findChild<QPushButton*>(button)->click();
    QCOMPARE(player.findChildren<QMessageBox*>().size(), 1); // one notice, not a stack of them
}

void TestPlayer::loadingAListReplacesTheOldOne()
{
    musicDialog player;
    player.slotAddSoundRecode({"/rec/a.wav", "/rec/b.wav", "/rec/c.wav"});
    // addWavFail replaces whatever slotAddSoundRecode loaded rather than appending, and loading
    // alone starts nothing.
    player.addWavFail({"/rec/d.wav", "/other/e.WAV"});
    QCOMPARE(rows(player), (QStringList{"d.wav", "e.WAV"}));
    QCOMPARE(player.recordings(), (QStringList{"/rec/d.wav", "/other/e.WAV"}));
    QVERIFY(!player.isPlaying());

    auto* list = player.findChild<QListWidget*>("list");
    // A double-click makes that row current, and the index, media, list selection and name label
    // all follow it.
    player.on_list_doubleClicked(list->model()->index(1, 0));
    QCOMPARE(player.currentIndex(), 1);
    QCOMPARE(currentMedia(player), QString("/other/e.WAV"));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(labelText(player, "lab_name"), QString("e.WAV")); // no title or author: the file name

    // clear() empties the rows and returns the play state to idle.
    player.clear();
    QVERIFY(rows(player).isEmpty());
    QCOMPARE(player.playState(), musicDialog::play_state_idle);
}

void TestPlayer::addingRecordingsKeepsOneRowEach()
{
    musicDialog player;
    // An empty text adds no row.
    player.addSoundRecode(QString());
    QVERIFY(rows(player).isEmpty());
    // Text joined by ## is split into paths, and the empty piece before the first ## is dropped.
    player.addSoundRecode("##/r/1.wav##/r/2.wav");
    QCOMPARE(currentMedia(player), QString("/r/1.wav")); // several at once: the first
    // A path already in the list and an empty entry in a list both add no row, so each recording
    // keeps a single row.
    player.addSoundRecode("/r/1.wav");
    player.addSoundRecode(QStringList{"/r/3.wav", ""});
    QCOMPARE(rows(player), (QStringList{"1.wav", "2.wav", "3.wav"}));
    // While nothing plays, the recording just added is the one the play button starts.
    QCOMPARE(currentMedia(player), QString("/r/3.wav"));
    // After a load the state is pause, not idle.
    QCOMPARE(player.playState(), musicDialog::play_state_pause);
}

// Without owner navigation, next and previous stop at the ends instead of wrapping. Each press
// still emits sig_Next or sig_Last, so the counts of three and two include the presses that could
// not move.
void TestPlayer::previousAndNextStopAtTheEnds()
{
    musicDialog player;
    player.slotAddSoundRecode({"/r/1.wav", "/r/2.wav"});
    QSignalSpy last(&player, &musicDialog::sig_Last);
    QSignalSpy next(&player, &musicDialog::sig_Next);

    player.slotBtnNext(); // nothing current yet: the first recording
    QCOMPARE(player.currentIndex(), 0);
    player.slotBtnNext();
    QCOMPARE(player.currentIndex(), 1);
    player.slotBtnNext();
    QCOMPARE(player.currentIndex(), 1);
    QCOMPARE(currentMedia(player), QString("/r/2.wav"));
    player.slotBtnLast();
    player.slotBtnLast();
    QCOMPARE(player.currentIndex(), 0);
    QCOMPARE(currentMedia(player), QString("/r/1.wav"));
    QCOMPARE(next.count(), 3);
    QCOMPARE(last.count(), 2);
}

void TestPlayer::severalRecordingsStartAtTheFirst_data()
{
    QTest::addColumn<bool>("joined");
    QTest::newRow("a list") << false;
    QTest::newRow("one text joined by ##") << true;
}

// A record's recordings are heard from the first on; only the current one's waveform is read.
void TestPlayer::severalRecordingsStartAtTheFirst()
{
    QFETCH(bool, joined);
    QTemporaryDir dir;
    const QStringList tones{writeTone(dir, "r1.wav"), writeTone(dir, "r2.wav"), writeTone(dir, "r3.wav")};
    musicDialog player;
    player_test::PlayLog log(player.mediaPlayer());
    QSignalSpy waveReads(&player, &musicDialog::clearWaveData); // every waveform read starts by clearing

    if (joined)
        player.addSoundRecode(QStringLiteral("##") + tones.join(QStringLiteral("##")));
    else
        player.addSoundRecode(tones);
    // Both forms load the same three paths in order. The first becomes current in the media
    // player, the list and the name label, and its waveform is read once.
    QCOMPARE(player.recordings(), tones);
    QCOMPARE(player.currentIndex(), 0);
    QCOMPARE(currentMedia(player), tones.at(0));
    QCOMPARE(player.findChild<QListWidget*>("list")->currentRow(), 0);
    QCOMPARE(labelText(player, "lab_name"), QString("r1.wav"));
    QCOMPARE(waveReads.count(), 1);

    // Play starts the first tone, and next moves to the second and starts it.
    button(player, "btn_play")->click();
    QTRY_COMPARE(log.started, QStringList{tones.at(0)});
    button(player, "btn_next")->click();
    QTRY_COMPARE(log.started, (QStringList{tones.at(0), tones.at(1)}));
    QCOMPARE(player.currentIndex(), 1);
}

void TestPlayer::aLoadLeavesWhatPlaysPlaying()
{
    QTemporaryDir dir;
    const QString playing = player_test::writeTone(dir.filePath("long.wav"), 30);
    musicDialog player;
    player_test::PlayLog log(player.mediaPlayer());
    player.addSoundRecode(playing);
    player.slotBtnPlay();
    QTRY_VERIFY(player.isPlaying());
    // Adding recordings while one plays appends them without changing or restarting the current
    // media, so the log still shows a single start.
    player.addSoundRecode(QStringList{writeTone(dir, "a.wav"), writeTone(dir, "b.wav")});
    QCOMPARE(player.recordings().size(), 3);
    QCOMPARE(currentMedia(player), playing);
    QVERIFY(log.isPlaying());
    QCOMPARE(log.started, QStringList{playing});
}

// With navigation by the owner, a press the player can serve from its own list plays locally. A
// press that finds the list empty, or would go past it, emits the owner's matching signal instead
// of warning. After a load the first recording is current, so previous with two held asks already,
// and next with one held asks too.
void TestPlayer::ownerIsAskedOnlyBeyondWhatThePlayerHolds_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("chosenRow"); // -1: the list as the load left it
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("asked"); // the owner's signal emitted, empty for none
    QTest::addColumn<int>("played");    // index of the recording played, -1 for none

    QTest::newRow("empty: play asks") << 0 << -1 << "btn_play" << "play" << -1;
    QTest::newRow("empty: next asks") << 0 << -1 << "btn_next" << "next" << -1;
    QTest::newRow("empty: previous asks") << 0 << -1 << "btn_last" << "last" << -1;
    QTest::newRow("play plays the first") << 2 << -1 << "btn_play" << "" << 0;
    QTest::newRow("play plays the chosen row") << 2 << 1 << "btn_play" << "" << 1;
    QTest::newRow("next within the list") << 2 << -1 << "btn_next" << "" << 1;
    QTest::newRow("next beyond the last asks") << 1 << -1 << "btn_next" << "next" << -1;
    QTest::newRow("previous before the first asks") << 2 << -1 << "btn_last" << "last" << -1;
}

void TestPlayer::ownerIsAskedOnlyBeyondWhatThePlayerHolds()
{
    QFETCH(int, held);
    QFETCH(int, chosenRow);
    QFETCH(QString, press);
    QFETCH(QString, asked);
    QFETCH(int, played);
    QTemporaryDir dir;
    QStringList tones;
    for (int i = 0; i < held; ++i)
        tones << writeTone(dir, QStringLiteral("t%1.wav").arg(i));
    musicDialog player;
    // Owner navigation is set before the load, and the play log is attached after it, so only
    // starts caused by the press are recorded.
    player.setNavigationByOwner(true);
    player.addSoundRecode(tones);
    // A chosen row decides what play starts, as the row-1 case shows.
    if (chosenRow >= 0)
        player.findChild<QListWidget*>("list")->setCurrentRow(chosenRow);
    player_test::PlayLog log(player.mediaPlayer());
    QSignalSpy plays(&player, &musicDialog::sig_Play);
    QSignalSpy lasts(&player, &musicDialog::sig_Last);
    QSignalSpy nexts(&player, &musicDialog::sig_Next);

    button(player, press)->click();
    QCOMPARE(plays.count(), asked == "play" ? 1 : 0);
    QCOMPARE(lasts.count(), asked == "last" ? 1 : 0);
    QCOMPARE(nexts.count(), asked == "next" ? 1 : 0);
    QVERIFY(!player.findChild<QMessageBox*>()); // the owner answers, the player does not warn
    if (played >= 0) {
        QTRY_COMPARE(log.started, QStringList{tones.at(played)});
        QCOMPARE(player.currentIndex(), played);
    } else {
        QVERIFY(log.started.isEmpty());
        QVERIFY(!player.isPlaying());
    }
}

void TestPlayer::playShowsPlayingOnlyWhilePlaying()
{
    QTemporaryDir dir;
    musicDialog player;
    player.addSoundRecode(writeTone(dir, "tone.wav"));
    player.addSoundRecode(dir.filePath("missing.wav"));
    QSignalSpy asks(&player, &musicDialog::sig_Play);
    auto* button = player.findChild<QPushButton*>("btn_play");
    QMediaPlayer* media = player.mediaPlayer();

    // Whatever this machine offers (audio device, media back end or neither), the button tells the
    // truth about the player once it has settled.
    player.on_list_doubleClicked(player.findChild<QListWidget*>("list")->model()->index(0, 0));
    QTest::qWait(300);
    // After the 300 ms settle, isPlaying() is checked against the media player's own state rather
    // than assumed.
    QCOMPARE(player.isPlaying(), media->state() == QMediaPlayer::PlayingState);
    QCOMPARE(button->toolTip(), QString::fromUtf8(player.isPlaying() ? "暂停" : "播放"));

    if (player.isPlaying()) {
        button->click(); // pause
        QTRY_VERIFY(!player.isPlaying());
        QCOMPARE(button->toolTip(), QString::fromUtf8("播放"));
    }

    // A file that cannot be played never shows as playing.
    player.slotBtnNext();
    QCOMPARE(player.currentIndex(), 1);
    // The missing file shows up either as an error or as invalid media, depending on the back end.
    QTRY_VERIFY(media->error() != QMediaPlayer::NoError || media->mediaStatus() == QMediaPlayer::InvalidMedia);
    QTRY_VERIFY(!player.isPlaying());
    QCOMPARE(button->toolTip(), QString::fromUtf8("播放"));

    // stopPlay() also rewinds the position to 0.
    player.stopPlay();
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.position(), 0);
    QCOMPARE(asks.count(), 0); // only the play button asks the owner
}

// formatTime gives hh:mm:ss and drops leftover milliseconds: 3723999 ms is 3723 s, which is 1 h 2
// min 3 s. Hours do not wrap at 24, and a negative duration shows as zero.
void TestPlayer::timeFormat_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("1 h 2 min 3 s") << qint64(3723999) << "01:02:03";
    QTest::newRow("a day") << qint64(86400000) << "24:00:00";
    QTest::newRow("unknown duration") << qint64(-1) << "00:00:00";
}

void TestPlayer::timeFormat()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(musicDialog::formatTime(ms), text);
}

void TestPlayer::waveformOfTheCurrentRecording()
{
    QTemporaryDir dir;
    musicDialog player;
    // Registering the type lets QSignalSpy store the QVector<double> arguments of waveDataReceive.
    qRegisterMetaType<QVector<double>>("QVector<double>");
    QSignalSpy waves(&player, &musicDialog::waveDataReceive);
    QSignalSpy clears(&player, &musicDialog::clearWaveData);

    player.addSoundRecode(writeTone(dir, "tone.wav"));
    // The waveform is emitted after addSoundRecode returns, so the spy waits up to five seconds
    // for it.
    QVERIFY(waves.wait(5000));
    const auto x = waves.last().at(0).value<QVector<double>>();
    const auto y = waves.last().at(1).value<QVector<double>>();
    QCOMPARE(x.size(), y.size());
    QVERIFY(x.size() > 100);
    QCOMPARE(x.first(), 0.0);
    QVERIFY(x.last() < 1.0 && x.last() > 0.9);
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    QVERIFY(qAbs(*high - 0.5) < 0.01 && qAbs(*low + 0.5) < 0.01);

    // Not a WAV file: the plot is cleared and no waveform follows.
    const int before = clears.count();
    // A non-WAV path still clears the plot once, and wait() returning false shows that no waveform
    // arrives within 500 ms.
    player.addSoundRecode(dir.filePath("song.mp3"));
    QCOMPARE(clears.count(), before + 1);
    QVERIFY(!waves.wait(500));
}

void TestPlayer::wavePlotShowsAndClears()
{
    // setData replaces graph 0's points rather than appending, and the x-axis range reaches the
    // last x. clearLine() leaves the graph empty.
    MusicWavePlot plot;
    QVector<double> x{0, 0.5, 1.0};
    QVector<double> y{0.1, -0.2, 0.3};
    plot.setData(x, y);
    QCOMPARE(plot.graph(0)->data()->size(), 3);
    QCOMPARE(plot.xAxis->range().upper, 1.0);
    QVector<double> x2{0};
    QVector<double> y2{0.5};
    plot.setData(x2, y2);
    QCOMPARE(plot.graph(0)->data()->size(), 1);
    plot.clearLine();
    QCOMPARE(plot.graph(0)->data()->size(), 0);
}

// The moc include supplies the meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestPlayer)
#include "tst_ventix_player.moc"
