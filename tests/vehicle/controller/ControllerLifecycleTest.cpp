// The controller's creation clamps and hand-overs, the enable reset, the spawned and
// destroyed events, the input-manager handlers and the player-collision event.
#include "../VehicleFixture.h"

#include "platform/physics/Collision.h"

namespace dj::test {

namespace {
/// A bare controller (no body, no wheels) with the given fields set before Awake.
template <class F>
ZVK_CarControllerV4* BareController(Engine& engine, F&& set) {
  // `set` runs between adding the component and releasing the lifecycle, so the values it writes
  // are the ones that creation clamps and reads. Fields written after this function returns miss
  // that stage.
  engine.HoldLifecycle();
  SceneObject* o = engine.activeScene().CreateObject("Bare");
  auto* c = o->AddComponent<ZVK_CarControllerV4>();
  set(*c);
  engine.ReleaseLifecycle();
  return c;
}
}  // namespace

using ControllerCreation = VehicleFixture;

TEST_F(ControllerCreation, ClampsEngineInertiaAndShiftThreshold) {
  // Inertia below 0.02 is raised to 0.02, and the threshold is held between 0.25 and 1. The last
  // two rows show that values inside the range, and those exactly on a limit, come through
  // unchanged.
  struct Case {
    float inertia, expectedInertia, threshold, expectedThreshold;
  } cases[] = {
      {0.5f, 0.15f, 2.0f, 1.0f},    // above 0.4 falls back to 0.15, not to 0.4
      {0.01f, 0.02f, 0.1f, 0.25f},
      {0.3f, 0.3f, 0.6f, 0.6f},
      {0.4f, 0.4f, 0.25f, 0.25f},
  };
  for (const Case& k : cases) {
    // The parameter `c` hides the outer `c`, which has no value yet while this lambda runs.
    auto* c = BareController(engine, [&](ZVK_CarControllerV4& c) {
      c.engineInertia = k.inertia;
      c.gearShiftingThreshold = k.threshold;
    });
    EXPECT_FLOAT_EQ(c->engineInertia, k.expectedInertia) << "inertia " << k.inertia;
    EXPECT_FLOAT_EQ(c->gearShiftingThreshold, k.expectedThreshold) << "threshold " << k.threshold;
  }
}

TEST_F(ControllerCreation, SampleCarHandsModelsToWheelsAndStartsRunning) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr) << Errors();
  EXPECT_TRUE(car->engineRunning);
  EXPECT_FLOAT_EQ(car->fuelInput, 1);
  EXPECT_FLOAT_EQ(car->orgSteerAngle, 40);
  EXPECT_FLOAT_EQ(car->oldEngineTorque, car->maxEngineTorque);
  EXPECT_FLOAT_EQ(car->Rigid()->maxAngularVelocity, 6);
  EXPECT_NE(car->transform().Find("All Contact Particles"), nullptr);
  EXPECT_EQ(car->AllWheelColliders().size(), 4u);
  Frames(2);  // the wheels take their power role in their first step
  // The wheel model is replaced by a pivot holding the model.
  SceneObject* pivot = car->FrontLeftWheelCollider->wheelModel.get();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name(), "Pivot_FL");
  // The model stays the object that the controller refers to. Only the wheel's own reference now
  // points at the pivot, with the model as its first child.
  EXPECT_EQ(pivot->transform().GetChild(0)->gameObject(), car->FrontLeftWheelTransform.get());
  // Default roles: fronts steer and brake, rears handbrake and brake at 0.75.
  EXPECT_TRUE(car->FrontRightWheelCollider->canSteer);
  EXPECT_FALSE(car->RearLeftWheelCollider->canSteer);
  EXPECT_TRUE(car->RearRightWheelCollider->canHandbrake);
  EXPECT_FLOAT_EQ(car->RearRightWheelCollider->brakingMultiplier, 0.75f);
  EXPECT_FLOAT_EQ(car->FrontLeftWheelCollider->brakingMultiplier, 1);
  // RWD by default: only the rear pair is powered.
  EXPECT_TRUE(car->RearLeftWheelCollider->canPower);
  EXPECT_FALSE(car->FrontLeftWheelCollider->canPower);
  EXPECT_EQ(car->poweredWheels, 2);
}

TEST_F(ControllerCreation, MissingCurvesAreFilledIn) {
  auto* c = BareController(engine, [](ZVK_CarControllerV4& c) {
    c.overrideBehavior = true;  // keep the preset's curve out of it
    c.steerAngleCurve = AnimationCurve();
  });
  ASSERT_EQ(c->steerAngleCurve.length(), 3);
  // The filled-in curve falls from 40 at 0 to 10 at 120 and 7 at 300, so a flat replacement would
  // fail here.
  EXPECT_FLOAT_EQ(c->steerAngleCurve.Evaluate(0), 40);
  EXPECT_FLOAT_EQ(c->steerAngleCurve.Evaluate(120), 10);
  EXPECT_FLOAT_EQ(c->steerAngleCurve.Evaluate(300), 7);
  // A vehicle authored without a torque curve gets one from its engine parameters.
  ASSERT_EQ(c->engineTorqueCurve.length(), 3);
  EXPECT_FLOAT_EQ(c->engineTorqueCurve.Evaluate(5500), 300);
}

TEST_F(ControllerCreation, EngineOffWithoutRunAtAwake) {
  auto* c = BareController(engine, [](ZVK_CarControllerV4& c) { c.RunEngineAtAwake = false; });
  EXPECT_FALSE(c->engineRunning);
  EXPECT_FLOAT_EQ(c->fuelInput, 0);
  // An externally controlled vehicle starts with its engine running even though RunEngineAtAwake
  // is false, the same setting that left the one above switched off.
  auto* e = BareController(engine, [](ZVK_CarControllerV4& c) {
    c.RunEngineAtAwake = false;
    c.externalController = true;
  });
  EXPECT_TRUE(e->engineRunning);
}

using ControllerEvents = VehicleFixture;

TEST_F(ControllerEvents, SpawnedOncePerEnableAtEndOfFrame) {
  int spawned = 0;
  ZVK_CarControllerV4* last = nullptr;
  // The event is static and outlives the test, while the lambda refers to local variables. `this`
  // is the key by which RemoveAll takes the handler off again at the end, before those locals are
  // gone.
  ZVK_CarControllerV4::OnZVKPlayerSpawned.Add([&](ZVK_CarControllerV4* c) { ++spawned; last = c; }, this);
  auto* c = BareController(engine, [](ZVK_CarControllerV4&) {});
  EXPECT_EQ(spawned, 0) << "raised before the end of the frame";
  Frames(1);
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(last, c);
  // Further frames must not raise it again, because the event belongs to enabling and not to each
  // frame.
  Frames(3);
  EXPECT_EQ(spawned, 1);
  // Switching off and on counts as a new enable, so one more event follows at the end of the next
  // frame.
  c->SetEnabled(false);
  c->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(spawned, 2);

  // Never for an externally controlled vehicle.
  auto* ai = BareController(engine, [](ZVK_CarControllerV4& c) { c.externalController = true; });
  Frames(2);
  EXPECT_EQ(spawned, 2);
  EXPECT_NE(last, ai);
  ZVK_CarControllerV4::OnZVKPlayerSpawned.RemoveAll(this);
}

TEST_F(ControllerEvents, SceneManagerRegistersTheSpawnedVehicle) {
  auto* c = BareController(engine, [](ZVK_CarControllerV4&) {});
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  EXPECT_EQ(manager->activePlayerVehicle.get(), nullptr);
  // Registration needs this frame because the spawned event is raised only at its end. Before that
  // the manager has no active vehicle.
  Frames(1);
  EXPECT_EQ(manager->activePlayerVehicle.get(), c);
  ASSERT_EQ(manager->allVehicles.size(), 1u);
  engine.Destroy(c->gameObject());
  // Destroy takes effect during the next frame, so the list is checked after it.
  Frames(1);
  EXPECT_TRUE(manager->allVehicles.empty());
}

TEST_F(ControllerEvents, DestroyedEventCarriesTheController) {
  std::vector<ZVK_CarControllerV4*> destroyed;
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.Add([&](ZVK_CarControllerV4* c) { destroyed.push_back(c); }, this);
  auto* c = BareController(engine, [](ZVK_CarControllerV4&) {});
  engine.Destroy(c->gameObject());
  // Destroy only asks for the removal, and the event comes with the frame that carries it out.
  EXPECT_TRUE(destroyed.empty());
  Frames(1);
  ASSERT_EQ(destroyed.size(), 1u);
  // Only the pointer value is compared. The controller may already be gone, so it must not be
  // dereferenced here.
  EXPECT_EQ(destroyed[0], c);
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.RemoveAll(this);
}

TEST_F(ControllerEvents, EnableResetsDriverState) {
  auto* c = BareController(engine, [](ZVK_CarControllerV4&) {});
  // The fields checked below are first given values other than their reset ones, so a field that
  // the reset skips would show.
  c->direction = -1;
  c->currentGear = 3;
  c->NGear = c->cutGas = c->ABSAct = true;
  c->throttleInput = c->brakeInput = c->launched = 0.7f;
  c->engineRPM = 5000;
  c->SetEnabled(false);
  c->SetEnabled(true);
  EXPECT_EQ(c->direction, 1);
  EXPECT_EQ(c->currentGear, 0);
  EXPECT_FALSE(c->NGear || c->cutGas || c->ABSAct);
  EXPECT_FLOAT_EQ(c->throttleInput, 0);
  EXPECT_FLOAT_EQ(c->launched, 0);
  // Engine speed goes back to idle and not to zero, because the engine is still running.
  EXPECT_FLOAT_EQ(c->engineRPM, c->minEngineRPM);
  EXPECT_FLOAT_EQ(c->fuelInput, 1) << "fuel keeps its value";
}

TEST_F(ControllerEvents, HandlersActOnlyForControllableVehicles) {
  // Three controllers receive the same static events. The second and third each differ from the
  // first in a single field, so each of those fields alone must be enough to block the handlers.
  auto* player = BareController(engine, [](ZVK_CarControllerV4&) {});
  auto* parked = BareController(engine, [](ZVK_CarControllerV4& c) { c.canControl = false; });
  auto* ai = BareController(engine, [](ZVK_CarControllerV4& c) { c.externalController = true; });
  ZVK_InputManager::OnLowBeamHeadlights.Raise();
  ZVK_InputManager::OnIndicatorLeft.Raise();
  // This event carries the wanted state, unlike the two above, which are raised without a value.
  ZVK_InputManager::OnNGear.Raise(true);
  EXPECT_TRUE(player->lowBeamHeadLightsOn);
  EXPECT_EQ(player->indicatorsOn, ZVK_CarControllerV4::IndicatorsOn::Left);
  EXPECT_TRUE(player->NGear);
  for (auto* other : {parked, ai}) {
    EXPECT_FALSE(other->lowBeamHeadLightsOn);
    EXPECT_EQ(other->indicatorsOn, ZVK_CarControllerV4::IndicatorsOn::Off);
    EXPECT_FALSE(other->NGear);
  }
  // Indicators toggle off when the same one is asked again, and switch otherwise.
  ZVK_InputManager::OnIndicatorLeft.Raise();
  EXPECT_EQ(player->indicatorsOn, ZVK_CarControllerV4::IndicatorsOn::Off);
  // Hazard is switched on first, so the right indicator has to replace it in one step, without
  // passing through Off.
  ZVK_InputManager::OnIndicatorHazard.Raise();
  ZVK_InputManager::OnIndicatorRight.Raise();
  EXPECT_EQ(player->indicatorsOn, ZVK_CarControllerV4::IndicatorsOn::Right);
  // Start/stop: a running engine is killed at once.
  ZVK_InputManager::OnStartStopEngine.Raise();
  EXPECT_FALSE(player->engineRunning);
  EXPECT_FLOAT_EQ(player->fuelInput, 0);
  // A disabled controller is unsubscribed.
  player->SetEnabled(false);
  ZVK_InputManager::OnHighBeamHeadlights.Raise();
  EXPECT_FALSE(player->highBeamHeadLightsOn);
}

TEST_F(ControllerEvents, EngineStartTakesOneSecondUnlessInstant) {
  auto* c = BareController(engine, [](ZVK_CarControllerV4& c) { c.RunEngineAtAwake = false; });
  c->StartEngine();
  EXPECT_NE(c->transform().Find("All Audio Sources/Engine Start AudioSource"), nullptr);
  // The two waits bracket the one-second start: still off after 0.9 s, running after 1.1 s.
  Seconds(0.9f);
  EXPECT_FALSE(c->engineRunning);
  Seconds(0.2f);
  EXPECT_TRUE(c->engineRunning);
  EXPECT_FLOAT_EQ(c->fuelInput, 1);
  c->SetEngine(false);
  EXPECT_FALSE(c->engineRunning);
  // With `true` the engine runs as soon as the call returns, so no frame is stepped before the
  // check.
  c->StartEngine(true);
  EXPECT_TRUE(c->engineRunning);
}

TEST_F(ControllerEvents, PlayerCollisionNeedsFiveMetresPerSecondAndTheActiveVehicle) {
  auto* player = BareController(engine, [](ZVK_CarControllerV4&) {});
  auto* other = BareController(engine, [](ZVK_CarControllerV4& c) { c.externalController = true; });
  // Makes `player` the active vehicle directly. No frame runs in this test, so the spawned event
  // would not do it.
  ZVK_SceneManager::Instance()->RegisterPlayer(player);
  int raised = 0;
  ZVK_CarControllerV4::OnZVKPlayerCollision.Add([&](ZVK_CarControllerV4* c, const Collision&) { raised += c == player; }, this);
  // A hand-made collision is passed straight to the handler, which lets the test set the exact
  // speed and contact count without moving bodies.
  Collision hit;
  hit.contactCount = 1;
  hit.relativeVelocity = {0, 0, 4.9f};
  player->OnCollisionEnter(hit);
  EXPECT_EQ(raised, 0);
  // The length is sqrt(9 + 16) = 5, so the limit itself counts as a hit. The z part alone is 4,
  // which shows that the whole vector is measured and not one axis.
  hit.relativeVelocity = {3, 0, 4};  // exactly 5 m/s
  player->OnCollisionEnter(hit);
  EXPECT_EQ(raised, 1);
  other->OnCollisionEnter(hit);
  EXPECT_EQ(raised, 1) << "only the active player vehicle raises it";
  // Fast enough, but without a contact there is nothing to report, so the count stays at 1.
  hit.contactCount = 0;
  player->OnCollisionEnter(hit);
  EXPECT_EQ(raised, 1);
  ZVK_CarControllerV4::OnZVKPlayerCollision.RemoveAll(this);
}

}  // namespace dj::test
