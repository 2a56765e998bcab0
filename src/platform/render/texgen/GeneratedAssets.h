// GeneratedAssets: the Resources loader of everything under "generated/": ArtGenerator's
// sprites ("generated/star", their textures "generated/star_tex"), the generated textures
// ("generated/textures/Asphalt") and materials ("generated/materials/CarPaint?color=...").
// Scene and resource files name them as "@generated/...". An unknown name under the prefix
// logs one warning listing what exists (Resources remembers the miss, so once per path).
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Asset.h"

namespace dj {

struct GeneratedAssets {
  static constexpr std::string_view kPrefix = "generated/";
  /// The loader: null for paths outside the prefix (silently) and unknown names (one warning).
  static std::unique_ptr<Asset> Load(std::string_view path);
  /// Adds the loader to Resources once (also done at start-up).
  static void InstallResourceLoader();
};

}  // namespace dj
