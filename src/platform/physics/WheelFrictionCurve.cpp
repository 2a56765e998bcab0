// WheelFrictionCurve: evaluation of the piecewise smooth tyre curve.
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER_RECORD(WheelFrictionCurve) {
  t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
  t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
  t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
  t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
  t.Field("stiffness", &WheelFrictionCurve::stiffness);
}

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  const float es = std::max(extremumSlip, 1e-4f);
  const float ev = std::max(extremumValue, 0.0f);
  const float as = std::max(asymptoteSlip, es);
  const float av = std::max(asymptoteValue, 0.0f);
  if (s <= es) {
    // Quadratic ease-out: slope 2·ev/es at zero slip, level at the peak.
    const float t = s / es;
    return ev * t * (2.0f - t);
  }
  if (s >= as) return av;
  // Smoothstep from the peak down (or up) to the plateau, level at both ends.
  const float u = (s - es) / (as - es);
  return ev + (av - ev) * u * u * (3.0f - 2.0f * u);
}

float WheelFrictionCurve::Peak() const { return std::max(std::max(extremumValue, asymptoteValue), 0.0f); }

}  // namespace dj
