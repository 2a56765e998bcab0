// GeneratedTextures: the texture table, painting, the disk cache round trip and the shared
// Resources entries.
#include "platform/render/texgen/GeneratedTextures.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/texgen/SurfacePainters.h"
#include "platform/render/texgen/TextureCache.h"

namespace dj {

namespace {
using texgen::Painter;
using texgen::Surface;

// One painter makes a colour texture and, when `normalMap`, its "<name>_Normal" sibling.
// Bump `version` whenever a painter's output changes, so stale cache files are not read.
struct Family {
  const char* name;
  // Width and height in pixels, used unless Generate is given a size or the cap in Make is lower.
  int size;
  uint32_t version;
  Painter paint;
  bool tiles;
  // When set, one call of the painter must leave either normals or a height field, since Paint
  // derives missing normals from the heights.
  bool normalMap;
};
// FamilyOf scans this in order and List reports it in the same order. Base names must be unique,
// because the first match wins.
constexpr Family kFamilies[] = {
    {"Asphalt", 512, 3, texgen::PaintAsphalt, true, true},
    {"AsphaltLane", 512, 3, texgen::PaintAsphaltLane, true, true},
    {"Concrete", 512, 1, texgen::PaintConcrete, true, true},
    {"Grass", 512, 1, texgen::PaintGrass, true, true},
    {"Dirt", 256, 1, texgen::PaintDirt, true, true},
    {"Sand", 256, 1, texgen::PaintSand, true, true},
    {"Metal", 256, 1, texgen::PaintMetal, true, true},
    {"CarPaint", 256, 2, texgen::PaintCarPaint, true, true},
    {"Rubber", 256, 1, texgen::PaintRubber, true, true},
    {"Glass", 256, 1, texgen::PaintGlass, true, false},
    {"Chrome", 256, 1, texgen::PaintChrome, false, false},
    {"Wood", 256, 1, texgen::PaintWood, true, true},
    {"LedPanel", 256, 2, texgen::PaintLedPanel, true, true},
    {"Checker", 256, 1, texgen::PaintChecker, true, false},
    {"Plastic", 256, 1, texgen::PaintPlastic, true, true},
    {"RoadPaint", 256, 2, texgen::PaintRoadPaint, true, true},
    {"Grain", 256, 1, texgen::PaintGrain, true, false},
};
constexpr std::string_view kNormalSuffix = "_Normal";

// Zero means no cap. Make and SizeFor honour it; Generate does not.
int gSizeCap = 0;

// The sibling of the texture last painted by Make (a colour's normal map or the reverse),
// kept until asked for so one painting serves both even without a disk cache.
struct Sibling {
  std::string name;
  int size = 0;
  uint32_t seed = 0;
  std::vector<Color32> pixels;
};
// A single slot: painting another family that has a normal map replaces whatever was waiting here.
Sibling& LastSibling() {
  static Sibling s;
  return s;
}

GeneratedTextures::Stats& MutableStats() {
  static GeneratedTextures::Stats s;
  return s;
}

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// The family of a texture name, and whether the name is its normal map.
const Family* FamilyOf(std::string_view name, bool& normal) {
  // The strict length test keeps a bare "_Normal" from counting as a normal map with an empty base
  // name.
  normal = name.size() > kNormalSuffix.size() && name.substr(name.size() - kNormalSuffix.size()) == kNormalSuffix;
  std::string_view base = normal ? name.substr(0, name.size() - kNormalSuffix.size()) : name;
  // A name such as "Glass_Normal" finds its family but yields null, because Glass has no normal
  // map.
  for (const Family& f : kFamilies)
    if (base == f.name) return normal && !f.normalMap ? nullptr : &f;
  return nullptr;
}

std::string NormalName(const Family& f) { return std::string(f.name) + std::string(kNormalSuffix); }

Surface Paint(const Family& f, uint32_t seed, int size) {
  auto t0 = std::chrono::steady_clock::now();
  Surface s;
  s.size = size;
  f.paint(s, seed);
  // Runs after the painter, which sets both the heights and bumpStrength. A painter that fills the
  // normals itself, as PaintCarPaint does, keeps them.
  if (f.normalMap && s.normal.empty()) s.normal = texgen::NormalsFromHeight(s.height, s.size, s.bumpStrength);
  // A family with a normal map counts as two textures, whichever of them was asked for.
  MutableStats().painted += f.normalMap ? 2 : 1;
  MutableStats().paintMs += MsSince(t0);
  return s;
}

// Takes over the pixel buffer, which must hold size * size entries because it replaces the
// texture's own.
std::unique_ptr<Texture> ToTexture(std::string_view name, int size, std::vector<Color32>&& pixels) {
  auto t = std::make_unique<Texture>(size, size);
  t->pixels() = std::move(pixels);
  t->wrapMode = Texture::WrapMode::Repeat;
  t->filterMode = Texture::FilterMode::Trilinear;
  t->SetName(std::string(name));
  t->Apply();
  return t;
}
}  // namespace

const std::vector<GeneratedTextures::Info>& GeneratedTextures::List() {
  // Built once and then left alone, so the pointers Find returns stay valid for the rest of the
  // run.
  static const std::vector<Info> list = [] {
    std::vector<Info> out;
    for (const Family& f : kFamilies) {
      out.push_back({f.name, f.size, f.version, f.tiles, false});
      if (f.normalMap) out.push_back({NormalName(f), f.size, f.version, f.tiles, true});
    }
    return out;
  }();
  return list;
}

const GeneratedTextures::Info* GeneratedTextures::Find(std::string_view name) {
  for (const Info& i : List())
    if (i.name == name) return &i;
  return nullptr;
}

std::unique_ptr<Texture> GeneratedTextures::Generate(std::string_view name, uint32_t seed, int size) {
  bool normal = false;
  const Family* f = FamilyOf(name, normal);
  if (!f) return nullptr;
  const int n = size > 0 ? size : f->size;
  Surface s = Paint(*f, seed, n);
  return ToTexture(name, n, normal ? std::move(s.normal) : std::move(s.albedo));
}

// Tries the held sibling first, then the disk cache, and paints only when both miss.
std::unique_ptr<Texture> GeneratedTextures::Make(std::string_view name, uint32_t seed) {
  bool normal = false;
  const Family* f = FamilyOf(name, normal);
  if (!f) return nullptr;
  using texgen::TextureCache;
  // The cap only lowers: with a cap of 32 the 512-pixel Asphalt is made at 32, while a cap of 1024
  // leaves it at 512.
  const int size = gSizeCap > 0 ? std::min(f->size, gSizeCap) : f->size;
  const std::string file = TextureCache::FileFor(name, size, seed, f->version);
  Sibling& sib = LastSibling();
  // Size is compared too, since the cap may have changed after the sibling was painted. No counter
  // moves on this path; Paint already counted the sibling.
  if (sib.name == name && sib.size == size && sib.seed == seed && !sib.pixels.empty()) {
    std::vector<Color32> p = std::move(sib.pixels);
    // The slot is emptied after one use, so a second Make of the same name goes to disk or paints
    // again.
    sib = {};
    return ToTexture(name, size, std::move(p));
  }
  std::vector<Color32> pixels;
  auto t0 = std::chrono::steady_clock::now();
  if (TextureCache::Read(file, size, pixels)) {
    MutableStats().cacheHits += 1;
    MutableStats().readMs += MsSince(t0);
    return ToTexture(name, size, std::move(pixels));
  }
  auto p0 = std::chrono::steady_clock::now();
  Surface s = Paint(*f, seed, size);
  Log::Info("Render", "Painted texture " + std::string(f->name) + (f->normalMap ? " and its normal map" : "") + " (" +
                          std::to_string(size) + "x" + std::to_string(size) + ") in " +
                          std::to_string(static_cast<int>(MsSince(p0) + 0.5)) + " ms");
  if (TextureCache::enabled()) {
    // Both halves are written under their own names before either is moved out below, as a move
    // would leave nothing to write.
    TextureCache::Write(TextureCache::FileFor(f->name, size, seed, f->version), size, s.albedo);
    if (f->normalMap) TextureCache::Write(TextureCache::FileFor(NormalName(*f), size, seed, f->version), size, s.normal);
  }
  // Holds the half that was not asked for: making "Asphalt" keeps "Asphalt_Normal", and the
  // reverse.
  if (f->normalMap) sib = {normal ? std::string(f->name) : NormalName(*f), size, seed, normal ? std::move(s.albedo) : std::move(s.normal)};
  return ToTexture(name, size, normal ? std::move(s.normal) : std::move(s.albedo));
}

void GeneratedTextures::SetSizeCap(int maxSize) { gSizeCap = std::max(0, maxSize); }

int GeneratedTextures::SizeFor(std::string_view name) {
  const Info* i = Find(name);
  if (!i) return 0;
  return gSizeCap > 0 ? std::min(i->size, gSizeCap) : i->size;
}

Texture* GeneratedTextures::Get(std::string_view name) {
  // Unknown names stop here and never reach Resources.
  if (!Find(name)) return nullptr;
  return Resources::Load<Texture>("generated/textures/" + std::string(name));
}

const GeneratedTextures::Stats& GeneratedTextures::stats() { return MutableStats(); }
void GeneratedTextures::ResetStats() { MutableStats() = {}; }

}  // namespace dj
