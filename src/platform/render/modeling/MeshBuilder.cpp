// MeshBuilder: vertex and triangle collection, finishing and the budget loop.
#include "platform/render/modeling/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/modeling/MeshOps.h"
#include "platform/render/modeling/Outline.h"

namespace dj {

// Collects positions, UVs and triangle indices in growing arrays, then hands copies of them to a
// Mesh. Vertex appends to both vertex arrays, so an index it returns stays valid for the life of
// the builder, and it must exist before a triangle, grid or cap uses it, because those read
// positions at once. All triangles pass through Tri, which filters out empty ones.
// BuildWithinBudget drives the whole: each attempt fills a new builder, finishes it and counts the
// finished vertices, since smoothing can split them.
int MeshBuilder::Vertex(Vector3 p, Vector2 uv) {
  positions_.push_back(p);
  uvs_.push_back(uv);
  return static_cast<int>(positions_.size()) - 1;
}

void MeshBuilder::Tri(int a, int b, int c) {
  const Vector3 f = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  // The squared cross product is four times the squared area, so this drops triangles below about
  // 5e-10 square metres. Their vertices stay here, and smoothing leaves out those that no triangle
  // uses.
  if (f.sqrMagnitude() < 1e-18f) return;
  triangles_.insert(triangles_.end(), {a, b, c});
}

void MeshBuilder::TriFacing(int a, int b, int c, Vector3 facing) {
  const Vector3 f = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  if (Vector3::Dot(f, facing) < 0) std::swap(b, c);
  Tri(a, b, c);
}

void MeshBuilder::Quad(int a, int b, int c, int d) {
  Tri(a, b, c);
  Tri(a, c, d);
}

void MeshBuilder::Grid(int base, int nu, int nv, bool flip) {
  const int row = nu + 1;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      // Corners run round the cell: with nu = 2 and base 0, the cell i = 0, j = 1 has a = 3, b =
      // 4, c = 7, d = 6.
      const int a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
      // Split along the shorter diagonal: curved grids stay closer to their surface.
      const bool ac = (positions_[c] - positions_[a]).sqrMagnitude() <= (positions_[d] - positions_[b]).sqrMagnitude();
      if (ac) {
        if (flip) { Tri(a, c, b); Tri(a, d, c); }
        else { Tri(a, b, c); Tri(a, c, d); }
      } else {
        if (flip) { Tri(b, d, c); Tri(b, a, d); }
        else { Tri(b, c, d); Tri(b, d, a); }
      }
    }
}

void MeshBuilder::Cap(const std::vector<int>& loop, Vector3 facing) {
  if (loop.size() < 3) return;
  // Project onto the plane across `facing`.
  const Vector3 n = facing.normalized();
  // A reference nearly parallel to the normal would give a cross product close to zero and no
  // usable axis, so steep normals switch from up to forward.
  const Vector3 ref = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::forward();
  const Vector3 ax = Vector3::Cross(ref, n).normalized(), ay = Vector3::Cross(n, ax);
  Outline2D flat;
  flat.reserve(loop.size());
  for (int v : loop) flat.push_back({Vector3::Dot(positions_[v], ax), Vector3::Dot(positions_[v], ay)});
  // Outlines seen from their centre (circles, rounded rectangles, stars, car sections) get a
  // fan from an added centre point: no slivers where outlines have straight runs of points.
  Vector2 c{};
  for (const Vector2& p : flat) c += p;
  c = c / static_cast<float>(flat.size());
  // The sign makes the test below work for loops of either direction.
  const float orient = Outline::SignedArea(flat) >= 0 ? 1.0f : -1.0f;
  bool starShaped = true;
  for (size_t i = 0; i < flat.size() && starShaped; ++i) {
    const Vector2 a = flat[i] - c, b = flat[(i + 1) % flat.size()] - c;
    // Twice the signed area of the triangle from the centre to this edge. It must be clearly
    // positive for every edge; a repeated point or an edge in line with the centre gives 0 and
    // sends the loop to Triangulate.
    starShaped = orient * (a.x * b.y - a.y * b.x) > 1e-10f;
  }
  if (starShaped) {
    Vector3 centre{};
    Vector2 uv{};
    for (int v : loop) {
      centre += positions_[v];
      uv += uvs_[v];
    }
    // The fan costs one vertex beyond the loop. Its UV is the mean of the loop's UVs, which
    // matches the mean position when the mapping is linear.
    const int mid = Vertex(centre / static_cast<float>(loop.size()), uv / static_cast<float>(loop.size()));
    for (size_t i = 0; i < loop.size(); ++i) TriFacing(mid, loop[i], loop[(i + 1) % loop.size()], n);
    return;
  }
  const std::vector<int> tris = Outline::Triangulate(flat);
  // Triangulate's indices refer to `flat`, which has the order of `loop`, so they lead back to the
  // mesh vertices through it.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) TriFacing(loop[tris[i]], loop[tris[i + 1]], loop[tris[i + 2]], n);
}

void MeshBuilder::Translate(int first, Vector3 offset) {
  for (size_t i = std::max(0, first); i < positions_.size(); ++i) positions_[i] += offset;
}

std::unique_ptr<Mesh> MeshBuilder::Finish(std::string_view name, const KitSettings& s) const {
  auto m = std::make_unique<Mesh>();
  m->SetName(std::string(name));
  m->vertices = positions_;
  m->uv = uvs_;
  m->triangles = triangles_;
  MeshOps::SmoothNormals(*m, s.smoothAngle);
  // Colours come after smoothing, which changes the vertex count; tangents also wait for the final
  // normals.
  m->colors.assign(m->vertices.size(), s.color);
  m->RecalculateTangents();
  m->RecalculateBounds();
  m->MarkChanged();
  return m;
}

int ScaledCount(int count, float detail, int minimum) {
  return std::max(minimum, static_cast<int>(std::lround(count * detail)));
}

std::unique_ptr<Mesh> BuildWithinBudget(std::string_view name, const KitSettings& s, double estimate,
                                        const std::function<void(MeshBuilder&, float)>& build) {
  const int budget = std::max(1, s.vertexBudget);
  // Vertex counts grow roughly with the product of two segment counts, so each is scaled by the
  // square root: an estimate of 80000 on a budget of 20000 starts at detail 0.5.
  float detail = estimate > budget ? static_cast<float>(std::sqrt(budget / estimate)) : 1.0f;
  std::unique_ptr<Mesh> mesh;
  int firstCount = -1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    MeshBuilder b;
    build(b, detail);
    mesh = b.Finish(name, s);
    const int n = mesh->vertexCount();
    if (firstCount < 0) firstCount = detail < 1 ? static_cast<int>(estimate) : n;
    if (n <= budget) break;
    // The extra 0.92 leaves room for rounding and minimum counts. From detail 1, 40000 vertices on
    // a budget of 20000 give 0.707 * 0.92, about 0.65.
    const float next = detail * std::sqrt(float(budget) / n) * 0.92f;
    if (next < 1e-3f || attempt == 7) {
      Log::Warning("Modeling", "'" + std::string(name) + "': " + std::to_string(n) + " vertices at the least detail, over its budget of " +
                                   std::to_string(budget));
      return mesh;
    }
    detail = next;
  }
  if (detail < 1)
    Log::Warning("Modeling", "'" + std::string(name) + "': about " + std::to_string(firstCount) + " vertices is over its budget of " +
                                 std::to_string(budget) + "; detail lowered to " + std::to_string(mesh->vertexCount()) + " vertices");
  return mesh;
}

}  // namespace dj
