// MeshCollider: mesh storage (from code or a mesh asset read through reflection), shape
// description and bounds.
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

DJ_REGISTER(MeshCollider) {
  t.Field("convex", &MeshCollider::convex);
  t.Field("sharedMesh", &MeshCollider::sharedMesh);
}

namespace {

std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }

/// The field `name` of `asset` when it has type T, else null.
template <class T>
const T* AssetField(const Asset& asset, const char* name) {
  const TypeInfo* declaring = nullptr;
  const FieldInfo* f = asset.GetType().FindField(name, &declaring);
  if (!f || f->ops != OpsFor<T>()) return nullptr;
  return static_cast<const T*>(TypeInfo::FieldAddress(const_cast<Asset*>(&asset), *declaring, *f));
}

}  // namespace

void MeshCollider::Copy(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) const {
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
  if (dropped) Log::Warning("Physics", "Mesh collider on '" + ObjectName(*this) + "': triangles with bad indices were dropped");
  ++revision_;
}

void MeshCollider::SetMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  sharedMesh = nullptr;
  readAsset_ = nullptr;
  readGeneration_ = 0;
  Copy(vertices, triangles);
}

void MeshCollider::SyncSharedMesh() const {
  const Asset* asset = sharedMesh.get();
  if (!asset) {
    if (readAsset_) {  // the asset was cleared or destroyed: its triangles go too
      readAsset_ = nullptr;
      readGeneration_ = 0;
      vertices_.clear();
      triangles_.clear();
      ++revision_;
    }
    return;
  }
  const auto* verts = AssetField<std::vector<Vector3>>(*asset, "vertices");
  const auto* tris = AssetField<std::vector<int>>(*asset, "triangles");
  const size_t nv = verts ? verts->size() : 0, ni = tris ? tris->size() : 0;
  if (asset == readAsset_ && asset->generation() == readGeneration_ && nv == readVertices_ && ni == readIndices_) return;
  readAsset_ = asset;
  readGeneration_ = asset->generation();
  readVertices_ = nv;
  readIndices_ = ni;
  if (!verts || !tris) {
    if (!warned_)
      Log::Warning("Physics", "Mesh collider on '" + ObjectName(*this) + "': '" +
                                  (asset->path().empty() ? asset->name() : asset->path()) + "' (" + asset->GetType().name +
                                  ") has no vertices and triangles; the collider is empty");
    warned_ = true;
    vertices_.clear();
    triangles_.clear();
    ++revision_;
    return;
  }
  Copy(*verts, *tris);
}

const std::vector<Vector3>& MeshCollider::vertices() const {
  SyncSharedMesh();
  return vertices_;
}

const std::vector<int>& MeshCollider::triangles() const {
  SyncSharedMesh();
  return triangles_;
}

void MeshCollider::DescribeShape(ShapeDesc& out) const {
  SyncSharedMesh();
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
  SyncSharedMesh();
  Transform& t = const_cast<MeshCollider*>(this)->transform();
  if (vertices_.empty()) return Bounds(t.position());
  Bounds b(t.TransformPoint(vertices_.front()));
  for (const Vector3& v : vertices_) b.Encapsulate(t.TransformPoint(v));
  return b;
}

}  // namespace dj
