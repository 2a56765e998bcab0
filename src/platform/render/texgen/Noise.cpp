// Noise: hashes, periodic lattice noise, fBm, Worley cells and stripes.
#include "platform/render/texgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace dj::texgen {

namespace {
// Each step can be undone, so different inputs give different outputs, but 0 maps to 0. Hash adds
// a constant to the seed so that seed 0 at (0, 0) does not hash to 0.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }  // quintic: smooth second derivative
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Sixteen unit gradients spread evenly around the circle.
constexpr float kGrad[16][2] = {
    {1.0f, 0.0f},         {0.92388f, 0.38268f},  {0.70711f, 0.70711f},  {0.38268f, 0.92388f},
    {0.0f, 1.0f},         {-0.38268f, 0.92388f}, {-0.70711f, 0.70711f}, {-0.92388f, 0.38268f},
    {-1.0f, 0.0f},        {-0.92388f, -0.38268f}, {-0.70711f, -0.70711f}, {-0.38268f, -0.92388f},
    {0.0f, -1.0f},        {0.38268f, -0.92388f}, {0.70711f, -0.70711f}, {0.92388f, -0.38268f}};

float GradDot(int ix, int iy, int px, int py, uint32_t seed, float dx, float dy) {
  // The corner is wrapped for the hash while dx and dy stay unwrapped: with px 8, corner 8 takes
  // the gradient of corner 0, which closes the seam. The top four bits index the 16 gradients.
  const float* g = kGrad[Hash(Wrap(ix, px), Wrap(iy, py), seed) >> 28];
  return g[0] * dx + g[1] * dy;
}
}  // namespace

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = Mix(seed + 0x9E3779B9u);
  h = Mix(h ^ static_cast<uint32_t>(x));
  h = Mix(h ^ (static_cast<uint32_t>(y) * 0x2545F491u));
  return h;
}

// Keeps 24 bits, which a float holds exactly, so the largest result stays below 1.
float Hash01(int32_t x, int32_t y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

int Wrap(int i, int period) {
  if (period <= 0) return i;
  int r = i % period;
  // The % operator keeps the sign of i, so Wrap(-1, 8) gets -1 here and returns 7.
  return r < 0 ? r + period : r;
}

float ValueNoise(float x, float y, int px, int py, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = Fade(x - fx), ty = Fade(y - fy);
  int x0 = Wrap(ix, px), x1 = Wrap(ix + 1, px), y0 = Wrap(iy, py), y1 = Wrap(iy + 1, py);
  float a = Lerp(Hash01(x0, y0, seed), Hash01(x1, y0, seed), tx);
  float b = Lerp(Hash01(x0, y1, seed), Hash01(x1, y1, seed), tx);
  return Lerp(a, b, ty);
}

float GradientNoise(float x, float y, int px, int py, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float dx = x - fx, dy = y - fy;
  float n00 = GradDot(ix, iy, px, py, seed, dx, dy);
  float n10 = GradDot(ix + 1, iy, px, py, seed, dx - 1, dy);
  float n01 = GradDot(ix, iy + 1, px, py, seed, dx, dy - 1);
  float n11 = GradDot(ix + 1, iy + 1, px, py, seed, dx - 1, dy - 1);
  float tx = Fade(dx), ty = Fade(dy);
  // 2D gradient noise peaks at sqrt(1/2); scale to about [-1, 1].
  return std::clamp(Lerp(Lerp(n00, n10, tx), Lerp(n01, n11, tx), ty) * 1.41421f, -1.0f, 1.0f);
}

float Fbm(NoiseKind kind, float u, float v, int px, int py, int octaves, float gain, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  int fx = px, fy = py;
  for (int o = 0; o < std::max(1, octaves); ++o) {
    // A seed per octave keeps the layers from repeating the same lattice values on top of each
    // other.
    uint32_t s = seed + static_cast<uint32_t>(o) * 0x68E31DA4u;
    // Frequency and period are the same number, so each octave fits a whole number of cells in the
    // tile: px 3 gives 3, 6, 12.
    float n = kind == NoiseKind::Value ? ValueNoise(u * fx, v * fy, fx, fy, s)
                                       : 0.5f + 0.5f * GradientNoise(u * fx, v * fy, fx, fy, s);
    sum += n * amp;
    norm += amp;
    amp *= gain;
    fx *= 2;
    fy *= 2;
  }
  return sum / norm;
}

Cell Cellular(float u, float v, int px, int py, float jitter, uint32_t seed) {
  float x = u * px, y = v * py;
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  Cell c;
  float d1 = 1e9f, d2 = 1e9f;
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      int cx = ix + ox, cy = iy + oy;
      // Only the hash sees the wrapped cell; the distance uses cx and cy, so a point across the
      // tile's edge is measured where it would repeat.
      uint32_t h = Hash(Wrap(cx, px), Wrap(cy, py), seed);
      // At jitter 0.9 the point stays within 0.45 of the cell's centre on each axis.
      float jx = (static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f) * jitter;
      float jy = (static_cast<float>(h >> 16) / 65535.0f - 0.5f) * jitter;
      float ddx = cx + 0.5f + jx - x, ddy = cy + 0.5f + jy - y;
      float d = ddx * ddx + ddy * ddy;
      if (d < d1) {
        d2 = d1;
        d1 = d;
        c.id = Mix(h);
      } else if (d < d2) {
        d2 = d;
      }
    }
  c.f1 = std::sqrt(d1);
  c.f2 = std::sqrt(d2);
  return c;
}

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float Stripe(float t, float duty, float soft) {
  float f = t - std::floor(t);
  // The lower bound keeps SmoothStep's divisor above zero when soft is 0.
  float h = std::max(soft, 1e-5f) * 0.5f;
  auto edge = [h](float x) { return SmoothStep(-h, h, x); };
  // The third term starts the next period's rise before f reaches 1. With duty 0.5 and soft 0.1
  // the value is 0.5 on both sides of the wrap.
  return std::clamp(edge(f) - edge(f - duty) + edge(f - 1), 0.0f, 1.0f);
}

}  // namespace dj::texgen
