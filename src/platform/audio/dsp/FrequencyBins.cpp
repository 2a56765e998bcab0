// FrequencyBins: windows and an in-place complex FFT over interleaved re/im pairs.
#include "platform/audio/dsp/FrequencyBins.h"

#include <cmath>
#include <utility>

namespace dj {

namespace {
// Weights a block of samples with a window, transforms it and scales the result to per-bin
// amplitudes. Compute fills the caller's scratch buffer with complex pairs, Fft transforms that
// buffer in place, and Compute reads the first half back. Nothing is allocated and no state is
// kept between calls.
constexpr double kPi = 3.14159265358979323846;

void Fft(float* data, int n) {  // data: n complex values as re, im pairs
  // Reorders the values by bit-reversed index, with j counting in reversed binary. For n = 8, i =
  // 1, 2, 3 gives j = 4, 2, 6. The i < j test swaps each pair once; swapping twice would undo it.
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
  }
  // Each pass merges neighbouring transforms of len / 2 values into ones of len, which relies on
  // the reordering above.
  for (int len = 2; len <= n; len <<= 1) {
    double ang = -2 * kPi / len;
    for (int i = 0; i < n; i += len) {
      for (int k = 0; k < len / 2; ++k) {
        double wr = std::cos(ang * k), wi = std::sin(ang * k);
        float* a = data + 2 * (i + k);
        float* b = data + 2 * (i + k + len / 2);
        double br = b[0] * wr - b[1] * wi, bi = b[0] * wi + b[1] * wr;
        // b is written first because both results need the old a.
        b[0] = static_cast<float>(a[0] - br);
        b[1] = static_cast<float>(a[1] - bi);
        a[0] = static_cast<float>(a[0] + br);
        a[1] = static_cast<float>(a[1] + bi);
      }
    }
  }
}
}  // namespace

float FrequencyBins::Window(FFTWindow window, int i, int n) {
  // A single sample would otherwise divide by zero below.
  if (n <= 1) return 1;
  double x = static_cast<double>(i) / (n - 1);
  switch (window) {
    case FFTWindow::Rectangular: return 1;
    case FFTWindow::Triangle: return static_cast<float>(1 - std::abs(2 * x - 1));
    case FFTWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(2 * kPi * x));
    case FFTWindow::Hanning: return static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * x));
    case FFTWindow::Blackman:
      return static_cast<float>(0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x));
    case FFTWindow::BlackmanHarris:
      return static_cast<float>(0.35875 - 0.48829 * std::cos(2 * kPi * x) + 0.14128 * std::cos(4 * kPi * x) -
                                0.01168 * std::cos(6 * kPi * x));
  }
  return 1;
}

bool FrequencyBins::Compute(const float* samples, int bins, FFTWindow window, float* out, float* scratch) {
  // A power of two shares no bits with its predecessor: 8 & 7 is 0, but 6 & 5 is 4.
  if (bins < 1 || bins > 8192 || (bins & (bins - 1)) != 0) return false;
  int n = 2 * bins;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    float w = Window(window, i, n);
    sum += w;
    scratch[2 * i] = samples[i] * w;
    scratch[2 * i + 1] = 0;
  }
  Fft(scratch, n);
  // A sine's energy is split between a bin and its mirror, hence the 2. With a rectangular window
  // of 8 samples, amplitude 1 peaks at 4, and 4 * 2 / 8 gives 1. The sum is 0 for a two-sample
  // triangle window.
  double scale = sum > 0 ? 2.0 / sum : 0;
  for (int k = 0; k < bins; ++k)
    out[k] = static_cast<float>(std::hypot(scratch[2 * k], scratch[2 * k + 1]) * scale);
  return true;
}

}  // namespace dj
