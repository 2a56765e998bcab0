// VehicleAudioFixture: the vehicle fixture with the audio module on the loopback output
// recording into memory, sine clips made in code to tell the engine layers apart in the
// recording, and a Goertzel reading of one frequency.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../VehicleFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"

namespace dj::test {

/// The audio module outlives the engine: it is a base listed before the engine's.
struct LoopbackAudio {
  std::unique_ptr<AudioModule> audio = AudioModule::Create(AudioModule::Backend::Loopback, 48000);
};

class VehicleAudioFixture : public LoopbackAudio, public VehicleFixture {
 protected:
  static constexpr int kRate = 48000;

  void SetUp() override {
    VehicleFixture::SetUp();
    if (audio->backend() != AudioModule::Backend::Loopback)
      GTEST_SKIP() << "no OpenAL loopback device here (" << audio->backendName() << ")";
    engine.AddModule(audio.get());
    ASSERT_TRUE(audio->StartCapture().ok());
  }

  /// A one-second sine of whole cycles (loops without a seam).
  AudioClip* Sine(int hz, float amplitude = 0.5f) {
    std::vector<float> s(kRate);
    for (int i = 0; i < kRate; ++i) s[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / kRate));
    clips_.push_back(AudioClip::Create("sine_" + std::to_string(hz), std::move(s), 1, kRate));
    return clips_.back().get();
  }

  /// Amplitude of `hz` in the left channel of the last `seconds` recorded (Hann window).
  double Amplitude(double hz, double seconds) const {
    const std::vector<float>& s = audio->captured();
    const size_t frames = s.size() / 2, n = std::min(frames, static_cast<size_t>(seconds * kRate));
    const size_t a = frames - n;
    double re = 0, im = 0, wsum = 0;
    for (size_t i = 0; i < n; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1));
      const double ph = 2 * M_PI * hz * static_cast<double>(i) / kRate;
      re += w * s[2 * (a + i)] * std::cos(ph);
      im += w * s[2 * (a + i)] * std::sin(ph);
      wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
  }

  /// The frequency with the largest amplitude between lo and hi (0.25 Hz steps).
  double Peak(double lo, double hi, double seconds) const {
    double best = lo, bestA = -1;
    for (double f = lo; f <= hi; f += 0.25) {
      const double a = Amplitude(f, seconds);
      if (a > bestA) bestA = a, best = f;
    }
    return best;
  }

  std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace dj::test
