// OpenAlBackend: streaming voices on OpenAL Soft, either on the system's sound card or
// on an ALC_SOFT_loopback device that renders stereo float on demand. The only file
// that includes the OpenAL headers.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio/backend/AudioBackend.h"
#include "platform/core/Log.h"

namespace dj {

namespace {

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback, int rate, LPALCRENDERSAMPLESSOFT render)
      : device_(device), context_(context), loopback_(loopback), rate_(rate), render_(render) {}

  ~OpenAlBackend() override {
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_)
      if (v.used) Release(v);
    if (!freeBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string name() const override { return loopback_ ? "OpenAL loopback" : std::string("OpenAL ") + deviceName_; }
  int sampleRate() const override { return rate_; }
  bool rendersOnDemand() const override { return loopback_; }

  int CreateVoice() override {
    ALuint src = 0;
    alGetError();
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(src, AL_MAX_GAIN, 8.0f);
    alSourcei(src, AL_LOOPING, AL_FALSE);
    for (size_t i = 0; i < voices_.size(); ++i) {
      if (!voices_[i].used) {
        voices_[i] = Voice{src, true, {}, false};
        return static_cast<int>(i);
      }
    }
    voices_.push_back(Voice{src, true, {}, false});
    return static_cast<int>(voices_.size() - 1);
  }

  void DestroyVoice(int voice) override {
    if (Voice* v = Get(voice)) Release(*v);
  }

  bool Queue(int voice, const float* samples, int frames, int channels, int rate) override {
    Voice* v = Get(voice);
    if (!v || frames <= 0 || (channels != 1 && channels != 2)) return false;
    ALuint buf = 0;
    if (!freeBuffers_.empty()) {
      buf = freeBuffers_.back();
      freeBuffers_.pop_back();
    } else {
      alGenBuffers(1, &buf);
    }
    alGetError();
    alBufferData(buf, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples,
                 frames * channels * static_cast<ALsizei>(sizeof(float)), rate);
    alSourceQueueBuffers(v->source, 1, &buf);
    if (alGetError() != AL_NO_ERROR) {
      freeBuffers_.push_back(buf);
      return false;
    }
    return true;
  }

  int Unqueue(int voice) override {
    Voice* v = Get(voice);
    if (!v) return 0;
    ALint done = 0;
    alGetSourcei(v->source, AL_BUFFERS_PROCESSED, &done);
    if (done <= 0) return 0;
    ALuint names[kMaxQueued];
    int total = 0;
    while (done > 0) {
      int n = std::min<int>(done, kMaxQueued);
      alSourceUnqueueBuffers(v->source, n, names);
      freeBuffers_.insert(freeBuffers_.end(), names, names + n);
      done -= n;
      total += n;
    }
    return total;
  }

  int Offset(int voice) override {
    Voice* v = Get(voice);
    if (!v) return 0;
    ALint off = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &off);
    return std::max(0, off);
  }

  VoiceState State(int voice) override {
    Voice* v = Get(voice);
    if (!v) return VoiceState::Idle;
    ALint s = AL_INITIAL;
    alGetSourcei(v->source, AL_SOURCE_STATE, &s);
    switch (s) {
      case AL_PLAYING: return VoiceState::Playing;
      case AL_PAUSED: return VoiceState::Paused;
      case AL_STOPPED: return VoiceState::Stopped;
      default: return VoiceState::Idle;
    }
  }

  void Play(int voice) override {
    if (Voice* v = Get(voice)) alSourcePlay(v->source);
  }
  void Pause(int voice) override {
    if (Voice* v = Get(voice)) alSourcePause(v->source);
  }
  void Stop(int voice) override {
    Voice* v = Get(voice);
    if (!v) return;
    alSourceStop(v->source);
    Unqueue(voice);
    alSourceRewind(v->source);
  }

  void SetParams(int voice, const VoiceParams& p) override {
    Voice* v = Get(voice);
    if (!v) return;
    const VoiceParams& o = v->params;
    bool first = !v->hasParams;
    ALuint s = v->source;
    if (first || o.gain != p.gain) alSourcef(s, AL_GAIN, p.gain);
    if (first || o.pitch != p.pitch) alSourcef(s, AL_PITCH, p.pitch);
    if (first || o.spatial != p.spatial) {
      // A 2D voice goes straight to the matching speakers at its own level.
      alSourcei(s, AL_DIRECT_CHANNELS_SOFT, p.spatial ? AL_FALSE : AL_TRUE);
    }
    if (first || std::memcmp(o.position, p.position, sizeof p.position) != 0) alSourcefv(s, AL_POSITION, p.position);
    if (first || std::memcmp(o.velocity, p.velocity, sizeof p.velocity) != 0) alSourcefv(s, AL_VELOCITY, p.velocity);
    if (first || o.minDistance != p.minDistance) alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
    if (first || o.maxDistance != p.maxDistance) alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
    if (first || o.rolloff != p.rolloff) alSourcef(s, AL_ROLLOFF_FACTOR, p.rolloff);
    v->params = p;
    v->hasParams = true;
  }

  void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void Render(float* out, int frames) override {
    if (loopback_ && render_) render_(device_, out, frames);
    else std::fill(out, out + 2 * frames, 0.0f);
  }

  void SetDeviceName(std::string n) { deviceName_ = std::move(n); }

 private:
  struct Voice {
    ALuint source = 0;
    bool used = false;
    VoiceParams params;
    bool hasParams = false;
  };
  Voice* Get(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
    return &voices_[voice];
  }
  void Release(Voice& v) {
    alSourceStop(v.source);
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    std::vector<ALuint> names(static_cast<size_t>(std::max(0, queued)));
    if (queued > 0) alSourceUnqueueBuffers(v.source, queued, names.data());
    freeBuffers_.insert(freeBuffers_.end(), names.begin(), names.end());
    alDeleteSources(1, &v.source);
    v = Voice{};
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  int rate_;
  LPALCRENDERSAMPLESSOFT render_;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::vector<ALuint> freeBuffers_;
};

bool ContextReady(ALCdevice* device, ALCcontext* context) {
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  if (!alIsExtensionPresent("AL_EXT_FLOAT32") || !alIsExtensionPresent("AL_SOFT_direct_channels")) {
    Log::Warning("Audio", "OpenAL lacks float buffers or direct channels; audio output is off");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlDeviceBackend(int sampleRate) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string deviceName = spec ? spec : "";
  ALCint attrs[] = {ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!ContextReady(device, context)) return nullptr;
  ALCint rate = sampleRate;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  auto b = std::make_unique<OpenAlBackend>(device, context, false, rate > 0 ? rate : sampleRate, nullptr);
  b->SetDeviceName(deviceName);
  return b;
}

std::unique_ptr<AudioBackend> CreateOpenAlLoopbackBackend(int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                    ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!ContextReady(device, context)) return nullptr;
  return std::make_unique<OpenAlBackend>(device, context, true, sampleRate, render);
}

}  // namespace dj
