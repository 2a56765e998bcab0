// ZVK_DashboardInputs: copies what the dashboard shows from the active player vehicle
// each frame (engine and road speed, gear, assists, handbrake, lights, indicators) and
// turns the gauge needles; optional gauges show only for features the vehicle uses.
#pragma once

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_DashboardInputs : public ZVK_Core {
  DJ_TYPE(ZVK_DashboardInputs, ZVK_Core)
 public:
  Ref<ZVK_CarControllerV4> vehicle;
  /// Follow the scene manager's active player vehicle (off: shows nothing).
  bool autoAssignVehicle = true;
  Ref<SceneObject> RPMNeedle, KMHNeedle, turboNeedle, NoSNeedle, heatNeedle, fuelNeedle;
  Ref<SceneObject> turboGauge, NOSGauge, heatGauge, fuelGauge;
  // State: needle angles in degrees.
  float RPMNeedleRotation = 0, KMHNeedleRotation = 0, BoostNeedleRotation = 0, NoSNeedleRotation = 0;
  float heatNeedleRotation = 0, fuelNeedleRotation = 0;
  float RPM = 0, KMH = 0;  // state: rev/min, km/h
  int direction = 1;
  float Gear = 0;
  bool changingGear = false, NGear = false, ABS = false, ESP = false, Park = false, Headlights = false;
  ZVK_CarControllerV4::IndicatorsOn indicators = ZVK_CarControllerV4::IndicatorsOn::Off;

  void Update() override;

 private:
  static void ShowGauge(SceneObject* gauge, bool on);
  static void TurnNeedle(SceneObject* needle, float degrees);
};

}  // namespace dj
