// Shared checks for the math tests: component-wise and rotation comparisons with tolerance.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/math/Mathf.h"
#include "platform/core/math/Quaternion.h"

namespace dj::test {

inline ::testing::AssertionResult VecNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
  if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

/// Same rotation (q and −q included), within `degrees`.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 0.01f) {
  float d = std::abs(Quaternion::Dot(a.normalized(), b.normalized()));
  float angle = 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

/// Angles equal modulo 360 within `tol` degrees.
inline ::testing::AssertionResult AngleNear(float a, float b, float tol = 1e-3f) {
  if (std::abs(Mathf::DeltaAngle(a, b)) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b << " degrees";
}

}  // namespace dj::test
