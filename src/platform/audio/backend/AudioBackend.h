// AudioBackend: what an output must provide to the audio module — streaming voices that
// play queued blocks of float frames with gain, pitch and a listener-relative position,
// and (for the loopback and null outputs) rendering on demand. Backends: OpenAL (a
// sound card or ALC_SOFT_loopback) and Null (keeps time, produces silence).
#pragma once

#include <memory>
#include <string>

namespace dj {

/// Per-voice settings, pushed every frame. Positions are listener-relative in the
/// output's axes (x right, y up, -z ahead), in metres.
struct VoiceParams {
  float gain = 1;         // linear, 0..8
  float pitch = 1;        // playback rate multiplier, > 0
  bool spatial = false;   // false: plays straight to the speakers (2D)
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};  // m/s, already scaled by the source's doppler level
  float minDistance = 1;  // m, full volume inside
  float maxDistance = 500;  // m, attenuation stops here
  float rolloff = 1;      // 0 = no distance attenuation
};

class AudioBackend {
 public:
  enum class VoiceState { Idle, Playing, Paused, Stopped };

  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  /// Output frames per second.
  virtual int sampleRate() const = 0;
  /// True when audio advances only through Render (loopback, null).
  virtual bool rendersOnDemand() const = 0;
  /// Most blocks a voice may have queued, and most frames in one block.
  static constexpr int kMaxQueued = 64;
  static constexpr int kMaxBlockFrames = 1024;

  /// A new voice id (>= 0), or -1 when the output has no more voices.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  /// Appends a block of `frames` (up to kMaxBlockFrames) interleaved frames (`channels`
  /// 1 or 2) at `rate` Hz. Every block of a voice between two Stops has the same
  /// channels and rate. The null output and in-place OpenAL streaming allocate nothing
  /// here once the voice holds a block of that format.
  virtual bool Queue(int voice, const float* samples, int frames, int channels, int rate) = 0;
  /// Removes finished blocks; returns how many.
  virtual int Unqueue(int voice) = 0;
  /// Frames already played of the oldest block still queued.
  virtual int Offset(int voice) = 0;
  virtual VoiceState State(int voice) = 0;
  virtual void Play(int voice) = 0;
  virtual void Pause(int voice) = 0;
  /// Stops and drops every queued block.
  virtual void Stop(int voice) = 0;
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  virtual void SetListenerGain(float gain) = 0;
  /// Mixes `frames` stereo frames into `out` (interleaved L, R) and advances time.
  /// Only for backends that render on demand.
  virtual void Render(float* out, int frames) = 0;
};

/// How an OpenAL voice takes its blocks. `InPlace` writes them into one looping buffer
/// per voice, which allocates nothing per block; it needs a way to write into a playing
/// buffer (AL_SOFTX_map_buffer or AL_SOFT_buffer_sub_data) and is Requeue without one.
/// `Requeue` queues and unqueues a buffer per block; OpenAL Soft allocates a list node
/// for every queued buffer. `Auto` (what AudioModule opens) is InPlace, or Requeue when
/// `$DJ_AUDIO_REQUEUE` is set to anything but "" or "0".
enum class OpenAlStreaming { Auto, InPlace, Requeue };

/// Opens a sound card through OpenAL (the system's default device). Null when none.
std::unique_ptr<AudioBackend> CreateOpenAlDeviceBackend(int sampleRate,
                                                        OpenAlStreaming streaming = OpenAlStreaming::Auto);
/// Opens an OpenAL loopback device rendering stereo float. Null when unavailable.
std::unique_ptr<AudioBackend> CreateOpenAlLoopbackBackend(int sampleRate,
                                                          OpenAlStreaming streaming = OpenAlStreaming::Auto);
/// A backend with no output: voices advance in time and Render writes silence.
std::unique_ptr<AudioBackend> CreateNullBackend(int sampleRate);

}  // namespace dj
