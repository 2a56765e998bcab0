// SampleCarModel: the sample car from kit parts: a lofted shell with wheel arches cut
// into its sections, a lofted glass cabin with a roof panel, trim parts and lights.
#include "vehicle/models/SampleCarModel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/modeling/Kit.h"

namespace dj {

namespace {

constexpr float kWheelZ = 1.275f;       // m, front and rear axle from the middle
constexpr float kWheelY = 0.35f;        // m, wheel centre height
constexpr float kArchRadius = 0.43f;    // m, wheel arch opening around the wheel centre
constexpr float kHalfLength = 2.1f;     // m
constexpr float kHalfWidth = 0.9f;      // m

// Piecewise smooth curve through (z, value) keys sorted by z (smoothstep between keys).
float Keyed(const std::vector<Vector2>& keys, float z) {
  if (z <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i)
    if (z <= keys[i].x) {
      float f = (z - keys[i - 1].x) / (keys[i].x - keys[i - 1].x);
      f = f * f * (3 - 2 * f);
      return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
    }
  return keys.back().y;
}

// The shell's profile along its length: top line (bonnet, belt, boot), half width, bottom.
float TopAt(float z) {
  static const std::vector<Vector2> keys = {{-2.14f, 0.84f}, {-2.06f, 0.96f}, {-1.9f, 1.03f}, {-1.5f, 1.04f}, {-1.0f, 1.02f},
                                            {0.6f, 1.0f},    {1.2f, 0.94f},   {1.8f, 0.88f},  {2.02f, 0.8f},  {2.14f, 0.66f}};
  return Keyed(keys, z);
}
float HalfWidthAt(float z) {
  static const std::vector<Vector2> keys = {{-2.14f, 0.7f}, {-2.04f, 0.86f}, {-1.85f, 0.9f}, {1.85f, 0.9f}, {2.04f, 0.86f}, {2.14f, 0.68f}};
  return Keyed(keys, z);
}
float BottomAt(float z) {
  static const std::vector<Vector2> keys = {{-2.14f, 0.5f}, {-2.0f, 0.36f}, {-1.8f, 0.3f}, {1.8f, 0.3f}, {2.0f, 0.36f}, {2.14f, 0.46f}};
  float y = Keyed(keys, z);
  // Wheel arches: the bottom line climbs round each wheel.
  for (float zc : {kWheelZ, -kWheelZ}) {
    const float dz = z - zc;
    if (std::fabs(dz) < kArchRadius) y = std::max(y, kWheelY + std::sqrt(kArchRadius * kArchRadius - dz * dz));
  }
  return y;
}

// One shell section at z: a six-corner outline (widest a third of the way up, the top
// pulled in a little), every section with the same points so the loft lines up.
LoftSection ShellSection(float z) {
  const float top = TopAt(z), bottom = std::min(BottomAt(z), top - 0.06f), w = HalfWidthAt(z);
  const float h = top - bottom;
  const float waist = bottom + std::min(0.3f, 0.4f * h);
  const Outline2D corners = {{w - 0.05f, bottom}, {w, waist}, {w - 0.07f, top}, {-(w - 0.07f), top}, {-w, waist}, {-(w - 0.05f), bottom}};
  LoftSection s;
  s.outline = Outline::RoundedPolygon(corners, {0.05f, 0.3f, 0.13f, 0.13f, 0.3f, 0.05f}, 5, 3);
  s.position = {0, 0, z};
  return s;
}

// Stations along the shell: dense where the arches climb, even elsewhere.
std::vector<float> ShellStations() {
  std::vector<float> z;
  const float ends[] = {-2.14f, -2.1f, -2.06f, -2.02f};
  for (float e : ends) z.push_back(e);
  for (float v = -1.96f; v < 1.96f; v += 0.06f) z.push_back(v);
  for (auto it = std::rbegin(ends); it != std::rend(ends); ++it) z.push_back(-*it);
  // Exactly at the arch edges, so the opening starts sharp.
  for (float zc : {kWheelZ, -kWheelZ})
    for (float e : {-kArchRadius, kArchRadius}) z.push_back(zc + e * 0.999f);
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return std::fabs(a - b) < 0.012f; }), z.end());
  return z;
}

std::unique_ptr<Mesh> BuildShell() {
  LoftSettings s;
  for (float z : ShellStations()) s.sections.push_back(ShellSection(z));
  s.resample = false;
  s.smoothPath = false;  // the stations are dense; a curve would overshoot at the arches
  s.stepsBetween = 0;
  s.smoothAngle = 50;
  s.uvTile = 1;
  s.vertexBudget = 8000;
  return Loft::Build(s);
}

// The cabin: a glass loft from the bonnet's end to the boot, raked front and back.
std::unique_ptr<Mesh> BuildCabin() {
  struct Key { float z, top, bottomHalf, topHalf; };
  const Key keys[] = {{-1.66f, 1.03f, 0.8f, 0.76f}, {-1.5f, 1.2f, 0.82f, 0.68f}, {-1.25f, 1.37f, 0.83f, 0.64f}, {-0.9f, 1.42f, 0.84f, 0.63f},
                      {0.0f, 1.42f, 0.84f, 0.63f},  {0.3f, 1.34f, 0.85f, 0.64f}, {0.62f, 1.14f, 0.86f, 0.7f},  {0.88f, 0.99f, 0.86f, 0.78f}};
  LoftSettings s;
  for (const Key& k : keys) {
    const float bottom = TopAt(k.z) - 0.03f;
    LoftSection sec;
    sec.outline = Outline::RoundedPolygon({{k.bottomHalf, bottom}, {k.topHalf, std::max(k.top, bottom + 0.02f)},
                                           {-k.topHalf, std::max(k.top, bottom + 0.02f)}, {-k.bottomHalf, bottom}},
                                          {0.01f, 0.1f, 0.1f, 0.01f}, 4, 4);
    sec.position = {0, 0, k.z};
    s.sections.push_back(sec);
  }
  s.resample = false;
  s.stepsBetween = 3;
  s.smoothAngle = 50;
  s.vertexBudget = 2500;
  return Loft::Build(s);
}

std::unique_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 2) {
  BoxSettings s;
  s.size = size;
  s.radius = radius;
  s.segments = segments;
  s.cellSize = 0.4f;
  s.vertexBudget = 1500;
  return Primitives::Box(s);
}

// A wheel-arch lip: a small rounded bar swept round the arch at one side.
std::unique_ptr<Mesh> ArchLip(float x, float zc) {
  SweepSettings s;
  for (int i = 0; i <= 8; ++i) {
    const float a = 3.14159265f * i / 8;
    s.path.points.push_back({{x, kWheelY + (kArchRadius + 0.02f) * std::sin(a), zc + (kArchRadius + 0.02f) * std::cos(a)}});
  }
  s.profile = Outline::RoundedRect(0.07f, 0.05f, 0.02f, 2);
  s.segmentLength = 0.06f;
  s.vertexBudget = 1200;
  return Sweep::Build(s);
}

Matrix4x4 At(Vector3 p) { return Matrix4x4::Translate(p); }

// A wheel-well drum: the upper half of a short solid drum round the axle, between the
// wheels, so an arch shows a dark well instead of the far side of the car.
std::unique_ptr<Mesh> WellLiner() {
  LatheSettings s;
  const float r = kArchRadius + 0.01f, half = 0.6f;  // m; the wheels' inner faces are at 0.655
  s.profile = {{0, -half}, {r, -half}, {r, half}, {0, half}};
  s.segments = 16;
  s.degrees = 180;
  s.smoothAngle = 50;
  s.vertexBudget = 300;
  return Primitives::Lathe(s);
}

// The lathe's axis (y) onto the axle (x), its half sweep (z >= 0) upwards, at the axle.
Matrix4x4 OnAxle(float zc) {
  Matrix4x4 m;
  m(0, 0) = 0; m(0, 1) = 1; m(0, 2) = 0;  // world x = lathe y
  m(1, 0) = 0; m(1, 1) = 0; m(1, 2) = 1;  // world y = lathe z
  m(2, 0) = 1; m(2, 1) = 0; m(2, 2) = 0;  // world z = lathe x
  m(1, 3) = kWheelY;
  m(2, 3) = zc;
  return m;
}

}  // namespace

std::unique_ptr<Mesh> SampleCarModel::Shell() { return BuildShell(); }

std::unique_ptr<Mesh> SampleCarModel::Body() {
  std::unique_ptr<Mesh> shell = BuildShell();
  std::unique_ptr<Mesh> cabin = BuildCabin();
  std::unique_ptr<Mesh> roof = RoundedBox({1.24f, 0.05f, 1.05f}, 0.024f);
  std::unique_ptr<Mesh> bumper = RoundedBox({1.58f, 0.2f, 0.22f}, 0.09f, 3);
  std::unique_ptr<Mesh> skirt = RoundedBox({0.08f, 0.12f, 1.62f}, 0.035f);
  std::unique_ptr<Mesh> grille = RoundedBox({0.72f, 0.12f, 0.06f}, 0.02f);
  std::unique_ptr<Mesh> mirror = RoundedBox({0.16f, 0.1f, 0.14f}, 0.035f);
  std::unique_ptr<Mesh> headLight = RoundedBox({0.36f, 0.09f, 0.08f}, 0.03f);
  std::unique_ptr<Mesh> tailLight = RoundedBox({0.4f, 0.1f, 0.08f}, 0.03f);
  MeshOps::Paint(*headLight, Color(1.0f, 0.97f, 0.86f, 1));
  MeshOps::Paint(*tailLight, Color(0.95f, 0.08f, 0.06f, 1));
  std::unique_ptr<Mesh> liner = WellLiner();
  std::vector<std::unique_ptr<Mesh>> lips;
  for (float x : {-0.885f, 0.885f})
    for (float zc : {kWheelZ, -kWheelZ}) lips.push_back(ArchLip(x, zc));

  std::vector<MergePart> parts = {
      {shell.get(), Matrix4x4::identity(), 0},
      {roof.get(), At({0, 1.42f, -0.45f}), 0},
      {bumper.get(), At({0, 0.44f, 2.05f}), 1},
      {bumper.get(), At({0, 0.46f, -2.06f}), 1},
      {skirt.get(), At({-0.86f, 0.35f, 0}), 1},
      {skirt.get(), At({0.86f, 0.35f, 0}), 1},
      {grille.get(), At({0, 0.62f, 2.08f}), 1},
      {liner.get(), OnAxle(kWheelZ), 5},
      {liner.get(), OnAxle(-kWheelZ), 5},
      {mirror.get(), At({-0.9f, 1.06f, 0.55f}), 1},
      {mirror.get(), At({0.9f, 1.06f, 0.55f}), 1},
      {cabin.get(), Matrix4x4::identity(), 2},
      {headLight.get(), At({-0.56f, 0.74f, 2.04f}), 3},
      {headLight.get(), At({0.56f, 0.74f, 2.04f}), 3},
      {tailLight.get(), At({-0.58f, 0.88f, -2.1f}), 4},
      {tailLight.get(), At({0.58f, 0.88f, -2.1f}), 4},
  };
  for (const auto& lip : lips) parts.push_back({lip.get(), Matrix4x4::identity(), 1});
  std::unique_ptr<Mesh> body = MeshOps::Merge(parts, "SampleCarBody");
  if (body->vertexCount() > kBodyBudget)
    Log::Warning("Modeling", "SampleCar body: " + std::to_string(body->vertexCount()) + " vertices, over its budget of " + std::to_string(kBodyBudget));
  return body;
}

std::unique_ptr<Mesh> SampleCarModel::Wheel() {
  // Tyre: a rounded section revolved about the axle (the lathe's y, turned onto x).
  LatheSettings tyre;
  tyre.profile = Outline::RoundedPolygon({{0.24f, -0.125f}, {0.35f, -0.11f}, {0.35f, 0.11f}, {0.24f, 0.125f}}, {0.01f, 0.045f, 0.045f, 0.01f}, 2, 2);
  tyre.closedProfile = true;
  tyre.segments = 32;
  tyre.smoothAngle = 60;
  tyre.vertexBudget = 900;
  std::unique_ptr<Mesh> tyreMesh = Primitives::Lathe(tyre);
  // Rim: a dished disc with a hub, spokes on both faces (one mesh serves both sides).
  LatheSettings rim;
  rim.profile = {{0, -0.1f}, {0.06f, -0.1f}, {0.07f, -0.07f}, {0.2f, -0.06f}, {0.245f, -0.11f}, {0.245f, 0.11f},
                 {0.2f, 0.06f}, {0.07f, 0.07f}, {0.06f, 0.1f}, {0, 0.1f}};
  rim.segments = 28;
  rim.smoothAngle = 35;
  rim.vertexBudget = 600;
  std::unique_ptr<Mesh> rimMesh = Primitives::Lathe(rim);
  BoxSettings spokeShape;
  spokeShape.size = {0.03f, 0.15f, 0.05f};
  spokeShape.cellSize = 0;
  std::unique_ptr<Mesh> spoke = Primitives::Box(spokeShape);
  const Matrix4x4 axle = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::forward()));
  std::vector<MergePart> parts = {{tyreMesh.get(), axle, 0}, {rimMesh.get(), axle, 1}};
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 5; ++i) {
      const Quaternion q = Quaternion::AngleAxis(72.0f * i + (side > 0 ? 36 : 0), Vector3::right());
      parts.push_back({spoke.get(), Matrix4x4::TRS(q * Vector3(side * 0.075f, 0.13f, 0), q, Vector3::one()), 1});
    }
  std::unique_ptr<Mesh> wheel = MeshOps::Merge(parts, "SampleCarWheel");
  MeshOps::PaintPart(*wheel, 1, Color(0.86f, 0.87f, 0.9f, 1));
  if (wheel->vertexCount() > kWheelBudget)
    Log::Warning("Modeling", "SampleCar wheel: " + std::to_string(wheel->vertexCount()) + " vertices, over its budget of " + std::to_string(kWheelBudget));
  return wheel;
}

namespace {
[[maybe_unused]] const bool kRegistered = ModelLibrary::Register("models/Vehicles/SampleCar/Body", &SampleCarModel::Body) &&
                                          ModelLibrary::Register("models/Vehicles/SampleCar/Wheel", &SampleCarModel::Wheel) &&
                                          ModelLibrary::Register("models/Vehicles/SampleCar/Shell", &SampleCarModel::Shell);
}  // namespace

}  // namespace dj
