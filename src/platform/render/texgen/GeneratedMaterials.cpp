// GeneratedMaterials: the material table (colours, tiling, gloss, metal, clear coat,
// emission) and the "?color=&tile=" parameters.
#include "platform/render/texgen/GeneratedMaterials.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/texgen/GeneratedTextures.h"

namespace dj {

namespace {
// Builds materials from a fixed table of named rows, with optional colour and tile overrides after
// a '?'. Make looks up the row, applies the overrides to its defaults and sets the shader
// properties; a bad override is logged and skipped, while an unknown name gives null. Get checks
// the name against the same table but loads through Resources by path. Hex splits 0xRRGGBB into
// components of 0..1: 0xFF3FA4 becomes about 1, 0.247, 0.643.
constexpr Color Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Table rows fill this by position, so a field added or moved here shifts the values in every row
// after that point. Rows that leave out the last two fields are lit and opaque.
struct Spec {
  const char* name;
  const char* mainTex;  ///< generated texture, or null (white)
  const char* bumpMap;  ///< normal map, or null
  const char* detail;   ///< detail texture, or null
  Color color;
  float tile;         ///< metres per repeat of mainTex / bumpMap
  float detailScale;  ///< detail repeats per main repeat
  float glossiness, metallic, clearCoat, bumpScale;
  float emission;     ///< HDR emission = colour × this (0: none)
  Material::Shader shader = Material::Shader::Lit;
  Material::RenderMode mode = Material::RenderMode::Opaque;
};

using S = Material::Shader;
using M = Material::RenderMode;
// Colours from docs/art.md. Natural surfaces carry their colour in the texture (white
// `_Color`); paint, plastic, rubber, metal, glass and lights are tinted by `_Color`.
const Spec kSpecs[] = {
    {"Asphalt", "Asphalt", "Asphalt_Normal", "Grain", Color::white(), 4, 8, 0.25f, 0, 0, 1, 0},
    {"AsphaltLane", "AsphaltLane", "AsphaltLane_Normal", "Grain", Color::white(), 3.5f, 8, 0.25f, 0, 0, 1, 0},
    {"Concrete", "Concrete", "Concrete_Normal", "Grain", Color::white(), 2, 6, 0.12f, 0, 0, 1, 0},
    {"Grass", "Grass", "Grass_Normal", "Grain", Color::white(), 8, 16, 0.05f, 0, 0, 1, 0},
    {"Dirt", "Dirt", "Dirt_Normal", "Grain", Color::white(), 8, 16, 0.08f, 0, 0, 1, 0},
    {"Sand", "Sand", "Sand_Normal", "Grain", Color::white(), 8, 16, 0.1f, 0, 0, 1, 0},
    {"Metal", "Metal", "Metal_Normal", nullptr, Hex(0xE4E6EA), 1, 1, 0.55f, 0.6f, 0, 0.6f, 0},
    {"CarPaint", nullptr, "CarPaint_Normal", "CarPaint", Hex(0xE8322F), 0.5f, 1, 0.8f, 0.3f, 1, 0.35f, 0},
    {"Rubber", "Rubber", "Rubber_Normal", nullptr, Hex(0x1E1E20), 0.3f, 1, 0.2f, 0, 0, 1, 0},
    {"Glass", "Glass", nullptr, nullptr, Hex(0x20303A, 0.6f), 1, 1, 0.95f, 0, 0, 1, 0, S::Lit, M::Transparent},
    {"Chrome", "Chrome", nullptr, nullptr, Color::white(), 1, 1, 0.95f, 1, 0, 1, 0},
    {"Wood", "Wood", "Wood_Normal", nullptr, Color::white(), 1, 1, 0.3f, 0, 0, 1, 0},
    {"LedPanel", "LedPanel", nullptr, nullptr, Hex(0x22D3EE), 1, 1, 0, 0, 0, 1, 0.1f, S::Unlit},
    {"Checker", "Checker", nullptr, nullptr, Color::white(), 2, 1, 0.3f, 0, 0, 1, 0},
    {"Neon", nullptr, nullptr, nullptr, Hex(0xFF3FA4), 1, 1, 0.5f, 0, 0, 1, 2.5f},
    {"Plastic", "Plastic", "Plastic_Normal", nullptr, Hex(0x2F6BFF), 1, 1, 0.45f, 0, 0, 0.5f, 0},
    {"RoadPaint", "RoadPaint", "RoadPaint_Normal", nullptr, Hex(0xF2F0E6), 2, 1, 0.3f, 0, 0, 1, 0},
};

// Matches the whole name, case included. The result points into the static table, so it stays
// valid and must not be freed.
const Spec* FindSpec(std::string_view name) {
  for (const Spec& s : kSpecs)
    if (name == s.name) return &s;
  return nullptr;
}

// The whole text must be a number, so "2m" fails. from_chars also accepts "inf" and "nan", which
// is why the finite check is needed.
bool ParseFloat(std::string_view t, float& out) {
  if (t.empty()) return false;
  auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

bool ParseColor(std::string_view t, Color& out) {
  if (!t.empty() && t.front() == '#') t.remove_prefix(1);
  // A comma selects the list form; otherwise the text must be hex digits.
  if (t.find(',') != std::string_view::npos) {
    float v[4] = {0, 0, 0, 1};
    int n = 0;
    while (n < 4) {
      size_t comma = t.find(',');
      // Without a further comma, substr takes the rest as the last component. "1,0.5,0" ends with
      // n = 3 and keeps the alpha of 1 set above. Values over 1 are accepted, negative ones are
      // not.
      if (!ParseFloat(t.substr(0, comma), v[n]) || v[n] < 0) return false;
      ++n;
      if (comma == std::string_view::npos) break;
      t.remove_prefix(comma + 1);
    }
    if (n < 3) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (t.size() != 6 && t.size() != 8) return false;
  uint32_t x = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), x, 16);
  // from_chars stops at the first character that isn't a hex digit, so comparing the end pointer
  // rejects text such as "12345G".
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  // With eight digits the last pair is alpha: 20303A99 shifts down to 0x20303A, and 0x99 / 255
  // gives 0.6.
  out = t.size() == 6 ? Hex(x) : Hex(x >> 8, (x & 0xFF) / 255.0f);
  return true;
}

// A null tex sets the property's texture to null, and the scale is still written, the same on both
// axes.
void SetTex(Material& m, const char* prop, const char* tex, float scale) {
  m.SetTexture(prop, tex ? GeneratedTextures::Get(tex) : nullptr);
  m.SetTextureScale(prop, {scale, scale});
}
}  // namespace

const std::vector<std::string>& GeneratedMaterials::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Spec& s : kSpecs) v.emplace_back(s.name);
    return v;
  }();
  return names;
}

// Expects the bare name: text with a '?' part matches no row and gives 0, as an unknown name does.
float GeneratedMaterials::TileMetres(std::string_view name) {
  const Spec* s = FindSpec(name);
  return s ? s->tile : 0.0f;
}

std::unique_ptr<Material> GeneratedMaterials::Make(std::string_view specText) {
  const size_t q = specText.find('?');
  // Without a '?', q is npos and substr returns the whole text as the name.
  const Spec* spec = FindSpec(specText.substr(0, q));
  if (!spec) return nullptr;
  Color color = spec->color;
  float tile = spec->tile;
  if (q != std::string_view::npos) {
    std::string_view rest = specText.substr(q + 1);
    while (!rest.empty()) {
      size_t amp = rest.find('&');
      std::string_view kv = rest.substr(0, amp);
      // Cuts one pair off the front each time round: "color=#FF0000&tile=2" yields "color=#FF0000"
      // and leaves "tile=2". Emptying rest after the last pair ends the loop.
      rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
      size_t eq = kv.find('=');
      std::string_view key = kv.substr(0, eq), value = eq == std::string_view::npos ? std::string_view() : kv.substr(eq + 1);
      const std::string where = "generated/materials/" + std::string(specText);
      if (key == "color") {
        if (!ParseColor(value, color)) {
          Log::Warning("Render", where + ": bad color '" + std::string(value) + "' (#RRGGBB or r,g,b); using the default");
          // ParseColor leaves its output alone on failure, so this line matters when an earlier
          // valid color in the same text must be undone too.
          color = spec->color;
        }
      } else if (key == "tile") {
        float t = 0;
        // Zero is refused as well as negative values, because the scale below divides by tile.
        if (!ParseFloat(value, t) || t <= 0) {
          Log::Warning("Render", where + ": bad tile '" + std::string(value) + "' (metres > 0); using " +
                                     std::to_string(spec->tile));
        } else {
          tile = t;
        }
      } else {
        Log::Warning("Render", where + ": unknown parameter '" + std::string(key) + "' (known: color, tile); ignored");
      }
    }
  }

  auto m = std::make_unique<Material>(spec->shader, color);
  m->SetName(std::string(spec->name));
  m->renderMode = spec->mode;
  // Turns metres per repeat into repeats per metre: a tile of 4 gives 0.25, which suits texture
  // coordinates in metres.
  const float scale = 1.0f / tile;
  SetTex(*m, "_MainTex", spec->mainTex, scale);
  // Gloss, metal, normal map and detail are set for lit materials only; an unlit row's values for
  // them are not used.
  if (spec->shader == Material::Shader::Lit) {
    m->SetFloat("_Glossiness", spec->glossiness);
    m->SetFloat("_Metallic", spec->metallic);
    if (spec->clearCoat > 0) m->SetFloat("_ClearCoat", spec->clearCoat);
    if (spec->bumpMap) {
      SetTex(*m, "_BumpMap", spec->bumpMap, scale);
      m->SetFloat("_BumpScale", spec->bumpScale);
      m->EnableKeyword("_NORMALMAP");
    }
    if (spec->detail) {
      // Takes the same scale as the main texture, with the finer repeat passed separately:
      // Asphalt's 4 m tile and detailScale of 8 repeat the grain every 0.5 m.
      SetTex(*m, "_DetailTex", spec->detail, scale);
      m->SetFloat("_DetailScale", spec->detailScale);
    }
  }
  if (spec->emission > 0) {
    // Uses the colour after overrides, so a recoloured Neon glows in its new colour, with each
    // channel times 2.5. Alpha is scaled as well, hence the reset to 1.
    Color e = color * spec->emission;
    e.a = 1;
    m->SetColor("_EmissionColor", e);
    m->EnableKeyword("_EMISSION");
  }
  return m;
}

// Checking the name first gives null for an unknown one without reaching the loader, so no warning
// is logged.
Material* GeneratedMaterials::Get(std::string_view spec) {
  if (!FindSpec(spec.substr(0, spec.find('?')))) return nullptr;
  return Resources::Load<Material>("generated/materials/" + std::string(spec));
}

}  // namespace dj
