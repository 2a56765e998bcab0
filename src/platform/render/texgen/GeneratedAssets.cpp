// GeneratedAssets: dispatches "generated/..." paths to the sprite, texture and material makers.
#include "platform/render/texgen/GeneratedAssets.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/texgen/GeneratedMaterials.h"
#include "platform/render/texgen/GeneratedTextures.h"

namespace dj {

namespace {
// Makes an asset from a "generated/..." path by trying textures, then materials, then sprites.
// Load strips the prefix and hands the rest to the matching maker; a name the maker doesn't know
// is logged with the known ones. InstallResourceLoader registers Load with Resources, and a static
// at the end calls it during start-up.
constexpr std::string_view kTextures = "textures/";
constexpr std::string_view kMaterials = "materials/";

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

std::unique_ptr<Asset> GeneratedAssets::Load(std::string_view path) {
  // substr shortens to what is there, so a path shorter than the prefix just fails to match; the
  // substr below would throw for it.
  if (path.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  std::string_view rest = path.substr(kPrefix.size());
  const std::string shown(path);
  if (rest.substr(0, kTextures.size()) == kTextures) {
    if (auto t = GeneratedTextures::Make(rest.substr(kTextures.size()))) return t;
    std::vector<std::string> names;
    for (const auto& i : GeneratedTextures::List()) names.push_back(i.name);
    Log::Warning("Render", "No generated texture '" + shown + "'; known: " + Join(names));
    // Returning here keeps a failed texture name from being tried as a sprite and logged twice.
    return nullptr;
  }
  if (rest.substr(0, kMaterials.size()) == kMaterials) {
    if (auto m = GeneratedMaterials::Make(rest.substr(kMaterials.size()))) return m;
    Log::Warning("Render", "No generated material '" + shown + "'; known: " + Join(GeneratedMaterials::Names()));
    return nullptr;
  }
  if (auto a = ArtGenerator::Load(rest)) return a;
  Log::Warning("Render", "No generated sprite '" + shown + "'; known: " + Join(ArtGenerator::Names()) +
                             " (textures under generated/textures/, materials under generated/materials/)");
  return nullptr;
}

void GeneratedAssets::InstallResourceLoader() {
  // A local static is initialised once, even across threads, so further calls add no second
  // loader.
  static const bool installed = [] {
    Resources::AddLoader(&GeneratedAssets::Load);
    return true;
  }();
  (void)installed;
}

namespace {
// Installed at start-up, before any scene or resource file can name a generated asset.
[[maybe_unused]] const bool kInstalled = (GeneratedAssets::InstallResourceLoader(), true);
}  // namespace

}  // namespace dj
