// TrailRenderer: point recording and ribbon geometry.
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// The strings are the names that reflection exposes; each is bound to the member of the same name.
DJ_REGISTER(TrailRenderer) {
  t.Field("time", &TrailRenderer::time);
  t.Field("startWidth", &TrailRenderer::startWidth);
  t.Field("endWidth", &TrailRenderer::endWidth);
  t.Field("startColor", &TrailRenderer::startColor);
  t.Field("endColor", &TrailRenderer::endColor);
  t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  t.Field("emitting", &TrailRenderer::emitting);
  t.Method("Clear", &TrailRenderer::Clear);
}

// The old points stay in the array, but At is only used for indices below count_, so they are out
// of reach.
void TrailRenderer::Clear() { head_ = count_ = 0; }

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  if (sharedMaterials.empty()) {
    // One material serves each trail that is enabled without its own, and it is built when this
    // reference is empty.
    static Ref<Material> shared;
    if (!shared) {
      auto m = std::make_unique<Material>(Material::Shader::Particle, Color::white());
      m->renderMode = Material::RenderMode::Transparent;
      m->doubleSided = true;
      shared = static_cast<Material*>(Resources::Add("builtin/Default-Trail", std::move(m)));
    }
    SetSharedMaterial(shared.get());
  }
}

void TrailRenderer::LateUpdate() {
  const float now = Time::time();
  // Drop expired points from the tail.
  while (count_ > 0 && now - At(0).time > time) {
    // Points are stored in time order, so expiry only has to look at the oldest and can stop at
    // the first live one.
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  // Returning after the expiry loop, not before it, is what lets a trail that no longer emits
  // shrink away.
  if (!emitting) return;
  Vector3 p = transform().position();
  // The 0.0001 floor keeps an object at rest from recording coincident points even when
  // minVertexDistance is 0.
  if (count_ > 0 && Vector3::Distance(p, At(count_ - 1).position) < std::max(1e-4f, minVertexDistance)) return;
  if (count_ == kMaxPoints) {
    // A full ring gives up its oldest point. With head_ 255 and count_ 256, head_ becomes 0 and
    // count_ 255, so the new point goes to (0 + 255) % 256 = 255, the slot just freed.
    head_ = (head_ + 1) % kMaxPoints;
    --count_;
  }
  points_[(head_ + count_) % kMaxPoints] = {p, now};
  ++count_;
}

Bounds TrailRenderer::bounds() const {
  Bounds b(transform().position());
  float w = std::max(startWidth, endWidth) * 0.5f;
  for (int i = 0; i < count_; ++i) b.Encapsulate(At(i).position);
  b.Expand(w * 2);
  return b;
}

const Mesh* TrailRenderer::CameraGeometry(const Camera& cam, Matrix4x4& localToWorld, Mesh& m) {
  // The vertices below are already in world space.
  localToWorld = Matrix4x4::identity();
  m.vertices.clear();
  m.colors.clear();
  m.uv.clear();
  m.normals.clear();
  m.triangles.clear();
  // The recorded points plus the object's current position as the head.
  const int n = count_ + (emitting ? 1 : 0);
  if (n < 2) return nullptr;
  const float now = Time::time();
  const Vector3 camPos = cam.transform().position();
  auto pointAt = [&](int i) -> Vector3 { return i < count_ ? At(i).position : transform().position(); };
  auto ageAt = [&](int i) -> float { return i < count_ ? now - At(i).time : 0.0f; };
  for (int i = 0; i < n; ++i) {
    Vector3 p = pointAt(i);
    // Neighbours on both sides give the direction; the clamped indices make it one-sided at the
    // ends.
    Vector3 tangent = pointAt(std::min(n - 1, i + 1)) - pointAt(std::max(0, i - 1));
    Vector3 side = Vector3::Cross(tangent, camPos - p).normalized();
    // With time 2, an age of 0.5 gives k = 0.25. A lifetime of 0 or less gives 1 and avoids the
    // division.
    float k = time > 0 ? std::clamp(ageAt(i) / time, 0.0f, 1.0f) : 1.0f;  // 0 head, 1 tail
    float w = (startWidth + (endWidth - startWidth) * k) * 0.5f;
    Color c = Color::Lerp(startColor, endColor, k);
    m.vertices.push_back(p - side * w);
    m.vertices.push_back(p + side * w);
    m.colors.insert(m.colors.end(), {c, c});
    float u = static_cast<float>(i) / (n - 1);
    m.uv.insert(m.uv.end(), {Vector2(u, 0), Vector2(u, 1)});
    Vector3 nrm = (camPos - p).normalized();
    m.normals.insert(m.normals.end(), {nrm, nrm});
    if (i > 0) {
      // Each point adds two vertices. Segment i = 1 joins vertices 0 to 3 with triangles 0, 1, 3
      // and 0, 3, 2.
      int b = (i - 1) * 2;
      m.triangles.insert(m.triangles.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  m.MarkChanged();
  return &m;
}

}  // namespace dj
