// Spline: Catmull-Rom positions, arc-length sampling and twist-free frames.
#include "platform/render/modeling/Spline.h"

#include <algorithm>
#include <cmath>

namespace dj {

namespace {

// Evaluates a smooth curve through control points and turns it into evenly spaced frames. Position
// maps a parameter, whose whole part picks the segment, to a point. Sample builds a length table
// from Position, looks up the parameter for each distance, and fills in position, tangent and
// width. It then carries an up vector along the tangents, spreads the leftover twist on closed
// curves, and applies bank last, as these steps need the finished tangents.
constexpr int kFineSteps = 32;  // samples per segment for the length table

// Rotates v about the unit `axis` by `angle` radians (same-handed as Vector3::Cross).
Vector3 Rotate(Vector3 v, Vector3 axis, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1 - c));
}

float AngleAbout(Vector3 a, Vector3 b, Vector3 axis) {
  // Both terms scale with the lengths of a and b, so neither needs normalising, but both should be
  // perpendicular to the axis.
  return std::atan2(Vector3::Dot(Vector3::Cross(a, b), axis), Vector3::Dot(a, b));
}

// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so bank and width do not kink at
// control points.
float Smooth(float f) { return f * f * (3 - 2 * f); }

}  // namespace

int Spline::segmentCount() const {
  const int n = static_cast<int>(points.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

Vector3 Spline::Position(float t) const {
  const int n = static_cast<int>(points.size());
  if (n == 0) return {};
  if (n == 1) return points[0].position;
  const int segs = segmentCount();
  t = std::clamp(t, 0.0f, static_cast<float>(segs));
  // The end of the curve belongs to the last segment: with 4 open points, t = 3 gives i = 2 and f
  // = 1.
  int i = std::min(static_cast<int>(std::floor(t)), segs - 1);
  const float f = t - i;
  auto P = [&](int k) -> Vector3 {
    // The double modulo keeps k = -1 valid, as % alone would return a negative index.
    if (closed) return points[((k % n) + n) % n].position;
    // Past the ends: continue the curve (quadratic through the last three points), so
    // an arc stays an arc up to its end.
    if (k < 0)
      return n >= 3 ? points[0].position * 3 - points[1].position * 3 + points[2].position : points[0].position * 2 - points[1].position;
    if (k >= n)
      return n >= 3 ? points[n - 1].position * 3 - points[n - 2].position * 3 + points[n - 3].position
                    : points[n - 1].position * 2 - points[n - 2].position;
    return points[k].position;
  };
  const Vector3 p0 = P(i - 1), p1 = P(i), p2 = P(i + 1), p3 = P(i + 2);
  const float f2 = f * f, f3 = f2 * f;
  // f = 0 gives p1 and f = 1 gives p2, so the curve passes through its control points.
  return (p1 * 2 + (p2 - p0) * f + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * f2 + (p1 * 3 - p0 - p2 * 3 + p3) * f3) * 0.5f;
}

float Spline::Length() const {
  const int segs = segmentCount();
  float l = 0;
  Vector3 prev = Position(0);
  for (int k = 1; k <= segs * kFineSteps; ++k) {
    const Vector3 p = Position(float(k) / kFineSteps);
    l += Vector3::Distance(prev, p);
    prev = p;
  }
  return l;
}

std::vector<SplineFrame> Spline::Sample(int count) const {
  std::vector<SplineFrame> frames;
  const int segs = segmentCount();
  // With fewer than two points the result is empty; otherwise it holds count + 1 frames, both ends
  // included.
  if (segs == 0) return frames;
  count = std::clamp(count, 1, 100000);
  // Arc-length table.
  const int fine = segs * kFineSteps;
  std::vector<float> len(fine + 1, 0);
  Vector3 prev = Position(0);
  for (int k = 1; k <= fine; ++k) {
    const Vector3 p = Position(float(k) / kFineSteps);
    len[k] = len[k - 1] + Vector3::Distance(prev, p);
    prev = p;
  }
  const float total = len[fine];
  const int n = static_cast<int>(points.size());
  frames.resize(count + 1);
  // k is kept between samples because d only grows, so the table is walked once.
  int k = 0;
  for (int i = 0; i <= count; ++i) {
    const float d = total * i / count;
    while (k < fine - 1 && len[k + 1] < d) ++k;
    const float span = len[k + 1] - len[k];
    // A distance midway between len[40] and len[41] gives t = 40.5 / 32, about 1.27. Entries of no
    // length fall back to their start.
    const float t = (k + (span > 1e-9f ? std::clamp((d - len[k]) / span, 0.0f, 1.0f) : 0.0f)) / kFineSteps;
    SplineFrame& fr = frames[i];
    fr.position = Position(t);
    fr.distance = d;
    const float e = 0.25f / kFineSteps;
    Vector3 tan = Position(std::min<float>(t + e, segs)) - Position(std::max(t - e, 0.0f));
    // Both ends of a closed curve take the same difference across the seam, so the first and last
    // tangents agree.
    if (closed && (t < e || t > segs - e)) tan = Position(e) - Position(segs - e);
    // Where the curve stands still, the previous tangent carries on.
    fr.tangent = tan.isZero() ? (i > 0 ? frames[i - 1].tangent : Vector3::forward()) : tan.normalized();
    // Bank and width between the two points of this segment (eased, no overshoot).
    const int a = std::min(static_cast<int>(std::floor(t)), segs - 1);
    const float f = Smooth(t - a);
    const SplinePoint& pa = points[a % n];
    const SplinePoint& pb = points[(a + 1) % n];
    fr.widthScale = pa.widthScale + (pb.widthScale - pa.widthScale) * f;
    fr.right.x = (pa.bank + (pb.bank - pa.bank) * f) * 3.14159265f / 180.0f;  // bank, radians (applied below)
  }
  // Parallel transport of up from the start.
  Vector3 up = Vector3::ProjectOnPlane(Vector3::up(), frames[0].tangent);
  // A curve that starts vertically leaves nothing of up after projection.
  if (up.sqrMagnitude() < 1e-6f) up = Vector3::ProjectOnPlane(Vector3::forward(), frames[0].tangent);
  up = up.normalized();
  frames[0].up = up;
  for (int i = 1; i <= count; ++i) {
    const Vector3 t0 = frames[i - 1].tangent, t1 = frames[i].tangent;
    const Vector3 axis = Vector3::Cross(t0, t1);
    if (axis.sqrMagnitude() > 1e-12f) up = Rotate(up, axis.normalized(), AngleAbout(t0, t1, axis.normalized()));
    // Projecting again stops rounding errors from building up along the curve.
    up = Vector3::ProjectOnPlane(up, t1).normalized();
    frames[i].up = up;
  }
  if (closed) {
    // Spread the twist left at the seam so the last frame meets the first.
    const float twist = AngleAbout(frames[count].up, frames[0].up, frames[count].tangent);
    // The correction grows evenly from 0 at frame 0 to the full twist at the last frame.
    for (int i = 1; i <= count; ++i) frames[i].up = Rotate(frames[i].up, frames[i].tangent, twist * i / count);
  }
  for (SplineFrame& fr : frames) {
    // Read first, because fr.right is overwritten with the real vector below.
    const float bank = fr.right.x;
    const Vector3 right = Vector3::Cross(fr.up, fr.tangent).normalized();
    // Turns right towards up: a bank of 90 degrees puts it on the old up.
    fr.right = (right * std::cos(bank) + fr.up * std::sin(bank)).normalized();
    fr.up = Vector3::Cross(fr.tangent, fr.right).normalized();
  }
  return frames;
}

}  // namespace dj
