// Noise: the building blocks of generated textures: integer hashes, periodic value and
// gradient noise, fBm, cellular (Worley) distances and soft stripes. Every function takes
// coordinates in lattice cells and an integer period per axis, and repeats exactly after
// it, so a texture that samples (u * period, v * period) over u, v in [0, 1) tiles without
// a seam. Results depend only on the arguments (no global state): same seed, same bytes.
#pragma once

#include <cstdint>

namespace dj::texgen {

/// A well-mixed 32-bit hash of two lattice coordinates and a seed.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
/// Hash(x, y, seed) mapped to [0, 1).
float Hash01(int32_t x, int32_t y, uint32_t seed);
/// i modulo period, always in [0, period).
int Wrap(int i, int period);

/// Smoothly interpolated random lattice values, in [0, 1].
float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed);
/// Gradient noise (random unit gradients at the lattice points), in [-1, 1], 0 at lattice points.
float GradientNoise(float x, float y, int periodX, int periodY, uint32_t seed);

enum class NoiseKind { Value, Gradient };
/// Fractal sum of `octaves` layers, each at twice the frequency (and period) of the one
/// before and `gain` times its amplitude; normalised to [0, 1]. (u, v) in texture units:
/// the first octave has periodX × periodY cells over one tile.
float Fbm(NoiseKind kind, float u, float v, int periodX, int periodY, int octaves, float gain, uint32_t seed);

struct Cell {
  float f1 = 0;      ///< distance to the nearest feature point, in cells
  float f2 = 0;      ///< distance to the second nearest
  uint32_t id = 0;   ///< hash of the nearest point's (wrapped) cell: a stable random per cell
};
/// Worley noise: one feature point per cell, moved up to `jitter` (0..1) of a cell from its
/// centre. (u, v) in texture units; periodX × periodY cells over one tile.
Cell Cellular(float u, float v, int periodX, int periodY, float jitter, uint32_t seed);

/// A soft square wave over t (period 1): 1 for frac(t) in [0, duty), 0 elsewhere, with edges
/// `soft` wide (in units of t) so stripes anti-alias.
float Stripe(float t, float duty, float soft);
/// Hermite smoothstep of x between e0 and e1.
float SmoothStep(float e0, float e1, float x);

}  // namespace dj::texgen
