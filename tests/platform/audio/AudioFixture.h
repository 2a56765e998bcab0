// AudioFixture: an engine with the audio module on the loopback output recording into
// memory, tone clips made in code, and measurements on what was recorded.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace dj::test {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

/// A sine of `hz` at `amplitude` lasting `seconds`, at `rate`, in every channel.
inline std::unique_ptr<AudioClip> Tone(double hz, double seconds, float amplitude = 0.5f, int rate = kRate,
                                       int channels = 1) {
  int frames = static_cast<int>(std::lround(seconds * rate));
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i) * channels + c] = amplitude * static_cast<float>(std::sin(2 * kPi * hz * i / rate));
  return AudioClip::Create("tone", std::move(s), channels, rate);
}

/// A constant level lasting `seconds` (sums of overlapping copies are easy to read).
inline std::unique_ptr<AudioClip> Level(float value, double seconds, int rate = kRate) {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)), value);
  return AudioClip::Create("level", std::move(s), 1, rate);
}

/// Interleaved stereo recording: helpers over one channel between two times.
struct Recording {
  const std::vector<float>& s;
  int rate = kRate;
  int64_t frames() const { return static_cast<int64_t>(s.size() / 2); }
  float At(int64_t frame, int ch) const { return s[static_cast<size_t>(2 * frame + ch)]; }
  int64_t F(double t) const { return std::clamp<int64_t>(std::llround(t * rate), 0, frames()); }
  double Rms(double t0, double t1, int ch = 0) const {
    double e = 0;
    int64_t a = F(t0), b = F(t1);
    for (int64_t i = a; i < b; ++i) e += At(i, ch) * At(i, ch);
    return b > a ? std::sqrt(e / (b - a)) : 0;
  }
  double Mean(double t0, double t1, int ch = 0) const {
    double e = 0;
    int64_t a = F(t0), b = F(t1);
    for (int64_t i = a; i < b; ++i) e += At(i, ch);
    return b > a ? e / (b - a) : 0;
  }
  /// Frequency from upward zero crossings (interpolated) between two times.
  double Frequency(double t0, double t1, int ch = 0) const {
    int64_t a = F(t0), b = F(t1);
    double first = -1, last = -1;
    int crossings = 0;
    for (int64_t i = a + 1; i < b; ++i) {
      float p = At(i - 1, ch), q = At(i, ch);
      if (p < 0 && q >= 0) {
        double at = (i - 1) + p / (p - q);
        if (first < 0) first = at;
        last = at;
        ++crossings;
      }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0;
  }
};

inline double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(AudioModule::Backend::Loopback); }

  void Open(AudioModule::Backend backend) {
    engine.reset();
    audio.reset();
    audio = AudioModule::Create(backend, kRate);
    if (backend == AudioModule::Backend::Loopback && audio->backend() != AudioModule::Backend::Loopback)
      GTEST_SKIP() << "OpenAL could not open a loopback device here (" << audio->backendName()
                   << "); audio output cannot be measured";
    engine = std::make_unique<Engine>();
    engine->AddModule(audio.get());
    ASSERT_TRUE(audio->StartCapture().ok());
  }

  void TearDown() override {
    engine.reset();
    audio.reset();
  }

  AudioSource* MakeSource(AudioClip* clip, const char* name = "Speaker") {
    SceneObject* o = engine->activeScene().CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }

  /// Runs frames of 1/60 s (unscaled) for `seconds`.
  void Run(double seconds) {
    int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) engine->Tick(1.0 / 60);
  }
  /// Seconds recorded so far.
  double Now() const { return static_cast<double>(audio->captured().size() / 2) / kRate; }
  Recording rec() const { return Recording{audio->captured()}; }

  std::unique_ptr<AudioModule> audio;
  std::unique_ptr<Engine> engine;
};

}  // namespace dj::test
