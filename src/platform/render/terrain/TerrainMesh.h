// TerrainMesh: the drawable grid of a height field: positions from the heights, smooth
// normals from their slopes, texture coordinates tiling every `tileSize` metres, and the
// layer colours blended by the layer weights into vertex colours (which multiply the
// material's colour and texture in every shader). Budget: at most maxResolution² vertices.
#pragma once

#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/terrain/HeightField.h"

namespace dj {

struct TerrainMesh {
  static constexpr int kMaxResolution = 257;  ///< vertices per side at most (66k vertices)

  /// Rebuilds `out` (its arrays are reused). The grid has min(field.resolution,
  /// maxResolution) vertices per side, clamped to 2..kMaxResolution, spread evenly over the
  /// terrain; with `layerCount` colours for the field's layers (missing ones are white). An
  /// invalid field clears the mesh.
  static void Build(const HeightField& field, const Color* layerColors, int layerCount, int maxResolution, float tileSize,
                    Mesh& out);
};

}  // namespace dj
