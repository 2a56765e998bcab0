// Vector2, Vector3 and Vector4: single-precision vectors of the game world.
// Axes are left-handed: x right, y up, z forward. Angles at the API are degrees.
#pragma once

#include <cmath>

namespace dj {

/// Lengths at or below this normalise to the zero vector.
inline constexpr float kNormalizeEpsilon = 1e-5f;
/// A vector whose squared length is below this counts as zero.
inline constexpr float kZeroSqrEpsilon = 1e-10f;
// Angles cross the API in degrees, while std::sin, std::cos and std::atan2 work in radians; these
// two factors convert at that border.
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// A plain value type: operators return new vectors and only the compound assignments and the
// non-const index change one in place. A default-constructed vector is zero.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked, so callers such as normalized() test the length before dividing.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, with no tolerance. Results that differ only by rounding are
  // unequal; use a squared distance against a limit for a loose test.
  constexpr bool operator==(const Vector2&) const = default;
  // Index 0 is x and every other index reads y; there is no range check.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }

  // Avoids the square root, so compare it with a squared limit. It overflows to infinity once a
  // component passes about 1.8e19.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// Unit vector, or zero when the length is at most 1e-5.
  Vector2 normalized() const {
    // (3, 4) has length 5 and becomes (0.6, 0.8). The limit keeps tiny vectors from being blown up
    // into arbitrary directions.
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  /// Unsigned angle in degrees 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 a, Vector2 b);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  // t outside 0..1 extrapolates: from x = 0 to x = 10, t = 2 gives 20.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // maxDelta is a distance for this one call, so a speed has to be multiplied by the time step
  // first.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
  // Shortens v to maxLength when it is longer and keeps its direction; shorter vectors come back
  // unchanged.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
};
// A member operator needs the vector on the left, so this free function allows 2.0f * v as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Besides positions, this type carries directions, scales and Euler angles, as Quaternion and
// Matrix4x4 use it; nothing in the type tells them apart.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Widening is implicit and sets z to 0. The way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  // Index 0 is x, 1 is y and any other value gives z, with no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  /// True when the squared length is below 1e-10.
  constexpr bool isZero() const { return sqrMagnitude() < kZeroSqrEpsilon; }
  /// Unit vector, or zero when the length is at most 1e-5.
  Vector3 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vector3{};
  }
  // Changes this vector in place, unlike normalized(); a vector too short to normalise becomes
  // zero.
  void Normalize() { *this = normalized(); }

  // Equals |a||b|cos of the angle between them: positive when they point the same way, 0 when
  // perpendicular, negative when opposed.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping a and b flips the sign. right × up gives forward, and up ×
  // forward gives right, which is how LookRotation builds its axes. Parallel inputs give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies component by component, as for a non-uniform scale; it is neither a dot nor a cross
  // product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  /// Unsigned angle in degrees 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector3 a, Vector3 b);
  /// Angle in degrees -180..180 from a to b, signed by the axis.
  static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis);
  // t is clamped to 0..1, so the result stays between a and b; LerpUnclamped may go past either
  // end.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // The part of v along onNormal, which may have any length; a nearly zero onNormal gives zero.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // What remains of v after Project() is taken away, so a nearly zero planeNormal returns v
  // unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 v, Vector3 normal);
  // Works per component, so the result can be neither input: (1, 5, 0) and (2, 3, 4) give (1, 3,
  // 0).
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  /// Spherical interpolation of directions and lengths, t clamped to 0..1.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  /// Critically damped smoothing towards target; velocity is carried between calls.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w defaults to 0 and the conversion is implicit. A point that must pick up a matrix's
  // translation needs w = 1 passed explicitly.
  constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Drops w without dividing by it, so a projected point needs its perspective divide done
  // separately.
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  // Indices 0 to 2 select x, y and z; any other value gives w.
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

}  // namespace dj
