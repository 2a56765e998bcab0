// DJVehicleModel: a DJ vehicle from kit parts over its DJVehicleShape: a lofted shell with
// the wheel arches cut into its sections, a lofted glass cabin under a painted roof, window
// pillars, the description's blocks (box, tower, racks), loudspeakers, trim and lamps.
#include "vehicle/models/DJVehicleModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/modeling/Kit.h"
#include "vehicle/models/DJVehicleShape.h"

namespace dj {

namespace {

// Piecewise smooth curve through (z, value) keys sorted by z (smoothstep between keys).
float Keyed(const std::vector<Vector2>& keys, float z) {
  // Outside the keys the end values are held, so a station slightly past either end cannot
  // extrapolate.
  if (keys.empty()) return 0;
  if (z <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i)
    if (z <= keys[i].x) {
      // Two keys at almost the same z form a step: f becomes 1 and the later value is taken, with
      // no division by a near-zero span.
      const float span = keys[i].x - keys[i - 1].x;
      float f = span > 1e-5f ? (z - keys[i - 1].x) / span : 1;
      // Between keys (0, 1) and (1, 3), z = 0.25 eases to f = 0.156 and gives 1.31, where a
      // straight line would give 1.5.
      f = f * f * (3 - 2 * f);
      return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
    }
  return keys.back().y;
}

// The shell's lines along its length, from the shape.
struct Lines {
  // Held by reference, so the shape has to outlive this object.
  const DJVehicleShape& s;
  float r, f, w;
  explicit Lines(const DJVehicleShape& shape) : s(shape), r(shape.rearZ()), f(shape.frontZ()), w(shape.width * 0.5f) {}

  float Top(float z) const { return Keyed(s.top, z); }
  float HalfWidth(float z) const {
    // For a width of 1.8 the half width grows from 0.702 at the rear end to the full 0.9 at 0.29 m
    // in.
    const std::vector<Vector2> keys = {{r, 0.78f * w}, {r + 0.1f, 0.955f * w}, {r + 0.29f, w},
                                       {f - 0.29f, w}, {f - 0.1f, 0.955f * w}, {f, 0.76f * w}};
    return Keyed(keys, z);
  }
  float Bottom(float z) const {
    const float b = s.bottomY;
    // Keyed needs ascending z, so the shell has to be longer than 0.68 m for these keys to stay in
    // order.
    const std::vector<Vector2> keys = {{r, b + 0.2f}, {r + 0.14f, b + 0.06f}, {r + 0.34f, b},
                                       {f - 0.34f, b}, {f - 0.14f, b + 0.06f}, {f, b + 0.16f}};
    float y = Keyed(keys, z);
    for (float zc : {s.frontAxleZ, s.rearAxleZ}) {
      const float dz = z - zc;
      // Raises the floor to a half circle centred at axle height. With wheelRadius 0.35 and
      // archRadius 0.42 it peaks at 0.77 over the axle and falls to about 0.35 at the arch edges,
      // where max lets a higher floor win.
      if (std::fabs(dz) < s.archRadius) y = std::max(y, s.wheelRadius + std::sqrt(s.archRadius * s.archRadius - dz * dz));
    }
    return y;
  }
  // The glass cabin's keys as (z, value) curves.
  float Cabin(float z, int component) const {
    std::vector<Vector2> keys;
    // A cabin key holds its z in x, the roof height in y, the half width at the belt in z and the
    // half width at the roof in w.
    for (const Vector4& k : s.cabin) keys.push_back({k.x, component == 1 ? k.y : component == 2 ? k.z : k.w});
    return Keyed(keys, z);
  }
};

// One shell section at z: six corners (widest a third of the way up, the top pulled in a
// little), every section with the same points so the loft lines up.
LoftSection ShellSection(const Lines& l, float z) {
  // The bottom stays at least 6 cm under the top, so a section keeps some height where an arch
  // would reach through a low deck.
  const float top = l.Top(z), bottom = std::min(l.Bottom(z), top - 0.06f), w = l.HalfWidth(z);
  const float h = top - bottom;
  // A section 0.5 high has its widest point 0.2 above the bottom; from a height of 0.75 upwards
  // the offset stays at 0.3.
  const float waist = bottom + std::min(0.3f, 0.4f * h);
  const Outline2D corners = {{w - 0.05f, bottom}, {w, waist}, {w - 0.07f, top}, {-(w - 0.07f), top}, {-w, waist}, {-(w - 0.05f), bottom}};
  LoftSection sec;
  sec.outline = Outline::RoundedPolygon(corners, {0.05f, 0.3f, 0.13f, 0.13f, 0.3f, 0.05f}, 5, 3);
  sec.position = {0, 0, z};
  return sec;
}

// Stations along the shell: dense at the ends, at the arch edges and at the top line's
// keys (a truck's cab steps down to its deck), even elsewhere.
std::vector<float> ShellStations(const Lines& l) {
  const DJVehicleShape& s = l.s;
  std::vector<float> z;
  for (float e : {0.0f, 0.04f, 0.08f, 0.12f}) {
    z.push_back(l.r + e);
    z.push_back(l.f - e);
  }
  // A 4.5 m vehicle gets a step of 0.0625; the clamp takes over below 3.6 m and above 7.2 m.
  const float step = std::clamp(s.length / 72.0f, 0.05f, 0.1f);
  for (float v = l.r + 0.18f; v < l.f - 0.17f; v += step) z.push_back(v);
  // The factor 0.999 puts the stations just inside the arch, because Bottom ignores the circle at
  // exactly archRadius.
  for (float zc : {s.frontAxleZ, s.rearAxleZ})
    for (float e : {-s.archRadius, s.archRadius}) z.push_back(zc + e * 0.999f);
  for (const Vector2& k : s.top)
    if (k.x > l.r + 0.13f && k.x < l.f - 0.13f) z.push_back(k.x);
  // Sorting has to come first, since unique only compares neighbours. Stations closer than 12 mm
  // are merged to avoid sliver faces in the loft.
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end(), [](float a, float b) { return std::fabs(a - b) < 0.012f; }), z.end());
  return z;
}

std::unique_ptr<Mesh> BuildShell(const Lines& l) {
  LoftSettings s;
  for (float z : ShellStations(l)) s.sections.push_back(ShellSection(l, z));
  s.resample = false;
  s.smoothPath = false;  // the stations are dense; a curve would overshoot at the arches
  s.stepsBetween = 0;
  s.smoothAngle = 50;
  s.vertexBudget = 9000;
  return Loft::Build(s);
}

std::unique_ptr<Mesh> BuildCabin(const Lines& l) {
  LoftSettings s;
  for (const Vector4& k : l.s.cabin) {
    // The glass is sunk 3 cm into the shell so that no gap shows at the belt, and its top is kept
    // 2 cm above that so a section cannot turn inside out where the cabin meets the shell.
    const float bottom = l.Top(k.x) - 0.03f;
    const float top = std::max(k.y, bottom + 0.02f);
    LoftSection sec;
    sec.outline = Outline::RoundedPolygon({{k.z, bottom}, {k.w, top}, {-k.w, top}, {-k.z, bottom}}, {0.01f, 0.1f, 0.1f, 0.01f}, 4, 4);
    sec.position = {0, 0, k.x};
    s.sections.push_back(sec);
  }
  s.resample = false;
  s.stepsBetween = 3;
  s.smoothAngle = 50;
  s.vertexBudget = 3000;
  return Loft::Build(s);
}

std::unique_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 2) {
  BoxSettings s;
  s.size = size;
  // Rounding stays under half of the thinnest side so that opposite edges do not meet: the 0.06
  // thick roof asks for 0.028 and gets 0.027.
  s.radius = std::min(radius, 0.45f * std::min({size.x, size.y, size.z}));
  s.segments = segments;
  s.cellSize = 0.4f;
  s.vertexBudget = 1500;
  return Primitives::Box(s);
}

std::unique_ptr<Mesh> ArchLip(const DJVehicleShape& shape, float x, float zc) {
  SweepSettings s;
  // The lip runs 2 cm outside the cut edge. Its nine points go from the front of the arch (i = 0)
  // over the top (i = 4) to the rear (i = 8).
  const float rr = shape.archRadius + 0.02f;
  for (int i = 0; i <= 8; ++i) {
    const float a = 3.14159265f * i / 8;
    s.path.points.push_back({{x, shape.wheelRadius + rr * std::sin(a), zc + rr * std::cos(a)}});
  }
  s.profile = Outline::RoundedRect(0.07f, 0.05f, 0.02f, 2);
  s.segmentLength = 0.06f;
  s.vertexBudget = 1200;
  return Sweep::Build(s);
}

// The upper half of a solid drum round an axle between the wheels: a dark wheel well.
std::unique_ptr<Mesh> WellLiner(const DJVehicleShape& shape) {
  LatheSettings s;
  // The drum ends 3 cm short of the tyres' inner sides: wheelX 0.75 and a tyre width of 0.25 give
  // a half length of 0.595. Its radius is 1 cm above the arch so that it overlaps the cut.
  const float r = shape.archRadius + 0.01f, half = std::max(0.2f, shape.wheelX - shape.wheelWidth * 0.5f - 0.03f);
  s.profile = {{0, -half}, {r, -half}, {r, half}, {0, half}};
  s.segments = 16;
  s.degrees = 180;
  s.smoothAngle = 50;
  s.vertexBudget = 300;
  return Primitives::Lathe(s);
}

// The lathe's axis (y) onto the axle (x), its half sweep (z >= 0) upwards.
Matrix4x4 OnAxle(float y, float zc) {
  // The result is x = old y, y = old z plus the axle height, z = old x plus zc. This cyclic swap
  // has determinant 1, so it is a pure rotation and the faces keep their winding.
  Matrix4x4 m;
  m(0, 0) = 0; m(0, 1) = 1; m(0, 2) = 0;
  m(1, 0) = 0; m(1, 1) = 0; m(1, 2) = 1;
  m(2, 0) = 1; m(2, 1) = 0; m(2, 2) = 0;
  m(1, 3) = y;
  m(2, 3) = zc;
  return m;
}

Matrix4x4 At(Vector3 p) { return Matrix4x4::Translate(p); }

}  // namespace

std::unique_ptr<Mesh> DJVehicleModel::Shell(const DJVehicleShape& shape) { return BuildShell(Lines(shape)); }

// Collects the parts with a material number each and merges them at the end. Slot 0 is the shell
// and roof, 1 trim, 2 glass, 3 head lamps, 4 tail lamps, 5 wheel wells and 7 speaker cones; 6 is
// used only when a block asks for it.
std::unique_ptr<Mesh> DJVehicleModel::Body(const DJVehicleShape& shape) {
  const Lines l(shape);
  const float w = l.w, f = l.f, r = l.r, b = shape.bottomY;
  // Owns the meshes until the merge, because parts holds raw pointers. Growth of this vector moves
  // the owners, not the meshes, so the pointers stay valid.
  std::vector<std::unique_ptr<Mesh>> keep;
  std::vector<MergePart> parts;
  auto add = [&](std::unique_ptr<Mesh> m, const Matrix4x4& at, int material) {
    // The pointer is read before the move; afterwards m would be null.
    parts.push_back({m.get(), at, material});
    keep.push_back(std::move(m));
  };
  // Places the most recently kept mesh once more, so a call must follow directly on the part it
  // repeats.
  auto reuse = [&](const Matrix4x4& at, int material) { parts.push_back({keep.back().get(), at, material}); };

  add(BuildShell(l), Matrix4x4::identity(), 0);
  if (shape.cabin.size() >= 2) {
    add(BuildCabin(l), Matrix4x4::identity(), 2);
    if (shape.roofSpan.y > shape.roofSpan.x) {
      // The roof takes the highest top and the narrowest half width among the cabin keys in its
      // span, so it does not overhang the glass. The span has to contain a key, as only a key
      // raises top above 0.
      float top = 0, half = w;
      for (const Vector4& k : shape.cabin)
        if (k.x >= shape.roofSpan.x - 0.01f && k.x <= shape.roofSpan.y + 0.01f) {
          top = std::max(top, k.y);
          half = std::min(half, k.w);
        }
      add(RoundedBox({2 * half - 0.02f, 0.06f, shape.roofSpan.y - shape.roofSpan.x}, 0.028f),
          At({0, top, 0.5f * (shape.roofSpan.x + shape.roofSpan.y)}), 0);
    }
    // Pillars: trim posts between the belt and the roof, leaning with the glass.
    for (float z : shape.pillars) {
      const float belt = l.Top(z) - 0.02f, top = l.Cabin(z, 1), bh = l.Cabin(z, 2), th = l.Cabin(z, 3);
      const float h = top - belt;
      if (h < 0.05f) continue;
      // A belt half width of 0.7, a roof half width of 0.55 and a height of 0.5 lean the post by
      // about 16.7 degrees.
      const float lean = std::atan2(bh - th, h) * 57.2957795f;
      // Kept without being placed, because each side needs its own lean and goes through reuse.
      keep.push_back(RoundedBox({0.05f, h, 0.09f}, 0.02f));
      for (float side : {-1.0f, 1.0f}) {
        Quaternion q = Quaternion::AngleAxis(lean, Vector3::forward());
        // The post's upper end has to tip towards the centre line; if the rotated up vector points
        // outwards on this side, the opposite angle is used.
        if ((q * Vector3::up()).x * side > 0) q = Quaternion::AngleAxis(-lean, Vector3::forward());
        reuse(Matrix4x4::TRS({side * (0.5f * (bh + th) + 0.01f), belt + 0.5f * h, z}, q, Vector3::one()), 1);
      }
    }
  }

  // Trim: bumpers, skirts, grille, mirrors.
  add(RoundedBox({shape.width * 0.9f, 0.2f, 0.22f}, 0.09f, 3), At({0, b + 0.16f, f - 0.06f}), 1);
  reuse(At({0, b + 0.18f, r + 0.06f}), 1);
  // The free length between the arches less 2 cm at each end: axles at 1.3 and -1.3 with
  // archRadius 0.42 give 1.72. Short gaps get no skirt.
  const float skirtLength = (shape.frontAxleZ - shape.archRadius) - (shape.rearAxleZ + shape.archRadius) - 0.04f;
  if (skirtLength > 0.2f) {
    add(RoundedBox({0.08f, 0.12f, skirtLength}, 0.035f), At({-(w - 0.04f), b + 0.05f, 0.5f * (shape.frontAxleZ + shape.rearAxleZ)}), 1);
    reuse(At({w - 0.04f, b + 0.05f, 0.5f * (shape.frontAxleZ + shape.rearAxleZ)}), 1);
  }
  add(RoundedBox({0.42f * shape.width, 0.14f, 0.06f}, 0.02f), At({0, shape.headLightY - 0.13f, f - 0.03f}), 1);
  if (!shape.cabin.empty()) {
    // Keys run from rear to front, so the last one is the front of the cabin, and the mirrors sit
    // 12 cm behind it.
    const float mz = shape.cabin.back().x - 0.12f, my = l.Top(mz) + 0.06f;
    add(RoundedBox({0.16f, 0.1f, 0.14f}, 0.035f), At({-(w + 0.02f), my, mz}), 1);
    reuse(At({w + 0.02f, my, mz}), 1);
  }
  // Wheel wells and arch lips.
  add(WellLiner(shape), OnAxle(shape.wheelRadius, shape.frontAxleZ), 5);
  reuse(OnAxle(shape.wheelRadius, shape.rearAxleZ), 5);
  // ArchLip already builds its path in vehicle coordinates, hence the identity matrix and a
  // separate mesh for each of the four arches.
  for (float x : {-(w - 0.015f), w - 0.015f})
    for (float zc : {shape.frontAxleZ, shape.rearAxleZ}) add(ArchLip(shape, x, zc), Matrix4x4::identity(), 1);

  // Blocks the description adds (a box body, a speaker tower, a rack).
  const size_t blocks = std::min(shape.blockCenters.size(), shape.blockSizes.size());
  for (size_t i = 0; i < blocks; ++i) {
    const int material = i < shape.blockMaterials.size() ? std::clamp(shape.blockMaterials[i], 0, 7) : 0;
    add(RoundedBox(shape.blockSizes[i], 0.07f, 2), At(shape.blockCenters[i]), material);
  }

  // Loudspeakers: a dark cone disc, a surround and a dust cap, facing out.
  for (size_t i = 0; i < shape.speakers.size(); ++i) {
    const Vector4& sp = shape.speakers[i];
    // A missing or zero facing falls back to straight back, which also avoids normalising a zero
    // vector.
    const Vector3 facing = i < shape.speakerFacing.size() && shape.speakerFacing[i].sqrMagnitude() > 0 ? shape.speakerFacing[i].normalized() : Vector3::back();
    const Quaternion q = Quaternion::FromToRotation(Vector3::up(), facing);
    const Vector3 at(sp.x, sp.y, sp.z);
    CylinderSettings cone;
    cone.radius = sp.w;
    cone.topRadius = sp.w * 0.35f;
    // For a radius of 0.2 the cone is 0.06 deep and its centre lies 0.03 behind the face, which
    // brings the wide end level with the rim.
    cone.height = 0.3f * sp.w;
    cone.segments = 24;
    cone.vertexBudget = 400;
    // Wide end outwards: the cone's top (narrow) sits inside the face.
    add(Primitives::Cylinder(cone), Matrix4x4::TRS(at - facing * (0.15f * sp.w), q * Quaternion::AngleAxis(180, Vector3::right()), Vector3::one()), 7);
    TorusSettings rim;
    rim.radius = sp.w;
    rim.tubeRadius = 0.09f * sp.w;
    rim.segments = 24;
    rim.sides = 8;
    rim.vertexBudget = 400;
    add(Primitives::Torus(rim), Matrix4x4::TRS(at, q, Vector3::one()), 1);
    SphereSettings cap;
    cap.radius = 0.22f * sp.w;
    cap.rings = 6;
    cap.segments = 12;
    add(Primitives::Sphere(cap), Matrix4x4::TRS(at - facing * (0.1f * sp.w), q, Vector3::one()), 1);
  }

  // Lamps.
  auto head = RoundedBox({0.22f * shape.width, 0.13f, 0.08f}, 0.035f);
  // Painted before the move, while head still owns the mesh; both lamps then carry the colour, as
  // they share it.
  MeshOps::Paint(*head, Color(1.0f, 0.97f, 0.86f, 1));
  add(std::move(head), At({-0.62f * w, shape.headLightY, f - 0.015f}), 3);
  reuse(At({0.62f * w, shape.headLightY, f - 0.015f}), 3);
  auto tail = RoundedBox({0.22f * shape.width, 0.12f, 0.08f}, 0.035f);
  MeshOps::Paint(*tail, Color(0.95f, 0.08f, 0.06f, 1));
  add(std::move(tail), At({-0.64f * w, shape.tailLightY, r + 0.015f}), 4);
  reuse(At({0.64f * w, shape.tailLightY, r + 0.015f}), 4);

  // Every slot up to the speaker cones exists, so material numbers are slot numbers.
  std::unique_ptr<Mesh> body = MeshOps::Merge(parts, "DJVehicleBody");
  while (body->subMeshes.size() < 8) body->subMeshes.push_back({static_cast<int>(body->triangles.size()), 0});
  // Going over the budget is only logged; the mesh is returned unchanged.
  if (body->vertexCount() > kBodyBudget)
    Log::Warning("Modeling", "DJ vehicle body: " + std::to_string(body->vertexCount()) + " vertices, over its budget of " + std::to_string(kBodyBudget));
  return body;
}

std::unique_ptr<Mesh> DJVehicleModel::Wheel(const DJVehicleShape& shape) {
  const float r = shape.wheelRadius, h = shape.wheelWidth * 0.5f;
  LatheSettings tyre;
  // The tyre's inner edge lies at 0.686 r and the rim reaches 0.7 r, so the two overlap and no gap
  // shows between them.
  tyre.profile = Outline::RoundedPolygon({{0.686f * r, -h}, {r, -0.88f * h}, {r, 0.88f * h}, {0.686f * r, h}},
                                         {0.01f, 0.13f * r, 0.13f * r, 0.01f}, 2, 2);
  // The tyre is a hollow ring, so its outline has to close on itself; the rim's profile starts and
  // ends on the axis instead.
  tyre.closedProfile = true;
  tyre.segments = 32;
  tyre.smoothAngle = 60;
  tyre.vertexBudget = 900;
  std::unique_ptr<Mesh> tyreMesh = Primitives::Lathe(tyre);
  LatheSettings rim;
  // The hub and spoke measures are given for a wheel of radius 0.35 and half width 0.125. Radius
  // 0.42 and width 0.3 scale both directions by 1.2.
  const float k = r / 0.35f, d = h / 0.125f;
  rim.profile = {{0, -0.1f * d}, {0.06f * k, -0.1f * d}, {0.07f * k, -0.07f * d}, {0.2f * k, -0.06f * d}, {0.7f * r, -0.88f * h},
                 {0.7f * r, 0.88f * h}, {0.2f * k, 0.06f * d}, {0.07f * k, 0.07f * d}, {0.06f * k, 0.1f * d}, {0, 0.1f * d}};
  rim.segments = 28;
  rim.smoothAngle = 35;
  rim.vertexBudget = 600;
  std::unique_ptr<Mesh> rimMesh = Primitives::Lathe(rim);
  BoxSettings spokeShape;
  spokeShape.size = {0.03f * d, 0.15f * k, 0.05f * k};
  spokeShape.cellSize = 0;
  std::unique_ptr<Mesh> spoke = Primitives::Box(spokeShape);
  // Turns the lathes' y axis onto the axle's x.
  const Matrix4x4 axle = Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::forward()));
  std::vector<MergePart> parts = {{tyreMesh.get(), axle, 0}, {rimMesh.get(), axle, 1}};
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 5; ++i) {
      // Five spokes per side stand 72 degrees apart, and one side is turned by half a step, 36
      // degrees, so its spokes show in the gaps of the other. The same rotation places and orients
      // each spoke.
      const Quaternion q = Quaternion::AngleAxis(72.0f * i + (side > 0 ? 36 : 0), Vector3::right());
      parts.push_back({spoke.get(), Matrix4x4::TRS(q * Vector3(side * 0.075f * d, 0.13f * k, 0), q, Vector3::one()), 1});
    }
  std::unique_ptr<Mesh> wheel = MeshOps::Merge(parts, "DJVehicleWheel");
  // Index 1 is the one the rim and spokes were merged under; the tyre has 0.
  MeshOps::PaintPart(*wheel, 1, shape.rimColor);
  return wheel;
}

namespace {
bool RegisterAll() {
  for (const char* id : DJVehicleModel::kIds) {
    const std::string name(id);
    // Each builder captures name by value, since it may run after this loop has ended. Both look
    // the shape up by name when called, so registering builds no mesh.
    ModelLibrary::Register("models/Vehicles/" + name + "/Body", [name] { return DJVehicleModel::Body(DJVehicleShape::Of(name)); });
    ModelLibrary::Register("models/Vehicles/" + name + "/Wheel", [name] { return DJVehicleModel::Wheel(DJVehicleShape::Of(name)); });
  }
  return true;
}
// Static initialisation performs the registration; the constant exists only to trigger it.
[[maybe_unused]] const bool kRegistered = RegisterAll();
}  // namespace

}  // namespace dj
