// DecalProjector: the decal quad and its box.
#include "platform/render/DecalProjector.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace dj {

DJ_REGISTER(DecalProjector) {
  t.Field("size", &DecalProjector::size);
  t.Field("pivot", &DecalProjector::pivot);
  t.Field("drawDistance", &DecalProjector::drawDistance);
  t.Field("scaleMode", &DecalProjector::scaleMode);
}

void DecalProjector::OnEnable() {
  Renderer::OnEnable();
  castShadows = false;
}

Matrix4x4 DecalProjector::BoxMatrix() const {
  const Transform& t = transform();
  Vector3 s = scaleMode == ScaleMode::InheritFromHierarchy ? t.lossyScale() : Vector3::one();
  return Matrix4x4::TRS(t.position(), t.rotation(), s) * Matrix4x4::Translate(pivot) * Matrix4x4::Scale(size);
}

Bounds DecalProjector::bounds() const {
  Matrix4x4 w = BoxMatrix();
  Bounds out;
  out.center = w.MultiplyPoint3x4({});
  for (int r = 0; r < 3; ++r) out.extents[r] = 0.5f * (std::fabs(w(r, 0)) + std::fabs(w(r, 1)) + std::fabs(w(r, 2)));
  return out;
}

const Mesh* DecalProjector::CameraGeometry(const Camera& cam, Matrix4x4& localToWorld, Mesh&) {
  if (Vector3::Distance(cam.transform().position(), bounds().center) > drawDistance) return nullptr;
  if (!built_) {
    // A unit quad on the z = 0 plane facing -z (towards the projector).
    quad_.vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad_.normals.assign(4, Vector3::back());
    quad_.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad_.triangles = {0, 1, 2, 0, 2, 3};
    quad_.RecalculateBounds();
    quad_.SetName("Decal");
    quad_.MarkChanged();
    built_ = true;
  }
  localToWorld = BoxMatrix();
  return &quad_;
}

}  // namespace dj
