// MeshCollider: mesh storage, shape description and bounds.
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

DJ_REGISTER(MeshCollider) { t.Field("convex", &MeshCollider::convex); }

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  vertices_ = vertices;
  triangles_.clear();
  triangles_.reserve(triangles.size());
  const int n = static_cast<int>(vertices.size());
  bool dropped = triangles.size() % 3 != 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      dropped = true;
      continue;
    }
    triangles_.push_back(a);
    triangles_.push_back(b);
    triangles_.push_back(c);
  }
  if (dropped)
    Log::Warning("Physics", "Mesh collider on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                                "': triangles with bad indices were dropped");
  ++revision_;
}

void MeshCollider::DescribeShape(ShapeDesc& out) const {
  if (vertices_.empty()) {
    out.kind = ShapeDesc::Kind::None;
    return;
  }
  out.kind = convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::TriangleMesh;
  if (!convex && triangles_.size() < 3) out.kind = ShapeDesc::Kind::None;
  out.vertices = &vertices_;
  out.triangles = &triangles_;
  out.revision = revision_;
}

Bounds MeshCollider::ComputeBounds() const {
  Transform& t = const_cast<MeshCollider*>(this)->transform();
  if (vertices_.empty()) return Bounds(t.position());
  Bounds b(t.TransformPoint(vertices_.front()));
  for (const Vector3& v : vertices_) b.Encapsulate(t.TransformPoint(v));
  return b;
}

}  // namespace dj
