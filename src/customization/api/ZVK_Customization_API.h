// ZVK_Customization_API: static customisation operations on a vehicle controller (assists,
// limits, suspension, cambers, colours, wheels) and the saved handling settings: one store
// key per value, named after the vehicle's object ("<name>_FrontCamber", ...).
#pragma once

#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

class SceneObject;

class ZVK_Customization_API {
 public:
  ZVK_Customization_API() = delete;
  using V = ZVK_CarControllerV4*;

  /// Entering: no control, the dashboard's Customization view; leaving: previews off,
  /// control back, the Full view. The chase camera goes to TPS either way.
  static void SetCustomizationMode(V vehicle, bool state);
  static void SetSmokeParticle(V vehicle, bool state);
  static void SetExhaustFlame(V vehicle, bool state);
  /// Every active wheel's particle systems take (r, g, b) and keep their own alpha.
  static void SetSmokeColor(V vehicle, int indexOfGroundMaterial, Color color);
  /// Low beams on; every active head and high-beam lamp gets `color`.
  static void SetHeadlightsColor(V vehicle, Color color);
  static void SetFrontCambers(V vehicle, float angle);
  /// Every active wheel that is not a front wheel (extra rear wheels included).
  static void SetRearCambers(V vehicle, float angle);
  /// Hides each wheel model's own mesh and children and adds a copy of `wheel` in its
  /// world pose; with applyRadius the wheel colliders take the copy's size.
  static void ChangeWheels(V vehicle, SceneObject* wheel, bool applyRadius);
  /// Spring target = 1 − value clamped to 0..1.
  static void SetFrontSuspensionsTargetPos(V vehicle, float value);
  static void SetRearSuspensionsTargetPos(V vehicle, float value);
  static void SetAllSuspensionsTargetPos(V vehicle, float value);
  /// m; 0.01 or less becomes 0.05. The rear one also sets the extra rear wheels.
  static void SetFrontSuspensionsDistances(V vehicle, float distance);
  static void SetRearSuspensionsDistances(V vehicle, float distance);
  static void SetFrontSuspensionsSpringForce(V vehicle, float value);
  static void SetRearSuspensionsSpringForce(V vehicle, float value);
  static void SetFrontSuspensionsSpringDamper(V vehicle, float value);
  static void SetRearSuspensionsSpringDamper(V vehicle, float value);
  static void SetDrivetrainMode(V vehicle, ZVK_CarControllerV4::WheelType mode);
  static void SetGearShiftingThreshold(V vehicle, float value);
  static void SetClutchThreshold(V vehicle, float value);
  static void SetCounterSteering(V vehicle, bool state);
  static void SetSteeringLimit(V vehicle, bool state);
  static void SetNOS(V vehicle, bool state);
  static void SetTurbo(V vehicle, bool state);
  static void SetUseExhaustFlame(V vehicle, bool state);
  static void SetRevLimiter(V vehicle, bool state);
  static void SetESP(V vehicle, bool state);
  static void SetABS(V vehicle, bool state);
  static void SetTCS(V vehicle, bool state);
  static void SetSH(V vehicle, bool state);
  static void SetSHStrength(V vehicle, float value);
  static void SetTransmission(V vehicle, bool automatic);
  /// km/h, clamped to 10..400.
  static void SetMaximumSpeed(V vehicle, float value);
  /// N·m, clamped to 50..50000.
  static void SetMaximumTorque(V vehicle, float value);
  /// N·m, clamped to 0..50000.
  static void SetMaximumBrake(V vehicle, float value);
  static void Repair(V vehicle);

  /// Writes the handling settings under the vehicle's object name (no flush).
  static void SaveStats(V vehicle);
  /// Reads them back through the setters; absent keys keep the current values.
  static void LoadStats(V vehicle);
  /// Copies `defaultCar`'s settings onto `vehicle`, white colours, then saves.
  static void ResetStats(V vehicle, V defaultCar);

 private:
  static bool CheckVehicle(V vehicle);
};

}  // namespace dj
