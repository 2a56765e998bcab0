// Generated textures: the same bytes for a seed, seamless tiling, colours near the art
// palette, valid normal maps and the size each one states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "platform/render/texgen/GeneratedTextures.h"
#include "platform/render/texgen/Noise.h"
#include "platform/render/texgen/SurfacePainters.h"

namespace dj {
namespace {

constexpr int kSmall = 64;  // painting every texture at full size would take seconds here

uint32_t Fnv(const Texture& t) {
  uint32_t h = 2166136261u;
  for (Color32 c : t.pixels())
    for (uint8_t b : {c.r, c.g, c.b, c.a}) h = (h ^ b) * 16777619u;
  return h;
}

float Diff(Color32 a, Color32 b) {
  return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0f;
}

// Mean colour step across the wrap-around edge, against the mean step between
// neighbouring interior columns (or rows). A seam shows as an edge step far above it.
struct SeamRatio {
  float columns, rows;
};
SeamRatio Seams(const Texture& t) {
  const int n = t.width();
  double edgeX = 0, edgeY = 0, inX = 0, inY = 0;
  for (int a = 0; a < n; ++a) {
    edgeX += Diff(t.GetPixel32(n - 1, a), t.GetPixel32(0, a));
    edgeY += Diff(t.GetPixel32(a, n - 1), t.GetPixel32(a, 0));
    for (int b = 0; b + 1 < n; ++b) {
      inX += Diff(t.GetPixel32(b, a), t.GetPixel32(b + 1, a));
      inY += Diff(t.GetPixel32(a, b), t.GetPixel32(a, b + 1));
    }
  }
  inX /= n - 1;
  inY /= n - 1;
  return {static_cast<float>((edgeX + 1) / (inX + 1)), static_cast<float>((edgeY + 1) / (inY + 1))};
}

TEST(TexgenTextures, SameSeedSameBytesOtherSeedOtherBytes) {
  for (const auto& info : GeneratedTextures::List()) {
    SCOPED_TRACE(info.name);
    auto a = GeneratedTextures::Generate(info.name, 5, kSmall);
    auto b = GeneratedTextures::Generate(info.name, 5, kSmall);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Fnv(*a), Fnv(*b));
    if (info.name == "Checker" || info.name == "LedPanel_Normal") continue;  // pure patterns
    EXPECT_NE(Fnv(*a), Fnv(*GeneratedTextures::Generate(info.name, 6, kSmall)));
  }
}

// Pins each painter's output. A failure here means a painter changed: bump that family's
// version in GeneratedTextures.cpp (so players' disk caches are repainted), then update
// the hash printed below.
TEST(TexgenTextures, OutputIsPinnedToThePainterVersion) {
  const std::map<std::string, uint32_t> expected = {
      {"Asphalt", 0xdb519b4u},
      {"Asphalt_Normal", 0x3706905cu},
      {"AsphaltLane", 0x7d6d3a2u},
      {"AsphaltLane_Normal", 0xb63bf6a9u},
      {"Concrete", 0xa243f1f4u},
      {"Concrete_Normal", 0x3508363fu},
      {"Grass", 0x8397877eu},
      {"Grass_Normal", 0xce10e0a5u},
      {"Dirt", 0xe20e105cu},
      {"Dirt_Normal", 0x52fc9faeu},
      {"Sand", 0xf58182du},
      {"Sand_Normal", 0x59fc4e07u},
      {"Metal", 0xea3a100au},
      {"Metal_Normal", 0x9ee54a86u},
      {"CarPaint", 0xfe44a198u},
      {"CarPaint_Normal", 0x7e0a6ebfu},
      {"Rubber", 0x7e4e6e72u},
      {"Rubber_Normal", 0x3a32d973u},
      {"Glass", 0x8ba43faeu},
      {"Chrome", 0x95508945u},
      {"Wood", 0xa91490d7u},
      {"Wood_Normal", 0x539f7aadu},
      {"LedPanel", 0x73b8092du},
      {"LedPanel_Normal", 0x4d53c5c5u},
      {"Checker", 0x34a2bdc5u},
      {"Plastic", 0x79609332u},
      {"Plastic_Normal", 0x874d3f13u},
      {"RoadPaint", 0x46ab7a67u},
      {"RoadPaint_Normal", 0x51f5d9b3u},
      {"Grain", 0x56901421u},
  };
  for (const auto& info : GeneratedTextures::List()) {
    auto t = GeneratedTextures::Generate(info.name, GeneratedTextures::kDefaultSeed, 32);
    auto it = expected.find(info.name);
    const uint32_t got = Fnv(*t);
    if (it == expected.end()) {
      ADD_FAILURE() << "no pinned hash for " << info.name << ": {\"" << info.name << "\", 0x" << std::hex << got << "u},";
      continue;
    }
    EXPECT_EQ(it->second, got) << info.name << " v" << info.version << " now hashes to {\"" << info.name << "\", 0x"
                               << std::hex << got << "u},";
  }
}

TEST(TexgenTextures, TilingTexturesHaveNoSeam) {
  // Colour textures only: a normal map is the wrap-around slope of its painter's height
  // (NormalsFollowTheHeightSlope), and grooves placed on the tile's edge (concrete joints,
  // plank gaps) rightly flip its slope there.
  for (const auto& info : GeneratedTextures::List()) {
    if (!info.tiles || info.normalMap) continue;
    SCOPED_TRACE(info.name);
    SeamRatio r = Seams(*GeneratedTextures::Generate(info.name, 3, kSmall));
    EXPECT_LT(r.columns, 2.0f);  // a real seam scores 10 and more (below)
    EXPECT_LT(r.rows, 2.0f);
  }
  // The check sees a seam: smooth noise painted without its period wrapping, and Chrome
  // (a reflection mapped once) between its ground and its sky.
  auto painted = [](int period) {
    auto t = std::make_unique<Texture>(kSmall, kSmall);
    for (int y = 0; y < kSmall; ++y)
      for (int x = 0; x < kSmall; ++x) {
        float k = texgen::ValueNoise((x + 0.5f) * 5 / kSmall, (y + 0.5f) * 5 / kSmall, period, period, 9);
        t->SetPixel(x, y, Color(k, k, k, 1));
      }
    return t;
  };
  EXPECT_LT(Seams(*painted(5)).columns, 2.0f);
  EXPECT_GT(Seams(*painted(0)).columns, 6.0f);
  EXPECT_GT(Seams(*GeneratedTextures::Generate("Chrome", 3, kSmall)).rows, 6.0f);
}

TEST(TexgenTextures, NaturalSurfacesAverageTheirPaletteColour) {
  struct Case {
    const char* name;
    Color palette;  // sRGB, docs/art.md
  };
  const Case cases[] = {
      {"Asphalt", Color::FromBytes(0x3A, 0x3D, 0x42)}, {"Concrete", Color::FromBytes(0xB9, 0xB4, 0xAA)},
      {"Grass", Color::FromBytes(0x5D, 0xAA, 0x3C)},   {"Dirt", Color::FromBytes(0x8B, 0x6A, 0x45)},
      {"Sand", Color::FromBytes(0xE3, 0xC9, 0x8E)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = GeneratedTextures::Generate(c.name, 1, 128);
    double r = 0, g = 0, b = 0;
    for (Color32 p : t->pixels()) {
      r += p.r, g += p.g, b += p.b;
      ASSERT_EQ(p.a, 255);
    }
    const double n = 255.0 * t->pixels().size();
    EXPECT_NEAR(r / n, c.palette.r, 0.03);
    EXPECT_NEAR(g / n, c.palette.g, 0.03);
    EXPECT_NEAR(b / n, c.palette.b, 0.03);
  }
}

TEST(TexgenTextures, NormalMapsHoldUnitVectorsFacingOut) {
  for (const auto& info : GeneratedTextures::List()) {
    if (!info.normalMap) continue;
    SCOPED_TRACE(info.name);
    auto t = GeneratedTextures::Generate(info.name, 1, kSmall);
    float minZ = 1, maxTilt = 0;
    for (Color32 p : t->pixels()) {
      float x = p.r / 127.5f - 1, y = p.g / 127.5f - 1, z = p.b / 127.5f - 1;
      ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0f, 0.02f);
      minZ = std::min(minZ, z);
      maxTilt = std::max(maxTilt, std::sqrt(x * x + y * y));
    }
    EXPECT_GT(minZ, 0.2f);
    EXPECT_GT(maxTilt, 0.012f) << "a flat normal map";
  }
}

TEST(TexgenTextures, NormalsFollowTheHeightSlope) {
  // A ramp rising along u (and wrapping back down once): +u slopes tilt the normal to -x.
  const int n = 16;
  std::vector<float> h(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) h[y * n + x] = x / float(n);
  auto normals = texgen::NormalsFromHeight(h, n, 64);
  Color32 mid = normals[5 * n + 8];
  EXPECT_LT(mid.r, 120);
  EXPECT_NEAR(mid.g, 128, 1);
  Color32 wrap = normals[5 * n + 0];  // the drop from x = 15 back to x = 0
  EXPECT_GT(wrap.r, 136);
}

TEST(TexgenTextures, ListedSizesAreTheBudget) {
  for (const auto& info : GeneratedTextures::List()) {
    SCOPED_TRACE(info.name);
    EXPECT_TRUE(info.size == 256 || info.size == 512);
    EXPECT_EQ(GeneratedTextures::SizeFor(info.name), info.size);
  }
  GeneratedTextures::SetSizeCap(64);
  EXPECT_EQ(GeneratedTextures::SizeFor("Asphalt"), 64);
  GeneratedTextures::SetSizeCap(0);
  EXPECT_EQ(GeneratedTextures::Generate("Nope"), nullptr);
  EXPECT_EQ(GeneratedTextures::Generate("Glass_Normal"), nullptr);  // glass has no normal map
  auto t = GeneratedTextures::Generate("Checker", 1, 32);
  EXPECT_EQ(t->wrapMode, Texture::WrapMode::Repeat);
  EXPECT_EQ(t->filterMode, Texture::FilterMode::Trilinear);
}

}  // namespace
}  // namespace dj
