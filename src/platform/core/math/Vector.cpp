// Vector operations that need more than an expression.
#include "Vector.h"

#include <algorithm>

namespace dj {

namespace {
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
}  // namespace

// Angles use atan2(|a×b|, a·b): exact 0 for equal directions, no acos loss near 0 and
// 180 degrees, and no overflow of |a|²·|b|² for long vectors.
float Vector2::Angle(Vector2 a, Vector2 b) {
  if (a.sqrMagnitude() < kZeroSqrEpsilon || b.sqrMagnitude() < kZeroSqrEpsilon) return 0;
  float cross = a.x * b.y - a.y * b.x;
  return std::atan2(std::abs(cross), Dot(a, b)) * kRad2Deg;
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float sq = d.sqrMagnitude();
  // Landing exactly on the target avoids overshoot, and sq == 0 avoids dividing by zero. The sign
  // of maxDelta is tested because squaring hides it: a negative value moves away from the target.
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
  if (a.isZero() || b.isZero()) return 0;
  return std::atan2(Cross(a, b).magnitude(), Dot(a, b)) * kRad2Deg;
}
float Vector3::SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
  float angle = Angle(a, b);
  // From x to y the cross product is +z, so axis +z gives 90 and axis -z gives -90. An axis lying
  // in the plane of a and b gives the positive angle.
  float s = Dot(axis, Cross(a, b));
  return s < 0 ? -angle : angle;
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}
Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return {};
  // Dividing by the squared length lets n have any length: (3, 4, 0) onto (2, 0, 0) is 6 / 4 = 1.5
  // times n, or (3, 0, 0).
  return n * (Dot(v, n) / sq);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
// n must have unit length. (1, -1, 0) against (0, 1, 0) has dot -1 and becomes (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * Dot(v, n)); }
Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A near-zero vector has no direction to turn, so the blend is linear.
  if (la < kNormalizeEpsilon || lb < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  // Rounding can push the dot product slightly past 1, where acos would give NaN.
  float c = std::clamp(Dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(c) * t;
  // This is the part of nb perpendicular to na; once normalised, it spans the plane of rotation
  // together with na.
  Vector3 rel = (nb - na * c);
  Vector3 dir;
  if (rel.sqrMagnitude() < 1e-12f) {
    if (c > 0) {
      dir = na;
    } else {
      // Opposite directions: rotate about any perpendicular axis.
      Vector3 axis = std::abs(na.x) < 0.9f ? Cross(na, Vector3::right()) : Cross(na, Vector3::up());
      axis = axis.normalized();
      dir = na * std::cos(theta) + Cross(axis, na) * std::sin(theta);
    }
  } else {
    dir = na * std::cos(theta) + rel.normalized() * std::sin(theta);
  }
  // Length is blended apart from direction: lengths 1 and 3 at t = 0.5 give 2.
  return dir * (la + (lb - la) * t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), the decay over this step.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to maxSpeed * smoothTime limits the speed; the working target is then
  // moved to match, while originalTarget keeps the real one for the overshoot test.
  change = ClampMagnitude(change, maxChange);
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  Vector3 out = target + (change + temp) * e;
  // Clamp on overshoot.
  if (Dot(originalTarget - current, out - originalTarget) > 0) {
    out = originalTarget;
    // out now equals originalTarget, so the velocity becomes zero and the motion stops at the
    // target.
    velocity = (out - originalTarget) / (deltaTime > 0 ? deltaTime : 1.0f);
  }
  return out;
}

}  // namespace dj
