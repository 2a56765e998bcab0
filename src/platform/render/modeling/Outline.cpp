// Outline: 2D shape helpers and ear-clipping triangulation.
#include "platform/render/modeling/Outline.h"

#include <algorithm>
#include <cmath>

namespace dj {

namespace {
// Builds closed 2D loops and turns them into triangle indices. A loop never stores a closing copy
// of its first point, so the code that walks edges wraps the index with a modulo to reach the last
// one. The functions share no state and return new vectors. Resample measures the loop with Length
// before it walks it, and both CounterClockwise and Triangulate read the orientation from the sign
// of SignedArea.
constexpr float kPi = 3.14159265358979f;
// Positive when b lies counter-clockwise of a; the area, convexity and point-in-triangle tests all
// rest on this sign.
float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

Outline2D Outline::Circle(float radius, int segments) { return Ellipse(radius, radius, segments); }

Outline2D Outline::Ellipse(float rx, float ry, int segments) {
  segments = std::clamp(segments, 3, 1024);
  Outline2D o;
  o.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    // i stops short of `segments`, so the start is not repeated: 4 segments give 0, 90, 180 and
    // 270 degrees.
    float a = 2 * kPi * i / segments;
    o.push_back({rx * std::cos(a), ry * std::sin(a)});
  }
  return o;
}

Outline2D Outline::RoundedRect(float width, float height, float radius, int cornerSegments) {
  const float hx = width * 0.5f, hy = height * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min(hx, hy));
  cornerSegments = std::clamp(cornerSegments, 0, 64);
  Outline2D o;
  // Centres run counter-clockwise from the +x +y corner, so the arc of corner c starts at c
  // quarter turns.
  const Vector2 centres[4] = {{hx - radius, hy - radius}, {-hx + radius, hy - radius}, {-hx + radius, -hy + radius}, {hx - radius, -hy + radius}};
  for (int c = 0; c < 4; ++c) {
    // A sharp corner gives one point, not cornerSegments + 1, so the point count depends on
    // whether the radius is zero.
    if (cornerSegments == 0 || radius <= 0) {
      const Vector2 corner{c == 0 || c == 3 ? hx : -hx, c < 2 ? hy : -hy};
      o.push_back(corner);
      continue;
    }
    for (int s = 0; s <= cornerSegments; ++s) {
      // For c = 1 and s = 2 of 4 this is 90 * 1.5 = 135 degrees. Both arc ends are emitted, so
      // neighbouring arcs share a coincident point when the radius uses up a whole side.
      float a = kPi * 0.5f * (c + float(s) / cornerSegments);
      o.push_back(centres[c] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return o;
}

Outline2D Outline::Star(float outerRadius, float innerRadius, int points) {
  points = std::clamp(points, 2, 256);
  Outline2D o;
  for (int i = 0; i < 2 * points; ++i) {
    // Starts at the top and moves half a tip per point: 5 points give 36 degree steps, even ones
    // on the outer radius.
    float a = kPi * 0.5f + kPi * i / points;
    float r = i % 2 ? innerRadius : outerRadius;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

Outline2D Outline::Bevel(const Outline2D& poly, float radius, int segments) {
  const int n = static_cast<int>(poly.size());
  if (n < 3 || radius <= 0 || segments <= 0) return poly;
  segments = std::min(segments, 64);
  Outline2D o;
  o.reserve(n * (segments + 1));
  for (int i = 0; i < n; ++i) {
    const Vector2 prev = poly[(i + n - 1) % n], p = poly[i], next = poly[(i + 1) % n];
    // Both directions leave the corner, so the angle between them is the corner's own angle: 90
    // degrees on a square, half 45.
    Vector2 d0 = (prev - p), d1 = (next - p);
    const float l0 = d0.magnitude(), l1 = d1.magnitude();
    // An edge this short has no usable direction, so the corner is kept as it is.
    if (l0 < 1e-6f || l1 < 1e-6f) { o.push_back(p); continue; }
    d0 = d0 / l0;
    d1 = d1 / l1;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float cosA = std::clamp(Vector2::Dot(d0, d1), -1.0f, 1.0f);
    const float half = std::acos(cosA) * 0.5f;  // half the corner's inner angle
    if (half > kPi * 0.5f - 1e-3f) { o.push_back(p); continue; }  // straight through
    // Tangent distance from the corner for this radius, at most 45% of either edge.
    float t = radius / std::tan(half);
    // Arcs at both ends of an edge then leave at least a tenth of it straight and cannot overlap.
    const float tMax = 0.45f * std::min(l0, l1);
    float r = radius;
    // The radius shrinks with the tangent distance so the arc still touches both edges. At a right
    // angle with unit edges, radius 0.6 gives t = 0.6, cut to 0.45, and r becomes 0.45.
    if (t > tMax) { t = tMax; r = t * std::tan(half); }
    const Vector2 a = p + d0 * t, b = p + d1 * t;
    // Arc centre along the bisector.
    const Vector2 bis = (d0 + d1).normalized();
    const Vector2 c = p + bis * (r / std::sin(half));
    float a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(b.y - c.y, b.x - c.x);
    // atan2 jumps at half a turn, so the difference is wrapped: from 170 to -170 degrees gives
    // -340, which becomes +20, the short way round.
    float sweep = a1 - a0;
    while (sweep > kPi) sweep -= 2 * kPi;
    while (sweep < -kPi) sweep += 2 * kPi;
    for (int s = 0; s <= segments; ++s) {
      float ang = a0 + sweep * s / segments;
      o.push_back(c + Vector2{std::cos(ang), std::sin(ang)} * r);
    }
  }
  return o;
}

Outline2D Outline::RoundedPolygon(const Outline2D& corners, const std::vector<float>& radii, int arcSegments, int edgeSegments) {
  // Corners past the first 1024 are ignored.
  const int n = static_cast<int>(std::min<size_t>(corners.size(), 1024));
  arcSegments = std::clamp(arcSegments, 1, 64);
  edgeSegments = std::clamp(edgeSegments, 1, 256);
  Outline2D o;
  if (n < 3) return Outline2D(corners.begin(), corners.begin() + n);
  o.reserve(n * (arcSegments + edgeSegments));
  // Arc end points of every corner first, then the edges between them.
  std::vector<Vector2> arcStart(n), arcEnd(n);
  // Arcs are stored first because each edge needs the start of the following arc, and the last
  // edge needs arc 0.
  std::vector<Outline2D> arcs(n);
  for (int i = 0; i < n; ++i) {
    const Vector2 prev = corners[(i + n - 1) % n], p = corners[i], next = corners[(i + 1) % n];
    // Radii {0.1, 0.2} on four corners give 0.1, 0.2, 0.2, 0.2; an empty list means sharp corners.
    const float radius = radii.empty() ? 0.0f : radii[std::min<size_t>(i, radii.size() - 1)];
    Vector2 d0 = prev - p, d1 = next - p;
    const float l0 = d0.magnitude(), l1 = d1.magnitude();
    Outline2D& arc = arcs[i];
    // Stays 0 when an adjoining edge has no length, which sends the corner to the sharp branch
    // below.
    float half = 0;
    if (l0 > 1e-6f && l1 > 1e-6f) {
      d0 = d0 / l0;
      d1 = d1 / l1;
      half = std::acos(std::clamp(Vector2::Dot(d0, d1), -1.0f, 1.0f)) * 0.5f;
    }
    if (radius <= 0 || half < 1e-3f || half > kPi * 0.5f - 1e-3f) {
      arc.assign(arcSegments + 1, p);  // sharp or straight: every arc point on the corner
    } else {
      float t = radius / std::tan(half);
      const float tMax = 0.49f * std::min(l0, l1);
      float r = radius;
      if (t > tMax) { t = tMax; r = t * std::tan(half); }
      const Vector2 a = p + d0 * t, b = p + d1 * t;
      const Vector2 c = p + (d0 + d1).normalized() * (r / std::sin(half));
      const float a0 = std::atan2(a.y - c.y, a.x - c.x);
      float sweep = std::atan2(b.y - c.y, b.x - c.x) - a0;
      while (sweep > kPi) sweep -= 2 * kPi;
      while (sweep < -kPi) sweep += 2 * kPi;
      for (int s = 0; s <= arcSegments; ++s) {
        const float ang = a0 + sweep * s / arcSegments;
        arc.push_back(c + Vector2{std::cos(ang), std::sin(ang)} * r);
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    o.insert(o.end(), arcs[i].begin(), arcs[i].end());
    const Vector2 from = arcs[i].back(), to = arcs[(i + 1) % n].front();
    // Both edge ends are already in the arcs, so 4 edge segments add only the points at 0.25, 0.5
    // and 0.75.
    for (int e = 1; e < edgeSegments; ++e) o.push_back(Vector2::LerpUnclamped(from, to, float(e) / edgeSegments));
  }
  return o;
}

float Outline::Length(const Outline2D& poly, bool closed) {
  float l = 0;
  const size_t n = poly.size();
  // Written as i + 1 < n because n - 1 would wrap round for an empty polygon.
  for (size_t i = 0; i + 1 < n; ++i) l += Vector2::Distance(poly[i], poly[i + 1]);
  if (closed && n > 1) l += Vector2::Distance(poly[n - 1], poly[0]);
  return l;
}

Outline2D Outline::Resample(const Outline2D& poly, int count) {
  count = std::clamp(count, 3, 4096);
  const int n = static_cast<int>(poly.size());
  if (n == 0) return Outline2D(count, Vector2{});
  const float total = Length(poly, true);
  Outline2D o;
  o.reserve(count);
  if (total < 1e-9f) return Outline2D(count, poly[0]);
  int seg = 0;
  float segStart = 0;
  for (int k = 0; k < count; ++k) {
    const float at = total * k / count;
    float len = Vector2::Distance(poly[seg], poly[(seg + 1) % n]);
    // seg and segStart carry over between samples, since `at` only grows. The n - 1 limit stops
    // rounding from walking past the closing edge.
    while (segStart + len < at && seg < n - 1) {
      segStart += len;
      ++seg;
      len = Vector2::Distance(poly[seg], poly[(seg + 1) % n]);
    }
    const float f = len > 1e-9f ? std::clamp((at - segStart) / len, 0.0f, 1.0f) : 0.0f;
    o.push_back(Vector2::LerpUnclamped(poly[seg], poly[(seg + 1) % n], f));
  }
  return o;
}

float Outline::SignedArea(const Outline2D& poly) {
  float a = 0;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) a += Cross2(poly[i], poly[(i + 1) % n]);
  return a;
}

Outline2D Outline::CounterClockwise(const Outline2D& poly) {
  if (SignedArea(poly) >= 0) return poly;
  // Reversal also changes the starting point and every index, so indices into the input don't fit
  // the copy.
  return Outline2D(poly.rbegin(), poly.rend());
}

std::vector<int> Outline::Triangulate(const Outline2D& poly) {
  std::vector<int> out;
  const int n = static_cast<int>(poly.size());
  if (n < 3) return out;
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  // Only the index list is reversed, so the triangles still refer to the caller's points.
  if (SignedArea(poly) < 0) std::reverse(idx.begin(), idx.end());
  out.reserve(3 * (n - 2));
  auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
  };
  int guard = 0;
  // Each pass removes one index or leaves the loop; the guard is a backstop.
  while (idx.size() > 3 && guard++ < 4 * n * n) {
    const int m = static_cast<int>(idx.size());
    bool cut = false;
    for (int i = 0; i < m; ++i) {
      const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (Cross2(b - a, c - b) <= 1e-12f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (int j = 0; j < m && empty; ++j) {
        const int ij = idx[j];
        if (ij == ia || ij == ib || ij == ic) continue;
        const Vector2 p = poly[ij];
        // Points that coincide with an ear corner under another index would count as inside,
        // because the test includes the border, and would block the ear.
        if ((p - a).sqrMagnitude() < 1e-14f || (p - b).sqrMagnitude() < 1e-14f || (p - c).sqrMagnitude() < 1e-14f) continue;
        empty = !inside(p, a, b, c);
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      cut = true;
      break;
    }
    if (!cut) {
      // Flat runs of points: drop a collinear one; otherwise fan what is left.
      bool dropped = false;
      for (int i = 0; i < m && !dropped; ++i) {
        const Vector2 a = poly[idx[(i + m - 1) % m]], b = poly[idx[i]], c = poly[idx[(i + 1) % m]];
        if (std::fabs(Cross2(b - a, c - b)) <= 1e-12f) {
          // The dropped point appears in no later triangle, but its neighbours may now form an
          // ear.
          idx.erase(idx.begin() + i);
          dropped = true;
        }
      }
      if (!dropped) break;
    }
  }
  // Also emits the normal last triangle: a square cuts (3, 0, 1) first and leaves (1, 2, 3) for
  // this line.
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  return out;
}

}  // namespace dj
