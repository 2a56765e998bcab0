// The modelling kit's shapes: closed solids are watertight with outward normals, normals
// split at hard edges only, UVs run in metres, builders keep to their vertex budgets, and
// lofts and sweeps follow their sections and paths.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/render/modeling/Kit.h"

namespace dj {
namespace {

constexpr float kPi = 3.14159265358979f;

// Vertex ids welded by position (UV seams and hard edges split vertices, not surfaces).
std::vector<int> Weld(const Mesh& m) {
  std::map<std::tuple<long, long, long>, int> ids;
  std::vector<int> out;
  for (const Vector3& p : m.vertices) {
    auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
  }
  return out;
}

// Every welded edge must be used once in each direction: closed, and consistently wound.
::testing::AssertionResult Watertight(const Mesh& m) {
  const std::vector<int> w = Weld(m);
  std::map<std::pair<int, int>, int> directed;
  for (size_t i = 0; i < m.triangles.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++directed[{w[m.triangles[i + k]], w[m.triangles[i + (k + 1) % 3]]}];
  for (const auto& [e, n] : directed) {
    auto back = directed.find({e.second, e.first});
    const int opposite = back == directed.end() ? 0 : back->second;
    if (n != 1 || opposite != 1)
      return ::testing::AssertionFailure() << "edge " << e.first << "-" << e.second << " used " << n << "x, reverse " << opposite << "x";
  }
  return ::testing::AssertionSuccess();
}

// Signed volume: positive when every front (cross(b - a, c - a)) faces out of a closed mesh.
float Volume(const Mesh& m) {
  double v = 0;
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every corner's vertex normal leans the same way as its triangle's front.
::testing::AssertionResult NormalsMatchFaces(const Mesh& m) {
  if (m.normals.size() != m.vertices.size()) return ::testing::AssertionFailure() << "no normals";
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    const int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    const Vector3 f = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]).normalized();
    for (int v : {a, b, c})
      if (Vector3::Dot(m.normals[v], f) <= 0.05f)
        return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces away from the normal of vertex " << v;
  }
  return ::testing::AssertionSuccess();
}

struct ClosedCase {
  const char* name;
  std::function<std::unique_ptr<Mesh>()> build;
  float volume;  // expected, 0: only positive
  float tolerance;
};

std::unique_ptr<Mesh> Kit(const char* path) { return KitLoader::Build(path); }

TEST(ModelingShapes, ClosedShapesAreWatertightWithOutwardNormals) {
  Spline straight;
  straight.points = {{{0, 0, 0}}, {{0, 0, 10}}};
  Spline curvy;
  curvy.points = {{{0, 0, 0}}, {{5, 2, 10}, 20}, {{0, 4, 20}, -15}, {{-5, 0, 30}}};
  Spline ring;
  ring.closed = true;
  for (int i = 0; i < 8; ++i) ring.points.push_back({{10 * std::cos(i * kPi / 4), 0, 10 * std::sin(i * kPi / 4)}});
  const ClosedCase cases[] = {
      {"box", [] { BoxSettings s; s.size = {2, 1, 3}; return Primitives::Box(s); }, 6, 1e-4f},
      {"rounded box", [] { BoxSettings s; s.size = {2, 1, 3}; s.radius = 0.2f; s.segments = 4; return Primitives::Box(s); },
       // Inner box, face slabs, quarter-round edges and the corner ball.
       1.6f * 0.6f * 2.6f + 0.4f * (1.6f * 0.6f + 0.6f * 2.6f + 1.6f * 2.6f) + kPi * 0.04f * 4.8f + 4.0f / 3 * kPi * 0.008f, 0.01f},
      {"chamfered box", [] { BoxSettings s; s.radius = 0.2f; s.segments = 1; s.cellSize = 0.3f; return Primitives::Box(s); }, 0, 0},
      {"cylinder", [] { CylinderSettings s; s.segments = 96; s.heightSegments = 3; s.capRings = 2; return Primitives::Cylinder(s); },
       kPi * 0.25f, 0.01f},
      {"cone", [] { CylinderSettings s; s.topRadius = 0; s.segments = 96; return Primitives::Cylinder(s); }, kPi * 0.25f / 3, 0.01f},
      {"tube", [] { CylinderSettings s; s.innerRadius = 0.3f; s.segments = 96; return Primitives::Cylinder(s); },
       kPi * (0.25f - 0.09f), 0.01f},
      {"sphere", [] { SphereSettings s; s.rings = 48; s.segments = 96; return Primitives::Sphere(s); }, 4.0f / 3 * kPi * 0.125f, 0.01f},
      {"torus", [] { TorusSettings s; s.segments = 96; s.sides = 48; return Primitives::Torus(s); }, 2 * kPi * kPi * 0.0625f, 0.01f},
      {"speaker lathe", [] { return Kit("kit/speaker?radius=0.3"); }, 0, 0},
      {"ramp", [] { return Kit("kit/ramp?width=4&length=6&height=1.5"); }, 18, 1e-3f},
      {"bevelled panel", [] { return Kit("kit/panel?width=2&height=1&depth=0.2&bevel=0.05"); }, 0, 0},
      {"extruded star", [] { ExtrudeSettings s; s.outline = Outline::Star(1, 0.4f, 5); s.bevel = 0.05f; return Extrude::Build(s); }, 0, 0},
      {"capped loft",
       [] {
         LoftSettings s;
         s.sections = {{Outline::Circle(1, 12), {0, 0, 0}}, {Outline::RoundedRect(2, 1, 0.3f, 3), {0, 0.5f, 2}},
                       {Outline::Circle(0.5f, 20), {0, 0, 4}}};
         return Loft::Build(s);
       },
       0, 0},
      {"straight sweep", [&] { SweepSettings s; s.path = straight; s.profile = Outline::RoundedRect(8, 0.5f, 0.1f, 2); return Sweep::Build(s); },
       10 * (8 * 0.5f - (4 - kPi) * 0.01f), 0.01f},
      {"banked sweep", [&] { SweepSettings s; s.path = curvy; s.profile = Outline::Circle(0.5f, 16); return Sweep::Build(s); }, 0, 0},
      {"closed-loop sweep", [&] { SweepSettings s; s.path = ring; s.profile = Outline::Circle(0.5f, 16); return Sweep::Build(s); }, 0, 0},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Mesh> m = c.build();
    ASSERT_GT(m->triangleCount(), 0);
    EXPECT_TRUE(Watertight(*m));
    EXPECT_TRUE(NormalsMatchFaces(*m));
    const float v = Volume(*m);
    EXPECT_GT(v, 0);
    if (c.volume > 0) { EXPECT_NEAR(v, c.volume, c.volume * c.tolerance); }
  }
}

TEST(ModelingShapes, NormalsAreHardOnlyAtSharpEdges) {
  // A cube: six flat faces, so every normal is one of the six axes.
  std::unique_ptr<Mesh> box = Primitives::Box();
  std::set<std::tuple<int, int, int>> axes;
  for (const Vector3& n : box->normals) axes.insert({int(std::lround(n.x)), int(std::lround(n.y)), int(std::lround(n.z))});
  EXPECT_EQ(axes.size(), 6u);
  for (const Vector3& n : box->normals) EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1, 1e-5f);

  // A sphere smooths across its UV seam and poles: every normal points straight out.
  SphereSettings ss;
  std::unique_ptr<Mesh> sphere = Primitives::Sphere(ss);
  for (size_t i = 0; i < sphere->vertices.size(); ++i) EXPECT_GT(Vector3::Dot(sphere->normals[i], sphere->vertices[i].normalized()), 0.99f);
  // With no smoothing every facet is flat: more vertices, normals off the radial line.
  ss.smoothAngle = 0;
  std::unique_ptr<Mesh> faceted = Primitives::Sphere(ss);
  EXPECT_GT(faceted->vertexCount(), 3 * sphere->vertexCount());

  // A cylinder's rim is a hard edge: the same rim point has a side and a cap normal.
  CylinderSettings cs;
  std::unique_ptr<Mesh> cyl = Primitives::Cylinder(cs);
  int side = 0, cap = 0;
  for (size_t i = 0; i < cyl->vertices.size(); ++i) {
    const Vector3 p = cyl->vertices[i];
    if (std::fabs(p.y - 0.5f) > 1e-4f || std::fabs(std::hypot(p.x, p.z) - 0.5f) > 1e-4f) continue;
    const Vector3 n = cyl->normals[i];
    if (std::fabs(n.y) < 1e-4f) ++side;
    else if (n.y > 0.9999f) ++cap;
  }
  EXPECT_GE(side, 24);
  EXPECT_GE(cap, 24);
}

TEST(ModelingShapes, UvsRunInMetresAcrossTilingSurfaces) {
  // On these surfaces the UV map is an isometry scaled by 1/uvTile: along every triangle
  // edge the UV distance times the tile equals the length (a jump at a bad seam fails).
  Spline road;
  road.points = {{{0, 0, 0}}, {{0, 0, 30}}};
  const float tile = 2.5f;
  struct Case { const char* name; std::unique_ptr<Mesh> mesh; };
  PlaneSettings ps;
  ps.width = 10;
  ps.length = 4;
  ps.cellSize = 0.7f;
  ps.uvTile = tile;
  CylinderSettings cs;
  cs.capped = false;
  cs.segments = 128;
  cs.heightSegments = 4;
  cs.uvTile = tile;
  SweepSettings rs;
  rs.path = road;
  rs.profile = {{4, 0}, {1.75f, 0}, {-1.75f, 0}, {-4, 0}};  // road top, right to left
  rs.closedProfile = false;
  rs.uvTile = tile;
  Case cases[] = {{"plane", Primitives::Plane(ps)}, {"cylinder wall", Primitives::Cylinder(cs)}, {"road sweep", Sweep::Build(rs)}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    for (size_t i = 0; i < m.triangles.size(); ++i) {
      const int a = m.triangles[i], b = m.triangles[i % 3 == 2 ? i - 2 : i + 1];
      const float metres = Vector3::Distance(m.vertices[a], m.vertices[b]);
      ASSERT_NEAR(Vector2::Distance(m.uv[a], m.uv[b]) * tile, metres, 2e-3f * std::max(1.0f, metres)) << "edge " << a << "-" << b;
    }
  }
  // The road's v grows with distance along it and faces up.
  const Mesh& r = *cases[2].mesh;
  for (size_t i = 0; i < r.vertices.size(); ++i) {
    EXPECT_NEAR(r.uv[i].y * tile, r.vertices[i].z, 1e-3f);
    EXPECT_GT(r.normals[i].y, 0.999f);
  }
}

TEST(ModelingShapes, BuildersKeepToTheirVertexBudget) {
  Spline longPath;
  for (int i = 0; i < 20; ++i) longPath.points.push_back({{float(i % 2) * 20, 0, i * 50.0f}});
  struct Case { const char* name; int budget; std::function<std::unique_ptr<Mesh>(int)> build; };
  const Case cases[] = {
      {"sphere", 2000, [](int b) { SphereSettings s; s.rings = 256; s.segments = 512; s.vertexBudget = b; return Primitives::Sphere(s); }},
      {"rounded box", 3000, [](int b) { BoxSettings s; s.size = {4, 1, 2}; s.radius = 0.1f; s.cellSize = 0.01f; s.vertexBudget = b; return Primitives::Box(s); }},
      {"sweep", 1500, [&](int b) { SweepSettings s; s.path = longPath; s.profile = Outline::Circle(1, 24); s.segmentLength = 0.05f; s.vertexBudget = b; return Sweep::Build(s); }},
      {"loft", 800, [](int b) {
         LoftSettings s;
         s.sections = {{Outline::Circle(1, 64), {0, 0, 0}}, {Outline::Circle(2, 64), {0, 0, 2}}, {Outline::Circle(1, 64), {0, 0, 4}}};
         s.pointsPerSection = 1024; s.stepsBetween = 64; s.vertexBudget = b;
         return Loft::Build(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    std::unique_ptr<Mesh> m = c.build(c.budget);
    EXPECT_LE(m->vertexCount(), c.budget);
    EXPECT_GT(m->vertexCount(), c.budget / 5) << "detail lowered far more than needed";
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("budget of " + std::to_string(c.budget)));
    EXPECT_TRUE(Watertight(*m));
  }
  // Within budget: full detail and nothing logged.
  LogCapture quiet;
  SphereSettings s;
  s.rings = 8;
  s.segments = 12;
  s.vertexBudget = 200;
  const int fits = Primitives::Sphere(s)->vertexCount();
  s.vertexBudget = 100000;
  EXPECT_EQ(fits, Primitives::Sphere(s)->vertexCount());
  EXPECT_LE(fits, 200);
  EXPECT_EQ(quiet.lines().size(), 0u);
}

TEST(ModelingShapes, LoftPassesThroughItsSections) {
  // Circles of growing radius on a bent path: every key ring sits on its section, and the
  // rings between stay on the smooth curve through the section centres.
  LoftSettings s;
  const Vector3 centres[] = {{0, 0, 0}, {1, 0.5f, 2}, {1.5f, 1.5f, 4}, {1, 2, 6}};
  for (int i = 0; i < 4; ++i) s.sections.push_back({Outline::Circle(1, 32), centres[i], Quaternion::identity(), {1.0f + i * 0.5f, 1.0f + i * 0.5f}});
  s.pointsPerSection = 32;
  s.stepsBetween = 3;
  s.capStart = s.capEnd = false;
  s.smoothAngle = 180;
  std::unique_ptr<Mesh> m = Loft::Build(s);
  // Every ring is flat at one z (the sections are, and the blend is per point), and the
  // centres are evenly spaced in z, so ring r of 4 per section sits at z = r / 2.
  std::map<long, std::vector<Vector3>> rings;
  for (const Vector3& v : m->vertices) rings[std::lround(v.z * 1000)].push_back(v);
  ASSERT_EQ(rings.size(), 13u);
  Spline centreLine;
  for (const Vector3& c : centres) centreLine.points.push_back({c});
  for (const auto& [zKey, ring] : rings) {
    const float t = zKey / 1000.0f / 2.0f;
    std::set<std::tuple<long, long, long>> unique;
    Vector3 centre{};
    for (const Vector3& v : ring)
      if (unique.insert({std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4)}).second) centre += v;
    ASSERT_EQ(unique.size(), 32u) << "ring at t " << t;
    centre = centre / 32.0f;
    EXPECT_LT(Vector3::Distance(centre, centreLine.Position(t)), 1e-3f) << "ring at t " << t;
    if (std::fabs(t - std::round(t)) < 1e-4f) {
      const int i = static_cast<int>(std::lround(t));
      for (const Vector3& v : ring) EXPECT_NEAR(Vector3::Distance(v, centres[i]), 1.0f + i * 0.5f, 1e-3f) << "section " << i;
    }
  }
}

TEST(ModelingShapes, LoftLinesUpOutlinesThatStartElsewhere) {
  // The same circle, its point list starting a quarter turn later: the rings in between
  // must stay on the circle (a twisted skin cuts chords inside it).
  Outline2D circle = Outline::Circle(1, 24), turned = circle;
  std::rotate(turned.begin(), turned.begin() + 6, turned.end());
  LoftSettings s;
  s.sections = {{circle, {0, 0, 0}}, {turned, {0, 0, 2}}};
  s.pointsPerSection = 24;
  s.stepsBetween = 3;
  s.smoothPath = false;
  s.capStart = s.capEnd = false;
  std::unique_ptr<Mesh> m = Loft::Build(s);
  for (const Vector3& v : m->vertices) EXPECT_NEAR(std::hypot(v.x, v.y), 1, 1e-4f) << "at z " << v.z;
}

TEST(ModelingShapes, SweepFollowsItsPathWithBanking) {
  // A pipe along a quarter circle: every vertex stays the pipe radius from the centre
  // line, which itself stays on the circle.
  Spline arc;
  for (int i = 0; i <= 6; ++i) arc.points.push_back({{20 * std::cos(i * kPi / 12), 0, 20 * std::sin(i * kPi / 12)}});
  SweepSettings pipe;
  pipe.path = arc;
  pipe.profile = Outline::Circle(0.3f, 12);
  pipe.segmentLength = 0.5f;
  pipe.capEnds = false;
  std::unique_ptr<Mesh> m = Sweep::Build(pipe);
  std::vector<Vector3> line;
  for (int i = 0; i <= 3000; ++i) line.push_back(arc.Position(6.0f * i / 3000));
  for (const Vector3& c : line) EXPECT_NEAR(std::hypot(c.x, c.z), 20, 0.1f);
  for (const Vector3& p : m->vertices) {
    float nearest = 1e9f;
    for (const Vector3& c : line) nearest = std::min(nearest, Vector3::Distance(p, c));
    EXPECT_NEAR(nearest, 0.3f, 0.01f);
  }

  // A flat road banked 30 degrees on a straight: its top tilts with the right side up.
  Spline straight;
  straight.points = {{{0, 0, 0}, 30}, {{0, 0, 20}, 30}};
  SweepSettings road;
  road.path = straight;
  road.profile = {{4, 0}, {-4, 0}};
  road.closedProfile = false;
  std::unique_ptr<Mesh> r = Sweep::Build(road);
  for (size_t i = 0; i < r->vertices.size(); ++i) {
    EXPECT_NEAR(r->normals[i].y, std::cos(kPi / 6), 1e-3f);
    EXPECT_NEAR(r->normals[i].x, -std::sin(kPi / 6), 1e-3f);
    EXPECT_NEAR(r->vertices[i].y, r->vertices[i].x * std::tan(kPi / 6), 1e-3f);
  }

  // A vertical loop: the frames' up keeps pointing at the loop's centre all the way round.
  Spline loop;
  loop.points.push_back({{0, 0, -20}});
  for (int i = 0; i <= 8; ++i) {
    const float a = -kPi * 0.5f + i * kPi / 4;
    loop.points.push_back({{i * 0.5f, 10 + 10 * std::sin(a), 10 * std::cos(a)}});
  }
  loop.points.push_back({{4, 0, 20}});
  for (const SplineFrame& f : loop.Sample(200)) {
    const Vector3 toCentre = Vector3(f.position.x, 10, 0) - f.position;
    if (std::fabs(toCentre.magnitude() - 10) > 0.5f || f.position.y < 2) continue;  // on the loop only
    EXPECT_GT(Vector3::Dot(f.up, toCentre.normalized()), 0.9f) << "at " << f.distance << " m";
  }
}

}  // namespace
}  // namespace dj
