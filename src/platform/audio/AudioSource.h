// AudioSource: plays clips from a scene object, 2D (straight to the speakers) or 3D
// (placed at the object, heard from the active listener). Playback, one-shots, time and
// the spectrum of what it outputs run through the AudioModule; without one a source
// only remembers whether it was asked to play.
#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/dsp/FrequencyBins.h"
#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioModule;

class AudioSource : public Component {
  DJ_TYPE(AudioSource, Component)
 public:
  ~AudioSource() override;

  // Editor fields; changes are heard from the next frame on.
  Ref<AudioClip> clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1;          ///< linear, 0..1 (clamped)
  float pitch = 1;           ///< playback rate, 0.01..8 (clamped); 2 plays an octave up, twice as fast
  bool loop = false;
  bool playOnAwake = false;  ///< plays the clip whenever the source becomes enabled
  bool mute = false;
  float spatialBlend = 0;    ///< 0 = 2D; above 0 placed in 3D, 1 = full distance roll-off
  float minDistance = 1;     ///< m: full volume within this distance
  float maxDistance = 500;   ///< m: attenuation (minDistance / distance) stops here
  float dopplerLevel = 1;    ///< 0 = no pitch shift from motion, 1 = natural

  /// Plays `clip` from its start; resumes instead after Pause; restarts when already playing.
  /// A disabled source or a missing clip plays nothing (a disabled source logs a warning).
  void Play();
  /// Holds the clip and the one-shots where they are; Play or UnPause continue.
  void Pause();
  void UnPause();
  /// Ends the clip and the one-shots; the next Play starts from 0.
  void Stop();
  /// Plays `oneShotClip` once on top of whatever plays, with this source's settings and
  /// volume times `volumeScale`. Several overlap. Stop ends them; they do not move `time`.
  void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);

  /// True while the clip or a one-shot is audible (false while paused).
  bool isPlaying() const;
  /// Playback position of the clip in seconds; 0 when stopped and after a clip ends.
  float time() const;
  /// Moves the clip's playback position (seconds, clamped to the clip). When not playing,
  /// the next Play starts there.
  void SetTime(float seconds);

  /// Magnitudes of `bins` frequency bins (a power of two, 64..8192) of what this source
  /// outputs now on `channel`, before distance attenuation: bin k is centred on
  /// k * outputRate / (2 * bins) Hz. Zeros when silent or without an audio module.
  void GetSpectrumData(float* out, int bins, int channel, FFTWindow window) const;

  // Kept by the audio module.
  struct Playback {
    int mainVoice = -1;        ///< index of the clip's voice, -1 when none
    int oneShots = 0;          ///< one-shot voices alive
    bool paused = false;
    bool requested = false;    ///< play state when no module runs
    double startTime = 0;      ///< s, where the next Play starts
    Vector3 lastPosition{};    ///< world position at the last frame
    Vector3 velocity{};        ///< m/s, from the last two frames
    int64_t poseFrame = -1;    ///< frame of lastPosition
  };
  Playback& playback() { return playback_; }
  const Playback& playback() const { return playback_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Playback playback_;
};

}  // namespace dj
