// Matrix4x4: TRS order, agreement with quaternion rotation, inverse and projection depth.
#include "platform/core/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace dj {
namespace {

using test::VecNear;

// Checks matrices against results known by other means: hand-traced points, the quaternion that
// made the rotation, the identity matrix, and the near and far planes of a view. Points take
// scale, rotation and translation, while vectors leave the translation out.
TEST(Matrix4x4, TRSScalesThenRotatesThenMoves) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  // (1,0,0) scaled to (2,0,0), yawed right to (0,0,-2), moved by (1,2,3).
  EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(Vector3::right()), {1, 2, 1}));
  EXPECT_TRUE(VecNear(m.MultiplyPoint3x4(Vector3::forward()), {2, 2, 3}));
  EXPECT_TRUE(VecNear(m.MultiplyVector(Vector3::forward()), Vector3::right()));
  EXPECT_TRUE(VecNear(m.MultiplyPoint(Vector3::forward()), {2, 2, 3}));
  EXPECT_TRUE(VecNear(m.GetPosition(), {1, 2, 3}));
  // The rightmost factor acts first, so this product must equal TRS; another order would also
  // rotate or scale the offset.
  EXPECT_TRUE(VecNear((Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)) *
                       Matrix4x4::Scale({2, 1, 1})).MultiplyPoint3x4(Vector3::right()),
                      {1, 2, 1}));
}

TEST(Matrix4x4, RotateMatchesQuaternionTimesVector) {
  // The last axis is not unit length, so it also relies on AngleAxis normalising its axis.
  const Quaternion rotations[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 170, 5),
                                  Quaternion::AngleAxis(33, {1, -2, 0.5f})};
  for (Quaternion q : rotations) {
    for (Vector3 v : {Vector3::right(), Vector3::up(), Vector3{0.3f, -4, 2}}) {
      EXPECT_TRUE(VecNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v, 1e-5f));
    }
  }
}

TEST(Matrix4x4, InverseUndoesTRSAndSingularGivesIdentity) {
  Matrix4x4 m = Matrix4x4::TRS({4, -1, 7}, Quaternion::Euler(25, -70, 12), {2, 0.5f, 3});
  Matrix4x4 product = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
  Vector3 p{1, 2, 3};
  // The tolerance is wider than for the product above because rounding errors grow with the size
  // of the coordinates passing through.
  EXPECT_TRUE(VecNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));

  // A zero scale on y makes the determinant 0, so no inverse exists. The result is exactly the
  // identity, which keeps infinities and NaN out of later products.
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  Matrix4x4 inv = flat.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(inv(r, c), r == c ? 1.0f : 0.0f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  // The view looks along +z, and depth reaches -1 and 1 only after the division by w that
  // MultiplyPoint performs.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-4f);
  EXPECT_GT(p.MultiplyPoint({1, 1, 10}).x, 0.0f);  // right stays right, up stays up
  EXPECT_GT(p.MultiplyPoint({1, 1, 10}).y, 0.0f);
  // The top edge of the view at distance d is at height d·tan(30°).
  EXPECT_NEAR(p.MultiplyPoint({0, 10 * std::tan(30 * kDeg2Rad), 10}).y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace dj
