// TerrainGenerator: terrains made in code and nameable from scene files, like the kit's
// meshes: "@terrains/hills?size=200,30,200&resolution=65&seed=3" is rolling fractal hills
// with three layers (0 grass, 1 dirt on the slopes, 2 sand in the hollows), built on first
// use and cached in Resources under the full path. Unknown shapes and bad parameters log one
// warning naming the path and the parameter, and the default is used.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/physics/TerrainData.h"

namespace dj {

struct TerrainGenerator {
  struct HillsSettings {
    Vector3 size{200, 30, 200};  ///< m
    int resolution = 65;         ///< height samples per side (2..1025)
    uint32_t seed = 1;
    float roughness = 0.5f;      ///< 0..1: the share of the fine octaves
  };
  /// Deterministic for the settings: heights 0..1 spanning the full range, and a weight map
  /// of the same resolution whose three weights sum to 1.
  static std::unique_ptr<TerrainData> Hills(const HillsSettings& settings);
  /// The "terrains/..." resource loader (null for other paths).
  static std::unique_ptr<TerrainData> Load(std::string_view path);
};

}  // namespace dj
