// SurfacePainters: asphalt, concrete, grass, dirt, sand, metals, paint, rubber, glass, wood,
// LED panels and checkers, painted per pixel from the noise functions.
#include "platform/render/texgen/SurfacePainters.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/render/texgen/Noise.h"

namespace dj::texgen {

namespace {
constexpr float kTwoPi = 6.28318530718f;

constexpr Color Hex(uint32_t rgb) {
  return Color::FromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float Frac(float x) { return x - std::floor(x); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Byte01(uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

struct Px {
  int x, y, n;
  float u, v;
};

/// Calls shade(px, colour, height) at every pixel centre; large surfaces split their rows
/// over a few threads (each pixel depends only on its own coordinates).
template <class Shade>
void PaintPixels(Surface& s, bool withHeight, Shade shade) {
  const int n = std::max(1, s.size);
  s.size = n;
  s.albedo.assign(static_cast<size_t>(n) * n, Color32(0, 0, 0, 255));
  if (withHeight) s.height.assign(static_cast<size_t>(n) * n, 0.0f);
  auto rows = [&](int first, int step) {
    for (int y = first; y < n; y += step)
      for (int x = 0; x < n; ++x) {
        Px p{x, y, n, (x + 0.5f) / n, (y + 0.5f) / n};
        Color c{0, 0, 0, 1};
        float h = 0;
        shade(p, c, h);
        const size_t i = static_cast<size_t>(y) * n + x;
        s.albedo[i] = Color32::FromColor(c);
        if (withHeight) s.height[i] = std::clamp(h, 0.0f, 1.0f);
      }
  };
  const int threads = n >= 128 ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
  if (threads == 1) {
    rows(0, 1);
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (int k = 1; k < threads; ++k) pool.emplace_back(rows, k, threads);
  rows(0, threads);
  for (auto& t : pool) t.join();
}

// Asphalt: aggregate stones in a dark binder, worn patches, grain and a few bright chips.
void AsphaltPixel(const Px& p, uint32_t seed, Color& c, float& h, float* stoneEdge) {
  const Color base = Hex(0x3A3D42);
  float patches = Fbm(NoiseKind::Gradient, p.u, p.v, 3, 3, 4, 0.5f, seed);
  float mottle = Fbm(NoiseKind::Value, p.u, p.v, 16, 16, 3, 0.5f, seed + 11);
  // Aggregate about 2.5 cm across on a 4 m tile, a little lighter than the binder between.
  const int cells = std::max(8, p.n / 3);
  Cell st = Cellular(p.u, p.v, cells, cells, 0.9f, seed + 23);
  float edge = SmoothStep(0.03f, 0.25f, st.f2 - st.f1);
  float stone = 0.92f + 0.22f * Byte01(st.id, 8);
  float grain = Hash01(p.x, p.y, seed + 31) - 0.5f;
  float k = (0.82f + 0.36f * patches) * (0.93f + 0.14f * mottle) * Lerp(0.82f, stone, edge) * (1 + 0.1f * grain);
  if (Hash01(p.x, p.y, seed + 37) > 0.994f) k *= 1.35f;
  c = Shade(base, k * 1.04f);  // the mean comes out at the palette colour
  c.r *= 1 + 0.05f * (Byte01(st.id, 16) - 0.5f);  // some stones warmer, some cooler
  c.b *= 1 - 0.05f * (Byte01(st.id, 16) - 0.5f);
  h = 0.15f + 0.45f * edge * (0.6f + 1.6f * (stone - 0.92f)) + 0.1f * grain + 0.15f * mottle;
  if (stoneEdge) *stoneEdge = edge;
}
}  // namespace

void PaintAsphalt(Surface& s, uint32_t seed) {
  s.bumpStrength = 2.5f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) { AsphaltPixel(p, seed, c, h, nullptr); });
}

void PaintAsphaltLane(Surface& s, uint32_t seed) {
  s.bumpStrength = 2.5f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    float edge = 0;
    AsphaltPixel(p, seed, c, h, &edge);
    // A dashed lane line down the tile's left and right edges (one line where tiles meet):
    // 4 % of the tile wide, dashes over the middle half of it.
    const float soft = 1.5f / p.n, halfWidth = 0.02f;
    float across = 1 - SmoothStep(halfWidth - soft, halfWidth + soft, std::min(p.u, 1 - p.u));
    float along = Stripe(p.v - 0.25f, 0.5f, soft);
    float wear = Fbm(NoiseKind::Value, p.u, p.v, 8, 8, 4, 0.55f, seed + 41);
    float cover = across * along * SmoothStep(0.22f, 0.42f, wear + 0.2f * edge);
    Color paint = Shade(Hex(0xF2F0E6), 0.94f + 0.06f * Hash01(p.x, p.y, seed + 43));
    c = Mix(c, paint, cover);
    h = Lerp(h, 0.8f, cover);
  });
}

void PaintConcrete(Surface& s, uint32_t seed) {
  s.bumpStrength = 1.5f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    float blot = Fbm(NoiseKind::Value, p.u, p.v, 4, 4, 5, 0.55f, seed);
    float stain = Fbm(NoiseKind::Gradient, p.u, p.v, 2, 2, 3, 0.5f, seed + 5);
    float grain = Hash01(p.x, p.y, seed + 7) - 0.5f;
    const int poreCells = std::max(4, p.n / 8);
    Cell pc = Cellular(p.u, p.v, poreCells, poreCells, 1.0f, seed + 13);
    float pore = (pc.id & 7) == 0 ? 1 - SmoothStep(0.08f, 0.17f, pc.f1) : 0.0f;
    // Slab joints along the tile's edges.
    float d = std::min(std::min(p.u, 1 - p.u), std::min(p.v, 1 - p.v));
    float joint = 1 - SmoothStep(0.003f, 0.003f + 2.0f / p.n, d);
    float k = (0.86f + 0.24f * blot) * (0.94f + 0.12f * stain) * (1 + 0.08f * grain) * (1 - 0.35f * pore) *
              (1 - 0.45f * joint);
    c = Shade(Hex(0xB9B4AA), k * 1.04f);
    h = 0.5f + 0.15f * blot + 0.1f * grain - 0.4f * pore - 0.5f * joint;
  });
}

void PaintGrass(Surface& s, uint32_t seed) {
  s.bumpStrength = 2.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    const Color dark = Hex(0x3C7A28), mid = Hex(0x5DAA3C), light = Hex(0x93C44E);
    float hue = Fbm(NoiseKind::Gradient, p.u, p.v, 4, 4, 4, 0.5f, seed);
    c = hue < 0.5f ? Mix(dark, mid, SmoothStep(0.2f, 0.5f, hue)) : Mix(mid, light, SmoothStep(0.5f, 0.8f, hue));
    // Blades: noise stretched along v (cells 2 px wide, 8 px tall).
    const int bx = std::max(1, p.n / 2), by = std::max(1, p.n / 8);
    float blade = ValueNoise(p.u * bx, p.v * by, bx, by, seed + 3);
    float blade2 = ValueNoise(p.u * bx + 0.5f, p.v * by * 2, bx, by * 2, seed + 4);
    float grain = Hash01(p.x, p.y, seed + 5);
    Cell clump = Cellular(p.u, p.v, 12, 12, 0.9f, seed + 9);
    float k = (0.8f + 0.3f * blade + 0.15f * blade2) * (0.92f + 0.14f * grain) * (0.9f + 0.18f * Byte01(clump.id, 0));
    c = Shade(c, k);
    if (Hash01(p.x, p.y, seed + 17) > 0.996f) c = Mix(c, Hex(0xD8E27A), 0.7f);  // dry tips
    h = 0.55f * blade + 0.25f * blade2 + 0.2f * grain;
  });
}

void PaintDirt(Surface& s, uint32_t seed) {
  s.bumpStrength = 3.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    const Color dark = Hex(0x5E4630), mid = Hex(0x8B6A45), light = Hex(0xA98656);
    float m = Fbm(NoiseKind::Gradient, p.u, p.v, 3, 3, 5, 0.55f, seed);
    c = Mix(Mix(dark, light, SmoothStep(0.25f, 0.75f, m)), mid, 0.4f);
    float grain = Hash01(p.x, p.y, seed + 3) - 0.5f;
    c = Shade(c, 1 + 0.16f * grain);
    h = 0.35f * m + 0.08f * grain;
    Cell pc = Cellular(p.u, p.v, 20, 20, 0.8f, seed + 7);
    if (pc.id % 3 == 0) {
      float r = 0.26f + 0.12f * Byte01(pc.id, 8);
      float inside = 1 - SmoothStep(r - 0.05f, r, pc.f1);
      float ring = SmoothStep(r - 0.02f, r + 0.04f, pc.f1) * (1 - SmoothStep(r + 0.04f, r + 0.14f, pc.f1));
      Color pebble = Shade(Hex(0x9C8E7C), 0.75f + 0.45f * Byte01(pc.id, 16));
      c = Shade(Mix(c, pebble, inside), 1 - 0.25f * ring);
      float q = std::min(1.0f, pc.f1 / r);
      h = std::max(h, inside * (0.4f + 0.6f * std::sqrt(1 - q * q)));
    }
  });
}

void PaintSand(Surface& s, uint32_t seed) {
  s.bumpStrength = 2.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    const Color shadow = Hex(0xC8A86C), light = Hex(0xF0DCA8);
    float distort = Fbm(NoiseKind::Gradient, p.u, p.v, 3, 3, 3, 0.5f, seed);
    float t = p.v * 10 + (distort - 0.5f) * 2.5f;
    float ripple = 0.5f + 0.5f * std::sin(kTwoPi * t);
    ripple = ripple * ripple * (3 - 2 * ripple);
    float drift = Fbm(NoiseKind::Value, p.u, p.v, 8, 8, 3, 0.5f, seed + 3);
    c = Mix(shadow, light, 0.25f + 0.5f * ripple + 0.3f * (drift - 0.5f));
    float grain = Hash01(p.x, p.y, seed + 5);
    c = Shade(c, 0.96f + 0.14f * grain);
    if (grain > 0.985f) c = Shade(c, 0.72f);  // dark grains
    if (Hash01(p.x, p.y, seed + 6) > 0.995f) c = Shade(c, 1.12f);
    h = 0.7f * ripple + 0.2f * drift + 0.1f * grain;
  });
}

void PaintMetal(Surface& s, uint32_t seed) {
  s.bumpStrength = 0.6f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    // Brushed along u: noise with few cells along u and many thin ones along v.
    const int rowsPeriod = std::max(2, p.n / 2);
    float streak = Fbm(NoiseKind::Value, p.u, p.v, 2, rowsPeriod, 2, 0.6f, seed);
    float fine = ValueNoise(p.u * 8, p.v * p.n, 8, p.n, seed + 3);
    float blot = Fbm(NoiseKind::Gradient, p.u, p.v, 2, 2, 3, 0.5f, seed + 5);
    float k = (0.84f + 0.26f * streak) * (0.95f + 0.1f * fine) * (0.94f + 0.12f * blot);
    c = Shade(Color(0.64f, 0.66f, 0.69f, 1), k);
    h = 0.6f * streak + 0.4f * fine;
  });
}

void PaintCarPaint(Surface& s, uint32_t seed) {
  // Near-white so the material colour sets the paint; flakes a few pixels across, each
  // its own brightness and tilt (a direct normal map, flat between flakes is not wanted).
  const int n = std::max(1, s.size);
  s.normal.assign(static_cast<size_t>(n) * n, Color32(128, 128, 255, 255));
  Surface* out = &s;
  PaintPixels(s, false, [seed, out](const Px& p, Color& c, float&) {
    const int cells = std::max(4, p.n / 3);
    Cell f = Cellular(p.u, p.v, cells, cells, 1.0f, seed);
    // Fine: about +-2 % so the paint reads smooth at arm's length and glitters up close.
    float k = 0.94f + 0.04f * Byte01(f.id, 0);
    if ((f.id >> 8) % 31 == 0) k = 1.0f;  // sparkles
    c = Color(k, k, k, 1);
    float tx = (Byte01(f.id, 12) - 0.5f) * 0.2f, ty = (Byte01(f.id, 20) - 0.5f) * 0.2f;
    float len = std::sqrt(tx * tx + ty * ty + 1);
    out->normal[static_cast<size_t>(p.y) * p.n + p.x] =
        Color32::FromColor(Color(0.5f + 0.5f * tx / len, 0.5f + 0.5f * ty / len, 0.5f + 0.5f / len, 1));
  });
}

void PaintRubber(Surface& s, uint32_t seed) {
  s.bumpStrength = 4.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    // u across the tread, v around the tyre: two ribs' grooves and chevron blocks.
    const float soft = 2.0f / p.n;
    float d = std::min(std::fabs(p.u - 1.0f / 3), std::fabs(p.u - 2.0f / 3));
    float rib = 1 - SmoothStep(0.025f, 0.025f + soft, d);
    float a = p.u < 0.5f ? p.u : 1 - p.u;
    float chevron = Stripe(p.v * 8 + a * 1.2f, 0.16f, soft * 8);
    float groove = std::max(rib, chevron);
    float grain = Hash01(p.x, p.y, seed) - 0.5f;
    float wear = Fbm(NoiseKind::Value, p.u, p.v, 4, 4, 3, 0.5f, seed + 3);
    // Near white: the material's colour (dark rubber) sets the tone, the texture the tread.
    float block = (0.92f + 0.08f * wear) * (1 + 0.05f * grain);
    float k = Lerp(std::min(1.0f, block), 0.35f, groove);
    c = Color(k, k, k, 1);
    h = 1 - groove + 0.05f * grain;
  });
}

void PaintGlass(Surface& s, uint32_t seed) {
  PaintPixels(s, false, [seed](const Px& p, Color& c, float&) {
    float s1 = Stripe(p.u + p.v, 0.07f, 0.03f);
    float s2 = Stripe((p.u + p.v) * 2 + 0.37f, 0.03f, 0.02f);
    float haze = Fbm(NoiseKind::Value, p.u, p.v, 4, 4, 3, 0.5f, seed);
    float k = 0.8f + 0.2f * std::max(s1, 0.7f * s2) + 0.04f * (haze - 0.5f) + 0.03f * std::cos(kTwoPi * p.v);
    c = Color(k * 0.95f, k * 0.98f, k, 1);
  });
}

void PaintChrome(Surface& s, uint32_t seed) {
  // A reflected world: dark ground, a bright horizon with a soft skyline, blue sky above.
  // Mapped once over a part (it does not tile in v).
  PaintPixels(s, false, [seed](const Px& p, Color& c, float&) {
    float horizon = 0.45f + 0.06f * (Fbm(NoiseKind::Gradient, p.u, 0.5f, 6, 1, 3, 0.5f, seed) - 0.5f);
    if (p.v < horizon) {
      float t = p.v / horizon;
      c = Mix(Hex(0x24201D), Hex(0x6E665E), t * t);
    } else {
      float t = (p.v - horizon) / (1 - horizon);
      c = Mix(Mix(Hex(0xE8F2FF), Hex(0x5E93D8), std::sqrt(t)), Hex(0xBFD8F5), SmoothStep(0.7f, 1.0f, t));
    }
    float glint = std::exp(-std::fabs(p.v - horizon) * 70) * 0.6f;
    c = Color(std::min(1.0f, c.r + glint), std::min(1.0f, c.g + glint), std::min(1.0f, c.b + glint), 1);
  });
}

void PaintWood(Surface& s, uint32_t seed) {
  s.bumpStrength = 1.5f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    // Four planks across u, the grain running along v.
    const Color light = Hex(0xC8925A), dark = Hex(0x8A5A32);
    int plank = std::min(3, static_cast<int>(p.u * 4));
    float pu = p.u * 4 - plank;
    float rnd = Hash01(plank, 0, seed);
    float warp = Fbm(NoiseKind::Gradient, p.u, p.v, 4, 2, 4, 0.5f, seed + 3);
    float t = pu * 5 + (warp - 0.5f) * 3 + rnd * 10;
    float g = 0.5f + 0.5f * std::sin(kTwoPi * t);
    g = g * g * g;
    const int fx = std::max(1, p.n / 4);
    float fibre = ValueNoise(p.u * fx, p.v * 6, fx, 6, seed + 5);
    c = Shade(Mix(light, dark, 0.6f * g + 0.3f * fibre), 0.88f + 0.24f * rnd);
    float joint = Hash01(plank, 1, seed);
    float dEnd = std::fabs(Frac(p.v - joint + 0.5f) - 0.5f);
    float dGap = std::min(pu, 1 - pu) / 4;
    float gap = 1 - SmoothStep(0.5f / p.n, 2.0f / p.n, std::min(dEnd, dGap));
    c = Shade(c, 1 - 0.6f * gap);
    h = 0.7f - 0.25f * g - 0.1f * fibre - 0.6f * gap;
  });
}

void PaintLedPanel(Surface& s, uint32_t seed) {
  s.bumpStrength = 3.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    constexpr int kDots = 16;  // per tile and axis
    float cu = p.u * kDots, cv = p.v * kDots;
    float fu = Frac(cu) - 0.5f, fv = Frac(cv) - 0.5f;
    float r = std::sqrt(fu * fu + fv * fv);
    const float radius = 0.3f, soft = 1.5f * kDots / p.n;
    float dot = 1 - SmoothStep(radius - soft * 0.5f, radius + soft * 0.5f, r);
    float ring = SmoothStep(radius, radius + soft, r) * (1 - SmoothStep(radius + soft, radius + 0.12f, r));
    float bright = 0.88f + 0.12f * Hash01(static_cast<int>(cu), static_cast<int>(cv), seed);
    float core = 1 - SmoothStep(0.0f, radius, r) * 0.15f;
    c = Mix(Shade(Hex(0x0E0E12), 1 - 0.5f * ring), Color(bright * core, bright * core, bright * core, 1), dot);
    float q = std::min(1.0f, r / radius);
    h = 0.2f + 0.8f * dot * std::sqrt(1 - q * q);
  });
}

void PaintChecker(Surface& s, uint32_t) {
  PaintPixels(s, false, [](const Px& p, Color& c, float&) {
    // Eight squares per side, shifted half a square so the tile's edge runs through
    // squares (where tiles meet nothing changes); edges one pixel soft.
    const float soft = 4.0f / p.n;
    float a = Stripe(p.u * 4 + 0.125f, 0.5f, soft), b = Stripe(p.v * 4 + 0.125f, 0.5f, soft);
    float on = a * b + (1 - a) * (1 - b);
    c = Mix(Color(0.06f, 0.06f, 0.07f, 1), Color(0.95f, 0.95f, 0.95f, 1), on);
  });
}

void PaintPlastic(Surface& s, uint32_t seed) {
  s.bumpStrength = 0.5f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    float m = Fbm(NoiseKind::Value, p.u, p.v, 6, 6, 4, 0.5f, seed);
    float grain = Hash01(p.x, p.y, seed + 3) - 0.5f;
    float k = 0.93f + 0.06f * (m - 0.5f) + 0.03f * grain;
    c = Color(k, k, k, 1);
    h = 0.5f + 0.3f * m + 0.2f * grain;
  });
}

void PaintGrain(Surface& s, uint32_t seed) {
  PaintPixels(s, false, [seed](const Px& p, Color& c, float&) {
    // A detail layer: near white, about +-6 % of fine two-scale grain.
    float fine = Hash01(p.x, p.y, seed) - 0.5f;
    const int cells = std::max(1, p.n / 4);
    float coarse = ValueNoise(p.u * cells, p.v * cells, cells, cells, seed + 1) - 0.5f;
    float k = 0.94f + 0.08f * fine + 0.08f * coarse;
    c = Color(k, k, k, 1);
  });
}

void PaintRoadPaint(Surface& s, uint32_t seed) {
  s.bumpStrength = 1.0f;
  PaintPixels(s, true, [seed](const Px& p, Color& c, float& h) {
    float wear = Fbm(NoiseKind::Value, p.u, p.v, 6, 6, 5, 0.55f, seed);
    float grain = Hash01(p.x, p.y, seed + 3) - 0.5f;
    float cover = SmoothStep(0.17f, 0.3f, wear + 0.1f * grain);
    Color paint = Shade(Color(0.97f, 0.97f, 0.96f, 1), 0.95f + 0.1f * grain);
    Color road = Shade(Color(0.32f, 0.33f, 0.35f, 1), 1 + 0.2f * grain);
    c = Mix(road, paint, cover);
    h = 0.3f + 0.6f * cover + 0.1f * grain;
  });
}

std::vector<Color32> NormalsFromHeight(const std::vector<float>& height, int size, float strength) {
  const int n = size;
  std::vector<Color32> out(static_cast<size_t>(n) * n, Color32(128, 128, 255, 255));
  if (n <= 0 || height.size() != out.size()) return out;
  // Slopes per texel, scaled so the same feature in texture units tilts alike at any size.
  const float k = strength * 0.5f * static_cast<float>(n) / 256.0f;
  auto at = [&](int x, int y) { return height[static_cast<size_t>(Wrap(y, n)) * n + Wrap(x, n)]; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (at(x + 1, y) - at(x - 1, y)) * k;
      float dy = (at(x, y + 1) - at(x, y - 1)) * k;
      float len = std::sqrt(dx * dx + dy * dy + 1);
      out[static_cast<size_t>(y) * n + x] =
          Color32::FromColor(Color(0.5f - 0.5f * dx / len, 0.5f - 0.5f * dy / len, 0.5f + 0.5f / len, 1));
    }
  return out;
}

}  // namespace dj::texgen
