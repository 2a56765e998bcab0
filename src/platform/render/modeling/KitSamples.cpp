// KitSamples: small sample models of the kit's path builders, registered as
// "models/Kit/<Name>" so showcase scenes (Showcase/KitBoard) and tools can show them:
// Road (a banked S-bend), Loop (a loop-the-loop track piece), Rail (a pipe along a
// helix), Loft (circles and rounded rectangles), Sign (a bevelled extruded star) and
// Parts (three merged parts with a sub-mesh and vertex colour each).
#include <cmath>

#include "platform/render/modeling/Kit.h"

namespace dj {

namespace {

constexpr float kPi = 3.14159265358979f;

// A road slab: 8 m wide, 0.3 m thick, kerbs 0.1 m high (counter-clockwise, facing out).
Outline2D RoadProfile() {
  return {{4.0f, -0.3f}, {4.0f, 0.1f}, {3.7f, 0.1f}, {3.6f, 0.0f}, {-3.6f, 0.0f}, {-3.7f, 0.1f}, {-4.0f, 0.1f}, {-4.0f, -0.3f}};
}

std::unique_ptr<Mesh> Road() {
  SweepSettings s;
  s.path.points = {{{0, 0, 0}}, {{0, 0, 10}, -8}, {{8, 0.5f, 20}, 12}, {{8, 0.5f, 30}}};
  s.profile = RoadProfile();
  s.segmentLength = 0.5f;
  s.smoothAngle = 30;
  s.uvTile = 4;
  s.vertexBudget = 4000;
  return Sweep::Build(s);
}

std::unique_ptr<Mesh> Loop() {
  SweepSettings s;
  s.path.points.push_back({{0, 0, -14}});
  s.path.points.push_back({{0, 0, -7}});
  const float r = 7;
  for (int i = 0; i <= 8; ++i) {
    const float a = -0.5f * kPi + i * kPi / 4;
    s.path.points.push_back({{i * 1.1f, r + r * std::sin(a), r * std::cos(a)}});
  }
  s.path.points.push_back({{8.8f, 0, 7}});
  s.path.points.push_back({{8.8f, 0, 14}});
  s.profile = {{2.5f, -0.2f}, {2.5f, 0.25f}, {2.3f, 0.25f}, {2.3f, 0.0f}, {-2.3f, 0.0f}, {-2.3f, 0.25f}, {-2.5f, 0.25f}, {-2.5f, -0.2f}};
  s.segmentLength = 0.5f;
  s.smoothAngle = 30;
  s.uvTile = 2;
  s.vertexBudget = 6000;
  return Sweep::Build(s);
}

std::unique_ptr<Mesh> Rail() {
  SweepSettings s;
  for (int i = 0; i <= 16; ++i) {
    const float a = i * kPi / 4;
    s.path.points.push_back({{1.2f * std::cos(a), 0.2f + i * 0.18f, 1.2f * std::sin(a)}});
  }
  s.profile = Outline::Circle(0.12f, 12);
  s.segmentLength = 0.15f;
  s.vertexBudget = 3000;
  return Sweep::Build(s);
}

std::unique_ptr<Mesh> LoftSample() {
  // A bottle-like body: circle, wide rounded rectangle, rounded square, small circle,
  // each a little higher than the last.
  LoftSettings s;
  s.sections = {{Outline::Circle(0.55f, 40), {0, 0, -1.4f}},
                {Outline::RoundedRect(1.6f, 1.0f, 0.35f, 4), {0, 0.1f, -0.5f}},
                {Outline::RoundedRect(1.2f, 1.2f, 0.45f, 4), {0, 0.2f, 0.5f}},
                {Outline::Circle(0.35f, 40), {0, 0.35f, 1.4f}}};
  s.pointsPerSection = 64;
  s.stepsBetween = 6;
  s.smoothAngle = 60;
  return Loft::Build(s);
}

std::unique_ptr<Mesh> Sign() {
  ExtrudeSettings s;
  s.outline = Outline::Bevel(Outline::Star(1.0f, 0.45f, 5), 0.06f, 3);
  s.depth = 0.25f;
  s.bevel = 0.05f;
  s.bevelSegments = 3;
  return Extrude::Build(s);
}

std::unique_ptr<Mesh> Parts() {
  BoxSettings base;
  base.size = {1.6f, 0.3f, 1.6f};
  base.radius = 0.08f;
  CylinderSettings post;
  post.radius = 0.12f;
  post.height = 1.2f;
  SphereSettings ball;
  ball.radius = 0.35f;
  std::unique_ptr<Mesh> a = Primitives::Box(base), b = Primitives::Cylinder(post), c = Primitives::Sphere(ball);
  std::unique_ptr<Mesh> m = MeshOps::Merge({{a.get(), Matrix4x4::Translate({0, 0.15f, 0}), 0},
                                            {b.get(), Matrix4x4::Translate({0, 0.9f, 0}), 1},
                                            {c.get(), Matrix4x4::Translate({0, 1.75f, 0}), 2}});
  MeshOps::PaintPart(*m, 0, Color::FromBytes(0x2F, 0x6B, 0xFF));
  MeshOps::PaintPart(*m, 1, Color::FromBytes(0xB9, 0xB4, 0xAA));
  MeshOps::PaintPart(*m, 2, Color::FromBytes(0xFF, 0xC7, 0x27));
  return m;
}

[[maybe_unused]] const bool kRegistered =
    ModelLibrary::Register("models/Kit/Road", &Road) && ModelLibrary::Register("models/Kit/Loop", &Loop) &&
    ModelLibrary::Register("models/Kit/Rail", &Rail) && ModelLibrary::Register("models/Kit/Loft", &LoftSample) &&
    ModelLibrary::Register("models/Kit/Sign", &Sign) && ModelLibrary::Register("models/Kit/Parts", &Parts);

}  // namespace

}  // namespace dj
