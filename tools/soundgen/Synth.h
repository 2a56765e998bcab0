// Synth: the small toolbox the sound generator builds every effect and track from —
// a seeded random source, oscillators, a state-variable filter, envelopes, mono and
// stereo buffers, seamless loop joins and a 16-bit WAV writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

/// xorshift64*: the same numbers on every machine for a given seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  /// 0..1
  double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  /// -1..1
  double Bipolar() { return 2 * Uniform() - 1; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t s_;
};

/// Topology-preserving state-variable filter (stable while its cutoff moves).
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out Step(double x, double cutoffHz, double q, int rate = kRate) {
    // Coefficients are redesigned only when the cutoff moves by more than 0.2 %.
    if (std::abs(cutoffHz - fc_) > 0.002 * fc_ || q != q_) {
      fc_ = cutoffHz;
      q_ = q;
      double fc = std::clamp(cutoffHz, 10.0, 0.45 * rate);
      double g = std::tan(kPi * fc / rate);
      k = 1 / std::max(q, 0.05);
      a1 = 1 / (1 + g * (g + k));
      a2 = g * a1;
      a3 = g * a2;
    }
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
  }
  double Low(double x, double fc, double q = 0.7071) { return Step(x, fc, q).low; }
  double Band(double x, double fc, double q = 1) { return Step(x, fc, q).band; }
  double High(double x, double fc, double q = 0.7071) { return Step(x, fc, q).high; }

 private:
  double ic1_ = 0, ic2_ = 0;
  double fc_ = -1, q_ = -1;
  double k = 1, a1 = 0, a2 = 0, a3 = 0;
};

/// One-pole smoother / low-pass.
class OnePole {
 public:
  double Step(double x, double cutoffHz, int rate = kRate) {
    double a = 1 - std::exp(-2 * kPi * cutoffHz / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0;
};

/// Band-limited-enough sawtooth from a phase in cycles (polyBLEP smooths the jump).
inline double Saw(double phase, double inc) {
  double t = phase - std::floor(phase);
  double v = 2 * t - 1;
  if (inc > 0) {
    if (t < inc) { double x = t / inc; v -= x + x - x * x - 1; }
    else if (t > 1 - inc) { double x = (t - 1) / inc; v -= x * x + x + x + 1; }
  }
  return v;
}
inline double Square(double phase, double inc) {
  double t = phase - std::floor(phase);
  return Saw(t, inc) - Saw(t + 0.5, inc);
}
inline double Sine(double phase) { return std::sin(2 * kPi * phase); }
inline double Tri(double phase) {
  double t = phase - std::floor(phase);
  return 4 * std::abs(t - 0.5) - 1;
}

/// Attack then exponential decay: 0 before `t` = 0, peak 1 at `attack`, -60 dB after `decay`.
inline double Perc(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-6.9 * (t - attack) / decay);
}
/// Linear attack, hold, linear release envelope over [0, length].
inline double Ahr(double t, double attack, double length, double release) {
  if (t < 0 || t > length) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1;
  double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
  return std::min(a, r);
}
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
inline double Smoothstep(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

using Mono = std::vector<float>;

struct Stereo {
  Mono l, r;
  explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
  size_t size() const { return l.size(); }
  /// Left and right gains of a pan position, -1 (left) .. 1 (right), equal power.
  static void PanGains(double pan, double& gl, double& gr) {
    double a = (pan + 1) * kPi / 4;
    gl = std::cos(a) * 1.41421356;
    gr = std::sin(a) * 1.41421356;
  }
  void Add(size_t i, double v, double gl, double gr) {
    if (i >= l.size()) return;
    l[i] += static_cast<float>(v * gl);
    r[i] += static_cast<float>(v * gr);
  }
};

inline size_t Frames(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

/// Scales so the largest sample is `peak`.
inline void Normalize(Mono& x, double peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::abs(v));
  if (m > 0) for (float& v : x) v = static_cast<float>(v * peak / m);
}
inline void Normalize(Stereo& s, double peak) {
  float m = 0;
  for (size_t i = 0; i < s.size(); ++i) m = std::max({m, std::abs(s.l[i]), std::abs(s.r[i])});
  if (m > 0)
    for (size_t i = 0; i < s.size(); ++i) {
      s.l[i] = static_cast<float>(s.l[i] * peak / m);
      s.r[i] = static_cast<float>(s.r[i] * peak / m);
    }
}
/// Short fades at both ends so one-shots start and stop without a click.
inline void Edges(Mono& x, double fadeIn = 0.002, double fadeOut = 0.01) {
  size_t a = std::min(x.size(), Frames(fadeIn)), b = std::min(x.size(), Frames(fadeOut));
  for (size_t i = 0; i < a; ++i) x[i] *= static_cast<float>(i) / a;
  for (size_t i = 0; i < b; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / b;
}
/// Makes `x` (rendered `loopFrames` + `fadeFrames` long) loop seamlessly: the extra tail
/// is crossfaded (equal power) over the head, then cut off.
inline void JoinLoop(Mono& x, size_t loopFrames, size_t fadeFrames) {
  fadeFrames = std::min(fadeFrames, std::min(loopFrames, x.size() - loopFrames));
  for (size_t i = 0; i < fadeFrames; ++i) {
    double t = static_cast<double>(i) / fadeFrames;
    x[i] = static_cast<float>(x[i] * std::sin(t * kPi / 2) + x[loopFrames + i] * std::cos(t * kPi / 2));
  }
  x.resize(loopFrames);
}

/// Low-passes a loop as if it had been playing forever: the filter runs round it twice
/// and the second pass is kept, so the seam stays seamless.
inline void LoopLowPass(Mono& x, double cutoffHz, double q = 0.7071) {
  Svf f;
  for (float v : x) f.Low(v, cutoffHz, q);
  for (float& v : x) v = static_cast<float>(f.Low(v, cutoffHz, q));
}

/// Writes 16-bit PCM WAV (1 or 2 channels). Returns false when the file cannot be written.
bool WriteWav(const std::string& path, const Mono& left, const Mono* right = nullptr);
inline bool WriteWav(const std::string& path, const Stereo& s) { return WriteWav(path, s.l, &s.r); }

}  // namespace soundgen
