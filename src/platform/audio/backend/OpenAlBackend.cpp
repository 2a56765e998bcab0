// OpenAlBackend: streaming voices on OpenAL Soft, either on the system's sound card or
// on an ALC_SOFT_loopback device that renders stereo float on demand. The only file
// that includes the OpenAL headers.
//
// Two ways to stream a voice (see OpenAlStreaming):
// - In place: each voice owns one looping buffer (its ring) and blocks are copied into
//   it ahead of the play position, through a persistent mapping (AL_SOFTX_map_buffer,
//   which OpenAL Soft 1.19 has) or alBufferSubDataSOFT (AL_SOFT_buffer_sub_data, which
//   other versions have). The queue of blocks the module sees (Unqueue, Offset, a voice
//   that ran dry reading as stopped) is kept here, from the play position in the ring.
//   What has been played is zeroed again, so a voice that runs past its last block
//   plays silence, as a drained queue would.
// - Requeue: a buffer per block, queued and unqueued. OpenAL Soft allocates a list node
//   for every queued buffer, so this is only the fallback for a device with neither
//   extension.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/backend/AudioBackend.h"
#include "platform/core/Log.h"

// AL_SOFTX_map_buffer is not in the installed headers (it is still experimental).
#ifndef AL_MAP_WRITE_BIT_SOFT
#define AL_MAP_WRITE_BIT_SOFT 0x00000002
#define AL_MAP_PERSISTENT_BIT_SOFT 0x00000004
#endif
using AlBufferStorage = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, unsigned int);
using AlMapBuffer = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, unsigned int);
using AlUnmapBuffer = void(AL_APIENTRY*)(ALuint);
using AlFlushMappedBuffer = void(AL_APIENTRY*)(ALuint, ALsizei, ALsizei);

namespace dj {

namespace {

/// How blocks get into a voice's ring (all null: requeue instead).
struct RingWriters {
  PFNALBUFFERSUBDATASOFTPROC subData = nullptr;
  AlBufferStorage storage = nullptr;
  AlMapBuffer map = nullptr;
  AlUnmapBuffer unmap = nullptr;
  AlFlushMappedBuffer flush = nullptr;
  bool mapped() const { return storage && map && unmap && flush; }
  bool any() const { return mapped() || subData; }
};

// Ring length in frames: the most the module keeps queued, plus a block to write into,
// the frames kept behind the play position and spare.
constexpr int kRingFrames = (AudioBackend::kMaxQueued + 3) * AudioBackend::kMaxBlockFrames;
// Frames just behind the play position that are left alone when zeroing what was played
// (the resampler's history is kept by OpenAL, this is a margin).
constexpr int kBehind = 64;
// On a sound card, a voice that ran dry restarts this far ahead of the play position,
// which the device's mixer may already have passed.
constexpr int kRestartLead = 1024;

bool RequeueAsked() {
  const char* e = std::getenv("DJ_AUDIO_REQUEUE");
  return e && *e && std::strcmp(e, "0") != 0;
}

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback, int rate, LPALCRENDERSAMPLESSOFT render,
                RingWriters writers)
      : device_(device), context_(context), loopback_(loopback), rate_(rate), render_(render), writers_(writers) {
    if (writers_.any()) zeros_.assign(static_cast<size_t>(2 * kRingFrames), 0.0f);
  }

  /// True when voices stream in place.
  bool inPlace() const { return writers_.any(); }

  ~OpenAlBackend() override {
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_)
      if (v.used) Release(v);
    if (!freeBuffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string name() const override {
    std::string n = loopback_ ? "OpenAL loopback" : std::string("OpenAL ") + deviceName_;
    return inPlace() ? n : n + " (requeueing)";
  }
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
    Voice fresh;
    fresh.source = src;
    fresh.used = true;
    for (size_t i = 0; i < voices_.size(); ++i) {
      if (!voices_[i].used) {
        voices_[i] = fresh;
        return static_cast<int>(i);
      }
    }
    voices_.push_back(fresh);
    return static_cast<int>(voices_.size() - 1);
  }

  void DestroyVoice(int voice) override {
    if (Voice* v = Get(voice)) Release(*v);
  }

  bool Queue(int voice, const float* samples, int frames, int channels, int rate) override {
    Voice* v = Get(voice);
    if (!v || frames <= 0 || (channels != 1 && channels != 2)) return false;
    if (inPlace()) return RingQueue(*v, samples, frames, channels, rate);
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
    if (inPlace()) return RingUnqueue(*v);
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
    if (inPlace()) {
      RingTrack(*v);
      return v->ring.count > 0 ? static_cast<int>(std::max<int64_t>(0, v->ring.played - v->ring.oldest)) : 0;
    }
    ALint off = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &off);
    return std::max(0, off);
  }

  VoiceState State(int voice) override {
    Voice* v = Get(voice);
    if (!v) return VoiceState::Idle;
    ALint s = AL_INITIAL;
    alGetSourcei(v->source, AL_SOURCE_STATE, &s);
    if (s == AL_PLAYING && inPlace()) {
      // The ring loops for ever: a voice that has played all it was given reads as
      // stopped, as a drained queue does.
      RingTrack(*v);
      return v->ring.played >= v->ring.written ? VoiceState::Stopped : VoiceState::Playing;
    }
    switch (s) {
      case AL_PLAYING: return VoiceState::Playing;
      case AL_PAUSED: return VoiceState::Paused;
      case AL_STOPPED: return VoiceState::Stopped;
      default: return VoiceState::Idle;
    }
  }

  void Play(int voice) override {
    Voice* v = Get(voice);
    if (!v) return;
    if (inPlace()) {
      ALint s = AL_INITIAL;
      alGetSourcei(v->source, AL_SOURCE_STATE, &s);
      if (s == AL_PLAYING || !v->ring.buffer) return;  // already running (alSourcePlay would restart it)
      v->ring.seen = std::chrono::steady_clock::now();
    }
    alSourcePlay(v->source);
  }
  void Pause(int voice) override {
    if (Voice* v = Get(voice)) alSourcePause(v->source);
  }
  void Stop(int voice) override {
    Voice* v = Get(voice);
    if (!v) return;
    alSourceStop(v->source);
    if (inPlace()) {
      alSourceRewind(v->source);
      RingReset(*v);
      return;
    }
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
  // A voice's ring: positions count frames since the last Stop and map to the buffer
  // modulo kRingFrames. played <= written for a voice that has not run dry; everything
  // from `written` up to `zeroed + kRingFrames` is silence.
  struct Ring {
    ALuint buffer = 0;
    float* mapped = nullptr;     // the buffer's samples, when persistently mapped
    int channels = 0, rate = 0;  // the buffer's format
    int64_t played = 0;          // play position
    int64_t written = 0;         // end of the blocks written
    int64_t zeroed = 0;          // played frames before this are silence again
    int64_t oldest = 0;          // start of the oldest block not yet unqueued
    std::array<int, kMaxQueued> frames{};  // lengths of the queued blocks, oldest first
    int head = 0, count = 0;
    int dropped = 0;  // blocks thrown away by a restart, reported by the next Unqueue
    std::chrono::steady_clock::time_point seen{};  // when the position was last read (sound card)
  };
  struct Voice {
    ALuint source = 0;
    bool used = false;
    VoiceParams params;
    bool hasParams = false;
    Ring ring;
  };

  static ALenum FloatFormat(int channels) { return channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32; }

  /// Copies frames [from, from + n) of the ring's timeline into the buffer.
  void RingWrite(Ring& r, int64_t from, const float* samples, int n) {
    const ALenum format = FloatFormat(r.channels);
    const int frameBytes = r.channels * static_cast<int>(sizeof(float));
    while (n > 0) {
      const int at = static_cast<int>(from % kRingFrames);
      const int run = std::min(n, kRingFrames - at);
      if (r.mapped) {
        std::memcpy(r.mapped + static_cast<size_t>(at) * r.channels, samples, static_cast<size_t>(run) * frameBytes);
        writers_.flush(r.buffer, at * frameBytes, run * frameBytes);  // visible to the mixer thread
      } else {
        writers_.subData(r.buffer, format, samples, at * frameBytes, run * frameBytes);
      }
      samples += static_cast<size_t>(run) * r.channels;
      from += run;
      n -= run;
    }
  }

  /// Gives the voice a silent ring buffer of this format (only between a Stop and the
  /// first block: a buffer cannot change while a source holds it).
  bool RingAttach(Voice& v, int channels, int rate) {
    Ring& r = v.ring;
    const ALsizei bytes = kRingFrames * channels * static_cast<ALsizei>(sizeof(float));
    alGetError();
    alSourcei(v.source, AL_BUFFER, 0);
    if (r.mapped) writers_.unmap(r.buffer);
    r.mapped = nullptr;
    if (!r.buffer) alGenBuffers(1, &r.buffer);
    if (writers_.mapped()) {
      const unsigned int access = AL_MAP_WRITE_BIT_SOFT | AL_MAP_PERSISTENT_BIT_SOFT;
      writers_.storage(r.buffer, FloatFormat(channels), zeros_.data(), bytes, rate, access);
      r.mapped = static_cast<float*>(writers_.map(r.buffer, 0, bytes, access));
    } else {
      alBufferData(r.buffer, FloatFormat(channels), zeros_.data(), bytes, rate);
    }
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(r.buffer));
    alSourcei(v.source, AL_LOOPING, AL_TRUE);
    if (alGetError() != AL_NO_ERROR || (writers_.mapped() && !r.mapped)) {
      alSourcei(v.source, AL_BUFFER, 0);
      if (r.mapped) writers_.unmap(r.buffer);
      r.mapped = nullptr;
      r.channels = r.rate = 0;
      return false;
    }
    r.channels = channels;
    r.rate = rate;
    return true;
  }

  /// Reads the play position and zeroes what has been played. A sound card plays on
  /// while the game is held up; once that may have gone round the ring, the position
  /// means nothing and the voice starts over as if it had run dry.
  void RingTrack(Voice& v) {
    Ring& r = v.ring;
    if (!r.buffer || r.rate <= 0) return;
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return;
    if (!loopback_) {
      auto now = std::chrono::steady_clock::now();
      double away = std::chrono::duration<double>(now - r.seen).count();
      r.seen = now;
      // Doppler can raise the rate further; allow for twice the pitch.
      double couldPlay = away * r.rate * std::max(1.0f, v.params.pitch) * 2;
      if (state == AL_PLAYING && couldPlay >= kRingFrames - 2 * kMaxBlockFrames) {
        // Left stopped: the module finds it idle, queues from where its feed is and plays.
        const int blocks = r.count + r.dropped;
        alSourceStop(v.source);
        alSourceRewind(v.source);
        RingReset(v);
        r.dropped = blocks;
        return;
      }
    }
    ALint offset = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    const int64_t at = r.played % kRingFrames;
    r.played += (static_cast<int64_t>(offset) - at + kRingFrames) % kRingFrames;
    const int64_t zeroTo = std::min(r.played - kBehind, r.zeroed + kRingFrames);
    if (zeroTo > r.zeroed) {
      RingZero(r, r.zeroed, zeroTo);
      r.zeroed = zeroTo;
    }
  }

  void RingZero(Ring& r, int64_t from, int64_t to) {
    while (from < to) {
      int n = static_cast<int>(std::min<int64_t>(to - from, kRingFrames));
      RingWrite(r, from, zeros_.data(), n);
      from += n;
    }
  }

  /// Back to an empty, silent ring at position 0 (the source is stopped and rewound).
  void RingReset(Voice& v) {
    Ring& r = v.ring;
    if (r.buffer && r.written > r.zeroed) RingZero(r, r.zeroed, r.written);
    r.played = r.written = r.zeroed = r.oldest = 0;
    r.head = r.count = r.dropped = 0;
    r.seen = std::chrono::steady_clock::now();
  }

  bool RingQueue(Voice& v, const float* samples, int frames, int channels, int rate) {
    Ring& r = v.ring;
    if (frames > kMaxBlockFrames || r.count == kMaxQueued) return false;
    if (channels != r.channels || rate != r.rate) {
      // A new format only comes after a Stop; the ring is empty then.
      if (r.written != 0 || !RingAttach(v, channels, rate)) return false;
    }
    if (r.count == 0) {
      RingTrack(v);
      if (r.played >= r.written && r.written > 0) {
        // Ran dry and is still playing silence: go on just ahead of it.
        r.written = r.played + (loopback_ ? 0 : kRestartLead);
      }
      r.oldest = r.written;
    }
    if (r.written + frames > r.zeroed + kRingFrames) return false;
    alGetError();
    RingWrite(r, r.written, samples, frames);
    if (alGetError() != AL_NO_ERROR) return false;
    r.frames[(r.head + r.count) % kMaxQueued] = frames;
    ++r.count;
    r.written += frames;
    return true;
  }

  int RingUnqueue(Voice& v) {
    Ring& r = v.ring;
    RingTrack(v);
    int n = r.dropped;
    r.dropped = 0;
    while (r.count > 0 && r.oldest + r.frames[r.head] <= r.played) {
      r.oldest += r.frames[r.head];
      r.head = (r.head + 1) % kMaxQueued;
      --r.count;
      ++n;
    }
    return n;
  }
  Voice* Get(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
    return &voices_[voice];
  }
  void Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    if (v.ring.mapped) writers_.unmap(v.ring.buffer);
    if (v.ring.buffer) alDeleteBuffers(1, &v.ring.buffer);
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
  RingWriters writers_;        // none: requeue
  std::vector<float> zeros_;  // a silent ring's worth of stereo frames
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

// The ways of writing into a playing buffer the current context has, when in-place
// streaming is asked for.
RingWriters WritersFor(OpenAlStreaming streaming) {
  RingWriters w;
  if (streaming == OpenAlStreaming::Requeue || (streaming == OpenAlStreaming::Auto && RequeueAsked())) return w;
  if (alIsExtensionPresent("AL_SOFTX_map_buffer") || alIsExtensionPresent("AL_SOFT_map_buffer")) {
    w.storage = reinterpret_cast<AlBufferStorage>(alGetProcAddress("alBufferStorageSOFT"));
    w.map = reinterpret_cast<AlMapBuffer>(alGetProcAddress("alMapBufferSOFT"));
    w.unmap = reinterpret_cast<AlUnmapBuffer>(alGetProcAddress("alUnmapBufferSOFT"));
    w.flush = reinterpret_cast<AlFlushMappedBuffer>(alGetProcAddress("alFlushMappedBufferSOFT"));
    if (!w.mapped()) w = RingWriters{};
  }
  if (!w.mapped() && alIsExtensionPresent("AL_SOFT_buffer_sub_data"))
    w.subData = reinterpret_cast<PFNALBUFFERSUBDATASOFTPROC>(alGetProcAddress("alBufferSubDataSOFT"));
  return w;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlDeviceBackend(int sampleRate, OpenAlStreaming streaming) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string deviceName = spec ? spec : "";
  ALCint attrs[] = {ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!ContextReady(device, context)) return nullptr;
  ALCint rate = sampleRate;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  auto b = std::make_unique<OpenAlBackend>(device, context, false, rate > 0 ? rate : sampleRate, nullptr,
                                           WritersFor(streaming));
  b->SetDeviceName(deviceName);
  return b;
}

std::unique_ptr<AudioBackend> CreateOpenAlLoopbackBackend(int sampleRate, OpenAlStreaming streaming) {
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
  return std::make_unique<OpenAlBackend>(device, context, true, sampleRate, render, WritersFor(streaming));
}

}  // namespace dj
