// Bounds and Rect: union, inclusive containment, closest point and overlap edges.
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Rect.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace dj {
namespace {

using test::VecNear;

// Checks boxes and rectangles at their edges, where the two types differ: a box includes its whole
// boundary, while a rectangle includes its minimum edges but not its maximum ones. The tests use
// small whole numbers, so expected corners and distances can be worked out by hand.
TEST(Bounds, EmptyBoxAtPositionGrowsByEncapsulation) {
  Bounds b(Vector3{1, 2, 3});
  EXPECT_EQ(b.size(), Vector3::zero());
  EXPECT_TRUE(b.Contains({1, 2, 3}));
  b.Encapsulate(Vector3{3, 0, 3});
  // The arguments are centre and full size, so this box spans -1..1, 4..6 and -1..1, and the union
  // reaches from (-1, 0, -1) to (3, 6, 3).
  b.Encapsulate(Bounds({0, 5, 0}, {2, 2, 2}));
  EXPECT_TRUE(VecNear(b.min(), {-1, 0, -1}));
  EXPECT_TRUE(VecNear(b.max(), {3, 6, 3}));
  EXPECT_TRUE(VecNear(b.center, {1, 3, 1}));
  EXPECT_TRUE(VecNear(b.extents, {2, 3, 2}));
  EXPECT_FLOAT_EQ(b.maxExtent(), 3.0f);
  // Encapsulating something already inside changes nothing.
  Bounds before = b;
  b.Encapsulate(Vector3{0, 1, 0});
  EXPECT_EQ(b, before);
}

TEST(Bounds, QueriesIncludeTheBoundary) {
  Bounds b = Bounds::FromMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_TRUE(b.Contains({2, 4, 6}));
  EXPECT_TRUE(b.Contains({0, 2, 3}));
  EXPECT_FALSE(b.Contains({2.001f, 1, 1}));
  EXPECT_TRUE(VecNear(b.ClosestPoint({1, 1, 1}), {1, 1, 1}));
  EXPECT_TRUE(VecNear(b.ClosestPoint({-5, 10, 3}), {0, 4, 3}));
  // The point lies 3 outside in x and 4 in y, giving 9 + 16 = 25.
  EXPECT_FLOAT_EQ(b.SqrDistance({-3, 8, 3}), 25.0f);
  EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({2, 4, 6}, {3, 5, 7})));  // touching corner
  EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({2.1f, 0, 0}, {3, 1, 1})));
  // The amount is added to the full size, so each side moves out by 1.
  b.Expand(2);
  EXPECT_TRUE(VecNear(b.min(), {-1, -1, -1}));
  EXPECT_TRUE(VecNear(b.size(), {4, 6, 8}));
}

TEST(Rect, ContainsMinEdgesButNotMaxEdges) {
  Rect r = Rect::MinMaxRect(10, 20, 30, 60);
  EXPECT_EQ(r.width, 20.0f);
  EXPECT_EQ(r.center(), Vector2(20, 40));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({30, 40}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_TRUE(r.Contains({29.99f, 59.99f}));
  // A negative width leaves no x that is at least 0 and below -5.
  EXPECT_FALSE(Rect(0, 0, -5, 5).Contains({-1, 1}));
}

TEST(Rect, OverlapNeedsSharedInterior) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
  EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));  // inside
  EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // shares an edge only
  EXPECT_FALSE(a.Overlaps({0, 11, 5, 5}));
}

}  // namespace
}  // namespace dj
