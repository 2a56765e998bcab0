// Quaternion: rotations of the game world. Euler angles are degrees, applied as roll
// about z, then pitch about x, then yaw about y (q = yaw * pitch * roll), left-handed.
#pragma once

#include "Vector.h"

namespace dj {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  /// Rotation from Euler angles in degrees (roll z, then pitch x, then yaw y).
  static Quaternion Euler(float pitchX, float yawY, float rollZ);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  /// Rotation of `degrees` about `axis` (any length; zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose forward (z) is `forward` and whose up lies towards `up`.
  /// A zero forward gives identity; forward parallel to up picks a stable right axis.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Inverse rotation. Exact for any non-zero quaternion (conjugate over squared norm);
  /// a zero quaternion gives identity.
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle between rotations in degrees: 0 when |dot| > 0.999999, else 2·acos(min(|dot|, 1)).
  static float Angle(Quaternion a, Quaternion b);
  /// Spherical interpolation along the shortest arc, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Component-wise lerp then normalise, along the shortest arc, t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static Quaternion Normalize(Quaternion q);

  /// Euler angles in degrees (x pitch, y yaw, z roll), each in 0..360, such that
  /// Euler(eulerAngles()) is this rotation. Pitch is read in -90..90 (stored as 0..90 or
  /// 270..360); within about 0.06 degrees of straight up or down the roll is folded into yaw.
  Vector3 eulerAngles() const;
  Quaternion normalized() const { return Normalize(*this); }
  Quaternion inverse() const { return Inverse(*this); }
  /// Angle (degrees) and unit axis of this rotation.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  constexpr Quaternion operator*(Quaternion r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q×v) + 2q×(q×v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace dj
