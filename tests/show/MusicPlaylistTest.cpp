// The music player on a scene built in code: five short tone songs ("a".."e", 1.5 s
// each) on one source, its buttons, title, play/pause label and volume slider, and the
// separate settings slider.
#include <gtest/gtest.h>

#include "ShowFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "show/MusicPlaylistController.h"
#include "show/MusicVolumeSliderUI.h"

namespace dj::test {
namespace {

// Drives the playlist player with button presses, slider moves and simulated frames, then checks
// the clip, volume, index and texts it leaves behind. Build wires a scene and runs one frame;
// StartPlaying outlasts the start-up fade and presses play, so a test's own timeline begins with
// song a at its start. With the default 1 s fade a change takes 2 s: the old song fades out, the
// clip switches near 1 s, and the new one fades in. Time moves only through Frames and Seconds, so
// a value checked without either shows what happened inside the call.
class MusicPlaylist : public ShowTest {
 protected:
  // The player's fields are set before the single frame at the end, in which it starts and picks
  // up its songs, widgets and volume. A second call makes new objects and repoints the members, so
  // a test that builds twice destroys the old player and source first.
  void Build(int songs = 5, float fade = 1) {
    music = Create("Music")->AddComponent<AudioSource>();
    player = Create("Player")->AddComponent<MusicPlaylistController>();
    player->musicSource = music;
    for (int i = 0; i < songs; ++i) player->musicPlaylist.emplace_back(Tone(std::string(1, char('a' + i)), 1.5, 200 + 50 * i));
    player->fadeDuration = fade;
    next = Create("Next")->AddComponent<Button>();
    prev = Create("Prev")->AddComponent<Button>();
    playPause = Create("PlayPause")->AddComponent<Button>();
    title = Create("Title")->AddComponent<Text>();
    label = Create("PlayPauseLabel")->AddComponent<Text>();
    slider = Create("Volume")->AddComponent<Slider>();
    player->nextButton = next;
    player->prevButton = prev;
    player->playPauseButton = playPause;
    player->songNameText = title;
    player->playPauseButtonText = label;
    player->volumeSlider = slider;
    Frames(1);
  }
  std::string Clip() const { return music->clip ? music->clip->name() : "none"; }
  /// Plays the current song and lets the start-up load finish.
  void StartPlaying() {
    // 126 frames, a little more than the 1 s fade-out and 1 s fade-in of the start-up load.
    // Pressing earlier would start the song inside that fade and upset the volumes the tests
    // expect.
    Seconds(2.1);
    playPause->Press();
    // A fatal assertion in a helper leaves only the helper; the calling test carries on after a
    // failure here.
    ASSERT_TRUE(music->isPlaying());
  }

  AudioSource* music = nullptr;
  MusicPlaylistController* player = nullptr;
  Button *next = nullptr, *prev = nullptr, *playPause = nullptr;
  Text *title = nullptr, *label = nullptr;
  Slider* slider = nullptr;
};

TEST_F(MusicPlaylist, StartsOnTheFirstSongPausedAndWaitsForPlay) {
  Build();
  EXPECT_EQ(title->text, "Now Playing: a");
  EXPECT_EQ(label->text, "Play");
  EXPECT_EQ(label->color, Color(0, 1, 0, 1));
  // Loaded through a fade that does not start it; then it waits, however long, at 0.
  Seconds(5);
  EXPECT_EQ(Clip(), "a");
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(player->currentSongIndex, 0);
  EXPECT_EQ(music->volume, 1);

  playPause->Press();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(label->text, "Pause");
  EXPECT_EQ(label->color, Color(1, 0, 0, 1));
}

TEST_F(MusicPlaylist, SongThatPlaysToItsEndMovesOnToTheNext) {
  Build();
  StartPlaying();
  // Counted from the press, this is 87 frames, just short of the 1.5 s song; nine more make 1.6 s
  // and pass its end. The switch to b falls near 2.5 s, so b plays at 2.6 s. At 3.6 s its fade-in
  // is over, and b, due to end near 4 s, has not moved the index again.
  Seconds(1.45);
  EXPECT_EQ(Clip(), "a");
  Seconds(0.15);  // a ends here
  EXPECT_EQ(player->currentSongIndex, 1);
  EXPECT_EQ(title->text, "Now Playing: b");
  // The change fades out what is left (nothing sounds) and fades b in.
  Seconds(1.0);
  EXPECT_EQ(Clip(), "b");
  EXPECT_TRUE(music->isPlaying());
  Seconds(1.0);
  EXPECT_EQ(music->volume, 1);
  EXPECT_EQ(player->currentSongIndex, 1) << "one advance per end";
}

TEST_F(MusicPlaylist, PauseOrStopIsNotTheEndOfASong) {
  Build();
  StartPlaying();
  Seconds(0.5);
  playPause->Press();  // paused at 0.5 s
  Seconds(3);
  EXPECT_EQ(player->currentSongIndex, 0);
  playPause->Press();
  Seconds(0.3);
  // The song has run 0.5 s before the pause and 0.3 s after it, so it stops at 0.8 s of 1.5 s.
  // Each 3 s wait is twice the song's length, long enough for a mistaken advance to show.
  music->Stop();  // stopped by something else, well before the end
  Seconds(3);
  EXPECT_EQ(player->currentSongIndex, 0);
  EXPECT_EQ(Clip(), "a");
}

TEST_F(MusicPlaylist, NextFadesTheOldSongOutThenTheNewOneIn) {
  Build();
  StartPlaying();
  next->Press();
  EXPECT_EQ(player->currentSongIndex, 1);
  EXPECT_EQ(title->text, "Now Playing: b");
  EXPECT_EQ(label->text, "Pause") << "the old song still plays";
  Seconds(0.5);
  EXPECT_EQ(Clip(), "a");
  EXPECT_NEAR(music->volume, 0.5f, 0.03f);
  Seconds(0.55);  // the switch falls on the first frame at or past 1 s
  EXPECT_EQ(Clip(), "b");
  EXPECT_TRUE(music->isPlaying());
  // At 1.05 s the fade-in is about 0.05 s old, so the volume is near 0.05. It is near 0.5 at 1.5
  // s, and 2.1 s lies past the end of the fade.
  EXPECT_LT(music->volume, 0.1f);
  Seconds(0.45);
  EXPECT_NEAR(music->volume, 0.5f, 0.06f);
  Seconds(0.6);
  EXPECT_EQ(music->volume, 1);
}

TEST_F(MusicPlaylist, IndexWrapsForNextAndPreviousAndIsClampedForPlaySong) {
  struct Case {
    const char* name;
    int from;
    // A plain function pointer, so the lambdas in the table can capture nothing and take the
    // player as an argument.
    void (*act)(MusicPlaylistController&);
    int expected;
  };
  const Case cases[] = {
      {"next on the last", 4, [](MusicPlaylistController& p) { p.PlayNextSong(); }, 0},
      {"previous on the first", 0, [](MusicPlaylistController& p) { p.PlayPreviousSong(); }, 4},
      {"next", 2, [](MusicPlaylistController& p) { p.PlayNextSong(); }, 3},
      {"previous", 2, [](MusicPlaylistController& p) { p.PlayPreviousSong(); }, 1},
      {"index -3", 2, [](MusicPlaylistController& p) { p.PlaySong(-3, true); }, 0},
      {"index 99", 2, [](MusicPlaylistController& p) { p.PlaySong(99, true); }, 4},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the starting index without loading that song. No frame runs between the cases, so each
    // change replaces the one still pending, beginning with the start-up load.
    player->currentSongIndex = c.from;
    c.act(*player);
    EXPECT_EQ(player->currentSongIndex, c.expected);
    // The cast matters: 'a' + 4 is an int, and char turns it back into the letter 'e'.
    EXPECT_EQ(title->text, std::string("Now Playing: ") + char('a' + c.expected));
  }
  Seconds(1.05);
  EXPECT_EQ(Clip(), "e") << "only the last change ran to its switch";
}

TEST_F(MusicPlaylist, SliderMovedDuringTheFadeInActsOnItsNextStep) {
  Build();
  StartPlaying();
  next->Press();
  Seconds(1.5);  // halfway through the fade-in
  slider->SetValue(0.4f);
  EXPECT_NEAR(music->volume, 0.5f, 0.03f) << "no jump: the fade applies it";
  Frames(1);
  // The fade-in stood at step 30 of 60. The next frame is step 31 towards the new target, 0.4 * 31
  // / 60 or about 0.21, down from 0.5.
  EXPECT_NEAR(music->volume, 0.4f * 31 / 60, 0.02f);
  Seconds(0.6);
  EXPECT_EQ(music->volume, 0.4f);
  EXPECT_EQ(player->targetVolume, 0.4f);
  // Outside a fade it applies at once.
  slider->SetValue(0.7f);
  EXPECT_EQ(music->volume, 0.7f);
  EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.7f);
}

TEST_F(MusicPlaylist, PlayPauseDuringTheFadeOutDoesNotCancelTheChange) {
  for (bool fadeIn : {true, false}) {
    SCOPED_TRACE(fadeIn ? "change with fade-in" : "change without");
    Build();
    StartPlaying();
    player->PlaySong(2, fadeIn);
    Seconds(0.5);
    playPause->Press();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(label->text, "Play");
    Seconds(0.55);
    EXPECT_EQ(Clip(), "c");
    // At 1.05 s the switch has happened. A change with fade-in starts c in spite of the pause; one
    // without it loads c and leaves it waiting for play.
    EXPECT_EQ(music->isPlaying(), fadeIn);
    EXPECT_EQ(label->text, fadeIn ? "Pause" : "Play");
    engine.Destroy(player->gameObject());
    engine.Destroy(music->gameObject());
    Frames(1);
  }
}

TEST_F(MusicPlaylist, ZeroFadeChangesSongInTheCallingFrame) {
  Build(5, 0);
  StartPlaying();
  next->Press();
  // No frame follows the press, so the fade-out, the switch and the fade-in must all finish inside
  // the call.
  EXPECT_EQ(Clip(), "b");
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume, 1);
}

TEST_F(MusicPlaylist, EmptyListMakesTheButtonsDoNothing) {
  Build(0);
  next->Press();
  prev->Press();
  // Longer than a whole 2 s change, so one begun by mistake would have reached its switch.
  Seconds(2.5);
  EXPECT_EQ(player->currentSongIndex, 0);
  EXPECT_EQ(Clip(), "none");
  EXPECT_EQ(title->text, "");
  // Errors collects warnings as well, so an empty list has to pass without either.
  EXPECT_EQ(Errors(), "");
}

TEST_F(MusicPlaylist, MissingSourceLogsOneWarningAndTheButtonsStillWork) {
  auto* lonely = Create("Lonely")->AddComponent<MusicPlaylistController>();
  lonely->musicPlaylist.emplace_back(Tone("x", 1.5));
  lonely->musicPlaylist.emplace_back(Tone("y", 1.5));
  Frames(1);
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains("MusicPlaylistController on 'Lonely': no musicSource"));
  // The index still moves from 0 to 1, and the frames that follow run with no source to act on.
  lonely->PlayNextSong();
  lonely->TogglePlayPause();
  Seconds(2.5);
  EXPECT_EQ(lonely->currentSongIndex, 1);
}

// ---- the remembered volume ----------------------------------------------------------

TEST_F(MusicPlaylist, RememberedVolumeStartsThePlayerAndTheSettingsSlider) {
  // Stored before the first frame, because that is when both sliders take their value. The
  // settings objects are made ahead of Build so that its one frame starts them too.
  Prefs::SetFloat("MusicVolume", 0.3f);
  auto* settings = Create("Settings")->AddComponent<MusicVolumeSliderUI>();
  auto* settingsSlider = Create("SettingsSlider")->AddComponent<Slider>();
  settings->volumeSlider = settingsSlider;
  Build();
  EXPECT_EQ(slider->value, 0.3f);
  EXPECT_EQ(settingsSlider->value, 0.3f);
  Seconds(2.1);
  EXPECT_EQ(music->volume, 0.3f) << "the start-up fade returns to the remembered volume";

  // The settings slider moves the music too, and the value is remembered.
  settingsSlider->SetValue(0.8f);
  EXPECT_EQ(music->volume, 0.8f);
  EXPECT_EQ(slider->value, 0.8f);
  EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.8f);
}

TEST_F(MusicPlaylist, WithoutARememberedVolumeTheSourceVolumeIsKept) {
  auto* source = Create("Preset")->AddComponent<AudioSource>();
  // Set before the first frame so that the player finds 0.6 when it starts. ShowTest::SetUp has
  // emptied the preferences, so no stored volume competes with it.
  source->volume = 0.6f;
  player = Create("P")->AddComponent<MusicPlaylistController>();
  player->musicSource = source;
  player->musicPlaylist.emplace_back(Tone("x", 1.5));
  slider = Create("S")->AddComponent<Slider>();
  player->volumeSlider = slider;
  Frames(1);
  EXPECT_EQ(slider->value, 0.6f);
  Seconds(2.1);
  EXPECT_EQ(source->volume, 0.6f) << "slider and music agree";
  // Giving the slider its starting value must not count as a move, which would write the
  // preference.
  EXPECT_FALSE(Prefs::HasKey("MusicVolume")) << "nothing stored until the player moves it";
}

}  // namespace
}  // namespace dj::test
