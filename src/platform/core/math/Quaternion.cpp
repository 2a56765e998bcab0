// Quaternion construction, interpolation and Euler conversion.
#include "Quaternion.h"

#include <algorithm>

namespace dj {

namespace {
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// fmod keeps the sign of its input, so a negative remainder is moved up by one turn: -30 becomes
// 330.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder such as -1e-6 rounds to exactly 360 when 360 is added; this brings
  // it back to 0, so the result stays below 360.
  if (r >= 360.0f) r -= 360.0f;
  return r + 0.0f;  // -0 reads back as 0
}
}  // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
  float m = std::sqrt(Dot(q, q));
  if (m < 1e-12f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  // n is a squared length, so this is the same limit as the 1e-12 length in Normalize.
  if (n < 1e-24f) return identity();
  if (std::abs(n - 1.0f) < 1e-6f) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float m = axis.magnitude();
  if (m < 1e-12f) return identity();
  // A quaternion holds half the angle. 90 degrees about y gives (0, 0.7071, 0, 0.7071). Dividing
  // the sine by m normalises the axis in the same step.
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h) / m;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float pitchX, float yawY, float rollZ) {
  // The rightmost factor acts on a vector first. eulerAngles() undoes exactly this order, so the
  // two must change together.
  return AngleAxis(yawY, Vector3::up()) * AngleAxis(pitchX, Vector3::right()) *
         AngleAxis(rollZ, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  // The matrix formulas below hold only for unit length.
  Quaternion q = Normalize(*this);
  // Rotation matrix entries needed for the Y·X·Z decomposition.
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m00 = 1 - 2 * (yy + zz);
  float m02 = 2 * (xz + wy);
  float m10 = 2 * (xy + wz);
  float m11 = 1 - 2 * (xx + zz);
  float m12 = 2 * (yz - wx);
  float m20 = 2 * (xz - wy);
  float m22 = 1 - 2 * (xx + yy);
  // cos(pitch) from the two entries that carry it: atan2 keeps pitch accurate near ±90
  // degrees, where asin of a rounded sine loses most of its digits.
  float cp = std::sqrt(m10 * m10 + m11 * m11);
  // m12 is -sin(pitch). Since cp is never negative, pitch stays within -90..90.
  float pitch = std::atan2(-m12, cp);
  float yaw, roll;
  // Each pair below shares the factor cos(pitch), which atan2 cancels as long as it is not close
  // to zero.
  if (cp > 1e-3f) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put everything into yaw.
    yaw = std::atan2(-m20, m00);
    // Yaw and roll turn about the same line here, so only their combination can be recovered.
    roll = 0;
  }
  return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  // q and -q are the same rotation; choosing w >= 0 keeps the angle within 0..180.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  degrees = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  // With almost no rotation the axis is undefined and s is too small to divide by, so x stands in.
  if (s < 1e-6f) {
    axis = Vector3::right();
  } else {
    axis = {q.x / s, q.y / s, q.z / s};
  }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.isZero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // A zero up vector also ends here, since its cross product is zero.
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward parallel to up: rotate from +z straight to forward.
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be large, which avoids a tiny divisor.
  // Facing -z with up y gives m00 = -1, m11 = 1, m22 = -1, so the third branch has s = 4 and
  // yields (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.isZero() || b.isZero()) return identity();
  float d = Vector3::Dot(a, b);
  // Nearly parallel directions still go through the half-angle form below (it is stable
  // there); only nearly opposite ones need an explicit axis.
  if (d < -0.999999f) {
    // The cross product of opposite vectors vanishes, so any perpendicular axis will do. The x
    // axis is tried first, and y replaces it when a itself lies along x.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // (a×b, 1 + a·b) points along the half-angle quaternion, so no trigonometry is needed. From x to
  // y it is (0, 0, 1, 1), which normalises to 90 degrees about z.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::abs(Dot(a, b));
  if (d > 0.999999f) return 0;
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // sin(theta) nears zero for close rotations, so a normalised lerp replaces the division below.
  if (d > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(std::min(d, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  // Shortest arc: flip b when the two lie in opposite hemispheres.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle() reports 0 below roughly 0.16 degrees, so close rotations snap to the target and the
  // division below never sees zero.
  if (angle == 0) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. There is no lower bound, so a negative
  // maxDegrees turns away from the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace dj
