// AudioModule: the engine module behind every AudioSource. It opens an output (a sound
// card through OpenAL, an OpenAL loopback device that renders on demand, or a null
// output), streams each playing clip through the source's filters into voices, keeps 3D
// positions and the listener pose in step each frame, and can capture what was played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/dsp/FrequencyBins.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace dj {

class AudioBackend;
class AudioClip;
class AudioSource;

class AudioModule final : public EngineModule {
 public:
  enum class Backend {
    Auto,      ///< the sound card when one opens, else Loopback, else Null
    Device,    ///< the system's default sound card (else Null)
    Loopback,  ///< no sound card: renders each frame's audio on demand (else Null)
    Null,      ///< keeps time, makes no sound
  };

  /// Opens an output and makes this the current module. Never null: an output that
  /// cannot open falls back as listed above, with one warning line. `sampleRate` in Hz
  /// (8000..192000). Add it to the engine with Engine::AddModule.
  static std::unique_ptr<AudioModule> Create(Backend backend = Backend::Auto, int sampleRate = 48000);
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  /// The module sources talk to (the latest created one still alive), or null.
  static AudioModule* Current();

  /// The output that actually opened (Device, Loopback or Null).
  Backend backend() const { return kind_; }
  const std::string& backendName() const { return backendName_; }
  int sampleRate() const { return rate_; }

  /// Starts recording everything rendered as stereo: into a WAV file at `path`, or into
  /// memory (captured()) when `path` is empty. Only the Loopback and Null outputs can
  /// record; a sound card output fails with a message.
  Status StartCapture(const std::string& path = {});
  /// Ends the recording and finishes the file.
  void StopCapture();
  bool capturing() const { return capturing_; }
  /// Interleaved stereo samples recorded into memory since StartCapture("").
  const std::vector<float>& captured() const { return memory_; }
  void ClearCaptured() { memory_.clear(); }

  /// Renders `seconds` of audio now, as a frame of that length would (Loopback, Null).
  void Advance(double seconds);

  /// Voices alive (clips and one-shots), for tests and the debug overlay.
  int activeVoiceCount() const;

  // EngineModule: each frame's audio is synced and rendered at the end of the frame,
  // advancing by the frame's unscaled time (audio goes on while the game is paused).
  void EndFrame(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  // Called by AudioSource.
  void Play(AudioSource& source);
  void Pause(AudioSource& source);
  void UnPause(AudioSource& source);
  void Stop(AudioSource& source);
  void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale);
  float SourceTime(const AudioSource& source) const;
  void SetSourceTime(AudioSource& source, float seconds);
  void SourceSpectrum(const AudioSource& source, float* out, int bins, int channel, FFTWindow window) const;
  /// Ends every voice of a source that is going away.
  void Release(AudioSource& source);

 private:
  struct Impl;
  AudioModule(std::unique_ptr<AudioBackend> backend, Backend kind);
  void Step(double seconds, bool syncPoses);

  std::unique_ptr<Impl> impl_;
  std::unique_ptr<AudioBackend> out_;
  Backend kind_;
  std::string backendName_;
  int rate_;
  bool capturing_ = false;
  std::vector<float> memory_;
};

}  // namespace dj
