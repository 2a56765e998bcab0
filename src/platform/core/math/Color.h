// Color (linear float channels) and Color32 (8-bit channels): named colours, arithmetic,
// interpolation, HSV conversion and byte conversion. Channels are not clamped, so HDR
// values and alpha above 1 survive arithmetic.
#pragma once

#include <cstdint>

#include "platform/core/math/Vector.h"

namespace dj {

struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  /// The warm yellow of the UI: (1, 0.92, 0.016), i.e. about (255, 235, 4) in bytes.
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  /// Transparent black (0, 0, 0, 0).
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  /// Channel-wise product (tinting), alpha included.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  /// Exact channel equality; use Approximately for the engine's tolerant comparison.
  constexpr bool operator==(const Color&) const = default;

  /// True when the sum of the squared channel differences (alpha included) is below 1e-10.
  static bool Approximately(Color x, Color y);
  /// Channel-wise interpolation, t clamped to 0..1.
  static Color Lerp(Color x, Color y, float t);
  static Color LerpUnclamped(Color x, Color y, float t);
  /// Opaque colour of hue h (0..1, wrapped), saturation s and value v (0..1).
  static Color HSVToRGB(float h, float s, float v);
  /// Hue (0..1), saturation and value of the colour's r, g, b; grey gives hue 0.
  static void RGBToHSV(Color c, float& h, float& s, float& v);
  /// Colour from 8-bit channels, each divided by 255.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  /// Perceived brightness 0.299 r + 0.587 g + 0.114 b.
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const;
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  static constexpr Color FromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
};
constexpr Color operator*(float s, Color c) { return c * s; }

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}

  /// Each channel clamped to 0..1, times 255, rounded to nearest (halves to even).
  static Color32 FromColor(Color c);
  /// Each channel divided by 255.
  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace dj
