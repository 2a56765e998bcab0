// The noise behind generated textures: every function repeats exactly after its period
// (so textures tile), stays in its stated range, and depends only on its arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/texgen/Noise.h"

namespace dj::texgen {
namespace {

TEST(TexgenNoise, EveryFunctionRepeatsAfterItsPeriod) {
  // Periods differ per axis to catch swapped or ignored periods.
  struct Case {
    const char* name;
    int px, py;
    std::function<float(float, float)> f;  // in lattice cells
  };
  const Case cases[] = {
      {"value", 5, 3, [](float x, float y) { return ValueNoise(x, y, 5, 3, 7); }},
      {"gradient", 5, 3, [](float x, float y) { return GradientNoise(x, y, 5, 3, 7); }},
      {"fbm value", 4, 2, [](float x, float y) { return Fbm(NoiseKind::Value, x / 4, y / 2, 4, 2, 5, 0.5f, 7); }},
      {"fbm gradient", 4, 2, [](float x, float y) { return Fbm(NoiseKind::Gradient, x / 4, y / 2, 4, 2, 5, 0.5f, 7); }},
      {"cellular f1", 6, 4, [](float x, float y) { return Cellular(x / 6, y / 4, 6, 4, 0.9f, 7).f1; }},
      {"cellular f2", 6, 4, [](float x, float y) { return Cellular(x / 6, y / 4, 6, 4, 0.9f, 7).f2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float y = -1.3f; y < 4; y += 0.37f)
      for (float x = -2.1f; x < 6; x += 0.41f) {
        const float here = c.f(x, y);
        EXPECT_NEAR(c.f(x + c.px, y), here, 2e-4f) << x << "," << y;
        EXPECT_NEAR(c.f(x, y + c.py), here, 2e-4f) << x << "," << y;
        EXPECT_NEAR(c.f(x - 2 * c.px, y + 3 * c.py), here, 4e-4f) << x << "," << y;
      }
  }
}

TEST(TexgenNoise, ValuesStayInRangeAndUseIt) {
  float vMin = 1, vMax = 0, gMin = 1, gMax = -1, fMin = 1, fMax = 0;
  for (int j = 0; j < 200; ++j)
    for (int i = 0; i < 200; ++i) {
      float x = i * 0.137f, y = j * 0.093f;
      float v = ValueNoise(x, y, 16, 16, 3), g = GradientNoise(x, y, 16, 16, 3);
      float f = Fbm(NoiseKind::Gradient, x / 16, y / 16, 4, 4, 6, 0.6f, 3);
      vMin = std::min(vMin, v), vMax = std::max(vMax, v);
      gMin = std::min(gMin, g), gMax = std::max(gMax, g);
      fMin = std::min(fMin, f), fMax = std::max(fMax, f);
      Cell c = Cellular(x / 16, y / 16, 16, 16, 1.0f, 3);
      ASSERT_LE(c.f1, c.f2);
      ASSERT_LT(c.f1, 1.5f);  // a point inside or next to every cell
    }
  EXPECT_GE(vMin, 0.0f);
  EXPECT_LE(vMax, 1.0f);
  EXPECT_GE(gMin, -1.0f);
  EXPECT_LE(gMax, 1.0f);
  EXPECT_GE(fMin, 0.0f);
  EXPECT_LE(fMax, 1.0f);
  // Not squashed into a sliver of the range.
  EXPECT_GT(vMax - vMin, 0.8f);
  EXPECT_GT(gMax - gMin, 1.2f);
  EXPECT_GT(fMax - fMin, 0.4f);
}

TEST(TexgenNoise, SeedsChangeTheFieldAndNothingElseDoes) {
  int differ = 0;
  for (int i = 0; i < 64; ++i) {
    float x = i * 0.71f, y = i * 0.29f;
    EXPECT_EQ(GradientNoise(x, y, 8, 8, 11), GradientNoise(x, y, 8, 8, 11));
    differ += GradientNoise(x, y, 8, 8, 11) != GradientNoise(x, y, 8, 8, 12);
  }
  EXPECT_GT(differ, 48);
  // Neighbouring lattice points and seeds are not correlated: about half the hashes' bits flip.
  int flips = 0;
  for (int i = 0; i < 256; ++i) flips += __builtin_popcount(Hash(i, 0, 1) ^ Hash(i + 1, 0, 1)) +
                                         __builtin_popcount(Hash(0, i, 1) ^ Hash(0, i, 2));
  EXPECT_NEAR(flips / 512.0, 16.0, 1.5);
}

TEST(TexgenNoise, StripeCoversItsDutyAndWrapsSmoothly) {
  struct Case { float duty, soft; };
  for (Case c : {Case{0.5f, 0.02f}, Case{0.16f, 0.05f}, Case{0.9f, 0.01f}}) {
    SCOPED_TRACE(c.duty);
    double sum = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) sum += Stripe((i + 0.5f) / n, c.duty, c.soft);
    EXPECT_NEAR(sum / n, c.duty, 0.01);
    EXPECT_NEAR(Stripe(0.99999f, c.duty, c.soft), Stripe(0.00001f, c.duty, c.soft), 0.02f);  // no jump at the seam
    EXPECT_NEAR(Stripe(c.duty * 0.5f, c.duty, c.soft), 1.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace dj::texgen
