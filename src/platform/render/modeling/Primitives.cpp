// Primitives: boxes (rounded, subdivided), cylinders/cones/tubes, spheres, tori, lathes
// and planes, all through MeshBuilder and the budget loop.
#include "platform/render/modeling/Primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/render/modeling/MeshBuilder.h"

namespace dj {

namespace {

// Generates the basic solids as grids of vertices. Each builder first clamps its settings, works
// out full-detail counts and a vertex estimate, then passes BuildWithinBudget a lambda that fills
// a MeshBuilder. The lambda gets a detail factor and derives its real counts from it through
// ScaledCount, with a minimum that keeps the shape solid. Cylinder, Sphere and Lathe build a
// profile and revolve it with LatheInto, while Box, Torus and Plane write their own rows and join
// them with Grid. The lambdas capture locals by reference, so they must not outlive the method.
constexpr float kPi = 3.14159265358979f;

// Coordinates across one box axis of half size `h`: the flat middle cut into cells, then
// the rounded ends sampled at even angles (tan spacing, so the arc steps are equal).
std::vector<float> BoxAxis(float h, float r, int segments, int cells) {
  // The result ascends from -h to h. With r = 0 it is just the cells + 1 flat points; with r = h
  // the flat part has no width and its points coincide.
  const float hi = h - r;
  std::vector<float> half;  // from -h up to -hi, then the flat part
  if (r > 0) {
    std::vector<float> arc;
    for (int j = 1; j < segments; ++j) {
      const float th = 0.5f * kPi * j / segments;
      // Only angles below 45 degrees belong to this face, as the adjoining face covers the rest of
      // the quarter circle. With 4 segments, 22.5 is kept, while 45 is left out because it is the
      // -h pushed below (tan 45 = 1, hi + r = h).
      if (th < 0.25f * kPi - 1e-4f) arc.push_back(hi + r * std::tan(th));
    }
    half.push_back(-h);
    for (auto it = arc.rbegin(); it != arc.rend(); ++it) half.push_back(-*it);
  }
  std::vector<float> out = half;
  for (int i = 0; i <= cells; ++i) out.push_back(-hi + 2 * hi * i / cells);
  for (auto it = half.rbegin(); it != half.rend(); ++it) out.push_back(-*it);
  return out;
}

// The lathe core: `profile` (radius, height) revolved about y into `b`.
void LatheInto(MeshBuilder& b, Outline2D profile, bool closed, int segments, float degrees, bool planarCaps, float tile) {
  if (profile.size() < 2) return;
  // The profile is passed by value, so the closing point is added to a private copy.
  if (closed) profile.push_back(profile.front());
  const float sweep = std::clamp(degrees, 1.0f, 360.0f) * kPi / 180.0f;
  const float inv = 1.0f / std::max(1e-4f, tile);
  const int n = static_cast<int>(profile.size());
  // Tells whether edge e runs more across than up. Without planarCaps this is false for every
  // edge, so the whole profile forms one band.
  auto flat = [&](int e) {
    const Vector2 d = profile[e + 1] - profile[e];
    return planarCaps && std::fabs(d.y) < std::fabs(d.x);
  };
  // Bands: runs of profile edges with one UV style (a seam between them).
  float along = 0;
  // Neighbouring bands each write the profile point they share, because it needs different UVs on
  // either side. A capped solid cylinder gives three bands: bottom, wall and top.
  for (int e0 = 0; e0 < n - 1;) {
    int e1 = e0;
    while (e1 + 1 < n - 1 && flat(e1 + 1) == flat(e0)) ++e1;
    const bool planar = flat(e0);
    float rMax = 0;
    // One radius for the whole band keeps u equal along each column; u is a true length only at
    // the widest ring.
    for (int k = e0; k <= e1 + 1; ++k) rMax = std::max(rMax, std::fabs(profile[k].x));
    const int base = b.vertexCount();
    float v = along;
    for (int k = e0; k <= e1 + 1; ++k) {
      if (k > e0) v += Vector2::Distance(profile[k], profile[k - 1]);
      // The extra column repeats the first position on a full turn but carries the final u, so the
      // texture does not run backwards across the last cell.
      for (int i = 0; i <= segments; ++i) {
        const float th = sweep * i / segments;
        const Vector3 p(profile[k].x * std::cos(th), profile[k].y, profile[k].x * std::sin(th));
        const Vector2 uv = planar ? Vector2{p.x * inv, p.z * inv} : Vector2{th * rMax * inv, v * inv};
        b.Vertex(p, uv);
      }
    }
    // v carries on into the next band, counting the length of planar bands too.
    along = v;
    // At angle 0 columns run towards +z and an outer wall's rows run up; z cross y is -x, into the
    // solid, so the grid is flipped to face out.
    b.Grid(base, segments, e1 + 1 - e0, true);
    e0 = e1 + 1;
  }
}

// Points from a to b, `steps` edges (b included, a not).
void AddRun(Outline2D& o, Vector2 a, Vector2 b, int steps) {
  // Starting at 1 lets runs be chained without repeating the joint.
  for (int i = 1; i <= steps; ++i) o.push_back(Vector2::LerpUnclamped(a, b, float(i) / steps));
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Box(const BoxSettings& s) {
  const Vector3 h{std::max(1e-4f, std::fabs(s.size.x) * 0.5f), std::max(1e-4f, std::fabs(s.size.y) * 0.5f),
                  std::max(1e-4f, std::fabs(s.size.z) * 0.5f)};
  const float r = std::clamp(s.radius, 0.0f, std::min({h.x, h.y, h.z}));
  const int seg0 = std::clamp(s.segments, 1, 32);
  auto cellsFor = [&](float half) {
    // The small subtraction stops rounding from adding a cell: a flat width of 1 with cellSize 0.5
    // stays at 2 cells.
    return s.cellSize > 0 ? std::clamp(static_cast<int>(std::ceil(2 * (half - r) / s.cellSize - 1e-4f)), 1, 256) : 1;
  };
  const int cx = cellsFor(h.x), cy = cellsFor(h.y), cz = cellsFor(h.z);
  const double per = (r > 0 ? seg0 : 0);
  const double estimate = 2 * ((cx + per + 1) * (cy + per + 1) + (cy + per + 1) * (cz + per + 1) + (cx + per + 1) * (cz + per + 1));
  const float inv = 1.0f / std::max(1e-4f, s.uvTile);
  return BuildWithinBudget("Box", s, estimate, [&](MeshBuilder& b, float detail) {
    const int seg = r > 0 ? ScaledCount(seg0, detail, 1) : 1;
    // Faces that meet at an edge read the same axis array, so their border vertices line up at any
    // detail.
    const std::vector<float> ax[3] = {BoxAxis(h.x, r, seg, ScaledCount(cx, detail, 1)), BoxAxis(h.y, r, seg, ScaledCount(cy, detail, 1)),
                                      BoxAxis(h.z, r, seg, ScaledCount(cz, detail, 1))};
    const Vector3 inner = h - Vector3(r, r, r);
    // Faces: normal axis a, its sign, and the (u, v) axes of its UVs.
    struct Face { int a, u, v; };
    // The order matters for UVs: the x faces take u from z, the others from x.
    const Face faces[3] = {{0, 2, 1}, {1, 0, 2}, {2, 0, 1}};
    for (const Face& f : faces)
      for (int sign = -1; sign <= 1; sign += 2) {
        const int base = b.vertexCount();
        const std::vector<float>& us = ax[f.u];
        const std::vector<float>& vs = ax[f.v];
        for (float cv : vs)
          for (float cu : us) {
            Vector3 q;
            q[f.a] = sign * h[f.a];
            q[f.u] = cu;
            q[f.v] = cv;
            // Nearest point of the box shrunk by r. On the flat middle the offset from it is r
            // along the normal, so the vertex stays put; at a corner the offset (r, r, r) is
            // pulled back to length r, onto a sphere.
            const Vector3 c{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y), std::clamp(q.z, -inner.z, inner.z)};
            const Vector3 d = q - c;
            const Vector3 p = r > 0 && !d.isZero() ? c + d.normalized() * r : q;
            // The sign makes u run opposite ways on opposite faces.
            b.Vertex(p, {p[f.u] * inv * (f.a == 0 ? -sign : sign), p[f.v] * inv});
          }
        Vector3 eu{}, ev{}, n{};
        eu[f.u] = 1;
        ev[f.v] = 1;
        n[f.a] = static_cast<float>(sign);
        // On the +y face u is x and v is z; x cross z is -y, against the normal, so that grid is
        // flipped.
        const bool flip = Vector3::Dot(Vector3::Cross(eu, ev), n) < 0;
        b.Grid(base, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, flip);
      }
  });
}

std::unique_ptr<Mesh> Primitives::Cylinder(const CylinderSettings& s) {
  const float hy = std::max(1e-4f, s.height * 0.5f);
  // A negative top radius copies the bottom one, while 0 is kept and makes a cone.
  const float r0 = std::max(0.0f, s.radius), r1 = s.topRadius < 0 ? r0 : s.topRadius;
  // The bore stays 1 mm inside the narrower end, so a tube whose top radius is 0 turns into a
  // solid cone.
  const float ri = std::clamp(s.innerRadius, 0.0f, std::max(0.0f, std::min(r0, r1) - 1e-3f));
  const int seg0 = std::clamp(s.segments, 3, 512), hs0 = std::clamp(s.heightSegments, 1, 256), cr0 = std::clamp(s.capRings, 1, 64);
  const double estimate = double(seg0 + 1) * ((hs0 + 1) * (ri > 0 ? 2 : 1) + (s.capped ? 2 * (cr0 + 1) : 0) + 4);
  const char* name = ri > 0 ? "Tube" : (r1 == 0 || r0 == 0 ? "Cone" : "Cylinder");
  return BuildWithinBudget(name, s, estimate, [&](MeshBuilder& b, float detail) {
    const int seg = ScaledCount(seg0, detail, 3), hs = ScaledCount(hs0, detail, 1), cr = ScaledCount(cr0, detail, 1);
    Outline2D p;
    const bool tube = ri > 0;
    // Solid on the left: out along the bottom, up the outside, in across the top, then
    // (a tube) down the inside.
    p.push_back({tube ? ri : 0.0f, -hy});
    if (s.capped || tube) AddRun(p, p.back(), {r0, -hy}, cr);
    else p.back() = {r0, -hy};
    // A wall that moves further in than up counts as flat in LatheInto: radius 2 to 0 over height
    // 1 gets UVs projected from above.
    AddRun(p, {r0, -hy}, {r1, hy}, hs);
    if (s.capped || tube) AddRun(p, {r1, hy}, {tube ? ri : 0.0f, hy}, cr);
    // The last point equals the first, and LatheInto adds it again when closing the profile.
    if (tube) AddRun(p, {ri, hy}, {ri, -hy}, hs), p.pop_back();
    if (tube && !s.capped) {
      // An open tube: the walls only (no rings at the ends).
      Outline2D outer{{r0, -hy}}, innerWall{{ri, hy}};
      AddRun(outer, {r0, -hy}, {r1, hy}, hs);
      // Runs downwards, opposite to the outer wall, so that its front faces the axis.
      AddRun(innerWall, {ri, hy}, {ri, -hy}, hs);
      LatheInto(b, outer, false, seg, 360, true, s.uvTile);
      LatheInto(b, innerWall, false, seg, 360, true, s.uvTile);
      return;
    }
    LatheInto(b, p, tube, seg, 360, true, s.uvTile);
  });
}

std::unique_ptr<Mesh> Primitives::Sphere(const SphereSettings& s) {
  const float r = std::max(1e-4f, s.radius);
  const int rings0 = std::clamp(s.rings, 2, 256), seg0 = std::clamp(s.segments, 3, 512);
  return BuildWithinBudget("Sphere", s, double(rings0 + 1) * (seg0 + 1), [&](MeshBuilder& b, float detail) {
    const int rings = ScaledCount(rings0, detail, 2), seg = ScaledCount(seg0, detail, 3);
    Outline2D p;
    for (int i = 0; i <= rings; ++i) {
      const float phi = -0.5f * kPi + kPi * i / rings;
      // Poles are set to exactly 0 because the cosine of a rounded half pi is not, which would
      // leave a tiny hole.
      p.push_back({i == 0 || i == rings ? 0.0f : r * std::cos(phi), r * std::sin(phi)});
    }
    // planarCaps is off, otherwise the edges near the poles would count as flat and get projected
    // UVs.
    LatheInto(b, p, false, seg, 360, false, s.uvTile);
  });
}

std::unique_ptr<Mesh> Primitives::Torus(const TorusSettings& s) {
  // Keeping the tube radius at or below R means w below never goes negative; at equality the hole
  // closes to a point.
  const float R = std::max(1e-4f, s.radius), r = std::clamp(s.tubeRadius, 1e-4f, R);
  const int seg0 = std::clamp(s.segments, 3, 512), sides0 = std::clamp(s.sides, 3, 256);
  const float inv = 1.0f / std::max(1e-4f, s.uvTile);
  return BuildWithinBudget("Torus", s, double(seg0 + 1) * (sides0 + 1), [&](MeshBuilder& b, float detail) {
    const int seg = ScaledCount(seg0, detail, 3), sides = ScaledCount(sides0, detail, 3);
    const int base = b.vertexCount();
    for (int j = 0; j <= sides; ++j) {
      const float phi = 2 * kPi * j / sides;
      for (int i = 0; i <= seg; ++i) {
        const float th = 2 * kPi * i / seg;
        const float w = R + r * std::cos(phi);
        // u is measured on the centre circle, so the texture stretches on the outer side and
        // shrinks on the inner.
        b.Vertex({w * std::cos(th), r * std::sin(phi), w * std::sin(th)}, {th * R * inv, phi * r * inv});
      }
    }
    b.Grid(base, seg, sides, true);
  });
}

std::unique_ptr<Mesh> Primitives::Lathe(const LatheSettings& s) {
  const int seg0 = std::clamp(s.segments, 3, 512);
  // Profile points past the first 4096 are dropped.
  const size_t points = std::min<size_t>(s.profile.size(), 4096);
  Outline2D profile(s.profile.begin(), s.profile.begin() + points);
  return BuildWithinBudget("Lathe", s, double(seg0 + 1) * (points + 4), [&](MeshBuilder& b, float detail) {
    LatheInto(b, profile, s.closedProfile, ScaledCount(seg0, detail, 3), s.degrees, s.planarCaps, s.uvTile);
  });
}

std::unique_ptr<Mesh> Primitives::Plane(const PlaneSettings& s) {
  const float w = std::max(1e-4f, s.width), l = std::max(1e-4f, s.length);
  auto cells = [&](float len) { return s.cellSize > 0 ? std::clamp(int(std::ceil(len / s.cellSize - 1e-4f)), 1, 1024) : 1; };
  const int cx0 = cells(w), cz0 = cells(l);
  const float inv = 1.0f / std::max(1e-4f, s.uvTile);
  return BuildWithinBudget("Plane", s, double(cx0 + 1) * (cz0 + 1), [&](MeshBuilder& b, float detail) {
    const int cx = ScaledCount(cx0, detail, 1), cz = ScaledCount(cz0, detail, 1);
    const int base = b.vertexCount();
    for (int j = 0; j <= cz; ++j)
      for (int i = 0; i <= cx; ++i) {
        const Vector3 p{-0.5f * w + w * i / cx, 0, -0.5f * l + l * j / cz};
        b.Vertex(p, {(p.x + 0.5f * w) * inv, (p.z + 0.5f * l) * inv});
      }
    // x cross z points down, so the flip turns the front up.
    b.Grid(base, cx, cz, true);
  });
}

}  // namespace dj
