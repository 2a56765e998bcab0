// Renderer: material slots, instance materials and the list of enabled renderers.
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace dj {

// Keeps enabled renderers in one shared list, where listIndex_ is each one's position or -1 when
// absent, and swaps slot materials for private copies on demand. BlocksSegment tests a segment
// against the triangles that SolidMesh supplies.
DJ_REGISTER(Renderer) {
  t.Field("sharedMaterials", &Renderer::sharedMaterials);
  t.Field("castShadows", &Renderer::castShadows);
  t.Field("receiveShadows", &Renderer::receiveShadows);
}

namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() {
  // A renderer destroyed while still listed would leave a dangling pointer in all().
  if (listIndex_ >= 0) OnDisable();
}

const std::vector<Renderer*>& Renderer::all() { return List(); }

void Renderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
  // Removal in constant time: the last entry fills the gap, so with [A, B, C] removing A gives [C,
  // B]. List order is therefore not stable, and listIndex_ is cleared last because this may itself
  // be the last entry.
  Renderer* last = l.back();
  l[listIndex_] = last;
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back(m);
  else sharedMaterials[0] = m;
}

void Renderer::SetSharedMaterials(std::vector<Material*> m) {
  sharedMaterials.clear();
  for (Material* x : m) sharedMaterials.emplace_back(x);
}

Material* Renderer::material() {
  if (sharedMaterials.empty()) return nullptr;
  Material* cur = sharedMaterials[0].get();
  if (!cur) return nullptr;
  // A slot that already holds one of this renderer's own copies is returned as is, so repeated
  // calls do not copy again.
  for (auto& own : instances_)
    if (own.get() == cur) return cur;
  auto copy = std::make_unique<Material>(*cur);
  copy->SetName(cur->name() + " (Instance)");
  Material* raw = copy.get();
  instances_.push_back(std::move(copy));
  sharedMaterials[0] = raw;
  return raw;
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    Material* cur = sharedMaterials[i].get();
    if (!cur) {
      out.push_back(nullptr);
      continue;
    }
    bool owned = false;
    // Ownership is checked per slot, so two slots sharing one asset end up with two separate
    // copies.
    for (auto& own : instances_) owned = owned || own.get() == cur;
    if (!owned) {
      auto copy = std::make_unique<Material>(*cur);
      copy->SetName(cur->name() + " (Instance)");
      cur = copy.get();
      instances_.push_back(std::move(copy));
      sharedMaterials[i] = cur;
    }
    out.push_back(cur);
  }
  return out;
}

Bounds Renderer::LocalToWorldBounds(const Bounds& b, const Matrix4x4& w) {
  // Centre by the matrix, extents by its absolute 3x3.
  Bounds out;
  out.center = w.MultiplyPoint3x4(b.center);
  // Absolute values keep the extents positive under mirroring and make the box cover every rotated
  // corner: half extents of 1 turned 45° about y become about 1.41 in x and z.
  for (int r = 0; r < 3; ++r)
    out.extents[r] = std::fabs(w(r, 0)) * b.extents.x + std::fabs(w(r, 1)) * b.extents.y + std::fabs(w(r, 2)) * b.extents.z;
  return out;
}

Bounds Renderer::bounds() const { return Bounds(transform().position()); }

bool Renderer::BlocksSegment(Vector3 from, Vector3 delta, float tMax) const {
  Matrix4x4 model;
  const Mesh* mesh = SolidMesh(model);
  if (!mesh) return false;
  // The segment in the mesh's space keeps its parameter t.
  const Matrix4x4 toLocal = model.inverse();
  // d is left unnormalised, so t = 0.5 is still the segment's midpoint and compares directly with
  // tMax.
  const Vector3 o = toLocal.MultiplyPoint3x4(from), d = toLocal.MultiplyVector(delta);
  const std::vector<Vector3>& v = mesh->vertices;
  const std::vector<int>& tri = mesh->triangles;
  const int n = static_cast<int>(v.size());
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const int ia = tri[i], ib = tri[i + 1], ic = tri[i + 2];
    // Triangles with an index outside the vertex array are skipped, not read.
    if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
    // Möller–Trumbore. det = -d·(e1×e2): positive when the segment meets the front (the side
    // the clockwise winding faces), which stays the drawn side under mirroring matrices too.
    const Vector3 e1 = v[ib] - v[ia], e2 = v[ic] - v[ia];
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    // Drops back faces and segments parallel to the triangle, and keeps the division below away
    // from zero.
    if (det < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s = o - v[ia];
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float w = Vector3::Dot(d, q) * inv;
    if (w < 0 || u + w > 1) continue;
    const float t = Vector3::Dot(e2, q) * inv;
    // Any hit settles the answer, so the search stops without looking for the nearest one; both
    // ends are excluded.
    if (t > 0 && t < tMax) return true;
  }
  return false;
}

}  // namespace dj
