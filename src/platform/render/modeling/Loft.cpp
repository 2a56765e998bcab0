// Loft: rings through cross-sections, blended by a Catmull-Rom curve per outline point.
#include "platform/render/modeling/Loft.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/modeling/MeshBuilder.h"
#include "platform/render/modeling/RingSurface.h"

namespace dj {

namespace {
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return (p1 * 2 + (p2 - p0) * f + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * f2 + (p1 * 3 - p0 - p2 * 3 + p3) * f3) * 0.5f;
}

Vector3 Centre(const std::vector<Vector3>& ring) {
  Vector3 c{};
  for (const Vector3& p : ring) c += p;
  return c / static_cast<float>(ring.size());
}

// Rotates `ring` (cyclically) to the start with the least squared distance to `previous`,
// both taken about their centres.
void AlignStart(std::vector<Vector3>& ring, const std::vector<Vector3>& previous) {
  const int n = static_cast<int>(ring.size());
  if (n != static_cast<int>(previous.size())) return;
  const Vector3 c = Centre(ring), pc = Centre(previous);
  int best = 0;
  float bestCost = 0;
  for (int shift = 0; shift < n; ++shift) {
    float cost = 0;
    for (int k = 0; k < n; ++k) cost += ((ring[(k + shift) % n] - c) - (previous[k] - pc)).sqrMagnitude();
    if (shift == 0 || cost < bestCost) {
      best = shift;
      bestCost = cost;
    }
  }
  std::rotate(ring.begin(), ring.begin() + best, ring.end());
}

}  // namespace

std::unique_ptr<Mesh> Loft::Build(const LoftSettings& s) {
  const int count = static_cast<int>(std::min<size_t>(s.sections.size(), 1024));
  if (count < 2) {
    Log::Warning("Modeling", "Loft: needs at least two sections, has " + std::to_string(count) + "; the mesh is empty");
    auto m = std::make_unique<Mesh>();
    m->SetName("Loft");
    return m;
  }
  // Point for point needs one count; a section that differs is resampled to the first's.
  const bool asGiven = !s.resample && s.sections[0].outline.size() >= 3;
  const int given = static_cast<int>(std::min<size_t>(s.sections[0].outline.size(), 4096));
  if (asGiven)
    for (int i = 1; i < count; ++i)
      if (s.sections[i].outline.size() != s.sections[0].outline.size())
        Log::Warning("Modeling", "Loft: section " + std::to_string(i) + " has " + std::to_string(s.sections[i].outline.size()) +
                                     " points, section 0 has " + std::to_string(given) + "; it is resampled");
  const int points0 = asGiven ? given : std::clamp(s.pointsPerSection, 3, 1024), steps0 = std::clamp(s.stepsBetween, 0, 64);
  const double estimate = double(points0 + 1) * ((count - 1) * (steps0 + 1) + 1) + 2.0 * points0;
  return BuildWithinBudget("Loft", s, estimate, [&](MeshBuilder& b, float detail) {
    // Sections used as given keep their points (lower detail thins the rings between).
    const int points = asGiven ? points0 : ScaledCount(points0, detail, 3);
    const int steps = steps0 > 0 ? ScaledCount(steps0, detail, 0) : 0;
    std::vector<std::vector<Vector3>> keys(count);
    for (int i = 0; i < count; ++i) {
      const LoftSection& sec = s.sections[i];
      const bool keep = asGiven && static_cast<int>(sec.outline.size()) == points;
      Outline2D ring = keep ? sec.outline : Outline::Resample(sec.outline, points);
      if (Outline::SignedArea(ring) < 0) ring = Outline2D(ring.rbegin(), ring.rend());
      keys[i].reserve(points);
      for (const Vector2& p : ring) keys[i].push_back(sec.position + sec.rotation * Vector3(p.x * sec.scale.x, p.y * sec.scale.y, 0));
      // Resampled outlines start wherever their first point was: turn each ring to the
      // start that lies closest to the previous ring's points, so the skin does not twist.
      if (!keep && i > 0) AlignStart(keys[i], keys[i - 1]);
    }
    std::vector<std::vector<Vector3>> rings;
    rings.reserve((count - 1) * (steps + 1) + 1);
    // Past the ends the curve continues (quadratic through the last three), as Spline does.
    auto key = [&](int i, int k) {
      if (i < 0) return count >= 3 ? keys[0][k] * 3 - keys[1][k] * 3 + keys[2][k] : keys[0][k] * 2 - keys[1][k];
      if (i >= count)
        return count >= 3 ? keys[count - 1][k] * 3 - keys[count - 2][k] * 3 + keys[count - 3][k] : keys[count - 1][k] * 2 - keys[count - 2][k];
      return keys[i][k];
    };
    for (int i = 0; i + 1 < count; ++i) {
      rings.push_back(keys[i]);
      for (int j = 1; j <= steps; ++j) {
        const float f = float(j) / (steps + 1);
        std::vector<Vector3> ring(points);
        for (int k = 0; k < points; ++k)
          ring[k] = s.smoothPath ? CatmullRom(key(i - 1, k), key(i, k), key(i + 1, k), key(i + 2, k), f)
                                 : Vector3::LerpUnclamped(keys[i][k], keys[i + 1][k], f);
        rings.push_back(std::move(ring));
      }
    }
    rings.push_back(keys[count - 1]);
    // Outlines run counter-clockwise about their local z; sections placed the other way
    // round would turn the skin inside out.
    Vector3 dir{};
    for (const Vector3& p : keys[count - 1]) dir += p;
    for (const Vector3& p : keys[0]) dir -= p;
    const bool flip = Vector3::Dot(RingNormal(keys[0]) + RingNormal(keys[count - 1]), dir) < 0;
    AddRingSurface(b, rings, true, flip, s.uvTile);
    const float sign = flip ? -1.0f : 1.0f;
    if (s.capStart) AddRingCap(b, rings.front(), RingNormal(rings.front()) * -sign, s.uvTile);
    if (s.capEnd) AddRingCap(b, rings.back(), RingNormal(rings.back()) * sign, s.uvTile);
  });
}

}  // namespace dj
