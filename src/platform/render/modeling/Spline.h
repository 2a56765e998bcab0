// Spline: a Catmull-Rom centre line through points with a bank angle and width scale per
// point, sampled at even distances into frames that follow the curve without twisting
// (parallel transport from world up), so loops and corkscrews keep their roll.
#pragma once

#include <vector>

#include "platform/core/math/Vector.h"

namespace dj {

struct SplinePoint {
  Vector3 position{};     ///< metres
  float bank = 0;         ///< degrees of roll about the path; positive raises the right side
  float widthScale = 1;   ///< multiplies the swept profile's x
};

/// A point on the path with its frame (unit vectors; right = up × tangent).
struct SplineFrame {
  Vector3 position{}, tangent{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
  float distance = 0;     ///< metres along the path from its start
  float widthScale = 1;
};

struct Spline {
  std::vector<SplinePoint> points;
  bool closed = false;    ///< the last point joins back to the first

  /// Position at parameter t in 0..segmentCount() (point i at t = i).
  Vector3 Position(float t) const;
  int segmentCount() const;
  /// Length in metres (sampled finely).
  float Length() const;
  /// `count` + 1 frames at even distances from start to end (a closed path repeats the
  /// first frame's position at the end, with the twist spread so the seam matches).
  std::vector<SplineFrame> Sample(int count) const;
};

}  // namespace dj
