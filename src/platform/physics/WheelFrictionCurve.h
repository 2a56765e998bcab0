// WheelFrictionCurve: the tyre's friction coefficient as a function of slip. The curve rises
// smoothly from (0, 0) to (extremumSlip, extremumValue), falls smoothly to
// (asymptoteSlip, asymptoteValue) and stays flat beyond; the force is value × stiffness × load.
#pragma once

#include "platform/core/TypeInfo.h"

namespace dj {

struct WheelFrictionCurve {
  DJ_RECORD(WheelFrictionCurve)
  float extremumSlip = 0.4f;    ///< slip of the peak (forward: ratio, sideways: radians)
  float extremumValue = 1.0f;   ///< friction coefficient at the peak
  float asymptoteSlip = 0.8f;   ///< slip from which the curve stays flat
  float asymptoteValue = 0.5f;  ///< friction coefficient of a fully sliding tyre
  float stiffness = 1.0f;       ///< multiplier of the whole curve (surface grip, flat tyres)

  /// Friction coefficient (without stiffness) at |slip|. Bad values (negative, or an
  /// asymptote before the extremum) are read as the nearest sane curve.
  float Evaluate(float slip) const;
  /// The larger of the two plateau values: the peak coefficient (without stiffness).
  float Peak() const;
};

}  // namespace dj
