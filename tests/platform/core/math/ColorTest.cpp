// Color and Color32: HSV, tolerant equality, byte conversion and unclamped arithmetic.
#include "platform/core/math/Color.h"

#include <gtest/gtest.h>

namespace dj {
namespace {

::testing::AssertionResult ColorNear(Color a, Color b, float tol = 1e-5f) {
  // Alpha is compared like the other channels, and a NaN in any channel fails because its
  // comparison is false.
  if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
      std::abs(a.a - b.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                       << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

TEST(Color, HSVToRGBAroundTheWheel) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  // Primary and secondary hues sit at sixths of a turn. Hue 1.25 wraps to 0.25, halfway from
  // yellow to green, so red is 0.5. With saturation 0.5 and value 0.8 the lowest channel is 0.8 ·
  // (1 − 0.5) = 0.4.
  const Case cases[] = {
      {0, 1, 1, {1, 0, 0}},          {1.0f / 6, 1, 1, {1, 1, 0}}, {1.0f / 3, 1, 1, {0, 1, 0}},
      {0.5f, 1, 1, {0, 1, 1}},       {2.0f / 3, 1, 1, {0, 0, 1}}, {5.0f / 6, 1, 1, {1, 0, 1}},
      {1, 1, 1, {1, 0, 0}},          {1.25f, 1, 1, {0.5f, 1, 0}}, {0.3f, 0, 0.5f, {0.5f, 0.5f, 0.5f}},
      {1.0f / 12, 1, 1, {1, 0.5f, 0}}, {0, 0.5f, 0.8f, {0.8f, 0.4f, 0.4f}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << "h " << c.h << " s " << c.s << " v " << c.v;
  }
}

TEST(Color, RGBToHSVInvertsHSVToRGB) {
  // Hues stay below 1, since 1 is the same red as 0 and could not be read back as 1.
  for (float h : {0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 0.95f}) {
    float hh, s, v;
    Color::RGBToHSV(Color::HSVToRGB(h, 0.6f, 0.9f), hh, s, v);
    EXPECT_NEAR(hh, h, 1e-5f);
    EXPECT_NEAR(s, 0.6f, 1e-5f);
    EXPECT_NEAR(v, 0.9f, 1e-5f);
  }
  float h, s, v;
  // Gray has no hue, as its channels are equal; hue and saturation must come out as 0, not as a
  // division by zero.
  Color::RGBToHSV(Color::gray(), h, s, v);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(v, 0.5f);
}

TEST(Color, ApproximatelyUsesSquaredChannelDistance) {
  Color a{0.2f, 0.4f, 0.6f, 1};
  EXPECT_TRUE(Color::Approximately(a, {0.2f + 4e-6f, 0.4f, 0.6f, 1}));   // 1.6e-11
  EXPECT_FALSE(Color::Approximately(a, {0.2f + 2e-5f, 0.4f, 0.6f, 1}));  // 4e-10
  EXPECT_FALSE(Color::Approximately(a, {0.2f, 0.4f, 0.6f, 0.99f}));      // alpha counts
  // The operator is stricter than Approximately, which accepted this same difference above.
  EXPECT_FALSE(a == Color(0.2f + 4e-6f, 0.4f, 0.6f, 1));
  EXPECT_TRUE(a == Color(0.2f, 0.4f, 0.6f));
}

TEST(Color, BytesRoundTripAndNamedYellowIsTheUiYellow) {
  EXPECT_EQ(Color32::FromColor(Color::yellow()), Color32(255, 235, 4, 255));
  // 0.5 · 255 = 127.5 rounds up to 128, and channels outside 0..1 are clamped before they become
  // bytes.
  EXPECT_EQ(Color32::FromColor({0.5f, 1.5f, -1, 1}), Color32(128, 255, 0, 255));
  EXPECT_TRUE(ColorNear(Color::FromBytes(255, 51, 0, 102), {1, 0.2f, 0, 0.4f}));
  // Steps of 17 hit both 0 and 255. The counter is an int because a byte would wrap before
  // reaching 256.
  for (int b = 0; b < 256; b += 17) {
    auto u = static_cast<std::uint8_t>(b);
    EXPECT_EQ(Color32::FromColor(Color32(u, u, u, u).ToColor()), Color32(u, u, u, u));
  }
}

TEST(Color, ArithmeticKeepsValuesOutsideZeroToOne) {
  Color orange{1, 0.5f, 0, 1.5f};
  EXPECT_TRUE(ColorNear(orange * 2, {2, 1, 0, 3}));
  EXPECT_TRUE(ColorNear(orange * Color(0.5f, 0.5f, 1, 1), {0.5f, 0.25f, 0, 1.5f}));
  EXPECT_TRUE(ColorNear(Color::white() - Color::red(), {0, 1, 1, 0}));
  EXPECT_TRUE(ColorNear(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1}));
  // Lerp clamps t to 1 here, while LerpUnclamped below extrapolates past white, alpha included.
  EXPECT_TRUE(ColorNear(Color::Lerp(Color::black(), Color::white(), 4), Color::white()));
  EXPECT_TRUE(ColorNear(Color::LerpUnclamped(Color::clear(), Color::white(), 2), {2, 2, 2, 2}));
}

}  // namespace
}  // namespace dj
