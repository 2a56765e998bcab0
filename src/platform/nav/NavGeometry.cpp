// NavGeometry::FromStaticColliders: the triangles a scene's static colliders give the mesh.
#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainData.h"

namespace dj {

namespace {

// Climbs from the collider's own transform to the root, so an enabled Rigidbody on the object or
// on an ancestor counts. A disabled one is passed over and the climb goes on.
bool CarriedByBody(const Collider& c) {
  for (const Transform* t = &c.gameObject()->transform(); t; t = t->parent())
    if (auto* body = t->gameObject()->GetComponent<Rigidbody>(); body && body->enabled()) return true;
  return false;
}

// Builds the corners in the order AddBox expects: bit 0 of i picks x, bit 1 y, bit 2 z, so i = 5
// gives (hi.x, lo.y, hi.z).
void AddWorldBox(NavGeometry& g, const Bounds& b) {
  Vector3 c[8];
  const Vector3 lo = b.min(), hi = b.max();
  for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  g.AddBox(c);
}

// Sends each local corner through the full matrix, so a rotated box keeps its shape instead of
// growing to its world bounds.
void AddBoxCollider(NavGeometry& g, const BoxCollider& box) {
  const Matrix4x4& m = box.gameObject()->transform().localToWorldMatrix();
  const Vector3 h = box.size * 0.5f;
  Vector3 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = m.MultiplyPoint3x4(box.center + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  g.AddBox(c);
}

void AddMeshCollider(NavGeometry& g, const MeshCollider& mesh) {
  const Matrix4x4& m = mesh.gameObject()->transform().localToWorldMatrix();
  const auto& verts = mesh.vertices();
  const auto& tris = mesh.triangles();
  // Taken before the vertices go in: the collider's indices start at 0 and must be shifted past
  // what other colliders have already added.
  const int base = g.vertexCount();
  for (const Vector3& v : verts) g.AddVertex(m.MultiplyPoint3x4(v));
  // A mirrored object (negative scale determinant) flips the winding.
  const Vector3 s = mesh.gameObject()->transform().lossyScale();
  // One or three negative axes mirror the mesh, two only rotate it: (-1, 1, 1) gives -1 and swaps,
  // (-1, -1, 1) gives 1 and does not.
  const bool flip = s.x * s.y * s.z < 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    flip ? g.AddTriangle(base + tris[i], base + tris[i + 2], base + tris[i + 1])
         : g.AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
}

// Uses the terrain's position only; rotation and scale have no effect here. At least two samples
// per side are needed to form a cell, and the spacing divides by n - 1.
void AddTerrain(NavGeometry& g, const TerrainCollider& terrain) {
  const TerrainData* data = terrain.terrainData.get();
  if (!data || data->heightmapResolution < 2) return;
  const int n = data->heightmapResolution;
  const Vector3 origin = terrain.gameObject()->transform().position();
  // n samples enclose n - 1 cells: a 1000 m side with 513 samples gives 1000 / 512, about 1.95 m.
  const float dx = data->size.x / (n - 1), dz = data->size.z / (n - 1);
  const int base = g.vertexCount();
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      g.AddVertex(origin + Vector3{x * dx, data->GetHeight(x, z) * data->size.y, z * dz});
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      // Vertices were added row by row along x, so i + n is the neighbour in +z. With n = 3, x = z
      // = 1 and base 0, i is 4 and the cell's triangles are 4, 7, 8 and 4, 8, 5.
      const int i = base + z * n + x;
      // Counter-clockwise seen from above: up-facing normals.
      g.AddTriangle(i, i + n, i + n + 1);
      g.AddTriangle(i, i + n + 1, i + 1);
    }
}

}  // namespace

NavGeometry NavGeometry::FromStaticColliders(const Scene& scene) {
  NavGeometry g;
  // A stable order (the scene's object list order is its creation order) keeps the hash of
  // equal scenes equal.
  for (const auto& object : scene.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      auto* c = dynamic_cast<const Collider*>(component.get());
      // The climb through the parents comes last, so only colliders that passed the cheaper tests
      // pay for it.
      if (!c || !c->enabled() || c->isTrigger || CarriedByBody(*c)) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(c)) AddBoxCollider(g, *box);
      else if (auto* mesh = dynamic_cast<const MeshCollider*>(c)) AddMeshCollider(g, *mesh);
      else if (auto* terrain = dynamic_cast<const TerrainCollider*>(c)) AddTerrain(g, *terrain);
      else if (dynamic_cast<const SphereCollider*>(c) || dynamic_cast<const CapsuleCollider*>(c))
        AddWorldBox(g, c->bounds());
    }
  }
  return g;
}

}  // namespace dj
