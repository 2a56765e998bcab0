// Extrude: a 2D outline pushed along z, with rounded front and back edges.
#include "platform/render/modeling/Loft.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/modeling/MeshBuilder.h"
#include "platform/render/modeling/RingSurface.h"

namespace dj {

namespace {

// The outline moved inward by `inset` metres (mitred corners, capped at 3× the inset).
Outline2D Inset(const Outline2D& ccw, float inset) {
  // Rings without an inset keep the outline's points exactly, so the straight sides follow the
  // input unchanged.
  if (inset <= 0) return ccw;
  const int n = static_cast<int>(ccw.size());
  Outline2D o(n);
  for (int i = 0; i < n; ++i) {
    const Vector2 a = ccw[(i + n - 1) % n], p = ccw[i], c = ccw[(i + 1) % n];
    const Vector2 e0 = (p - a).normalized(), e1 = (c - p).normalized();
    const Vector2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};  // inward normals of a CCW outline
    Vector2 m = (n0 + n1).normalized();
    // Where the outline doubles back on itself the two normals cancel and give no mitre direction,
    // so the first edge's normal stands in.
    if (m.sqrMagnitude() < 1e-12f) m = n0;
    // d is the cosine between the mitre and an edge normal. At a right-angled corner it is 0.707,
    // so the point moves 1.414 times the inset and both edges move by exactly the inset.
    const float d = std::max(Vector2::Dot(m, n0), 1.0f / 3.0f);
    o[i] = p + m * (inset / d);
  }
  return o;
}

}  // namespace

// Builds a list of (inset, z) pairs, turns each into one ring and skins the rings in order. Inset
// keeps the point count, so neighbouring rings match point for point.
std::unique_ptr<Mesh> Extrude::Build(const ExtrudeSettings& s) {
  if (s.outline.size() < 3) {
    Log::Warning("Modeling", "Extrude: the outline needs at least three points, has " + std::to_string(s.outline.size()) +
                                 "; the mesh is empty");
    auto m = std::make_unique<Mesh>();
    m->SetName("Extrude");
    return m;
  }
  const Outline2D outline = Outline::CounterClockwise(s.outline.size() > 4096 ? Outline2D(s.outline.begin(), s.outline.begin() + 4096) : s.outline);
  const float hd = std::max(1e-4f, s.depth * 0.5f);
  // Limited to half the depth, so the two rounded edges can at most meet in the middle.
  const float bevel = std::clamp(s.bevel, 0.0f, hd);
  const int bs0 = std::clamp(s.bevelSegments, 1, 16), ds0 = std::clamp(s.depthSegments, 1, 256);
  const int n = static_cast<int>(outline.size());
  // Four points with one depth segment and two bevel segments give 5 * (2 + 4) + 8 = 38.
  const double estimate = double(n + 1) * (ds0 + 1 + (bevel > 0 ? 2 * bs0 : 0)) + 2.0 * n;
  return BuildWithinBudget("Extrude", s, estimate, [&](MeshBuilder& b, float detail) {
    const int bs = ScaledCount(bs0, detail, 1), ds = ScaledCount(ds0, detail, 1);
    // (inset, z) of each ring, back to front.
    std::vector<Vector2> prof;
    if (bevel > 0)
      for (int j = 0; j < bs; ++j) {
        // The back quarter circle starts at z -hd, inset by the full bevel. It stops one step
        // short because the straight part supplies the ring with inset 0.
        const float a = 1.5707963f * j / bs;
        prof.push_back({bevel * (1 - std::sin(a)), -hd + bevel * (1 - std::cos(a))});
      }
    for (int j = 0; j <= ds; ++j) prof.push_back({0, -hd + bevel + (2 * (hd - bevel)) * j / ds});
    if (bevel > 0)
      for (int j = 1; j <= bs; ++j) {
        const float a = 1.5707963f * j / bs;
        prof.push_back({bevel * (1 - std::cos(a)), hd - bevel + bevel * std::sin(a)});
      }
    std::vector<std::vector<Vector3>> rings;
    for (const Vector2& pz : prof) {
      const Outline2D ring = Inset(outline, pz.x);
      std::vector<Vector3> r3;
      r3.reserve(ring.size());
      for (const Vector2& p : ring) r3.push_back({p.x, p.y, pz.y});
      rings.push_back(std::move(r3));
    }
    AddRingSurface(b, rings, true, false, s.uvTile);
    if (s.capBack) AddRingCap(b, rings.front(), Vector3::back(), s.uvTile);
    if (s.capFront) AddRingCap(b, rings.back(), Vector3::forward(), s.uvTile);
  });
}

}  // namespace dj
