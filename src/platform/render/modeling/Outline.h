// Outline: 2D shapes for the kit's lofts, extrusions, lathes and sweeps (x right, y up,
// metres): circles, rounded rectangles, stars, corner bevels, resampling by length, and
// ear-clipping triangulation of simple polygons.
#pragma once

#include <vector>

#include "platform/core/math/Vector.h"

namespace dj {

using Outline2D = std::vector<Vector2>;

struct Outline {
  /// A circle of `radius` with `segments` points (3..1024), counter-clockwise from +x.
  static Outline2D Circle(float radius, int segments);
  /// An ellipse of half sizes `rx`, `ry`, `segments` points, counter-clockwise from +x.
  static Outline2D Ellipse(float rx, float ry, int segments);
  /// A `width` × `height` rectangle centred on the origin with corners rounded by `radius`
  /// (clamped to half the smaller side) in `cornerSegments` steps (0: sharp corners).
  static Outline2D RoundedRect(float width, float height, float radius, int cornerSegments);
  /// A star of `points` tips between `innerRadius` and `outerRadius`.
  static Outline2D Star(float outerRadius, float innerRadius, int points);
  /// Rounds every corner of a closed polygon by an arc of `radius` (shrunk where the
  /// edges are too short) in `segments` steps; 0 segments or radius leave it unchanged.
  static Outline2D Bevel(const Outline2D& polygon, float radius, int segments);
  /// A closed polygon through `corners` with each corner rounded by its radius (`radii[i]`,
  /// or the last radius given; shrunk where the edges are too short) in `arcSegments`
  /// steps and each edge cut into `edgeSegments` pieces. Always corners × (arcSegments + 1 +
  /// edgeSegments - 1) points in the same order, so sections made with it loft point to point.
  static Outline2D RoundedPolygon(const Outline2D& corners, const std::vector<float>& radii, int arcSegments, int edgeSegments);
  /// `count` points spaced evenly by length along the closed polygon, starting at its
  /// first point (lofts need sections with equal point counts).
  static Outline2D Resample(const Outline2D& polygon, int count);
  /// Twice the signed area: positive for counter-clockwise.
  static float SignedArea(const Outline2D& polygon);
  /// Perimeter of the closed polygon.
  static float Length(const Outline2D& polygon, bool closed = true);
  /// Counter-clockwise copy (reversed when clockwise).
  static Outline2D CounterClockwise(const Outline2D& polygon);
  /// Triangles (index triples into `polygon`, counter-clockwise) covering a simple polygon
  /// of either orientation. A degenerate or self-intersecting polygon gets a fan from
  /// point 0 for what ear clipping cannot cut.
  static std::vector<int> Triangulate(const Outline2D& polygon);
};

}  // namespace dj
