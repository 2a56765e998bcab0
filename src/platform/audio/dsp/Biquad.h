// Biquad: second-order IIR sections (low-pass, high-pass) designed from the audio
// cookbook formulas, and the filter chains the low- and high-pass components use.
// Plain math with no allocation; samples are processed in place.
#pragma once

namespace dj {

/// One second-order section in transposed direct form II.
class Biquad {
 public:
  enum class Type { LowPass, HighPass };

  /// Designs the section. `cutoffHz` is clamped to 10 Hz .. 0.49 of `sampleRate`;
  /// `q` to 0.1 .. 100 (0.7071 is maximally flat).
  void Design(Type type, double cutoffHz, double q, double sampleRate);
  /// Clears the delay state (the next sample starts from silence).
  void Reset() { z1_ = z2_ = 0; }
  float Process(float x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }
  /// Magnitude response at `hz` (1 = unchanged), for documentation and tests.
  double Response(double hz, double sampleRate) const;

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

/// The settings of a source's filters for one block: a disabled stage passes samples.
struct FilterSettings {
  bool lowPass = false;
  float lowPassCutoff = 5000;  // Hz
  float lowPassQ = 1;          // resonance of the steep section; 1 = flat (Butterworth)
  bool highPass = false;
  float highPassCutoff = 5000; // Hz
  float highPassQ = 1;
};

/// Low-pass (4th order, 24 dB per octave) then high-pass (2nd order, resonant) for up to
/// two channels. Designs are refreshed only when a setting changes.
class FilterChain {
 public:
  /// Applies `settings` at `sampleRate`. A stage that becomes enabled starts from silence.
  void Configure(const FilterSettings& settings, double sampleRate);
  bool active() const { return settings_.lowPass || settings_.highPass; }
  /// Filters `frames` interleaved frames of `channels` (1 or 2; extra channels pass).
  void Process(float* samples, int frames, int channels);
  void Reset();

 private:
  FilterSettings settings_;
  double rate_ = 0;
  bool designed_ = false;
  Biquad low_[2][2];  // [channel][section]
  Biquad high_[2];
};

}  // namespace dj
