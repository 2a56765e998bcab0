// ZVK_CustomizationData: the handling and appearance settings of a loadout (suspension,
// cambers, thresholds, assist flags, headlight and tyre-smoke colours). A plain record
// saved inside the loadout's JSON text.
#pragma once

#include "platform/core/TypeInfo.h"
#include "platform/core/math/Color.h"

namespace dj {

struct ZVK_CustomizationData {
  DJ_RECORD(ZVK_CustomizationData)
  /// False until the customization manager has filled the record from the vehicle once.
  bool initialized = false;
  float suspensionDistanceFront = 0.2f;  ///< m
  float suspensionDistanceRear = 0.2f;   ///< m
  float suspensionSpringForceFront = 55000;  ///< N/m
  float suspensionSpringForceRear = 55000;   ///< N/m
  float suspensionDamperFront = 3500;  ///< N·s/m
  float suspensionDamperRear = 3500;   ///< N·s/m
  float suspensionTargetFront = 0.5f;  ///< 0..1 (applied as 1 − value)
  float suspensionTargetRear = 0.5f;
  float cambersFront = 0;  ///< degrees
  float cambersRear = 0;   ///< degrees
  float gearShiftingThreshold = 0.8f;
  float clutchThreshold = 0.1f;
  bool counterSteering = true;
  bool steeringLimiter = true;
  bool ABS = false;
  bool ESP = false;
  bool TCS = false;
  bool SH = false;
  bool NOS = false;
  bool revLimiter = false;
  bool automaticTransmission = false;
  Color headlightColor{1, 1, 1, 1};
  Color wheelSmokeColor{1, 1, 1, 1};
};

/// The engine's colour equality: the squared channel differences sum below 1e-10.
inline bool ColorsEqual(const Color& a, const Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace dj
