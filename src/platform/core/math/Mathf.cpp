// Mathf: scalar helpers (clamps, interpolation, angles, rounding, conversions, smoothing).
#include "platform/core/math/Mathf.h"

#include <cmath>

namespace dj {

// Provides stateless scalar helpers that build on each other: Clamp bounds the interpolation and
// wrapping results, Repeat underlies the short-way angle functions, and the float-to-integer
// conversions all end in DoubleToInt32. SmoothDamp's caller carries the velocity from call to
// call. A NaN value fails both comparisons in Clamp and comes back as NaN.
float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
int Mathf::Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
  // Wraps the difference into 0..360, then turns the upper half into the negative short way: from
  // 10 to 350 is 340, so -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Returns target itself rather than current + delta, so the result can differ from current by a
  // whole turn.
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at an unwrapped goal, so the result may leave 0..360: 350 towards 20 by 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::Repeat(float t, float length) {
  // Written as a negation so that a NaN length also gives 0.
  if (!(length > 0)) return 0;
  // floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
  // rounding slips, and the result can equal length.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  if (!(length > 0)) return 0;
  // With length 3, t = 5 stays 5 within the period of 6 and folds back to 3 - 2 = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

bool Mathf::Approximately(float a, float b) {
  // The comparison is strict, so equal zeros pass only through the Epsilon term; the relative part
  // is 0 there.
  return std::abs(b - a) < Max(1e-6f * Max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float f) {
  if (!std::isfinite(f)) return f;
  float lower = std::floor(f);
  float diff = f - lower;  // exact for every float
  if (diff > 0.5f) return lower + 1.0f;
  if (diff < 0.5f) return lower;
  // An exact half goes to the even neighbour: -2.5 has lower -3, which is odd, so the result is
  // -2.
  return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1.0f;
}

int Mathf::FloorToInt(float f) { return FloatToInt32(std::floor(f)); }
int Mathf::CeilToInt(float f) { return FloatToInt32(std::ceil(f)); }
int Mathf::RoundToInt(float f) { return FloatToInt32(Round(f)); }

// Widening to double is exact, so the range test there sees the same value.
std::int32_t Mathf::FloatToInt32(float f) { return DoubleToInt32(f); }

std::int32_t Mathf::DoubleToInt32(double d) {
  // NaN would fail both range comparisons and reach the cast, which is undefined for it.
  if (std::isnan(d)) return 0;
  // Both bounds are exact powers of two; the truncated value fits iff d lies in
  // (−2^31 − 1, 2^31).
  if (d >= 2147483648.0 || d <= -2147483649.0) return INT32_MIN;
  return static_cast<std::int32_t>(d);
}

std::int32_t Mathf::WrappingMul(std::int32_t a, std::int32_t b) {
  // Unsigned arithmetic wraps by definition; the conversion back is modular in C++20.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t Mathf::MulToInt(float a, float b) {
  volatile float product = a * b;  // force single-precision rounding of the product
  return FloatToInt32(product);
}

float Mathf::ClampAngle(float angle, float min, float max) {
  if (std::isfinite(angle)) {
    // Same result as repeatedly adding or subtracting 360 until inside −360..360.
    if (angle > 360.0f) {
      angle = std::fmod(angle, 360.0f);
      // Stepping down from 720 would stop at 360, which is still in range, so a zero remainder
      // becomes 360 and not 0.
      if (angle == 0) angle = 360.0f;
    } else if (angle < -360.0f) {
      angle = std::fmod(angle, 360.0f);
      if (angle == 0) angle = -360.0f;
    }
  }
  return Clamp(angle, min, max);
}

float Mathf::EaseInOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  float u = 2.0f - 2.0f * t;
  // Mirrors the first half and meets it at 0.5: t = 0.75 gives u = 0.5 and the result 0.875.
  return 1.0f - u * u / 2.0f;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of exp(-x), the decay over this step.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // Kept because target is shifted below, while the overshoot test needs the real one.
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to maxSpeed * smoothTime is what limits the speed; target then moves to
  // match the shortened distance.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  // Uses the old velocity, so it must run before the next line overwrites it.
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Overshoot: the result lies beyond the target, seen from where we started.
  if ((originalTarget - current) * (out - originalTarget) > 0) {
    out = originalTarget;
    // Clears the rate so the next call does not carry on past the target.
    velocity = 0;
  }
  return out;
}

float Mathf::SmoothDampNoCarry(float current, float target, float smoothTime, float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float delta = current - target;
  // SmoothDamp's formula with velocity 0. From 10 to 0 with smoothTime 1 and deltaTime 0.5: omega
  // = 2, x = 1, e is about 0.368, and the result about 7.37.
  float out = target + delta * (1.0f + omega * deltaTime) * e;
  // Passing beyond the target means ending on the other side of it from where we started.
  if ((delta > 0 && out < target) || (delta < 0 && out > target)) out = target;
  return out;
}

}  // namespace dj
