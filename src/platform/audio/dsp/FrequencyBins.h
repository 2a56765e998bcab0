// FrequencyBins: window functions and a radix-2 FFT turning a block of samples into the
// magnitudes of its frequency bins (the DJ light sync reads these from sources).
#pragma once

namespace dj {

/// Window applied to the block before the transform.
enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

struct FrequencyBins {
  /// Weight of sample `i` of `n` under `window` (0..1).
  static float Window(FFTWindow window, int i, int n);
  /// Magnitudes of `bins` bins from `2 * bins` samples (`bins` a power of two, 1..8192).
  /// Bin k covers frequencies around k * rate / (2 * bins). A sine of amplitude A centred
  /// on a bin reads about A there. `scratch` must hold 4 * bins floats. Returns false
  /// (and writes nothing) when `bins` is not a power of two in range.
  static bool Compute(const float* samples, int bins, FFTWindow window, float* out, float* scratch);
};

}  // namespace dj
