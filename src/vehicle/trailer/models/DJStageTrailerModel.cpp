// DJStageTrailerModel: chassis, stage, speakers, truss and DJ desk of the stage trailer.
#include "vehicle/trailer/models/DJStageTrailerModel.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/modeling/Kit.h"

namespace dj {

namespace {

enum Slot { kChassis, kSkirt, kFloor, kCabinet, kCone, kTruss, kNeon, kLedWall };

std::unique_ptr<Mesh> Block(Vector3 size, float radius, int budget = 600) {
  BoxSettings s;
  s.size = size;
  s.radius = radius;
  s.segments = radius > 0 ? 2 : 1;
  s.cellSize = 0;
  s.vertexBudget = budget;
  return Primitives::Box(s);
}

std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  CylinderSettings s;
  s.radius = radius;
  s.height = height;
  s.segments = segments;
  s.vertexBudget = 400;
  return Primitives::Cylinder(s);
}

// A loudspeaker cone facing +y: magnet, cone and rim (the kit's speaker profile, lighter).
std::unique_ptr<Mesh> Cone(float r) {
  const float d = r * 0.5f;
  LatheSettings s;
  s.segments = 20;
  s.vertexBudget = 400;
  s.profile = {{0, -d}, {r * 0.3f, -d}, {r * 0.95f, -d * 0.1f}, {r, 0}, {r, d * 0.08f}, {r * 0.85f, d * 0.08f},
               {r * 0.25f, -d * 0.6f}, {0, -d * 0.45f}};
  return Primitives::Lathe(s);
}

Matrix4x4 At(Vector3 p, Quaternion q = Quaternion::identity()) { return Matrix4x4::TRS(p, q, Vector3::one()); }

void Check(const Mesh& m, const char* what, int budget) {
  if (m.vertexCount() > budget)
    Log::Warning("Modeling", std::string("DJStageTrailer ") + what + ": " + std::to_string(m.vertexCount()) +
                                 " vertices, over its budget of " + std::to_string(budget));
}

}  // namespace

std::unique_ptr<Mesh> DJStageTrailerModel::Body() {
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts;
  auto add = [&](std::unique_ptr<Mesh> m, Matrix4x4 at, int slot) {
    parts.push_back({m.get(), at, slot});
    keep.push_back(std::move(m));
  };
  // Chassis: two rails under the deck, cross members, the A-frame drawbar and its eye.
  for (float x : {-0.55f, 0.55f}) add(Block({0.18f, 0.3f, 6.8f}, 0.02f), At({x, 0.85f, 0}), kChassis);
  for (float z : {-3.0f, -1.1f, 1.0f, 3.0f}) add(Block({1.3f, 0.14f, 0.16f}, 0.02f), At({0, 0.85f, z}), kChassis);
  for (float side : {-1.0f, 1.0f}) {
    // From the rail's front end at (±0.55, 0.8, 3.4) to the eye at (0, 0.75, 4.55).
    const Vector3 a{side * 0.55f, 0.8f, 3.4f}, b{0, 0.75f, 4.55f};
    const Vector3 mid = (a + b) * 0.5f;
    add(Block({0.12f, 0.12f, Vector3::Distance(a, b)}, 0.02f), At(mid, Quaternion::LookRotation(b - a, Vector3::up())), kChassis);
  }
  TorusSettings eye;
  eye.radius = 0.07f;
  eye.tubeRadius = 0.025f;
  eye.segments = 16;
  eye.sides = 8;
  add(Primitives::Torus(eye), At({0, 0.75f, 4.6f}), kChassis);
  // Axles and mudguards over the tandem wheels.
  for (float z : {-0.6f, -1.6f}) add(Cylinder(0.06f, 2.0f, 10), At({0, 0.45f, z}, Quaternion::AngleAxis(90, Vector3::forward())), kChassis);
  for (float x : {-1.02f, 1.02f}) add(Block({0.34f, 0.06f, 2.3f}, 0.02f), At({x, 1.0f, -1.1f}), kChassis);
  // Deck: the floor on top, painted skirts round it, neon strips along the skirts.
  add(Block({2.4f, 0.12f, 7.0f}, 0.03f), At({0, 1.14f, 0}), kFloor);
  for (float x : {-1.22f, 1.22f}) {
    add(Block({0.05f, 0.36f, 7.0f}, 0.02f), At({x, 1.02f, 0}), kSkirt);
    add(Block({0.03f, 0.04f, 6.8f}, 0), At({x * 1.02f, 0.95f, 0}), kNeon);
  }
  for (float z : {-3.52f, 3.52f}) add(Block({2.4f, 0.36f, 0.05f}, 0.02f), At({0, 1.02f, z}), kSkirt);
  // Truss: four posts and a frame on top, with a cross beam over the desk.
  const float top = 4.1f;
  for (float x : {-1.1f, 1.1f})
    for (float z : {-3.3f, 3.3f}) add(Block({0.14f, top - 1.2f, 0.14f}, 0.02f), At({x, (top + 1.2f) * 0.5f, z}), kTruss);
  for (float z : {-3.3f, 0.0f, 3.3f}) add(Block({2.34f, 0.14f, 0.14f}, 0.02f), At({0, top, z}), kTruss);
  for (float x : {-1.1f, 1.1f}) add(Block({0.14f, 0.14f, 6.74f}, 0.02f), At({x, top, 0}), kTruss);
  // The LED wall at the front end of the stage, facing the back.
  add(Block({2.1f, 2.4f, 0.08f}, 0.02f), At({0, 2.5f, 3.1f}), kLedWall);
  add(Block({2.2f, 0.1f, 0.2f}, 0.02f), At({0, 3.75f, 3.1f}), kNeon);
  // Speaker stacks at the back corners: two cabinets each, two cones per cabinet, facing -z.
  for (float x : {-0.8f, 0.8f})
    for (int level = 0; level < 2; ++level) {
      const float y = 1.2f + 0.42f + level * 0.84f;
      add(Block({0.7f, 0.82f, 0.6f}, 0.04f), At({x, y, -2.9f}), kCabinet);
      for (float dy : {-0.18f, 0.2f}) {
        const float r = dy < 0 ? 0.22f : 0.12f;
        add(Cone(r), At({x, y + dy, -3.21f}, Quaternion::AngleAxis(-90, Vector3::right())), kCone);
      }
    }
  // DJ desk facing the back: body, a neon strip on its front, two decks and a mixer.
  add(Block({1.7f, 0.9f, 0.7f}, 0.04f), At({0, 1.65f, -0.6f}), kCabinet);
  add(Block({1.6f, 0.06f, 0.02f}, 0), At({0, 1.7f, -0.96f}), kNeon);
  for (float x : {-0.5f, 0.5f}) add(Cylinder(0.2f, 0.04f, 24), At({x, 2.12f, -0.6f}), kTruss);
  add(Block({0.36f, 0.06f, 0.4f}, 0.01f), At({0, 2.13f, -0.6f}), kNeon);
  std::unique_ptr<Mesh> body = MeshOps::Merge(parts, "DJStageTrailerBody");
  Check(*body, "body", kBodyBudget);
  return body;
}

std::unique_ptr<Mesh> DJStageTrailerModel::Legs() {
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts;
  for (float x : {-0.55f, 0.55f}) {
    keep.push_back(Block({0.12f, 0.72f, 0.12f}, 0.01f));
    parts.push_back({keep.back().get(), At({x, 0.36f, 0}), 0});
    keep.push_back(Block({0.3f, 0.04f, 0.3f}, 0.01f));
    parts.push_back({keep.back().get(), At({x, 0.02f, 0}), 0});
  }
  keep.push_back(Block({1.22f, 0.08f, 0.08f}, 0.01f));
  parts.push_back({keep.back().get(), At({0, 0.45f, 0}), 0});
  std::unique_ptr<Mesh> legs = MeshOps::Merge(parts, "DJStageTrailerLegs");
  Check(*legs, "legs", kLegsBudget);
  return legs;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    ModelLibrary::Register("models/Trailers/DJStageTrailer/Body", &DJStageTrailerModel::Body) &&
    ModelLibrary::Register("models/Trailers/DJStageTrailer/Legs", &DJStageTrailerModel::Legs);
}  // namespace

}  // namespace dj
