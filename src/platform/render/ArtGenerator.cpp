// ArtGenerator: anti-aliased shapes drawn from signed distances into textures.
#include "platform/render/ArtGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>

#include "platform/core/Asset.h"
#include "platform/render/Sprite.h"
#include "platform/render/texgen/GeneratedAssets.h"

namespace dj {

namespace {
// Draws each sprite's picture from signed distances: a shape function gives the distance to an
// outline in pixels, Coverage turns it into alpha, and Over stacks the layers. Paint runs such a
// shading lambda over a whole texture. A static table joins each name to its maker and sprite
// border, and all lookups go through it. Get asks Resources for the sprite under the generated
// prefix; Load builds the sprite, which in turn asks Resources for its texture, so the pixels are
// painted only when a texture is loaded.
constexpr float kPi = 3.14159265358979f;

// Spreads an edge over one pixel: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0. The ramp
// is one pixel wide only if callers keep d in pixels, so shapes scale their sizes, not the
// distance.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }  // d: signed distance in pixels

// Blends colours with straight (not premultiplied) alpha, so the weighted sum is divided by the
// combined alpha. Two layers of alpha 0.5 give 0.5 + 0.5 * 0.5 = 0.75. The early return avoids
// dividing by zero where both layers are fully transparent.
Color Over(Color top, Color bottom) {
  float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return Color::clear();
  Color c = (top * top.a + bottom * bottom.a * (1 - top.a)) / a;
  c.a = a;
  return c;
}

/// Paints a texture by calling `shade(x, y)` at each pixel centre (y up).
std::unique_ptr<Texture> Paint(int w, int h, const std::function<Color(float, float)>& shade) {
  auto t = std::make_unique<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, shade(x + 0.5f, y + 0.5f));
  t->Apply();
  return t;
}

float SdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Shrinks the box by r, measures the distance to that inner box, then subtracts r to grow it back
// with round corners. The hypot term acts outside the inner box and the min term inside it. For a
// 95-pixel square with r = 24 the inner half size is 23.5, so the centre gives -23.5 - 24 = -47.5.
float SdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to a five-pointed star (outer radius ro, inner ri) centred at (cx, cy).
float SdStar(float x, float y, float cx, float cy, float ro, float ri) {
  float px = x - cx, py = y - cy;
  float ang = std::atan2(px, py);  // 0 at the top
  float seg = 2 * kPi / 5;
  // Folds the angle into -36..36 degrees around the nearest tip, so one edge stands for all ten.
  // Adding a full turn keeps the fmod argument positive, as atan2 can return down to -180. For 80
  // degrees: 80 + 360 + 36 = 476, which leaves 44 modulo 72, minus 36 is 8.
  float a = std::fmod(ang + 2 * kPi + seg * 0.5f, seg) - seg * 0.5f;
  float r = std::hypot(px, py);
  float lx = std::fabs(r * std::sin(a)), ly = r * std::cos(a);
  // Edge from the tip (0, ro) to the inner corner at angle seg/2.
  float ax = 0, ay = ro, bx = ri * std::sin(seg * 0.5f), by = ri * std::cos(seg * 0.5f);
  float ex = bx - ax, ey = by - ay;
  // Clamped to the segment, so beyond a tip or inner corner the distance is to that end point and
  // not to the endless line.
  float t = std::clamp(((lx - ax) * ex + (ly - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  float dx = lx - (ax + ex * t), dy = ly - (ay + ey * t);
  float d = std::hypot(dx, dy);
  float side = ex * (ly - ay) - ey * (lx - ax);  // > 0 outside
  return side > 0 ? d : -d;
}
}  // namespace

std::unique_ptr<Texture> ArtGenerator::Star(int size, Color fill, Color outline, bool filled) {
  float s = static_cast<float>(size);
  float lw = std::max(1.5f, s * 0.05f);
  return Paint(size, size, [=](float x, float y) {
    float d = SdStar(x, y, s * 0.5f, s * 0.47f, s * 0.48f, s * 0.2f);
    Color o = outline;
    // The outline lies wholly inside the star's edge, where -lw < d < 0. At size 128 lw is 6.4
    // pixels.
    o.a *= Coverage(std::fabs(d + lw * 0.5f) - lw * 0.5f);
    Color f = filled ? fill : Color::clear();
    // The fill ends at the middle of the outline band, so its soft edge is hidden beneath an
    // opaque outline and no gap shows between them.
    f.a *= Coverage(d + lw * 0.5f);
    return Over(o, f);
  });
}

std::unique_ptr<Texture> ArtGenerator::Lock(int size) {
  float s = static_cast<float>(size);
  Color body(0.95f, 0.75f, 0.2f, 1), shackle(0.75f, 0.75f, 0.8f, 1), hole(0.25f, 0.15f, 0.05f, 1);
  return Paint(size, size, [=](float x, float y) {
    float dBody = SdRoundRect(x, y, s * 0.18f, s * 0.06f, s * 0.82f, s * 0.56f, s * 0.08f);
    float ring = std::fabs(SdCircle(x, y, s * 0.5f, s * 0.58f, s * 0.22f)) - s * 0.055f;
    if (y < s * 0.5f) ring = std::max(ring, std::fabs(x - s * 0.5f) - s * 0.277f);
    // The smaller of two distances is the union of the shapes: a round hole with a slot below it.
    float dHole = std::min(SdCircle(x, y, s * 0.5f, s * 0.35f, s * 0.07f),
                           SdRoundRect(x, y, s * 0.47f, s * 0.16f, s * 0.53f, s * 0.34f, s * 0.02f));
    Color c = shackle;
    c.a = Coverage(ring);
    Color b = body;
    b.a = Coverage(dBody);
    Color h = hole;
    // Multiplying by the body's alpha keeps the keyhole from showing where there is no body.
    h.a = Coverage(dHole) * b.a;
    // The body covers the lower part of the ring, so a full circle reads as a shackle.
    return Over(h, Over(b, c));
  });
}

std::unique_ptr<Texture> ArtGenerator::Coin(int size) {
  float s = static_cast<float>(size);
  Color rim(0.85f, 0.6f, 0.1f, 1), face(1.0f, 0.82f, 0.2f, 1), mark(0.8f, 0.55f, 0.05f, 1);
  return Paint(size, size, [=](float x, float y) {
    float d = SdCircle(x, y, s * 0.5f, s * 0.5f, s * 0.47f);
    float inner = SdCircle(x, y, s * 0.5f, s * 0.5f, s * 0.38f);
    float star = SdStar(x, y, s * 0.5f, s * 0.49f, s * 0.26f, s * 0.11f);
    Color r = rim;
    r.a = Coverage(d);
    Color f = face;
    f.a = Coverage(inner);
    Color m = mark;
    m.a = Coverage(star);
    // The rim is a full disc under the face, so the face's soft edge blends into the rim colour
    // instead of into transparency.
    return Over(m, Over(f, r));
  });
}

std::unique_ptr<Texture> ArtGenerator::RoundedRect(int width, int height, int radius, Color fill, Color border,
                                                   int borderWidth) {
  float w = static_cast<float>(width), h = static_cast<float>(height), r = static_cast<float>(radius);
  float bw = static_cast<float>(borderWidth);
  return Paint(width, height, [=](float x, float y) {
    // Inset by half a pixel, so the outline passes through the centres of the outermost pixels and
    // its soft edge still fits in the texture.
    float d = SdRoundRect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, r);
    Color f = fill;
    f.a *= Coverage(d + bw);
    Color b = border;
    // The border is what lies inside the shape but outside the fill. Without the zero case, a
    // width of 0 would leave a faint line, since at d = 0 the product is 0.5 * 0.5 = 0.25.
    b.a *= bw > 0 ? Coverage(d) * (1 - Coverage(d + bw)) : 0;
    return Over(b, f);
  });
}

std::unique_ptr<Texture> ArtGenerator::Gauge(int size) {
  float s = static_cast<float>(size);
  return Paint(size, size, [=](float x, float y) {
    float cx = s * 0.5f, cy = s * 0.5f;
    float d = SdCircle(x, y, cx, cy, s * 0.48f);
    Color c(0.08f, 0.08f, 0.1f, 0.85f * Coverage(d));
    float rim = std::fabs(d + s * 0.02f) - s * 0.015f;
    Color rimC(0.8f, 0.8f, 0.85f, Coverage(rim));
    // Ticks every 27 degrees over a 270-degree sweep from the lower left.
    float ang = std::atan2(x - cx, y - cy) * 180 / kPi;  // 0 up, clockwise positive
    float r = std::hypot(x - cx, y - cy);
    Color tick = Color::clear();
    if (std::fabs(ang) <= 135 && r > s * 0.36f && r < s * 0.44f) {
      // Degrees past the previous tick. The added multiple of 27 leaves the remainder unchanged
      // and keeps it from going negative.
      float k = std::fmod(ang + 135 + 1000 * 27, 27.0f);
      // Degrees to the nearer tick, turned into arc length in pixels, so ticks keep the same width
      // along their whole length.
      float off = std::min(k, 27 - k) * kPi / 180 * r;
      bool red = ang > 81;
      tick = red ? Color(0.95f, 0.2f, 0.15f, 1) : Color(1, 1, 1, 1);
      tick.a = Coverage(off - s * 0.008f);
    }
    return Over(tick, Over(rimC, c));
  });
}

std::unique_ptr<Texture> ArtGenerator::Glow(int size) {
  float s = static_cast<float>(size);
  return Paint(size, size, [=](float x, float y) {
    float r = std::hypot(x - s * 0.5f, y - s * 0.5f) / (s * 0.5f);
    float a = std::clamp(1 - r, 0.0f, 1.0f);
    // Squaring makes the fade steeper near the middle: halfway out, alpha is 0.25. It reaches 0 at
    // the inscribed circle, so the square texture's border doesn't show.
    return Color(1, 1, 1, a * a);
  });
}

std::unique_ptr<Texture> ArtGenerator::Ring(int size, float thickness) {
  float s = static_cast<float>(size);
  return Paint(size, size, [=](float x, float y) {
    float d = std::fabs(SdCircle(x, y, s * 0.5f, s * 0.5f, s * 0.4f)) - s * thickness * 0.5f;
    // Alpha rises from 0 at both edges of the band to about 1 on its centre line. The small
    // constant prevents a division by zero when thickness is 0.
    float soft = std::clamp(-d / (s * thickness * 0.5f + 1e-3f), 0.0f, 1.0f);
    return Color(1, 1, 1, soft);
  });
}

namespace {
struct Entry {
  const char* name;
  std::function<std::unique_ptr<Texture>()> make;
  Vector4 border;
};

std::span<const Entry> AllEntries();
const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : AllEntries())
    if (name == e.name) return &e;
  return nullptr;
}
}  // namespace

Sprite* ArtGenerator::Get(std::string_view name) {
  // Only sprite names pass; a texture name such as "star_tex" isn't in the table and gives null
  // here.
  if (!FindEntry(name)) return nullptr;
  GeneratedAssets::InstallResourceLoader();
  return Resources::Load<Sprite>(std::string(GeneratedAssets::kPrefix) + std::string(name));
}

std::unique_ptr<Asset> ArtGenerator::Load(std::string_view name) {
  constexpr std::string_view kTex = "_tex";
  // The strict comparison means a bare "_tex" is not cut down to an empty name. "star_tex" is cut
  // to "star" and then looked up.
  const bool isTexture = name.size() > kTex.size() && name.substr(name.size() - kTex.size()) == kTex;
  const Entry* e = FindEntry(isTexture ? name.substr(0, name.size() - kTex.size()) : name);
  if (!e) return nullptr;
  if (isTexture) {
    auto t = e->make();
    t->SetName(e->name);
    if (std::string_view(e->name) == "checker") {
      t->wrapMode = Texture::WrapMode::Repeat;
      t->filterMode = Texture::FilterMode::Point;
    }
    return t;
  }
  // Loaded through Resources rather than made here, so the sprite refers to the shared texture.
  // The sprite holds only what Resources returned and the border from the table.
  Texture* tex = Resources::Load<Texture>(std::string(GeneratedAssets::kPrefix) + e->name + "_tex");
  auto s = std::make_unique<Sprite>(tex);
  s->border = e->border;
  s->SetName(e->name);
  return s;
}

const std::vector<std::string>& ArtGenerator::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : AllEntries()) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

void ArtGenerator::RegisterAll() {
  for (const std::string& n : Names()) Get(n);
}

namespace {
std::span<const Entry> AllEntries() {
  // Built on the first call and kept for the whole run, so the spans and Entry pointers handed out
  // stay valid. The lambdas delay painting until make is called. The order here is the order of
  // Names.
  static const Entry kEntries[] = {
      {"white", [] { auto t = std::make_unique<Texture>(4, 4); t->Fill(Color32(255, 255, 255, 255)); return t; }, {}},
      {"star", [] { return ArtGenerator::Star(128, Color(1, 0.82f, 0.1f, 1), Color(0.55f, 0.35f, 0.0f, 1), true); }, {}},
      {"star_empty", [] { return ArtGenerator::Star(128, Color::clear(), Color(0.6f, 0.6f, 0.65f, 1), false); }, {}},
      {"lock", [] { return ArtGenerator::Lock(128); }, {}},
      {"coin", [] { return ArtGenerator::Coin(128); }, {}},
      {"button", [] { return ArtGenerator::RoundedRect(96, 96, 24, Color(1, 1, 1, 1), Color(0, 0, 0, 0.35f), 3); }, {32, 32, 32, 32}},
      {"button_round", [] { return ArtGenerator::RoundedRect(128, 128, 64, Color(1, 1, 1, 1), Color(0, 0, 0, 0.35f), 4); }, {}},
      {"gauge", [] { return ArtGenerator::Gauge(256); }, {}},
      {"needle", [] {
         return Paint(16, 128, [](float x, float y) {
           // Tapers from 7 pixels wide at the bottom to 1 at the top; at y = 64 the width is 4.
           float w = 6 * (1 - y / 128.0f) + 1;
           return Color(0.95f, 0.15f, 0.1f, Coverage(std::fabs(x - 8) - w * 0.5f));
         });
       }, {}},
      {"glow", [] { return ArtGenerator::Glow(128); }, {}},
      {"ring", [] { return ArtGenerator::Ring(128, 0.06f); }, {}},
      {"circle", [] {
         return Paint(128, 128, [](float x, float y) { return Color(1, 1, 1, Coverage(SdCircle(x, y, 64, 64, 62))); });
       }, {}},
      {"arrow", [] {
         return Paint(64, 64, [](float x, float y) {
           // An upward arrow: a triangle head over a shaft.
           float head = std::max(y - 60, std::max(std::fabs(x - 32) - (60 - y) * 0.55f, 30 - y));
           // Reaches up to y = 34 while the head starts at y = 30, so the two overlap and their
           // union has no seam.
           float shaft = std::max(std::fabs(x - 32) - 7, std::max(4 - y, y - 34));
           return Color(1, 1, 1, Coverage(std::min(head, shaft)));
         });
       }, {}},
      {"checker", [] {
         return Paint(64, 64, [](float x, float y) {
           // Squares of 8 pixels give 8 per side, an even number, so the pattern continues
           // unbroken when the texture repeats.
           bool on = (int(x) / 8 + int(y) / 8) % 2 == 0;
           return on ? Color(0.9f, 0.9f, 0.9f, 1) : Color(0.2f, 0.2f, 0.2f, 1);
         });
       }, {}},
  };
  return kEntries;
}
}  // namespace

}  // namespace dj
