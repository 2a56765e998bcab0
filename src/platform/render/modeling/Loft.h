// Loft, Extrude and Sweep: surfaces through a series of rings. A loft blends closed
// cross-sections placed along a path (a car body from a few profiles); an extrusion pushes
// a 2D outline along z with optional rounded edges (signs, panels, ramps); a sweep carries
// a profile along a spline with banking (roads, track pieces, rails, loops).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/math/Quaternion.h"
#include "platform/render/Mesh.h"
#include "platform/render/modeling/KitSettings.h"
#include "platform/render/modeling/Outline.h"
#include "platform/render/modeling/Spline.h"

namespace dj {

/// One cross-section of a loft: a closed outline in its own xy plane, placed so that its
/// local z points along the loft.
struct LoftSection {
  Outline2D outline;                              ///< metres, closed, either orientation
  Vector3 position{};                             ///< metres: where the outline's origin goes
  Quaternion rotation = Quaternion::identity();   ///< the outline's plane is this rotation's xy
  Vector2 scale{1, 1};                            ///< multiplies the outline
};

struct LoftSettings : KitSettings {
  std::vector<LoftSection> sections;  ///< at least 2, in order along the loft (+z locally)
  int pointsPerSection = 48;          ///< every outline resampled to this many points (3..1024)
  /// Off: outlines are used point for point as given (all must have one count, e.g. made by
  /// Outline::RoundedPolygon), which keeps corners lined up; pointsPerSection is ignored.
  bool resample = true;
  int stepsBetween = 4;               ///< rings interpolated between two sections (0..64)
  bool smoothPath = true;             ///< a Catmull-Rom blend through the sections; off: straight
  bool capStart = true;               ///< flat cap on the first section
  bool capEnd = true;                 ///< flat cap on the last section
};

struct ExtrudeSettings : KitSettings {
  Outline2D outline;        ///< closed simple polygon in xy, metres, either orientation
  float depth = 0.2f;       ///< metres along z, centred on z 0
  float bevel = 0;          ///< metres: front and back edges rounded in by this (0: sharp)
  int bevelSegments = 2;    ///< steps of each rounded edge (1..16)
  int depthSegments = 1;    ///< rings along the straight side (1..256)
  bool capFront = true;     ///< face at +z
  bool capBack = true;      ///< face at -z
};

struct SweepSettings : KitSettings {
  Spline path;              ///< the centre line, with per-point bank and width scale
  /// Cross-section in the path's frame (x right, y up), metres. The surface faces the
  /// right-hand side of the profile's direction: counter-clockwise closed profiles face
  /// out; an open road top runs from right (+x) to left to face up.
  Outline2D profile;
  bool closedProfile = true;   ///< joins the last profile point to the first
  float segmentLength = 1.0f;  ///< metres between rings along the path (detail)
  bool capEnds = true;         ///< closes both ends of a closed profile on an open path
};

struct Loft {
  static std::unique_ptr<Mesh> Build(const LoftSettings& s);
};

struct Extrude {
  static std::unique_ptr<Mesh> Build(const ExtrudeSettings& s);
};

struct Sweep {
  static std::unique_ptr<Mesh> Build(const SweepSettings& s);
};

}  // namespace dj
