// Color and Color32: interpolation, HSV and byte conversions.
#include "platform/core/math/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math/Mathf.h"

namespace dj {

// Compares, blends and converts float colours and packs them into bytes. HSVToRGB and RGBToHSV
// treat hue as one turn of 0..1 split into six sectors, wrapped by Mathf::Repeat. Alpha does not
// survive that round trip: RGBToHSV ignores it and HSVToRGB returns 1.
bool Color::Approximately(Color x, Color y) {
  Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

Color Color::Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

float Color::maxColorComponent() const { return std::max({r, g, b}); }

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0) return {v, v, v, 1};
  // Hue 0.25 gives 1.5: sector 1, fraction 0.5.
  float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(h6));
  float f = h6 - static_cast<float>(sector);
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  // Repeat can round up to exactly 1, which makes sector 6; the remainder maps it to 0.
  switch (sector % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float delta = mx - mn;
  v = mx;
  s = mx > 0 ? delta / mx : 0;
  // Grey has no hue, and delta is a divisor below.
  if (delta <= 0) {
    h = 0;
    return;
  }
  float sector;
  if (mx == c.r) {
    // Negative when blue exceeds green: magenta gives -1, which Repeat later wraps to hue 5/6.
    sector = (c.g - c.b) / delta;
  } else if (mx == c.g) {
    sector = 2 + (c.b - c.r) / delta;
  } else {
    sector = 4 + (c.r - c.g) / delta;
  }
  h = Mathf::Repeat(sector / 6.0f, 1.0f);
  if (h >= 1.0f) h = 0;
}

Color32 Color32::FromColor(Color c) {
  auto byte = [](float f) {
    // Clamping first keeps the value within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace dj
