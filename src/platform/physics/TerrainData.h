// TerrainData: a terrain's heights and texture-layer weights. Heights are a square grid of
// heightmapResolution² samples in 0..1 (× size.y metres), row z then column x; the alphamap is
// alphamapHeight × alphamapWidth × alphamapLayers weights, indexed [z][x][layer].
// The scene-file fields (and the state fields "revision" and "layersRevision") are also what
// the render module's TerrainRenderer reads, through reflection, to draw the terrain: keep
// their names and types.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

template <class T> class TypeBuilder;

class TerrainData : public Asset {
  DJ_TYPE(TerrainData, Asset)
 public:
  /// A block of layer weights as returned by GetAlphamaps: at(z, x, layer).
  struct Alphamap {
    int width = 0, height = 0, layers = 0;
    std::vector<float> weights;  ///< [z][x][layer], row-major
    float at(int z, int x, int layer) const {
      return weights[(static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                         static_cast<size_t>(layers) + static_cast<size_t>(layer)];
    }
    float operator()(int z, int x, int layer) const { return at(z, x, layer); }
  };

  // Scene-file fields. Sizes that disagree with the arrays are reported once and the missing
  // samples read as 0.
  Vector3 size{1000, 600, 1000};  ///< m: width (x), height range (y), length (z)
  int heightmapResolution = 33;    ///< samples per side (at least 2)
  std::vector<float> heights;      ///< heightmapResolution² values in 0..1, [z][x]
  int alphamapWidth = 16;
  int alphamapHeight = 16;
  int alphamapLayers = 1;
  std::vector<float> alphamaps;    ///< [z][x][layer] weights

  /// Resizes the height grid (n clamped to 2..4097) and flattens it to 0.
  void SetHeightmapResolution(int n);
  /// Normalised height at a grid sample (0 outside the grid).
  float GetHeight(int x, int z) const;
  /// Writes a block of normalised heights [z][x] starting at (xBase, zBase); values are
  /// clamped to 0..1 and samples outside the grid are ignored.
  void SetHeights(int xBase, int zBase, const std::vector<std::vector<float>>& block);
  /// Height in metres above the terrain's origin at a point given in the terrain's local
  /// x/z metres (bilinear over the grid, clamped to the edges).
  float SampleHeight(float x, float z) const;

  /// Resizes the weight map (all weights 0 except layer 0 = 1).
  void SetAlphamapSize(int width, int height, int layers);
  /// Copies the weights of a block; the part outside the map reads as 0.
  Alphamap GetAlphamaps(int x, int y, int width, int height) const;
  /// One weight without copying (0 outside the map).
  float GetAlphamapWeight(int x, int z, int layer) const;
  void SetAlphamaps(int x, int y, const Alphamap& block);

  /// Bumped on every height change (colliders rebuild their shape).
  uint32_t revision() const { return revision_; }
  /// Call after writing `heights` directly.
  void MarkHeightsChanged() { ++revision_; }
  /// Bumped on every weight change (terrain renderers re-blend their layers).
  uint32_t layersRevision() const { return layersRevision_; }
  /// Call after writing `alphamaps` directly.
  void MarkLayersChanged() { ++layersRevision_; }

  /// Declares the file and state fields (called by the type registration).
  static void RegisterFields(TypeBuilder<TerrainData>& t);

 private:
  uint32_t revision_ = 0;
  uint32_t layersRevision_ = 0;
  mutable bool reported_ = false;
  bool CheckHeights() const;
};

}  // namespace dj
