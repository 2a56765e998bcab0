// Geometry: procedural meshes. Faces are wound clockwise seen from the front (the
// renderer's front-face rule); AddQuad/AddTri fix the order from the wanted normal.
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace dj {

namespace {
// Builds triangle meshes in memory from a few dimensions. A shape function wraps an empty Mesh in
// a Builder, appends vertices, joins them into triangles by the indices Vertex handed back, and
// ends in Finish, which derives bounds and tangents once the geometry is complete. Shapes pass a
// facing direction instead of a careful corner order, since Tri turns triangles round itself.
// Vertices are doubled where normals or uvs must break, as at box edges and texture seams. The
// caller owns the returned mesh.
constexpr float kPi = 3.14159265358979f;

struct Builder {
  Mesh& m;
  // Positions, normals and uvs are parallel arrays, so all three grow together. The returned index
  // counts from the start of the mesh, not from the current part of the shape.
  int Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<int>(m.vertices.size()) - 1;
  }
  // The cross product of two edges gives the side the triangle faces; if it points away from
  // facing, swapping b and c reverses the winding. facing needs the right general direction, not
  // unit length. A triangle without area gives a zero product and is stored as passed.
  void Tri(int a, int b, int c, Vector3 facing) {
    Vector3 f = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(f, facing) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
  }
  // Corners must follow the perimeter, because the split runs along the a-c diagonal; a crossed
  // order would give overlapping triangles.
  void Quad(int a, int b, int c, int d, Vector3 facing) {
    Tri(a, b, c, facing);
    Tri(a, c, d, facing);
  }
  /// A flat quad: corners p[0..3] around the face, one normal.
  void FlatQuad(const Vector3 p[4], Vector3 n, const Vector2 uv[4]) {
    int i0 = Vertex(p[0], n, uv[0]), i1 = Vertex(p[1], n, uv[1]), i2 = Vertex(p[2], n, uv[2]), i3 = Vertex(p[3], n, uv[3]);
    Quad(i0, i1, i2, i3, n);
  }
};

std::unique_ptr<Mesh> Finish(std::unique_ptr<Mesh> m, const char* name) {
  m->SetName(name);
  m->RecalculateBounds();
  m->RecalculateTangents();
  m->MarkChanged();
  return m;
}

// Gives an axis that is not nearly parallel to n. For the axis-aligned normals Box passes, the
// result is exactly perpendicular; for a slanted n it need not be.
Vector3 Perp(Vector3 n) { return std::fabs(n.y) > 0.9f ? Vector3::forward() : Vector3::up(); }
}  // namespace

std::unique_ptr<Mesh> Geometry::Box(Vector3 size) {
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(), Vector3::back()};
  for (Vector3 n : normals) {
    Vector3 up = Perp(n);
    Vector3 right = Vector3::Cross(n, up);
    // c is the face centre: size (2, 4, 6) and n = right give c = (1, 0, 0), u = (0, 2, 0) and an
    // r of length 3 along z.
    Vector3 c = Vector3::Scale(n, h);
    Vector3 r = Vector3::Scale(right, h), u = Vector3::Scale(up, h);
    // A negative size would flip r or u; taking the magnitude first and then the sign of right or
    // up keeps them along those axes.
    r = Vector3(std::fabs(r.x) * right.x, std::fabs(r.y) * right.y, std::fabs(r.z) * right.z);
    u = Vector3(std::fabs(u.x) * up.x, std::fabs(u.y) * up.y, std::fabs(u.z) * up.z);
    const Vector3 p[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    b.FlatQuad(p, n, uv);
  }
  return Finish(std::move(m), "Box");
}

std::unique_ptr<Mesh> Geometry::Cylinder(float radius, float height, int segments) {
  segments = std::clamp(segments, 3, 256);
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  float hy = height * 0.5f;
  // Runs one column past the last segment: that column lies on column 0 but has u = 1, so the last
  // face does not run the texture backwards. Even indices are the bottom edge, odd ones the top.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    Vector3 n(std::cos(a), 0, std::sin(a));
    b.Vertex(n * radius + Vector3(0, -hy, 0), n, {float(i) / segments, 0});
    b.Vertex(n * radius + Vector3(0, hy, 0), n, {float(i) / segments, 1});
  }
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * (i + 0.5f) / segments;
    // Bottom, top, next top, next bottom: segment 0 uses 0, 1, 3, 2. The direction halfway between
    // the columns tells Tri which way is out.
    b.Quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2, Vector3(std::cos(a), 0, std::sin(a)));
  }
  for (int cap = 0; cap < 2; ++cap) {
    Vector3 n = cap ? Vector3::up() : Vector3::down();
    float y = cap ? hy : -hy;
    // Caps need their own rim, because their normals point along y while those of the side point
    // outward.
    int centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(m->vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1, n);
  }
  return Finish(std::move(m), "Cylinder");
}

std::unique_ptr<Mesh> Geometry::Wheel(float radius, float width, int treadCount, float treadDepth) {
  treadCount = std::clamp(treadCount, 0, 128);
  // Two segments per block, one raised and one low: 24 blocks give 48 segments. The count is even,
  // so the pattern still alternates where the last segment meets the first. With treadCount 0 the
  // tyre is a plain 12-sided one.
  const int segs = std::max(12, treadCount * 2);
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  float hx = width * 0.5f;
  // Profile radius of each segment: tread blocks on every other segment.
  auto rOf = [&](int s) { return (treadCount > 0 && (s % 2 == 0)) ? radius + treadDepth : radius; };
  // Angle 0 points up and grows towards +z, around the x axle.
  auto dir = [&](float a) { return Vector3(0, std::cos(a), std::sin(a)); };
  for (int s = 0; s < segs; ++s) {
    float a0 = 2 * kPi * s / segs, a1 = 2 * kPi * (s + 1) / segs;
    float r = rOf(s);
    Vector3 n = dir((a0 + a1) * 0.5f);
    const Vector3 p[4] = {dir(a0) * r + Vector3(-hx, 0, 0), dir(a0) * r + Vector3(hx, 0, 0), dir(a1) * r + Vector3(hx, 0, 0),
                          dir(a1) * r + Vector3(-hx, 0, 0)};
    const Vector2 uv[4] = {{0, float(s) / segs}, {1, float(s) / segs}, {1, float(s + 1) / segs}, {0, float(s + 1) / segs}};
    b.FlatQuad(p, n, uv);
    // The step up or down to the next segment.
    float rn = rOf((s + 1) % segs);
    // Both radii come from the same two expressions, so equal ones compare exactly and get no
    // wall. The wrap of s + 1 closes the last segment against segment 0.
    if (rn != r) {
      Vector3 tangent = Vector3(0, -std::sin(a1), std::cos(a1));
      // tangent points towards growing angle. If the next segment is lower, the wall looks that
      // way; if it is higher, the wall is the front of the next block and looks back.
      Vector3 sn = rn < r ? tangent : tangent * -1.0f;
      float lo = std::min(r, rn), hi = std::max(r, rn);
      const Vector3 q[4] = {dir(a1) * lo + Vector3(-hx, 0, 0), dir(a1) * lo + Vector3(hx, 0, 0), dir(a1) * hi + Vector3(hx, 0, 0),
                            dir(a1) * hi + Vector3(-hx, 0, 0)};
      const Vector2 quv[4] = {{0, 0}, {1, 0}, {1, 0.05f}, {0, 0.05f}};
      b.FlatQuad(q, sn, quv);
    }
  }
  // Side walls: fans following the profile.
  for (int side = 0; side < 2; ++side) {
    Vector3 n = side ? Vector3::right() : Vector3::left();
    float x = side ? hx : -hx;
    int centre = b.Vertex({x, 0, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s < segs; ++s) {
      float a0 = 2 * kPi * s / segs, a1 = 2 * kPi * (s + 1) / segs;
      float r = rOf(s);
      // Scales the tread tops to 0.5 in uv space: with radius 0.35 and depth 0.02 they lie 0.5
      // from the texture centre and the grooves about 0.473.
      float k = 0.5f / (radius + treadDepth);
      // Rim vertices are not shared between segments, since neighbours can meet at the same angle
      // with different radii.
      int i0 = b.Vertex(Vector3(x, 0, 0) + dir(a0) * r, n, {0.5f + dir(a0).z * r * k, 0.5f + dir(a0).y * r * k});
      int i1 = b.Vertex(Vector3(x, 0, 0) + dir(a1) * r, n, {0.5f + dir(a1).z * r * k, 0.5f + dir(a1).y * r * k});
      b.Tri(centre, i0, i1, n);
    }
  }
  return Finish(std::move(m), "Wheel");
}

std::unique_ptr<Mesh> Geometry::Ramp(float width, float length, float height) {
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  float hx = width * 0.5f, hz = length * 0.5f;
  Vector3 bl(-hx, 0, -hz), br(hx, 0, -hz), tl(-hx, height, hz), tr(hx, height, hz), bbl(-hx, 0, hz), bbr(hx, 0, hz);
  const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Two edges of the slope give its normal: 4 wide, 6 long and 1.5 high yield about (0, 0.97,
  // -0.24). The sign of a cross product depends on factor order and on the signs of the sizes, so
  // the next line turns it upward.
  Vector3 slopeN = Vector3::Cross(tr - bl, br - bl).normalized();
  if (slopeN.y < 0) slopeN = slopeN * -1.0f;
  const Vector3 slope[4] = {bl, br, tr, tl};
  b.FlatQuad(slope, slopeN, uv);
  const Vector3 bottom[4] = {bl, br, bbr, bbl};
  b.FlatQuad(bottom, Vector3::down(), uv);
  const Vector3 back[4] = {bbl, bbr, tr, tl};
  b.FlatQuad(back, Vector3::forward(), uv);
  // The wedge has height 0 at its front, so it needs no front wall and each side is a single
  // triangle.
  for (int side = 0; side < 2; ++side) {
    Vector3 n = side ? Vector3::right() : Vector3::left();
    Vector3 a = side ? br : bl, c = side ? bbr : bbl, t = side ? tr : tl;
    int i0 = b.Vertex(a, n, {0, 0}), i1 = b.Vertex(c, n, {1, 0}), i2 = b.Vertex(t, n, {1, 1});
    b.Tri(i0, i1, i2, n);
  }
  return Finish(std::move(m), "Ramp");
}

namespace {
// Latitude-longitude grid; `offsetY(ring)` shifts rings (capsule halves).
template <class Off>
void SphereGrid(Builder& b, float radius, int rings, int segments, Off offsetY) {
  // base lets the grid be appended to a mesh that already has vertices. A row is segments + 1
  // wide, because the seam column is stored twice, with u = 0 and u = 1.
  const int base = static_cast<int>(b.m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      float th = 2 * kPi * s / segments;
      Vector3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      b.Vertex(n * radius + Vector3(0, offsetY(r), 0), n, {float(s) / segments, 1 - float(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      int a = base + r * (segments + 1) + s, c = a + segments + 1;
      float phi = kPi * (r + 0.5f) / rings, th = 2 * kPi * (s + 0.5f) / segments;
      Vector3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      // At a pole the whole ring shares one position, so a quad there would contain a triangle
      // without area. This needs at least two rings, as a single row would touch both poles.
      if (r == 0) b.Tri(a, c, c + 1, n);
      else if (r == rings - 1) b.Tri(a, a + 1, c, n);
      else b.Quad(a, a + 1, c + 1, c, n);
    }
}
}  // namespace

std::unique_ptr<Mesh> Geometry::Sphere(float radius, int rings, int segments) {
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  SphereGrid(b, radius, std::clamp(rings, 2, 128), std::clamp(segments, 3, 256), [](int) { return 0.0f; });
  return Finish(std::move(m), "Sphere");
}

std::unique_ptr<Mesh> Geometry::Capsule(float radius, float height, int rings, int segments) {
  int rr = std::clamp(rings, 1, 64) * 2;  // even, so the equator splits the halves
  // Half the straight part: height 2 and radius 0.5 give 0.5. A height below the diameter gives 0,
  // which leaves a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  // Rings above the equator move up, below move down; the equator ring is doubled by
  // duplicating it across the cylinder: rings 0..rr/2 up, rr/2+1.. down.
  auto m2 = std::make_unique<Mesh>();
  Builder top{*m2};
  SphereGrid(top, radius, rr, std::clamp(segments, 3, 256), [&](int r) { return r <= rr / 2 ? half : -half; });
  // Stitch the cylinder between ring rr/2 (shifted up) and a copy shifted down.
  const int segs = std::clamp(segments, 3, 256);
  // Index of the first equator vertex: 8 rings and 16 segments give rr = 16 and eq = 8 * 17 = 136,
  // and the copy starts at 17 * 17 = 289.
  const int eq = (rr / 2) * (segs + 1);
  int first = static_cast<int>(m2->vertices.size());
  for (int s = 0; s <= segs; ++s) {
    // p is held by value because adding a vertex can reallocate the array. The copy keeps the
    // equator's normals, so shading runs smoothly into the wall, and its v of 0.5.
    Vector3 p = m2->vertices[eq + s];
    top.Vertex({p.x, -half, p.z}, m2->normals[eq + s], {float(s) / segs, 0.5f});
  }
  // Rings below the equator reference the original equator ring, shifted up; move the
  // triangles of the first lower band onto the shifted copy.
  for (size_t i = 0; i < m2->triangles.size(); i += 3) {
    int* t = &m2->triangles[i];
    bool lower = false;
    // An index past the equator ring marks the lower half. With 8 rings and 16 segments that is
    // 153 or more, and equator vertex 140 in such a triangle becomes 289 + 4 = 293.
    for (int k = 0; k < 3; ++k) lower = lower || t[k] >= eq + segs + 1;
    if (lower)
      for (int k = 0; k < 3; ++k)
        if (t[k] >= eq && t[k] <= eq + segs) t[k] = first + (t[k] - eq);
  }
  // The wall must be added after the relinking loop: its quads use both rings, so the loop would
  // take them for lower triangles and pull their upper edge down onto the copy.
  for (int s = 0; s < segs; ++s) {
    float th = 2 * kPi * (s + 0.5f) / segs;
    top.Quad(eq + s, eq + s + 1, first + s + 1, first + s, Vector3(std::cos(th), 0, std::sin(th)));
  }
  return Finish(std::move(m2), "Capsule");
}

std::unique_ptr<Mesh> Geometry::Plane(float width, float length, int cells) {
  cells = std::clamp(cells, 1, 512);
  auto m = std::make_unique<Mesh>();
  Builder b{*m};
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = float(i) / cells, v = float(j) / cells;
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * length}, Vector3::up(), {u, v});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Rows are cells + 1 vertices long: with 2 cells, the cell at i = 1, j = 1 has a = 4 and
      // corners 4, 5, 8, 7.
      int a = j * (cells + 1) + i;
      b.Quad(a, a + 1, a + cells + 2, a + cells + 1, Vector3::up());
    }
  return Finish(std::move(m), "Plane");
}

std::unique_ptr<Mesh> Geometry::RoadStrip(const std::vector<Vector3>& centre, float width, float uvLength) {
  auto m = std::make_unique<Mesh>();
  m->SetName("RoadStrip");
  // A single point gives no direction to lay the road along. The empty mesh has its name but does
  // not pass through Finish.
  if (centre.size() < 2) return m;
  Builder b{*m};
  float v = 0;
  // Points 10 apart with uvLength 8 get v = 0, 1.25, 2.5. A zero, tiny or negative uvLength falls
  // back to one repeat per unit.
  const float scale = uvLength > 1e-4f ? 1.0f / uvLength : 1.0f;
  for (size_t i = 0; i < centre.size(); ++i) {
    // An inner point takes its direction from both neighbours, so in a bend the cross-section lies
    // between the directions of the two pieces; the ends use the one neighbour they have. Dropping
    // y keeps the cross-section level on slopes.
    Vector3 prev = centre[i > 0 ? i - 1 : i], next = centre[i + 1 < centre.size() ? i + 1 : i];
    Vector3 fwd = next - prev;
    fwd.y = 0;
    fwd = fwd.normalized();
    // Neighbours that coincide or lie straight above each other leave no horizontal direction.
    if (fwd.isZero()) fwd = Vector3::forward();
    Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
    if (i > 0) v += Vector3::Distance(centre[i], centre[i - 1]) * scale;
    b.Vertex(centre[i] - right * (width * 0.5f), Vector3::up(), {0, v});
    b.Vertex(centre[i] + right * (width * 0.5f), Vector3::up(), {1, v});
  }
  for (int i = 0; i + 1 < static_cast<int>(centre.size()); ++i) b.Quad(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1, Vector3::up());
  return Finish(std::move(m), "RoadStrip");
}

}  // namespace dj
