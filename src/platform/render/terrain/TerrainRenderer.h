// TerrainRenderer: draws a terrain's height field with its texture layers blended. Put it
// beside the physics Terrain (it then draws that terrain's data) or name the data itself:
//   {"type": "TerrainRenderer", "fields": {"layers": [{"color": [0.36, 0.67, 0.24]},
//     {"color": [0.55, 0.42, 0.27]}], "sharedMaterials": ["@generated/materials/Grass"]}}
// Like the terrain collider, the grid's corner sits at the object's position and x/z run
// along the world axes (the object's rotation and scale are ignored). Each layer's colour
// (times the mean colour of its texture, if any) is blended per vertex by the layer weights;
// the material (lit, white by default) multiplies it with its own texture, tiled over
// texture coordinates in metres. The mesh is rebuilt when the data, the layers or the budget change.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace dj {

struct TerrainLayer {
  DJ_RECORD(TerrainLayer)
  Color color{1, 1, 1, 1};
  /// Optional: its mean colour multiplies `color` (the terrain's detail comes from the
  /// material's own texture).
  Ref<Texture> texture;
};

class TerrainRenderer : public Renderer {
  DJ_TYPE(TerrainRenderer, Renderer)
 public:
  /// The height-field asset (a TerrainData). Null: the "terrainData" reference of another
  /// component on this object (the physics Terrain or TerrainCollider).
  Ref<Asset> terrainData;
  /// One entry per layer of the data's alphamap, in layer order.
  std::vector<TerrainLayer> layers;
  /// Vertices per side at most (2..257): the size budget of the drawn grid. A finer height
  /// map is sampled down to it; a coarser one is drawn at its own resolution.
  int maxResolution = 129;
  /// m per unit of texture coordinate: 1 gives coordinates in metres, so a generated
  /// material's own tiling ("?tile=") applies as on any other surface.
  float textureTileSize = 1;

  /// The data being drawn (this renderer's own or its neighbour's), or null.
  const Asset* source() const;
  /// Brings the mesh up to date with the data and returns it (terrain-local metres).
  const Mesh& UpdateMesh() const;
  int rebuildCount() const { return rebuilds_; }

  Bounds bounds() const override;
  bool hasBounds() const override;
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  const Mesh* SolidMesh(Matrix4x4& localToWorld) const override;
  /// Marches the segment over the height field (half a drawn cell a step) instead of
  /// testing every triangle.
  bool BlocksSegment(Vector3 from, Vector3 delta, float tMax) const override;
  void OnEnable() override;

 private:
  uint64_t Signature(const Asset* asset) const;
  Matrix4x4 Placement() const;
  mutable Mesh mesh_;
  mutable uint64_t signature_ = 0;
  mutable int rebuilds_ = 0;
  mutable std::vector<Color> colors_;  // per layer, reused
  mutable bool warned_ = false;
};

}  // namespace dj
