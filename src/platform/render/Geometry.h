// Geometry: procedural meshes so scenes need no imported models: box, cylinder, wheel
// with tread, ramp, sphere, capsule, plane and road strips. Every mesh has normals,
// uvs and bounds; sizes are metres, centred on the origin unless stated.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace dj {

struct Geometry {
  /// A box of edge lengths `size`, each face with its own normals and 0..1 uvs.
  static std::unique_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
  /// Cylinder along y, `segments` around (clamped to 3..256), capped.
  static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 24);
  /// A wheel along x (the axle): a tyre of `treadCount` raised tread blocks of
  /// `treadDepth` around a cylinder of `radius`, `width` wide.
  static std::unique_ptr<Mesh> Wheel(float radius = 0.35f, float width = 0.25f, int treadCount = 24,
                                     float treadDepth = 0.02f);
  /// A wedge rising along +z from 0 to `height` over `length`, `width` wide, base at y 0.
  static std::unique_ptr<Mesh> Ramp(float width = 4, float length = 6, float height = 1.5f);
  static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 16, int segments = 24);
  /// Capsule along y of total `height` (at least 2·radius).
  static std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int rings = 8, int segments = 16);
  /// A flat quad on the xz plane facing up.
  static std::unique_ptr<Mesh> Plane(float width = 10, float length = 10, int cells = 1);
  /// A road ribbon through `centre` points (y up), `width` wide, uv v along the length in
  /// metres / `uvLength`. Fewer than two points give an empty mesh.
  static std::unique_ptr<Mesh> RoadStrip(const std::vector<Vector3>& centre, float width = 8, float uvLength = 8);
};

}  // namespace dj
