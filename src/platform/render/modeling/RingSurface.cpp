// RingSurface: ring-by-ring surfaces and caps shared by lofts, extrusions and sweeps.
#include "platform/render/modeling/RingSurface.h"

#include <algorithm>
#include <cmath>

namespace dj {

namespace {
// Joins rings of points into a textured grid and closes single rings with flat caps.
// AddRingSurface takes the point count from the first ring, so every other ring must have at least
// as many. RingNormal gives a direction whose sign tells which way a ring winds.
Vector3 Centroid(const std::vector<Vector3>& ring) {
  Vector3 c{};
  for (const Vector3& p : ring) c += p;
  return ring.empty() ? c : c / static_cast<float>(ring.size());
}
}  // namespace

Vector3 RingNormal(const std::vector<Vector3>& ring) {
  Vector3 n{};
  const size_t count = ring.size();
  // Parts that depend on the origin cancel round the loop, so the ring may lie anywhere.
  for (size_t i = 0; i < count; ++i) n += Vector3::Cross(ring[i], ring[(i + 1) % count]);
  return n;
}

void AddRingSurface(MeshBuilder& b, const std::vector<std::vector<Vector3>>& rings, bool closedRing, bool flip, float tile,
                    const std::vector<float>& along) {
  if (rings.size() < 2 || rings[0].size() < 2) return;
  const float inv = 1.0f / std::max(1e-4f, tile);
  const int n = static_cast<int>(rings[0].size());
  const int cols = closedRing ? n + 1 : n;
  const int base = b.vertexCount();
  float v = 0;
  Vector3 prevCentre = Centroid(rings[0]);
  for (size_t r = 0; r < rings.size(); ++r) {
    const std::vector<Vector3>& ring = rings[r];
    // `along` counts only when it has one value per ring; otherwise centroid distances add up, so
    // rings at heights 0, 2 and 5 get v 0, 2 and 5 before tiling.
    if (along.size() == rings.size()) {
      v = along[r];
    } else if (r > 0) {
      const Vector3 c = Centroid(ring);
      v += Vector3::Distance(c, prevCentre);
      prevCentre = c;
    }
    float u = 0;
    for (int k = 0; k < cols; ++k) {
      if (k > 0) u += Vector3::Distance(ring[(k - 1) % n], ring[k % n]);
      b.Vertex(ring[k % n], {u * inv, v * inv});
    }
  }
  b.Grid(base, cols - 1, static_cast<int>(rings.size()) - 1, flip);
}

void AddRingCap(MeshBuilder& b, const std::vector<Vector3>& ring, Vector3 facing, float tile) {
  if (ring.size() < 3) return;
  const float inv = 1.0f / std::max(1e-4f, tile);
  const Vector3 n = facing.normalized();
  // A normal close to vertical would make the cross product with up vanish, so forward takes over.
  const Vector3 ref = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::forward();
  const Vector3 ax = Vector3::Cross(ref, n).normalized(), ay = Vector3::Cross(n, ax);
  std::vector<int> loop;
  loop.reserve(ring.size());
  for (const Vector3& p : ring) loop.push_back(b.Vertex(p, {Vector3::Dot(p, ax) * inv, Vector3::Dot(p, ay) * inv}));
  b.Cap(loop, n);
}

}  // namespace dj
