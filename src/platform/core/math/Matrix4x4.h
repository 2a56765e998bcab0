// Matrix4x4: column-major 4x4 matrices for transforms and cameras.
#pragma once

#include "Quaternion.h"

namespace dj {

struct Matrix4x4 {
  /// m[col][row]
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  /// Translation · rotation · scale: a point is scaled, then rotated, then moved.
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(Quaternion r);
  /// Perspective projection (vertical fov in degrees) to clip space with z in -1..1,
  /// for a camera looking down +z (left-handed view space).
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float operator()(int row, int col) const { return m[col][row]; }
  float& operator()(int row, int col) { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;      ///< with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   ///< affine
  Vector3 MultiplyVector(Vector3 v) const;     ///< no translation
  /// General inverse; a singular matrix (determinant exactly 0) gives identity.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
};

}  // namespace dj
