// The vehicle registry: vehicle-changed announcements, the last spawned vehicle becoming
// the player at the end of its enable frame, slow motion returning to the creation-time
// scale, transport, and the static operations that forward to the manager.
#include "../RoutingFixture.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/scene/ZVK.h"

namespace dj::test {
namespace {

using Registry = RoutingFixture;

TEST_F(Registry, VehicleChangedOnlyForANewNonEmptyActiveVehicle) {
  Ground();
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  // Spawned cars would otherwise become the player by themselves, and the count below would
  // include changes the steps did not make.
  manager->registerLastSpawnedVehicleAsPlayerVehicle = false;
  ZVK_CarControllerV4* a = SpawnCar({-5, 0.02f, 0});
  ZVK_CarControllerV4* b = SpawnCar({5, 0.02f, 0});
  Frames(1);
  int raised = 0;
  // The event is static and the handler refers to the local `raised`, so it must be removed under
  // the same owner before the test returns.
  ZVK_SceneManager::OnVehicleChanged.Add([&] { ++raised; }, this);
  struct Step {
    const char* what;
    ZVK_CarControllerV4* active;
    int expectedTotal;
  };
  // The totals are cumulative. Clearing the vehicle raises nothing but is remembered: b counts as
  // new in the last step although it was also the last vehicle announced.
  const Step steps[] = {
      {"a becomes active", a, 1}, {"a stays", a, 1},     {"b replaces a", b, 2},
      {"cleared", nullptr, 2},    {"still empty", nullptr, 2}, {"b again after empty", b, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The field is written directly; the manager notices the difference during the frame that
    // follows.
    manager->activePlayerVehicle = s.active;
    Frames(1);
    EXPECT_EQ(raised, s.expectedTotal);
  }
  ZVK_SceneManager::OnVehicleChanged.RemoveAll(this);
}

TEST_F(Registry, LastSpawnedVehicleBecomesThePlayerAtTheEndOfItsEnableFrame) {
  Ground();
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  ZVK_CarControllerV4* first = SpawnCar({-5, 0.02f, 0});
  EXPECT_EQ(manager->activePlayerVehicle.get(), nullptr);  // not before the frame ends
  Frames(1);
  EXPECT_EQ(manager->activePlayerVehicle.get(), first);

  // Two cars are spawned within the same frame, and the later one wins.
  ZVK_CarControllerV4* second = SpawnCar({0, 0.02f, 10});
  ZVK_CarControllerV4* third = SpawnCar({5, 0.02f, 20});
  Frames(1);
  EXPECT_EQ(manager->activePlayerVehicle.get(), third);
  EXPECT_EQ(manager->allVehicles.size(), 3u);

  ZVK_CarControllerV4* external = SpawnCar({10, 0.02f, 30});
  // The flag is set after the spawn but before the frame ends, which is early enough to keep this
  // car from becoming the player.
  external->externalController = true;
  Frames(1);
  EXPECT_EQ(manager->activePlayerVehicle.get(), third);

  manager->registerLastSpawnedVehicleAsPlayerVehicle = false;
  SpawnCar({-10, 0.02f, 40});
  Frames(1);
  EXPECT_EQ(manager->activePlayerVehicle.get(), third);
  // Five cars have been spawned by now, but the list holds four, so it is not a plain count of
  // spawns.
  EXPECT_EQ(manager->allVehicles.size(), 4u);

  engine.Destroy(second->gameObject());
  Frames(1);
  EXPECT_EQ(manager->allVehicles.size(), 3u);
}

TEST_F(Registry, SlowMotionReturnsToTheScaleOfTheManagersCreation) {
  // The scale has to be set before the first Instance() call, because the manager records the
  // current one when it is created.
  Time::SetTimeScale(0.5f);
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  ASSERT_FLOAT_EQ(manager->orgTimeScale, 0.5f);
  Time::SetTimeScale(0.8f);  // changed by someone else later
  ZVK_InputManager::OnSlowMotion.Raise(true);
  // The slow scale is a fixed value, not a fraction: it is 0.2 here, with 0.5 recorded and 0.8 in
  // force, and also in the next test, which starts from 1.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  ZVK_InputManager::OnSlowMotion.Raise(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // The time scale is global, so normal speed is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(Registry, HeldSlowMotionKeyFromTheDevices) {
  // Instance() is called for its side effect: both managers must exist before the key goes down,
  // one to read the device and the other to react to the event.
  ZVK_SceneManager::Instance();
  ZVK_InputManager::Instance();
  Frames(1);
  InputInjector::Key("G", true);
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  InputInjector::Key("G", false);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Registry, TransportStopsTheVehicleAndPlacesIt) {
  ZVK_SceneManager::Instance();
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  Frames(1);
  Record().throttleInput = 1;
  car->Rigid()->SetVelocity({0, 0, 15});
  Frames(5);
  // This makes sure the car is really moving before the transport, so that the zero velocities
  // below mean something.
  ASSERT_GT(car->Rigid()->velocity().magnitude(), 5);
  const Quaternion facing = Quaternion::Euler(0, 90, 0);
  // No vehicle is passed, so the call acts on the active player vehicle, which this car became
  // during the first frame after its spawn.
  ZVK::Transport(Vector3{50, 0.5f, 50}, facing);
  // The checks follow with no frame in between. The throttle is still held at 1, so another frame
  // could set the car moving again.
  EXPECT_LT(car->Rigid()->velocity().magnitude(), 1e-4f);
  EXPECT_LT(car->Rigid()->angularVelocity().magnitude(), 1e-4f);
  EXPECT_LT(Vector3::Distance(car->transform().position(), {50, 0.5f, 50}), 1e-3f);
  EXPECT_LT(Quaternion::Angle(car->transform().rotation(), facing), 0.1f);
}

TEST_F(Registry, StaticOperationsForwardToTheManagerAndTheVehicle) {
  Ground();
  SceneObject* prefab = Templates::Get("Vehicles/SampleCar");
  ASSERT_NE(prefab, nullptr);
  // The three flags ask for registration as player, no control and a stopped engine. Unlike an
  // ordinary spawn, the car is registered without waiting for a frame to end.
  ZVK_CarControllerV4* car = ZVK::SpawnZVK(prefab, {0, 0.02f, 0}, Quaternion::identity(), true, false, false);
  ASSERT_NE(car, nullptr);
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  EXPECT_EQ(manager->activePlayerVehicle.get(), car);
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(car->engineRunning);
  EXPECT_FLOAT_EQ(car->fuelInput, 0);

  ZVK::SetControl(car, true);
  EXPECT_TRUE(car->canControl);
  ZVK::DeRegisterPlayerVehicle();
  EXPECT_EQ(manager->activePlayerVehicle.get(), nullptr);
  // Giving up the player vehicle also takes away the control granted just above.
  EXPECT_FALSE(car->canControl);
  ZVK::RegisterPlayerVehicle(car, true, false);
  EXPECT_EQ(manager->activePlayerVehicle.get(), car);
  EXPECT_TRUE(car->canControl);

  ZVK::SetMobileController(ZVK_Settings::MobileController::Joystick);
  EXPECT_EQ(Settings().mobileController, ZVK_Settings::MobileController::Joystick);
  // The check reads the newest log line, so it has to come right after the call that writes it.
  EXPECT_EQ(log.lines().back().message, "Mobile Controller has been changed to Joystick");
  ZVK::SetBehavior(2);
  EXPECT_EQ(Settings().behaviorSelectedIndex, 2);
  EXPECT_EQ(log.lines().back().message, "Behavior has been changed to 2");

  ZVK::Repair();
  // No frame runs after the call, so what is seen here is the request flag on the player's car,
  // not a finished repair.
  EXPECT_TRUE(car->damage.repairNow);
  // Record and replay without recorders, and the skid-mark clean-up without a manager, do
  // nothing.
  manager->useRecord = true;
  ZVK::StartStopRecord();
  ZVK::StartStopReplay();
  ZVK::StopRecordReplay();
  ZVK::CleanSkidmarks();
  EXPECT_EQ(manager->recordMode, ZVK_SceneManager::RecordMode::Neutral);

  // A missing prefab yields null and, although registration is requested, leaves the current
  // player vehicle in place.
  EXPECT_EQ(ZVK::SpawnZVK(nullptr, {}, Quaternion::identity(), true, true, true), nullptr);
  EXPECT_EQ(manager->activePlayerVehicle.get(), car);
}

}  // namespace
}  // namespace dj::test
