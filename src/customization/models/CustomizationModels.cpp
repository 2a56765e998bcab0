// CustomizationModels: wheel sets, spoilers and sirens from the modelling kit.
#include "customization/models/CustomizationModels.h"

#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/modeling/MeshOps.h"
#include "platform/render/modeling/ModelLibrary.h"
#include "platform/render/modeling/Primitives.h"

namespace dj {

namespace {

// Builds the customizer's add-on meshes from lathes, boxes, cylinders and spheres, and registers a
// builder for each style under its model path. A style name selects the parts; they are gathered
// as mesh, matrix and material slot, then merged into one mesh. The parts refer to their meshes by
// raw pointer, so the local owners must outlive the merge. Wheel pieces are turned so that their
// axis lies along x, while spoilers and sirens are built upwards from about y = 0. Registration
// runs during static initialisation.
constexpr float kRadius = 0.35f, kHalfWidth = 0.125f;

// Profile points are (distance from the axis, position along it). The section runs from 0.68 *
// 0.35 = 0.238 m out to 0.35 m and never touches the axis, so it has to be a closed loop to give a
// solid ring with a hole for the rim.
std::unique_ptr<Mesh> Tyre() {
  const float r = kRadius, h = kHalfWidth;
  LatheSettings tyre;
  tyre.profile = Outline::RoundedPolygon({{0.68f * r, -h}, {r, -0.88f * h}, {r, 0.88f * h}, {0.68f * r, h}},
                                         {0.01f, 0.13f * r, 0.13f * r, 0.01f}, 2, 2);
  tyre.closedProfile = true;
  tyre.segments = 32;
  tyre.smoothAngle = 60;
  return Primitives::Lathe(tyre);
}

/// A rim barrel with a dish at `dish` (0 flat to 1 deep) and a hub cap.
std::unique_ptr<Mesh> Barrel(float dish) {
  const float r = kRadius, h = kHalfWidth;
  LatheSettings rim;
  // The profile starts and ends at radius 0, so the revolved surface closes on the axis without
  // closedProfile. Its widest radius, 0.69 * 0.35 = 0.2415 m, is 3.5 mm more than the tyre's inner
  // 0.238 m; the overlap keeps a gap from showing between them.
  rim.profile = {{0, -0.06f - 0.04f * dish}, {0.07f, -0.07f - 0.03f * dish}, {0.69f * r, -0.88f * h}, {0.69f * r, 0.88f * h},
                 {0.66f * r, 0.7f * h}, {0.08f, 0.05f}, {0, 0.05f}};
  rim.segments = 32;
  rim.smoothAngle = 35;
  return Primitives::Lathe(rim);
}

std::unique_ptr<Mesh> Box(Vector3 size, float radius = 0) {
  BoxSettings b;
  b.size = size;
  b.radius = radius;
  // A rounded edge needs more than one segment to show its curve; a sharp box gets by with one,
  // which saves vertices.
  b.segments = radius > 0 ? 2 : 1;
  b.cellSize = 0;
  return Primitives::Box(b);
}

// Lathes and cylinders are made round the y axis; a quarter turn about z lays that axis along x,
// the wheel's axle.
const Matrix4x4 kAxle = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::forward()));

/// `count` spokes of `spoke` round the axle at `out` metres from it, on the outer face.
void Spokes(std::vector<MergePart>& parts, const Mesh* spoke, int count, float out, float offsetDegrees, float face) {
  for (int i = 0; i < count; ++i) {
    // The float literal keeps the division out of integers: five spokes stand at 0, 72, 144, 216
    // and 288 degrees, plus the offset.
    const Quaternion q = Quaternion::AngleAxis(360.0f * i / count + offsetDegrees, Vector3::right());
    // Turning about x leaves the face coordinate alone and swings the spoke's centre round the
    // axle. Using the same rotation for the spoke itself keeps its long y side pointing outwards.
    parts.push_back({spoke, Matrix4x4::TRS(q * Vector3(face, out, 0), q, Vector3::one()), 1});
  }
}

}  // namespace

std::unique_ptr<Mesh> CustomizationModels::Wheel(std::string_view style) {
  std::unique_ptr<Mesh> tyre = Tyre();
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts = {{tyre.get(), kAxle, 0}};
  // Hands ownership to keep and returns the raw pointer for the part list. The pointer stays good
  // when the vector grows, because only the unique_ptr moves, not the mesh.
  auto add = [&](std::unique_ptr<Mesh> m) { return keep.emplace_back(std::move(m)).get(); };
  // The spokes sit on the -x face: the outer side of a left wheel (right wheels are
  // fitted mirrored).
  const float face = -0.07f;
  if (style == "Turbine") {
    parts.push_back({add(Barrel(0.6f)), kAxle, 1});
    // The blades are 0.16 m long and centred 0.135 m out, so they span 0.055 to 0.215 m and stay
    // inside the rim's 0.2415 m.
    Spokes(parts, add(Box({0.025f, 0.16f, 0.028f}, 0.008f)), 10, 0.135f, 0, face);
  } else if (style == "Dish") {
    parts.push_back({add(Barrel(0.1f)), kAxle, 1});
    CylinderSettings disc;
    disc.radius = 0.23f;
    disc.height = 0.03f;
    disc.segments = 32;
    // The matrix on the right acts first: the disc is laid on the axle, then shifted along x to
    // the face.
    parts.push_back({add(Primitives::Cylinder(disc)), Matrix4x4::Translate({face, 0, 0}) * kAxle, 1});
    // The disc's outer surface is at -0.07 - 0.015 = -0.085. The blocks reach from -0.0725 to
    // -0.1075, so they are sunk into the disc and stand 22.5 mm proud of it.
    Spokes(parts, add(Box({0.035f, 0.05f, 0.05f}, 0.015f)), 6, 0.16f, 30, face - 0.02f);
  } else if (style == "Split") {
    parts.push_back({add(Barrel(1.0f)), kAxle, 1});
    const Mesh* spoke = add(Box({0.03f, 0.17f, 0.022f}, 0.008f));
    // Two rings of six, offset by +4 and -4 degrees, give six pairs of spokes 8 degrees apart: 4
    // and -4, 64 and 56, and so on.
    Spokes(parts, spoke, 6, 0.13f, 4, face);
    Spokes(parts, spoke, 6, 0.13f, -4, face);
  } else {  // Star
    parts.push_back({add(Barrel(0.4f)), kAxle, 1});
    Spokes(parts, add(Box({0.035f, 0.17f, 0.06f}, 0.015f)), 5, 0.13f, 0, face);
  }
  return MeshOps::Merge(parts, "CustomizerWheel");
}

std::unique_ptr<Mesh> CustomizationModels::Spoiler(std::string_view style) {
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts;
  auto add = [&](std::unique_ptr<Mesh> m) { return keep.emplace_back(std::move(m)).get(); };
  if (style == "Wing") {
    // A GT wing on two struts with end plates, 0.35 m above the deck.
    parts.push_back({add(Box({1.0f, 0.04f, 0.28f}, 0.015f)),
                     Matrix4x4::TRS({0, 0.36f, 0}, Quaternion::AngleAxis(-8, Vector3::right()), Vector3::one()), 0});
    const Mesh* strut = add(Box({0.035f, 0.36f, 0.12f}, 0.01f));
    const Mesh* plate = add(Box({0.02f, 0.14f, 0.32f}, 0.008f));
    // A 0.36 m strut centred at 0.18 runs from the deck at 0 up to the blade's centre height.
    for (float x : {-0.32f, 0.32f}) parts.push_back({strut, Matrix4x4::Translate({x, 0.18f, 0}), 1});
    // The blade ends at 0.5 and a plate is 0.02 thick, so a centre at 0.51 sets its inner side
    // flush against the blade's end.
    for (float x : {-0.51f, 0.51f}) parts.push_back({plate, Matrix4x4::Translate({x, 0.38f, 0}), 1});
  } else if (style == "Ducktail") {
    // A kicked-up tail the width of the deck.
    parts.push_back({add(Box({1.0f, 0.06f, 0.3f}, 0.025f)),
                     Matrix4x4::TRS({0, 0.05f, 0}, Quaternion::AngleAxis(-14, Vector3::right()), Vector3::one()), 0});
    parts.push_back({add(Box({0.96f, 0.05f, 0.2f}, 0.015f)), Matrix4x4::Translate({0, 0.02f, 0.08f}), 1});
  } else {  // Lip
    // This branch also serves a style name that matches neither of the others, so the result is
    // still a spoiler.
    parts.push_back({add(Box({1.0f, 0.05f, 0.16f}, 0.02f)),
                     Matrix4x4::TRS({0, 0.1f, 0}, Quaternion::AngleAxis(-10, Vector3::right()), Vector3::one()), 0});
    const Mesh* foot = add(Box({0.05f, 0.1f, 0.08f}, 0.01f));
    for (float x : {-0.38f, 0.38f}) parts.push_back({foot, Matrix4x4::Translate({x, 0.05f, 0}), 1});
  }
  return MeshOps::Merge(parts, "CustomizerSpoiler");
}

std::unique_ptr<Mesh> CustomizationModels::Siren(std::string_view style) {
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts;
  auto add = [&](std::unique_ptr<Mesh> m) { return keep.emplace_back(std::move(m)).get(); };
  if (style == "Beacon") {
    CylinderSettings base;
    base.radius = 0.11f;
    base.height = 0.05f;
    base.segments = 24;
    parts.push_back({add(Primitives::Cylinder(base)), Matrix4x4::Translate({0, 0.025f, 0}), 0});
    SphereSettings dome;
    dome.radius = 0.09f;
    dome.rings = 10;
    dome.segments = 20;
    // The 1.2 stretch makes the dome 0.108 m tall above its centre, so its top is at 0.188. This
    // style fills slots 0 and 2 and leaves slot 1 without a part.
    parts.push_back({add(Primitives::Sphere(dome)), Matrix4x4::TRS({0, 0.08f, 0}, Quaternion::identity(), {1, 1.2f, 1}), 2});
  } else {  // LightBar
    parts.push_back({add(Box({1.0f, 0.06f, 0.24f}, 0.02f)), Matrix4x4::Translate({0, 0.03f, 0}), 0});
    const Mesh* lens = add(Box({0.44f, 0.08f, 0.2f}, 0.03f));
    // The lenses rest on the bar's top at 0.06 (0.1 less half of 0.08). Their inner edges are at
    // 0.02 either side of the middle, leaving a 0.04 m gap.
    parts.push_back({lens, Matrix4x4::Translate({-0.24f, 0.1f, 0}), 1});
    parts.push_back({lens, Matrix4x4::Translate({0.24f, 0.1f, 0}), 2});
  }
  return MeshOps::Merge(parts, "CustomizerSiren");
}

namespace {

bool RegisterCustomizationModels() {
  // The builders capture the pointer s by value. It points at a string literal, which lives as
  // long as the program, so a builder may run long after this loop.
  for (const char* s : CustomizationModels::kWheels)
    ModelLibrary::Register(std::string("models/Customization/Wheels/") + s,
                           [s] { return CustomizationModels::Wheel(s); });
  for (const char* s : CustomizationModels::kSpoilers)
    ModelLibrary::Register(std::string("models/Customization/Spoilers/") + s,
                           [s] { return CustomizationModels::Spoiler(s); });
  for (const char* s : CustomizationModels::kSirens)
    ModelLibrary::Register(std::string("models/Customization/Sirens/") + s,
                           [s] { return CustomizationModels::Siren(s); });
  return true;
}

// The flag exists for its initialiser: computing it makes the registrations run without anyone
// calling them.
[[maybe_unused]] const bool kCustomizationModelsRegistered = RegisterCustomizationModels();

}  // namespace

}  // namespace dj
