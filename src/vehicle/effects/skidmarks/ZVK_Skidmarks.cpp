// ZVK_Skidmarks: the ring of mark sections of one surface and its mesh.
#include "vehicle/effects/skidmarks/ZVK_Skidmarks.h"

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace dj {

// Keeps ground marks in a fixed ring and turns them into a single mesh of quads. AddSkidMark fills
// the next slot and computes its edges, and Clean resets the count; both only raise a flag, so
// LateUpdate rebuilds once however many marks a frame brought. Indices handed out are running
// counts and the slot is the index modulo maxMarks, which lets Rebuild tell from an index whether
// a section has been overwritten.
DJ_REGISTER_NESTED_RECORD(ZVK_Skidmarks, MarkSection, "ZVK_Skidmarks.MarkSection") {
  using S = ZVK_Skidmarks::MarkSection;
  t.Field("pos", &S::pos);
  t.Field("normal", &S::normal);
  t.Field("tangent", &S::tangent);
  t.Field("posl", &S::posl);
  t.Field("posr", &S::posr);
  t.Field("intensity", &S::intensity);
  t.Field("lastIndex", &S::lastIndex);
}

DJ_REGISTER(ZVK_Skidmarks) {
  using K = ZVK_Skidmarks;
  t.Field("meshFilter", &K::meshFilter);
  t.Field("maxMarks", &K::maxMarks);
  t.Field("groundOffset", &K::groundOffset);
  t.Field("minDistance", &K::minDistance);
  t.State("numMarks", &K::numMarks);
  t.State("updated", &K::updated);
}

namespace {

constexpr float kMaxPairDistanceSqr = 10.0f * 10.0f;  // m²: farther sections are not joined
constexpr const char* kDefaultMaterialPath = "ZVK Assets/Runtime/Skidmarks";

// Unlit and alpha blended: the vertex colour (black, alpha = intensity) multiplies it.
Material* DefaultMaterial() {
  // The fallback built below is added under the same path, so that later lookups can find it.
  if (auto* m = Resources::Load<Material>(kDefaultMaterialPath)) return m;
  auto mat = std::make_unique<Material>(Material::Shader::Unlit, Color{1, 1, 1, 0.85f});
  mat->renderMode = Material::RenderMode::Transparent;
  return static_cast<Material*>(Resources::Add(kDefaultMaterialPath, std::move(mat)));
}

}  // namespace

void ZVK_Skidmarks::Awake() {
  // Marks are stored in world space.
  transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
  // Must come before the reserves below, since it raises maxMarks to at least 1; a negative value
  // cast to size_t would ask for a huge buffer.
  EnsureRing();
  if (!meshFilter) meshFilter = GetComponent<MeshFilter>();
  if (!meshFilter) meshFilter = gameObject()->AddComponent<MeshFilter>();
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) {
    renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->castShadows = false;
  }
  if (!renderer->sharedMaterial()) renderer->SetSharedMaterial(DefaultMaterial());
  auto owned = std::make_unique<Mesh>();
  owned->dynamic = true;
  // Upper bound of one quad per section: 1024 sections need 4096 vertices and 6144 indices, so
  // rebuilds do not have to grow the buffers.
  const size_t vertices = static_cast<size_t>(maxMarks) * 4;
  owned->vertices.reserve(vertices);
  owned->normals.reserve(vertices);
  owned->tangents.reserve(vertices);
  owned->colors.reserve(vertices);
  owned->uv.reserve(vertices);
  owned->triangles.reserve(static_cast<size_t>(maxMarks) * 6);
  mesh = meshFilter->SetOwnedMesh(std::move(owned));
}

void ZVK_Skidmarks::EnsureRing() {
  if (maxMarks < 1) maxMarks = 1;
  // A changed maxMarks discards the stored sections, because the slot of an index depends on the
  // ring size.
  if (static_cast<int>(skidmarks.size()) != maxMarks) skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
}

int ZVK_Skidmarks::AddSkidMark(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex) {
  if (intensity > 1) intensity = 1;
  if (intensity < 0 || position.isZero() || normal.isZero()) return -1;
  EnsureRing();
  // The limit is compared with a squared length, so 0.1 means about 0.32 m. Returning lastIndex
  // keeps the caller's strip attached to the old section until the wheel has moved far enough.
  if (lastIndex >= 1 && (position - skidmarks[lastIndex % maxMarks].pos).sqrMagnitude() < minDistance) return lastIndex;
  MarkSection& s = skidmarks[numMarks % maxMarks];
  // The lift keeps the mesh from coinciding with the ground and flickering against it.
  s.pos = position + normal * groundOffset;
  s.normal = normal;
  s.intensity = intensity;
  s.lastIndex = lastIndex;
  // A section that starts a strip has no direction yet; its edges are filled in when the second
  // one arrives.
  if (lastIndex != -1) {
    MarkSection& p = skidmarks[lastIndex % maxMarks];
    // Travelling along +z over level ground gives x = (-1, 0, 0), so a width of 0.2 puts posl at
    // -0.1 and posr at +0.1. Movement parallel to the normal has no sideways direction; a zero
    // vector then avoids the division and collapses both edges onto the point.
    Vector3 x = Vector3::Cross(s.pos - p.pos, normal);
    const float len = x.magnitude();
    x = len < 0.00001f ? Vector3::zero() : x / len;
    s.tangent = {x.x, x.y, x.z, 1};
    s.posl = s.pos + x * (width * 0.5f);
    s.posr = s.pos - x * (width * 0.5f);
    if (p.lastIndex == -1) {
      // A strip's first section takes its edges from the direction to the second, around
      // its own point (so the first quad has its length).
      p.tangent = s.tangent;
      p.posl = p.pos + x * (width * 0.5f);
      p.posr = p.pos - x * (width * 0.5f);
    }
  }
  const int index = numMarks;
  ++numMarks;
  updated = true;
  return index;
}

void ZVK_Skidmarks::Clean() {
  numMarks = 0;
  updated = true;
}

void ZVK_Skidmarks::LateUpdate() {
  if (!updated) return;
  updated = false;
  Rebuild();
}

void ZVK_Skidmarks::Rebuild() {
  Mesh* m = mesh.get();
  if (!m) return;
  m->vertices.clear();
  m->normals.clear();
  m->tangents.clear();
  m->colors.clear();
  m->uv.clear();
  m->triangles.clear();
  quads_ = 0;
  const int count = numMarks < maxMarks ? numMarks : maxMarks;
  for (int i = 0; i < count; ++i) {
    const MarkSection& cur = skidmarks[i];
    // The previous section must still be in the ring (not overwritten since).
    if (cur.lastIndex == -1 || cur.lastIndex < numMarks - maxMarks) continue;
    const MarkSection& prev = skidmarks[cur.lastIndex % maxMarks];
    if (prev.pos.isZero() || prev.normal.isZero()) continue;
    if ((cur.pos - prev.pos).sqrMagnitude() >= kMaxPairDistanceSqr) continue;
    const int base = static_cast<int>(m->vertices.size());
    m->vertices.push_back(prev.posl);
    m->vertices.push_back(prev.posr);
    m->vertices.push_back(cur.posl);
    m->vertices.push_back(cur.posr);
    m->normals.push_back(prev.normal);
    m->normals.push_back(prev.normal);
    m->normals.push_back(cur.normal);
    m->normals.push_back(cur.normal);
    m->tangents.push_back(prev.tangent);
    m->tangents.push_back(prev.tangent);
    m->tangents.push_back(cur.tangent);
    m->tangents.push_back(cur.tangent);
    // Each end carries its own alpha, so the mark fades smoothly between two sections of different
    // intensity.
    m->colors.push_back({0, 0, 0, prev.intensity});
    m->colors.push_back({0, 0, 0, prev.intensity});
    m->colors.push_back({0, 0, 0, cur.intensity});
    m->colors.push_back({0, 0, 0, cur.intensity});
    m->uv.push_back({0, 0});
    m->uv.push_back({1, 0});
    m->uv.push_back({0, 1});
    m->uv.push_back({1, 1});
    // Two triangles share the diagonal from the previous right edge to the current left edge and
    // have the same winding.
    for (int k : {0, 2, 1, 2, 3, 1}) m->triangles.push_back(base + k);
    ++quads_;
  }
  // Runs even when no quad was built, so that a cleaned ring also empties the visible mesh.
  m->RecalculateBounds();
  m->MarkChanged();
}

}  // namespace dj
