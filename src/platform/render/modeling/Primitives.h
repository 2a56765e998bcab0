// Primitives: the kit's basic solids: subdivided and rounded boxes, cylinders, cones and
// tubes with caps, spheres, tori, lathes of a 2D profile, and subdivided planes. Sizes in
// metres, centred on the origin (planes at y 0), y up; closed shapes are watertight with
// outward normals and UVs in metres (KitSettings::uvTile).
#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/modeling/KitSettings.h"
#include "platform/render/modeling/Outline.h"

namespace dj {

struct BoxSettings : KitSettings {
  Vector3 size{1, 1, 1};   ///< metres, edge lengths
  float radius = 0;        ///< metres: edge and corner rounding (clamped to half the smallest side)
  int segments = 3;        ///< steps across each rounded edge (quarter circle); 1 = a chamfer
  float cellSize = 0.5f;   ///< metres: flat faces are cut into cells at most this big (0: one cell)
};

struct CylinderSettings : KitSettings {
  float radius = 0.5f;      ///< metres, bottom radius
  float topRadius = -1;     ///< metres, top radius; below 0: same as `radius` (0 makes a cone)
  float height = 1;         ///< metres, along y, centred
  float innerRadius = 0;    ///< metres: > 0 makes a tube (hollow, ring caps)
  int segments = 24;        ///< around (3..512)
  int heightSegments = 1;   ///< rings along the wall (1..256)
  int capRings = 1;         ///< rings across each cap (1..64)
  bool capped = true;       ///< closes both ends (an open pipe when false)
};

struct SphereSettings : KitSettings {
  float radius = 0.5f;  ///< metres
  int rings = 16;       ///< from pole to pole (2..256)
  int segments = 24;    ///< around (3..512)
};

struct TorusSettings : KitSettings {
  float radius = 1.0f;      ///< metres, centre of the ring to the centre of the tube
  float tubeRadius = 0.25f; ///< metres
  int segments = 32;        ///< around the ring (3..512)
  int sides = 16;           ///< around the tube (3..256)
};

struct LatheSettings : KitSettings {
  /// Profile in (radius, height) metres, revolved about the y axis. Its solid lies on its
  /// left: bottom to top along the outside for an open profile (end on the axis to close
  /// the shape), counter-clockwise for a closed one.
  Outline2D profile;
  bool closedProfile = false;  ///< joins the last profile point back to the first
  int segments = 24;           ///< around (3..512)
  float degrees = 360;         ///< sweep about y (below 360 leaves the sides open)
  /// Bands of flat (more radial than vertical) profile edges get UVs projected from above,
  /// the rest wrap around; off: everything wraps (spheres).
  bool planarCaps = true;
};

struct PlaneSettings : KitSettings {
  float width = 10;      ///< metres along x
  float length = 10;     ///< metres along z
  float cellSize = 1;    ///< metres: cells at most this big (detail for dents and vertex colour)
};

struct Primitives {
  static std::unique_ptr<Mesh> Box(const BoxSettings& s = {});
  static std::unique_ptr<Mesh> Cylinder(const CylinderSettings& s = {});
  static std::unique_ptr<Mesh> Sphere(const SphereSettings& s = {});
  static std::unique_ptr<Mesh> Torus(const TorusSettings& s = {});
  static std::unique_ptr<Mesh> Lathe(const LatheSettings& s);
  static std::unique_ptr<Mesh> Plane(const PlaneSettings& s = {});
};

}  // namespace dj
