// MusicPlaylistController: song changes with fades, buttons, title, volume and the
// automatic advance at a song's end.
#include "show/MusicPlaylistController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dj {

namespace {
// A stop counts as the song's end only when the last frame saw it this close to the end
// (seconds of clip time, or two frames of playback when that is longer).
constexpr float kEndWindow = 0.5f;
}  // namespace

DJ_REGISTER(MusicPlaylistController) {
  t.Field("musicSource", &MusicPlaylistController::musicSource);
  t.Field("musicPlaylist", &MusicPlaylistController::musicPlaylist);
  t.Field("fadeDuration", &MusicPlaylistController::fadeDuration);
  t.Field("playOnStart", &MusicPlaylistController::playOnStart);
  t.Field("nextButton", &MusicPlaylistController::nextButton);
  t.Field("prevButton", &MusicPlaylistController::prevButton);
  t.Field("playPauseButton", &MusicPlaylistController::playPauseButton);
  t.Field("songNameText", &MusicPlaylistController::songNameText);
  t.Field("playPauseButtonText", &MusicPlaylistController::playPauseButtonText);
  t.Field("volumeSlider", &MusicPlaylistController::volumeSlider);
  t.Field("playPauseIcon", &MusicPlaylistController::playPauseIcon);
  t.Field("playSprite", &MusicPlaylistController::playSprite);
  t.Field("pauseSprite", &MusicPlaylistController::pauseSprite);
  t.State("currentSongIndex", &MusicPlaylistController::currentSongIndex);
  t.State("targetVolume", &MusicPlaylistController::targetVolume);
  t.Method("PlayNextSong", &MusicPlaylistController::PlayNextSong);
  t.Method("PlayPreviousSong", &MusicPlaylistController::PlayPreviousSong);
  t.Method("TogglePlayPause", &MusicPlaylistController::TogglePlayPause);
  t.Method("SetVolume", &MusicPlaylistController::SetVolume);
  t.Method("UpdatePlayPauseUI", &MusicPlaylistController::UpdatePlayPauseUI);
}

void MusicPlaylistController::Start() {
  Ref<MusicPlaylistController> self(this);
  auto wire = [&](Button* button, void (MusicPlaylistController::*handler)()) {
    if (!button) return;
    button->onClick.AddListener([self, handler] {
      if (MusicPlaylistController* c = self.get()) (c->*handler)();
    }, this);
  };
  wire(nextButton.get(), &MusicPlaylistController::PlayNextSong);
  wire(prevButton.get(), &MusicPlaylistController::PlayPreviousSong);
  wire(playPauseButton.get(), &MusicPlaylistController::TogglePlayPause);

  // The remembered volume wins; without one the source's own volume is the starting point,
  // so the slider and the music agree from the first frame.
  AudioSource* music = musicSource.get();
  if (!music)
    Log::Warning("Show", "MusicPlaylistController on '" + transform().path() + "': no musicSource; the player plays nothing");
  if (Prefs::HasKey(kVolumeKey)) targetVolume = Mathf::Clamp01(Prefs::GetFloat(kVolumeKey, 1));
  else if (music) targetVolume = Mathf::Clamp01(music->volume);
  if (music) music->volume = targetVolume;

  if (Slider* slider = volumeSlider.get()) {
    slider->minValue = 0;
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(targetVolume);
    slider->onValueChanged.AddListener([self](float v) {
      if (MusicPlaylistController* c = self.get()) c->SetVolume(v);
    }, this);
  }

  // The Part's start-up leaves the first song paused; a scene with music under it (menus,
  // levels) asks for it to start playing instead.
  PlaySong(currentSongIndex, playOnStart);
  if (music && !playOnStart) music->Pause();
  UpdatePlayPauseUI();
}

void MusicPlaylistController::PlaySong(int index, bool fadeIn) {
  if (musicPlaylist.empty()) return;
  currentSongIndex = std::clamp(index, 0, static_cast<int>(musicPlaylist.size()) - 1);
  StopSequence(songChange_);
  Ref<AudioClip> clip = musicPlaylist[static_cast<size_t>(currentSongIndex)];
  songChange_ = StartSequence(FadeToClip(clip, fadeIn));
  if (Text* title = songNameText.get()) title->text = "Now Playing: " + (clip ? clip->name() : std::string());
  UpdatePlayPauseUI();
}

void MusicPlaylistController::PlayNextSong() {
  if (musicPlaylist.empty()) return;
  PlaySong((currentSongIndex + 1) % static_cast<int>(musicPlaylist.size()), true);
}

void MusicPlaylistController::PlayPreviousSong() {
  if (musicPlaylist.empty()) return;
  int index = currentSongIndex - 1;
  if (index < 0) index = static_cast<int>(musicPlaylist.size()) - 1;
  PlaySong(index, true);
}

void MusicPlaylistController::TogglePlayPause() {
  if (AudioSource* music = musicSource.get()) {
    if (music->isPlaying()) music->Pause();
    else music->Play();
  }
  UpdatePlayPauseUI();
}

void MusicPlaylistController::UpdatePlayPauseUI() {
  const bool playing = musicSource && musicSource->isPlaying();
  if (Text* label = playPauseButtonText.get()) {
    label->text = playing ? "Pause" : "Play";
    label->color = playing ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
  }
  if (Image* icon = playPauseIcon.get()) {
    if (Sprite* s = playing ? pauseSprite.get() : playSprite.get()) icon->SetSprite(s);
  }
}

void MusicPlaylistController::SetVolume(float value) {
  if (!std::isfinite(value)) return;
  targetVolume = Mathf::Clamp01(value);
  // During a song change the fade's next step applies it, so the fade never jumps.
  if (AudioSource* music = musicSource.get(); music && !changingSong()) music->volume = targetVolume;
  if (Slider* slider = volumeSlider.get(); slider && slider->value != targetVolume)
    slider->SetValueWithoutNotify(targetVolume);
  Prefs::SetFloat(kVolumeKey, targetVolume);
}

Sequence MusicPlaylistController::FadeToClip(Ref<AudioClip> newClip, bool fadeIn) {
  float t = 0;
  while (t < fadeDuration) {
    t += Time::deltaTime();
    // The current target, so the slider acts during the fade-out too.
    if (AudioSource* music = musicSource.get())
      music->volume = targetVolume * (1 - Mathf::Clamp01(t / fadeDuration));
    co_await NextFrame();
  }
  AudioSource* music = musicSource.get();
  if (!music) co_return;
  music->Stop();
  music->clip = newClip.get();
  if (fadeIn) music->Play();
  UpdatePlayPauseUI();  // a pause during the fade-out no longer holds once the new song plays
  t = 0;
  while (t < fadeDuration) {
    t += Time::deltaTime();
    if (AudioSource* m = musicSource.get()) m->volume = targetVolume * Mathf::Clamp01(t / fadeDuration);
    co_await NextFrame();
  }
  if (AudioSource* m = musicSource.get()) m->volume = targetVolume;
}

bool MusicPlaylistController::PlayedToTheEnd(const AudioSource& source) const {
  const AudioClip* clip = source.clip.get();
  if (!clip || clip != watchedClip_ || !wasPlaying_ || source.isPlaying() || source.time() != 0) return false;
  const float window = std::max(kEndWindow, 2 * Time::unscaledDeltaTime() * std::abs(source.pitch));
  return lastPosition_ >= clip->length() - window;
}

void MusicPlaylistController::Update() {
  AudioSource* music = musicSource.get();
  if (!music) return;
  if (!changingSong() && PlayedToTheEnd(*music)) {
    wasPlaying_ = false;
    PlayNextSong();
  }
  // A song change stops and swaps the clip on purpose: none of that is an end.
  wasPlaying_ = music->isPlaying() && !changingSong();
  watchedClip_ = music->clip.get();
  lastPosition_ = music->time();
}

}  // namespace dj
