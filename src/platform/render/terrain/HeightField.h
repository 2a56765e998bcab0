// HeightField: the render module's neutral view of a terrain's data: a square grid of
// normalised heights and a grid of per-layer weights, borrowed (not copied) from whoever
// owns them. The physics module's TerrainData is read into one through its reflected fields
// (FromAsset), so neither module includes the other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/math/Vector.h"

namespace dj {

class Asset;

struct HeightField {
  Vector3 size{0, 0, 0};        ///< m: width (x), height range (y), length (z)
  int resolution = 0;           ///< height samples per side
  const float* heights = nullptr;  ///< resolution² values 0..1, row z then column x
  size_t heightCount = 0;       ///< samples present (missing ones read as 0)
  int alphaWidth = 0, alphaHeight = 0, layers = 0;
  const float* weights = nullptr;  ///< [z][x][layer]
  size_t weightCount = 0;
  uint32_t revision = 0;        ///< changes when the heights change
  uint32_t layersRevision = 0;  ///< changes when the weights change

  bool valid() const { return resolution >= 2 && size.x > 0 && size.z > 0; }
  /// Normalised height at a grid sample, clamped to the grid (0 where missing).
  float Sample(int x, int z) const;
  /// Height in metres at terrain-local x/z metres (bilinear, clamped to the edges).
  float HeightAt(float x, float z) const;
  /// Bilinear weight of a layer at normalised coordinates u, v in 0..1 (0 where missing).
  float WeightAt(float u, float v, int layer) const;

  /// Reads the fields of a terrain data asset: "size" (Vector3), "heightmapResolution",
  /// "alphamapWidth", "alphamapHeight", "alphamapLayers" (int), "heights" and "alphamaps"
  /// (float lists), and optionally the state fields "revision" and "layersRevision"
  /// (uint32). False when the asset lacks the height fields.
  static bool FromAsset(const Asset& asset, HeightField& out);
};

}  // namespace dj
