// Renderer: the base of everything drawn in 3D (mesh renderers, particle systems,
// trails, text labels): material slots (shared or per-object instances), the enabled
// flag, shadow flags and world-space bounds. Enabled renderers are listed for culling.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/render/Material.h"

namespace dj {

class Camera;
class Mesh;

class Renderer : public Component {
  DJ_TYPE(Renderer, Component)
 public:
  Renderer();
  ~Renderer() override;

  /// The material assets in the slots (shared with other renderers).
  std::vector<Ref<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* m);
  void SetSharedMaterials(std::vector<Material*> m);
  /// The first slot's instance copy, made (and put in the slot) on first use, so
  /// changes affect only this renderer. Null when there is no material.
  Material* material();
  /// Instance copies of every slot (made on first use).
  std::vector<Material*> materials();
  /// Replaces the slot with `m` (not copied).
  void SetMaterial(Material* m) { SetSharedMaterial(m); }
  void SetMaterials(std::vector<Material*> m) { SetSharedMaterials(std::move(m)); }

  /// World-space bounds of what this renderer draws (empty at its position if nothing).
  virtual Bounds bounds() const;
  /// True when the renderer has something to draw (used by bounds unions).
  virtual bool hasBounds() const { return false; }
  /// The geometry to draw for `camera`: a mesh and its local-to-world matrix. Renderers
  /// that build camera-facing geometry (particles, trails) fill `scratch` (owned by the
  /// render module, reused every frame) and return it. Null: nothing to draw.
  virtual const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) { return nullptr; }
  /// True when CameraGeometry depends on the camera (so it is rebuilt per camera).
  virtual bool usesScratchGeometry() const { return false; }
  /// The solid triangles this renderer draws, for sight-line tests on the CPU (lens flare
  /// occlusion, decal receivers): a mesh and its local-to-world matrix, or null for
  /// renderers whose geometry is not a surface (particles, trails, decals, text).
  virtual const Mesh* SolidMesh(Matrix4x4& localToWorld) const { return nullptr; }
  /// True when the solid surface crosses the segment from + delta·t for 0 < t < tMax (world
  /// space) through a triangle's front, i.e. where it would be drawn seen from `from` (back
  /// faces are culled, so a camera inside a closed mesh sees out). The default tests
  /// SolidMesh's triangles; renderers with a faster exact form (height fields) override it.
  /// Allocation-free.
  virtual bool BlocksSegment(Vector3 from, Vector3 delta, float tMax) const;
  /// Visible to a camera last frame.
  bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ + 1 >= lastFrame_; }

  void OnEnable() override;
  void OnDisable() override;

  /// The world box around a local box under the matrix `m`.
  static Bounds LocalToWorldBounds(const Bounds& local, const Matrix4x4& m);

  /// Enabled renderers on active objects (main thread only).
  static const std::vector<Renderer*>& all();

 private:
  friend class SceneRenderer;
  std::vector<std::unique_ptr<Material>> instances_;
  int listIndex_ = -1;
  int64_t visibleFrame_ = -1, lastFrame_ = 0;
};

}  // namespace dj
