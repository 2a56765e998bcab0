// Biquad: cookbook low- and high-pass sections and the source filter chain.
#include "platform/audio/dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace dj {

namespace {
// Turns filter settings into normalised coefficients and runs interleaved audio through up to
// three second-order sections per channel. Configure decides whether the coefficients must be
// recomputed, Process reads them and advances each section's delay state, and Reset clears only
// that state. Configure has to come before Process, because with the default settings active() is
// false and the samples are left untouched.
constexpr double kPi = 3.14159265358979323846;
// Pole quality factors of a 4th-order Butterworth low-pass split into two sections.
constexpr double kButterworthQ4[2] = {0.54119610, 1.30656296};
}  // namespace

void Biquad::Design(Type type, double cutoffHz, double q, double sampleRate) {
  // The negated comparison also catches NaN, so a NaN, zero or negative rate falls back to 48000.
  if (!(sampleRate > 0)) sampleRate = 48000;
  // The finite check comes first because clamp does not repair NaN. At 48000 Hz the upper bound is
  // 23520 Hz, just under half the rate.
  double f = std::clamp(std::isfinite(cutoffHz) ? cutoffHz : 1000.0, 10.0, 0.49 * sampleRate);
  q = std::clamp(std::isfinite(q) ? q : 0.7071, 0.1, 100.0);
  double w = 2 * kPi * f / sampleRate;
  double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  double a0 = 1 + alpha;
  double b0, b1, b2;
  if (type == Type::LowPass) {
    b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
  } else {
    b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2;
  }
  // Dividing by a0 makes the leading feedback coefficient 1, which Biquad::Process and Response
  // both assume.
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
  a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
}

double Biquad::Response(double hz, double sampleRate) const {
  std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / sampleRate);
  std::complex<double> z2 = z1 * z1;
  return std::abs((b0_ + b1_ * z1 + b2_ * z2) / (1.0 + a1_ * z1 + a2_ * z2));
}

void FilterChain::Configure(const FilterSettings& s, double sampleRate) {
  // Cutoffs are compared with the last stored ones, so a slow sweep in tiny steps still triggers a
  // redesign once it has drifted 0.01 Hz in total.
  bool same = designed_ && rate_ == sampleRate && s.lowPass == settings_.lowPass && s.highPass == settings_.highPass &&
              std::abs(s.lowPassCutoff - settings_.lowPassCutoff) < 0.01f && s.lowPassQ == settings_.lowPassQ &&
              std::abs(s.highPassCutoff - settings_.highPassCutoff) < 0.01f && s.highPassQ == settings_.highPassQ;
  if (same) return;
  // This needs the previous settings, so it must run before settings_ is overwritten. Without it a
  // re-enabled stage would replay old delay state.
  if (s.lowPass && !settings_.lowPass)
    for (auto& ch : low_) for (auto& b : ch) b.Reset();
  if (s.highPass && !settings_.highPass)
    for (auto& b : high_) b.Reset();
  settings_ = s;
  rate_ = sampleRate;
  designed_ = true;
  // The resonance field scales the sharper section: 1 keeps the flat Butterworth shape.
  double lowQ = kButterworthQ4[1] * std::max(0.1f, s.lowPassQ);
  for (auto& ch : low_) {
    ch[0].Design(Biquad::Type::LowPass, s.lowPassCutoff, kButterworthQ4[0], sampleRate);
    ch[1].Design(Biquad::Type::LowPass, s.lowPassCutoff, lowQ, sampleRate);
  }
  for (auto& b : high_) b.Design(Biquad::Type::HighPass, s.highPassCutoff, s.highPassQ, sampleRate);
}

void FilterChain::Process(float* samples, int frames, int channels) {
  if (!active()) return;
  int n = std::min(channels, 2);
  for (int i = 0; i < frames; ++i) {
    // The stride uses the real channel count, while the inner loop stops at two.
    float* frame = samples + static_cast<size_t>(i) * channels;
    for (int c = 0; c < n; ++c) {
      float x = frame[c];
      if (settings_.lowPass) x = low_[c][1].Process(low_[c][0].Process(x));
      if (settings_.highPass) x = high_[c].Process(x);
      frame[c] = x;
    }
  }
}

void FilterChain::Reset() {
  for (auto& ch : low_) for (auto& b : ch) b.Reset();
  for (auto& b : high_) b.Reset();
}

}  // namespace dj
