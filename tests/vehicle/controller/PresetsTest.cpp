// The three settings assets as shipped, their fallback when missing, and behaviour
// presets: selection, switches, clamps, overrides and run-time switching.
#include "../VehicleFixture.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_InitialSettings.h"

namespace dj::test {

using SettingsAssets = VehicleFixture;

TEST_F(SettingsAssets, ShippedAssetsLoadCleanly) {
  ZVK_Settings* settings = ZVK_Settings::Instance();
  ZVK_GroundMaterials* ground = ZVK_GroundMaterials::Instance();
  ZVK_InitialSettings* initial = ZVK_InitialSettings::Instance();
  EXPECT_EQ(settings->path(), "ZVK Assets/ZVK_Settings");
  EXPECT_EQ(ground->path(), "ZVK Assets/ZVK_GroundMaterials");
  EXPECT_EQ(initial->path(), "ZVK Assets/ZVK_InitialSettings");
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(ZVK_Settings::Instance(), settings) << "loaded once";

  // Presets range from a forgiving arcade setting with every assist to a loose drift.
  ASSERT_GE(settings->behaviorTypes.size(), 2u);
  // The first and last presets are looked up by position, here and in
  // WheelsTakeThePresetFrictionCurves, which takes the last one as the drift preset. Reordering
  // the asset breaks both tests.
  const auto& arcade = settings->behaviorTypes.front();
  EXPECT_TRUE(arcade.ABS && arcade.ESP && arcade.TCS && arcade.steeringHelper && arcade.tractionHelper &&
              arcade.angularDragHelper && arcade.counterSteering && arcade.limitSteering);
  const auto& drift = settings->behaviorTypes.back();
  EXPECT_TRUE(drift.applyExternalWheelFrictions);
  EXPECT_FALSE(drift.ABS || drift.ESP || drift.TCS);
  EXPECT_EQ(settings->selectedBehaviorType(), &settings->behaviorTypes[0]);

  // The surface table: asphalt first, then grass, sand, dirt and a deflating spike strip.
  const char* names[] = {"Asphalt", "Grass", "Sand", "Dirt", "SpikeStrip"};
  ASSERT_GE(ground->frictions.size(), 5u);
  // The row order is part of the contract: the wheel tests write groundIndex as a plain number,
  // such as 1 for grass or 2 for sand. Of these five rows just the last one deflates tyres.
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(ground->frictions[i].groundMaterial.get(), nullptr) << i;
    EXPECT_EQ(ground->frictions[i].groundMaterial->path(), std::string("ZVK Assets/Surfaces/") + names[i]);
    EXPECT_EQ(ground->frictions[i].deflate, i == 4) << names[i];
  }
  EXPECT_LT(ground->frictions[1].sidewaysStiffness, ground->frictions[0].sidewaysStiffness);
  EXPECT_FLOAT_EQ(initial->suspensionSpring, 45000);
  EXPECT_EQ(initial->interpolation, RigidbodyInterpolation::Interpolate);
}

TEST_F(SettingsAssets, MissingAssetFallsBackToDefaultsWithOneError) {
  // The cached assets have to go first; otherwise Instance() could hand back one that was already
  // loaded and the bad root would not be noticed.
  Resources::Clear();
  Resources::SetRoot("/nonexistent");
  ZVK_GroundMaterials* ground = ZVK_GroundMaterials::Instance();
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(ground->frictions.empty());
  EXPECT_TRUE(log.Contains("ZVK Assets/ZVK_GroundMaterials"));
  EXPECT_FLOAT_EQ(ground->Entry(3).forwardStiffness, 1) << "an empty table reads as a default surface";
  ZVK_Settings* settings = ZVK_Settings::Instance();
  EXPECT_EQ(settings->selectedBehaviorType(), nullptr) << "index 0 of an empty preset list is none, not a crash";
  // One error for each of the two assets asked for so far, the ground materials and the settings.
  // Asking for the settings again must not add a third, since the fallback object is kept.
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
  ZVK_Settings::Instance();
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

class Presets : public VehicleFixture {
 protected:
  /// Makes the settings hold exactly one preset with the type's construction defaults.
  ZVK_Settings::BehaviorType& DefaultPreset() {
    // The returned reference points into behaviorTypes, so it dangles once the vector is assigned
    // again or grows.
    ZVK_Settings* s = ZVK_Settings::Instance();
    s->behaviorTypes.assign(1, ZVK_Settings::BehaviorType{});
    s->behaviorSelectedIndex = 0;
    s->overrideBehavior = true;
    return s->behaviorTypes[0];
  }
  // Builds a car whose tuning lies outside the limits of a default preset, so that a clamp is
  // visible: a delay of 0.35 comes down to 0.15, the front anti-roll goes from 500 up to 1000, and
  // the high-speed angle from 5 up to 20. With ownBehavior true the same values must survive. They
  // are set while the lifecycle is held, because the preset is applied when the car starts.
  ZVK_CarControllerV4* Car(bool ownBehavior = false) {
    engine.HoldLifecycle();
    SceneObject* o = engine.activeScene().CreateObject("Car");
    o->AddComponent<Rigidbody>();
    auto* c = o->AddComponent<ZVK_CarControllerV4>();
    c->overrideBehavior = ownBehavior;
    c->gearShiftingDelay = 0.35f;
    c->antiRollFrontHorizontal = 500;
    c->counterSteeringFactor = 3;
    c->steeringSensitivityFactor = 0.1f;
    c->highspeedsteerAngle = 5;
    c->ABS = c->ESP = c->TCS = true;
    engine.ReleaseLifecycle();
    return c;
  }
};

TEST_F(Presets, DefaultPresetClampsTuningAtCreation) {
  DefaultPreset();
  auto* c = Car();
  EXPECT_FLOAT_EQ(c->gearShiftingDelay, 0.15f);
  EXPECT_FLOAT_EQ(c->antiRollFrontHorizontal, 1000);
  // Car() does not set the rear value, so this covers the minimum on a field left at its own
  // default.
  EXPECT_FLOAT_EQ(c->antiRollRearHorizontal, 1000);
  EXPECT_FLOAT_EQ(c->counterSteeringFactor, 1);
  EXPECT_FLOAT_EQ(c->steeringSensitivityFactor, 0.5f);
  EXPECT_FLOAT_EQ(c->highspeedsteerAngle, 20);
  EXPECT_FALSE(c->ABS || c->ESP || c->TCS) << "switches come from the preset";
  EXPECT_FLOAT_EQ(c->Rigid()->angularDrag, 0.1f);
  EXPECT_FLOAT_EQ(c->steerAngleCurve.Evaluate(50), 20) << "the preset's curve";
  // Applying again is stable.
  c->CheckBehavior();
  EXPECT_FLOAT_EQ(c->gearShiftingDelay, 0.15f);
  EXPECT_FLOAT_EQ(c->counterSteeringFactor, 1);
}

TEST_F(Presets, VehicleOverrideAndGlobalOffLeaveValuesAlone) {
  DefaultPreset();
  auto* own = Car(true);
  EXPECT_FLOAT_EQ(own->gearShiftingDelay, 0.35f);
  EXPECT_TRUE(own->ABS);
  // With the global switch off, selectedBehaviorType() returns null even though the list still
  // holds a preset, so the next car keeps its 500 and its ESP without needing an override of its
  // own.
  ZVK_Settings::Instance()->overrideBehavior = false;
  EXPECT_EQ(ZVK_Settings::Instance()->selectedBehaviorType(), nullptr);
  auto* free = Car();
  EXPECT_FLOAT_EQ(free->antiRollFrontHorizontal, 500);
  EXPECT_TRUE(free->ESP);
}

TEST_F(Presets, SwitchingAtRunTimeReappliesToEnabledVehicles) {
  ZVK_Settings* s = ZVK_Settings::Instance();
  ASSERT_GE(s->behaviorTypes.size(), 4u);
  auto* c = Car();
  auto* own = Car(true);
  // A copy, not a reference: SetBehavior works on the car's own curve, and a reference would
  // compare that curve with itself.
  const AnimationCurve before = c->steerAngleCurve;
  // Pick the first shipped preset with Simple steering: the curve is kept.
  int simple = -1;
  for (size_t i = 0; i < s->behaviorTypes.size(); ++i)
    if (s->behaviorTypes[i].steeringType == ZVK_CarControllerV4::SteeringType::Simple) simple = static_cast<int>(i);
  ASSERT_GE(simple, 0);
  // The change reaches vehicles that are already running within this call; no frame passes before
  // the checks.
  ZVK_SceneManager::Instance()->SetBehavior(simple);
  EXPECT_EQ(c->steeringType, ZVK_CarControllerV4::SteeringType::Simple);
  EXPECT_EQ(c->steerAngleCurve.keys(), before.keys());
  EXPECT_EQ(c->ABS, s->behaviorTypes[simple].ABS);
  EXPECT_EQ(c->ESP, s->behaviorTypes[simple].ESP);
  // The preset gives an upper limit for the delay and not a value to copy, so the check is an
  // inequality.
  EXPECT_LE(c->gearShiftingDelay, s->behaviorTypes[simple].gearShiftingDelayMaximum);
  EXPECT_TRUE(own->ESP) << "a vehicle with its own behaviour is never changed";
  // A disabled vehicle does not follow.
  c->SetEnabled(false);
  // The car stays on Simple because the switch passes over disabled vehicles.
  ZVK_SceneManager::Instance()->SetBehavior(static_cast<int>(s->behaviorTypes.size()) - 1);
  EXPECT_EQ(c->steeringType, ZVK_CarControllerV4::SteeringType::Simple);
}

TEST_F(Presets, WheelsTakeThePresetFrictionCurves) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr);
  Frames(2);
  ZVK_Settings* s = ZVK_Settings::Instance();
  const int last = static_cast<int>(s->behaviorTypes.size()) - 1;
  ZVK_SceneManager::Instance()->SetBehavior(last);
  const auto& b = s->behaviorTypes[static_cast<size_t>(last)];
  // The curves are read from the physics wheel straight after SetBehavior, so the switch itself
  // must push them there rather than leave it to the next step.
  WheelCollider* wc = car->FrontLeftWheelCollider->GetWheelCollider();
  EXPECT_FLOAT_EQ(wc->sidewaysFriction.extremumSlip, b.sidewaysExtremumSlip);
  EXPECT_FLOAT_EQ(wc->forwardFriction.asymptoteSlip, b.forwardAsymptoteSlip);
  // Unlike the curves, driftMode is checked after a frame has run, which gives the wheels time to
  // apply their frictions under the new preset.
  Frames(1);
  EXPECT_TRUE(car->driftMode) << "the drift preset uses the drift frictions";
}

}  // namespace dj::test
