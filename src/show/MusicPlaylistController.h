// MusicPlaylistController: the DJ vehicle's music player. An ordered list of clips on one
// source with next, previous and play/pause buttons, a "Now Playing: " title and a volume
// slider. A song change fades the current music out, then the new one in (never
// overlapping), and a song that plays to its real end moves on to the next one.
//
// Volume: the slider always shows the volume the music is heading for, and that volume is
// remembered under the store's "MusicVolume" (float 0..1), so the next scene's player
// starts at it (see docs/show.md).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioClip;
class AudioSource;
class Button;
class Image;
class Slider;
class Sprite;
class Text;

class MusicPlaylistController : public Component {
  DJ_TYPE(MusicPlaylistController, Component)
 public:
  Ref<AudioSource> musicSource;             ///< required: the source that plays the music
  std::vector<Ref<AudioClip>> musicPlaylist;  ///< the songs in playing order; empty: nothing plays
  float fadeDuration = 1;                   ///< s of each half of a song change
  Ref<Button> nextButton;                   ///< optional
  Ref<Button> prevButton;                   ///< optional
  Ref<Button> playPauseButton;              ///< optional
  Ref<Text> songNameText;                   ///< optional: "Now Playing: " + clip name
  Ref<Text> playPauseButtonText;            ///< optional: "Play" / "Pause"
  Ref<Slider> volumeSlider;                 ///< optional: music volume 0..1
  Ref<Image> playPauseIcon;                 ///< optional
  Ref<Sprite> playSprite;                   ///< optional
  Ref<Sprite> pauseSprite;                  ///< optional

  // State.
  int currentSongIndex = 0;
  bool playOnStart = false;  ///< start the first song (fading in) instead of leaving it paused
  float targetVolume = 1;  ///< the volume fades return to (0..1)

  /// The store key the music volume is remembered under.
  static constexpr const char* kVolumeKey = "MusicVolume";

  /// Changes to song `index` (clamped to the list) through a fade; with `fadeIn` the new
  /// song starts playing, otherwise it is only loaded. No-op on an empty list.
  void PlaySong(int index, bool fadeIn);
  void PlayNextSong();
  void PlayPreviousSong();
  void TogglePlayPause();
  /// Sets the music volume (clamped to 0..1) at once, or from the next step of a running
  /// song change, shows it on the slider and remembers it under "MusicVolume".
  void SetVolume(float value);
  void UpdatePlayPauseUI();
  /// True while a song change (fade-out, switch, fade-in) is running.
  bool changingSong() const { return songChange_.running(); }

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  Sequence FadeToClip(Ref<AudioClip> newClip, bool fadeIn);
  bool PlayedToTheEnd(const AudioSource& source) const;

  SequenceHandle songChange_;
  // What the last frame saw of the source, to tell a song's real end from a pause or a stop.
  bool wasPlaying_ = false;
  const AudioClip* watchedClip_ = nullptr;
  float lastPosition_ = 0;
};

}  // namespace dj
