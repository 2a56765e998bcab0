// Sweep: a profile carried along a spline's twist-free, banked frames.
#include "platform/render/modeling/Loft.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/modeling/MeshBuilder.h"
#include "platform/render/modeling/RingSurface.h"

namespace dj {

// Turns a path and a 2D profile into a surface: each sampled frame of the path places one copy of
// the profile as a ring, and the rings are joined into a skin with optional end caps. The path's
// length sets a ring count for the budget estimate, and the detail passed to the callback then
// scales that count. Unusable input gives a named, empty mesh and a warning, not null.
std::unique_ptr<Mesh> Sweep::Build(const SweepSettings& s) {
  if (s.path.segmentCount() < 1 || s.profile.size() < 2) {
    Log::Warning("Modeling", "Sweep: needs a path of two points and a profile of two points; the mesh is empty");
    auto m = std::make_unique<Mesh>();
    m->SetName("Sweep");
    return m;
  }
  const float length = s.path.Length();
  // Intervals between rings, rounded up: 10 m at 0.3 m gives 34. The 0.01 floor keeps a zero or
  // negative segmentLength out of the division.
  const int rings0 = std::clamp(static_cast<int>(std::ceil(length / std::max(0.01f, s.segmentLength))), 1, 20000);
  const Outline2D profile = s.profile.size() > 1024 ? Outline2D(s.profile.begin(), s.profile.begin() + 1024) : s.profile;
  const int n = static_cast<int>(profile.size());
  const bool caps = s.capEnds && s.closedProfile && !s.path.closed;
  const double estimate = double(rings0 + 1) * (n + 1) + (caps ? 2.0 * n : 0.0);
  return BuildWithinBudget("Sweep", s, estimate, [&](MeshBuilder& b, float detail) {
    const std::vector<SplineFrame> frames = s.path.Sample(ScaledCount(rings0, detail, 1));
    std::vector<std::vector<Vector3>> rings(frames.size());
    std::vector<float> along(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      const SplineFrame& f = frames[i];
      rings[i].reserve(n);
      for (const Vector2& q : profile) rings[i].push_back(f.position + f.right * (q.x * f.widthScale) + f.up * q.y);
      along[i] = f.distance;
    }
    AddRingSurface(b, rings, s.closedProfile, false, s.uvTile, along);
    if (caps) {
      // The start cap faces against the tangent and the end cap along it, so both face outwards.
      AddRingCap(b, rings.front(), -frames.front().tangent, s.uvTile);
      AddRingCap(b, rings.back(), frames.back().tangent, s.uvTile);
    }
  });
}

}  // namespace dj
