// AudioSource: the calls game code makes, forwarded to the audio module, and the
// play-state bookkeeping used when no module runs.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Passes playback calls to the current AudioModule, which then keeps the voice index and one-shot
// count in playback_. With no module, the requested, paused and startTime fields carry the state,
// so isPlaying and time still give answers; requested then stays set until Stop. Disabling,
// destroying or destructing a source ends its voices.
DJ_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip);
  t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Field("dopplerLevel", &AudioSource::dopplerLevel);
  t.Method("Play", &AudioSource::Play);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
  t.Method("Stop", &AudioSource::Stop);
}

// Repeats the release made in OnDestroy, for a source destructed without it; a second call finds
// no voices left.
AudioSource::~AudioSource() {
  if (AudioModule* m = AudioModule::Current()) m->Release(*this);
}

void AudioSource::OnEnable() {
  // Since OnDisable stops the source and clears its start time, enabling it again plays the clip
  // from the beginning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (AudioModule* m = AudioModule::Current()) m->Release(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio", "Can't play '" + name() + "': its source is disabled");
    return;
  }
  if (AudioModule* m = AudioModule::Current()) {
    m->Play(*this);
    return;
  }
  playback_.requested = clip != nullptr;
  playback_.paused = false;
}

void AudioSource::Pause() {
  if (AudioModule* m = AudioModule::Current()) m->Pause(*this);
  else if (playback_.requested) playback_.paused = true;
}

void AudioSource::UnPause() {
  if (AudioModule* m = AudioModule::Current()) m->UnPause(*this);
  else playback_.paused = false;
}

void AudioSource::Stop() {
  if (AudioModule* m = AudioModule::Current()) m->Stop(*this);
  // Cleared even when a module handled the call, so no old request resurfaces once that module is
  // gone.
  playback_.requested = false;
  playback_.paused = false;
  playback_.startTime = 0;
}

void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    Log::Warning("Audio", "PlayOneShot on '" + name() + "' was given no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio", "Can't play a one-shot on '" + name() + "': its source is disabled");
    return;
  }
  // With no module the one-shot is dropped and isPlaying doesn't change.
  if (AudioModule* m = AudioModule::Current()) m->PlayOneShot(*this, *oneShotClip, volumeScale);
}

bool AudioSource::isPlaying() const {
  if (playback_.paused) return false;
  if (AudioModule::Current()) return playback_.mainVoice >= 0 || playback_.oneShots > 0;
  return playback_.requested;
}

float AudioSource::time() const {
  if (AudioModule* m = AudioModule::Current()) return m->SourceTime(*this);
  return static_cast<float>(playback_.startTime);
}

void AudioSource::SetTime(float seconds) {
  if (AudioModule* m = AudioModule::Current()) {
    m->SetSourceTime(*this, seconds);
    return;
  }
  AudioClip* c = clip.get();
  // Without a clip the upper limit is 0, so the time can only be 0.
  playback_.startTime = std::clamp(seconds, 0.0f, c ? c->length() : 0.0f);
}

void AudioSource::GetSpectrumData(float* out, int bins, int channel, FFTWindow window) const {
  if (!out || bins <= 0) return;
  // A power of two shares no bits with the number below it: 128 & 127 is 0, but 96 & 95 is 64, so
  // 96 is rejected.
  if (bins < 64 || bins > 8192 || (bins & (bins - 1)) != 0) {
    Log::Error("Audio", "GetSpectrumData needs a power of two from 64 to 8192 bins, not " + std::to_string(bins));
    std::fill(out, out + bins, 0.0f);
    return;
  }
  if (AudioModule* m = AudioModule::Current()) m->SourceSpectrum(*this, out, bins, channel, window);
  else std::fill(out, out + bins, 0.0f);
}

}  // namespace dj
