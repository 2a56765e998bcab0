// Mathf: scalar helpers of the game: clamps, interpolation, angle wrapping, rounding,
// the checked float-to-int conversion and wrapping integer product the vehicle code
// relies on, easing and critically damped smoothing. Angles are degrees.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/math/Vector.h"

namespace dj {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = kDeg2Rad;
  static constexpr float Rad2Deg = kRad2Deg;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  /// Smallest positive float (a denormal), used by Approximately.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  static float Clamp01(float value);
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Abs(float f) { return f < 0 ? -f : f; }

  /// a + (b − a) · clamp01(t).
  static float Lerp(float a, float b, float t);
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where value lies between a and b, clamped to 0..1; 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  /// Moves current towards target by at most maxDelta; never passes target
  /// (a negative maxDelta moves away).
  static float MoveTowards(float current, float target, float maxDelta);
  /// MoveTowards for angles in degrees, taking the short way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  /// Shortest signed difference target − current in degrees, in -180..180.
  static float DeltaAngle(float current, float target);
  /// Lerp of angles in degrees along the short way round, t clamped to 0..1.
  static float LerpAngle(float a, float b, float t);
  /// t wrapped into 0..length (t − floor(t/length)·length); length ≤ 0 gives 0.
  static float Repeat(float t, float length);
  /// Goes 0 → length → 0 as t grows by 2·length; length ≤ 0 gives 0.
  static float PingPong(float t, float length);
  /// |b − a| < max(1e-6 · max(|a|, |b|), 8 · Epsilon).
  static bool Approximately(float a, float b);
  /// +1 for f ≥ 0 (so Sign(0) = +1), else −1.
  static float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

  /// Nearest integer, halves to even (2.5 → 2, 3.5 → 4, −2.5 → −2).
  static float Round(float f);
  static int FloorToInt(float f);  ///< FloatToInt32(floor(f))
  static int CeilToInt(float f);   ///< FloatToInt32(ceil(f))
  static int RoundToInt(float f);  ///< FloatToInt32(Round(f)): halves to even

  /// Float to 32-bit integer with the game's cast rules: truncation toward zero;
  /// NaN gives 0; +∞, −∞ and anything outside the int32 range give INT32_MIN.
  static std::int32_t FloatToInt32(float f);
  /// Same rules for a double.
  static std::int32_t DoubleToInt32(double d);
  /// 32-bit two's-complement product that wraps on overflow (INT32_MIN² = 0).
  static std::int32_t WrappingMul(std::int32_t a, std::int32_t b);
  /// a · b rounded to single precision, then FloatToInt32: `(int)(100 * 0.66f)` is 66,
  /// and 100 · 0.29f is 29 here although the double product truncates to 28.
  static std::int32_t MulToInt(float a, float b);

  /// Camera angle limit: angle wrapped by steps of 360 into −360..360, then clamped to
  /// min..max. Values already in −360..360 are unchanged before the clamp.
  static float ClampAngle(float angle, float min, float max);
  /// 2t² for t < 0.5, else 1 − (2 − 2t)² / 2.
  static float EaseInOutQuad(float t);

  /// Critically damped smoothing towards target; `velocity` is read and updated (units
  /// per second). smoothTime is floored at 0.0001 s; maxSpeed limits the rate (use
  /// Infinity for none). The result never passes target.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  /// The same smoother starting from a rate of 0 on every call, with no rate limit:
  /// ω = 2/S (S floored at 0.0001), x = ω·dt, e = 1/(1 + x + 0.48x² + 0.235x³),
  /// result = T + (current − T)·(1 + ω·dt)·e, and T itself if that passes beyond T.
  static float SmoothDampNoCarry(float current, float target, float smoothTime, float deltaTime);
};

}  // namespace dj
