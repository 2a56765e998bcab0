// ZVK_DashboardInputs: vehicle values into the dashboard's state and needles.
#include "vehicle/dashboard/ZVK_DashboardInputs.h"

#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Each frame Update picks the active player vehicle, mirrors its values into the public state
// fields and turns the needles that are assigned. Without a vehicle, or while its `canControl` is
// off or `externalController` is set, Update returns early, and the last values, gauges and needle
// angles stay as they were. Each needle's value is scaled to degrees, and TurnNeedle applies them
// with the sign flipped.
DJ_REGISTER(ZVK_DashboardInputs) {
  using D = ZVK_DashboardInputs;
  t.Field("vehicle", &D::vehicle);
  t.Field("autoAssignVehicle", &D::autoAssignVehicle);
  t.Field("RPMNeedle", &D::RPMNeedle);
  t.Field("KMHNeedle", &D::KMHNeedle);
  t.Field("turboNeedle", &D::turboNeedle);
  t.Field("NoSNeedle", &D::NoSNeedle);
  t.Field("heatNeedle", &D::heatNeedle);
  t.Field("fuelNeedle", &D::fuelNeedle);
  t.Field("turboGauge", &D::turboGauge);
  t.Field("NOSGauge", &D::NOSGauge);
  t.Field("heatGauge", &D::heatGauge);
  t.Field("fuelGauge", &D::fuelGauge);
  t.State("RPMNeedleRotation", &D::RPMNeedleRotation);
  t.State("KMHNeedleRotation", &D::KMHNeedleRotation);
  t.State("BoostNeedleRotation", &D::BoostNeedleRotation);
  t.State("NoSNeedleRotation", &D::NoSNeedleRotation);
  t.State("heatNeedleRotation", &D::heatNeedleRotation);
  t.State("fuelNeedleRotation", &D::fuelNeedleRotation);
  t.State("RPM", &D::RPM);
  t.State("KMH", &D::KMH);
  t.State("direction", &D::direction);
  t.State("Gear", &D::Gear);
  t.State("changingGear", &D::changingGear);
  t.State("NGear", &D::NGear);
  t.State("ABS", &D::ABS);
  t.State("ESP", &D::ESP);
  t.State("Park", &D::Park);
  t.State("Headlights", &D::Headlights);
  t.State("indicators", &D::indicators);
}

void ZVK_DashboardInputs::ShowGauge(SceneObject* gauge, bool on) {
  // SetActive is called only on a change, since this runs every frame.
  if (gauge && gauge->activeSelf() != on) gauge->SetActive(on);
}

void ZVK_DashboardInputs::TurnNeedle(SceneObject* needle, float degrees) {
  if (!needle) return;
  // Local angles, so a gauge's pivot above the needle can hold the dial's start angle.
  const Vector3 e = needle->transform().localEulerAngles();
  // Only z is replaced, so a tilt set on the needle's x or y is kept.
  needle->transform().SetLocalEulerAngles({e.x, e.y, -degrees});
}

void ZVK_DashboardInputs::Update() {
  ZVK_CarControllerV4* active = autoAssignVehicle ? ZVKSceneManager()->activePlayerVehicle.get() : nullptr;
  // Overwritten every frame, with null when autoAssignVehicle is off, so a vehicle assigned
  // elsewhere does not last.
  vehicle = active;
  ZVK_CarControllerV4* v = active;
  if (!v || !v->canControl || v->externalController) return;

  ShowGauge(NOSGauge.get(), v->useNOS);
  ShowGauge(turboGauge.get(), v->useTurbo);
  ShowGauge(heatGauge.get(), v->useEngineHeat);
  ShowGauge(fuelGauge.get(), v->useFuelConsumption);

  RPM = v->engineRPM;
  KMH = v->speed;
  direction = v->direction;
  Gear = static_cast<float>(v->currentGear);
  changingGear = v->changingGear;
  NGear = v->NGear;
  ABS = v->ABSAct;
  ESP = v->ESPAct;
  Park = v->handbrakeInput > 0.1f;
  Headlights = v->lowBeamHeadLightsOn || v->highBeamHeadLightsOn;
  indicators = v->indicatorsOn;

  if (SceneObject* n = RPMNeedle.get()) {
    // 50 rev/min per degree: 3000 gives 60, and from 9000 up the needle rests at 180.
    RPMNeedleRotation = Mathf::Clamp(v->engineRPM / 50.0f, 0.0f, 180.0f);
    TurnNeedle(n, RPMNeedleRotation);
  }
  if (SceneObject* n = KMHNeedle.get()) {
    // One degree per displayed unit: 100 km/h gives 100 degrees, or 62 in the other unit; KMH
    // itself stays in km/h.
    KMHNeedleRotation = Settings()->units == ZVK_Settings::Units::KMH ? v->speed : v->speed * 0.62f;
    TurnNeedle(n, KMHNeedleRotation);
  }
  if (SceneObject* n = turboNeedle.get()) {
    // A boost of 30 is a sweep of 270 degrees, so 15 gives 135; nothing here clamps it.
    BoostNeedleRotation = v->turboBoost / 30.0f * 270.0f;
    TurnNeedle(n, BoostNeedleRotation);
  }
  if (SceneObject* n = NoSNeedle.get()) {
    NoSNeedleRotation = v->NoS / 100.0f * 270.0f;
    TurnNeedle(n, NoSNeedleRotation);
  }
  if (SceneObject* n = heatNeedle.get()) {
    heatNeedleRotation = v->engineHeat / 110.0f * 270.0f;
    TurnNeedle(n, heatNeedleRotation);
  }
  if (SceneObject* n = fuelNeedle.get()) {
    // A tank of 60 holding 20 gives 90 degrees; the capacity test avoids a division by zero.
    fuelNeedleRotation = v->fuelTankCapacity > 0 ? v->fuelTank / v->fuelTankCapacity * 270.0f : 0.0f;
    TurnNeedle(n, fuelNeedleRotation);
  }
}

}  // namespace dj
