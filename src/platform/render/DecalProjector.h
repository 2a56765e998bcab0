// DecalProjector: a material projected onto surfaces inside a box (painted markings,
// logos). Simple form: the material is drawn on the box's mid plane facing the projector,
// just over what lies there (good for flat ground and walls).
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace dj {

class DecalProjector : public Renderer {
  DJ_TYPE(DecalProjector, Renderer)
 public:
  enum class ScaleMode { ScaleInvariant, InheritFromHierarchy };

  Vector3 size{1, 1, 1};        ///< box width, height and depth (m), along local x, y, z
  Vector3 pivot{0, 0, 0.5f};    ///< box centre relative to the object (m)
  float drawDistance = 1000;    ///< m from the camera beyond which it is not drawn
  ScaleMode scaleMode = ScaleMode::ScaleInvariant;

  Bounds bounds() const override;
  bool hasBounds() const override { return true; }
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  void OnEnable() override;

 private:
  Matrix4x4 BoxMatrix() const;
  Mesh quad_;
  bool built_ = false;
};

DJ_ENUM(DecalProjector::ScaleMode, "ScaleInvariant", "InheritFromHierarchy");

}  // namespace dj
