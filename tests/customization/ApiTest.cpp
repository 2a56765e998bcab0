// The static customisation API: clamps, axles, colours, and the handling settings saved
// per vehicle name (also across a restart of the store).
#include "CustomizationFixture.h"

#include <filesystem>

#include "customization/api/ZVK_Customization_API.h"
#include "customization/api/ZVK_CustomizationManager.h"
#include "platform/data/prefs/PrefsStore.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj::test {
namespace {

using API = ZVK_Customization_API;

// Each row pairs a setter with the member it writes, so one loop covers all three limits. Values
// outside a range must land on its nearest end, such as 5 becoming 10 and 420 becoming 400 for the
// speed, while 180 lies inside and must pass through unchanged.
TEST_F(CustomizationTest, LimitsAreClampedToTheirRanges) {
  ZVK_CarControllerV4* car = Car();
  const struct {
    void (*set)(ZVK_CarControllerV4*, float);
    float given, expected;
    float ZVK_CarControllerV4::*field;
  } cases[] = {
      {&API::SetMaximumSpeed, 5, 10, &ZVK_CarControllerV4::limitMaxSpeedAt},
      {&API::SetMaximumSpeed, 420, 400, &ZVK_CarControllerV4::limitMaxSpeedAt},
      {&API::SetMaximumSpeed, 180, 180, &ZVK_CarControllerV4::limitMaxSpeedAt},
      {&API::SetMaximumTorque, 60000, 50000, &ZVK_CarControllerV4::maxEngineTorque},
      {&API::SetMaximumTorque, 10, 50, &ZVK_CarControllerV4::maxEngineTorque},
      {&API::SetMaximumBrake, -3, 0, &ZVK_CarControllerV4::brakeTorque},
      {&API::SetMaximumBrake, 90000, 50000, &ZVK_CarControllerV4::brakeTorque},
  };
  for (const auto& c : cases) {
    c.set(car, c.given);
    EXPECT_FLOAT_EQ(car->*c.field, c.expected) << c.given;
  }
  // The log is emptied first so that the error found can only come from the call with a null
  // vehicle, which must report the problem and return.
  log.Clear();
  API::SetMaximumSpeed(nullptr, 100);
  EXPECT_TRUE(log.Has(Log::Level::Error, "Vehicle is missing!"));
}

TEST_F(CustomizationTest, AxleSettersTouchOnlyTheirAxle) {
  ZVK_CarControllerV4* car = Car();
  Frames(1);
  // The two axles get different values and both are checked after both calls, so a setter that
  // also wrote to the other axle would be caught.
  API::SetFrontCambers(car, -4);
  API::SetRearCambers(car, 2);
  EXPECT_FLOAT_EQ(car->FrontLeftWheelCollider->camber, -4);
  EXPECT_FLOAT_EQ(car->FrontRightWheelCollider->camber, -4);
  EXPECT_FLOAT_EQ(car->RearLeftWheelCollider->camber, 2);
  EXPECT_FLOAT_EQ(car->RearRightWheelCollider->camber, 2);
  // The distance has a lower limit: 0.005 is raised to 0.05. The front wheel must not show that
  // value, which proves the call stayed on the rear axle.
  API::SetRearSuspensionsDistances(car, 0.005f);
  EXPECT_FLOAT_EQ(car->RearRightWheelCollider->GetWheelCollider()->suspensionDistance, 0.05f);
  EXPECT_NE(car->FrontLeftWheelCollider->GetWheelCollider()->suspensionDistance, 0.05f);
  // The setter stores the complement of its argument, so 0.3 arrives in the spring as 1 - 0.3 =
  // 0.7.
  API::SetAllSuspensionsTargetPos(car, 0.3f);
  EXPECT_FLOAT_EQ(car->FrontLeftWheelCollider->GetWheelCollider()->suspensionSpring.targetPosition, 0.7f);
  EXPECT_FLOAT_EQ(car->RearLeftWheelCollider->GetWheelCollider()->suspensionSpring.targetPosition, 0.7f);
}

TEST_F(CustomizationTest, SmokeColourKeepsEachSystemsAlpha) {
  ZVK_CarControllerV4* car = Car();
  Frames(1);
  std::vector<std::pair<ParticleSystem*, float>> systems;
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders())
    for (const Ref<ParticleSystem>& p : w->allWheelParticles)
      if (p) {
        // The count is read before the push, so the alphas run 0.1, 0.2 up to 0.5 and then start
        // again at 0.1. Neighbouring systems differ, so a single alpha written to all of them
        // would show.
        p->startColor.a = 0.1f * static_cast<float>(systems.size() % 5 + 1);
        systems.push_back({p.get(), p->startColor.a});
      }
  // With no systems the final loop would check nothing and the test would pass without meaning.
  ASSERT_FALSE(systems.empty());
  // The colour passed in has alpha 1, which none of the systems may take over.
  API::SetSmokeColor(car, 0, {0, 1, 0, 1});
  for (auto [p, alpha] : systems) EXPECT_EQ(p->startColor, Color(0, 1, 0, alpha));
}

// Saves a full set of handling values from one car and loads them into another. The speed, torque
// and brake values lie inside the clamped ranges, so a difference after loading would point to the
// saving or loading and not to a limit.
TEST_F(CustomizationTest, StatsSavedUnderTheVehicleNameComeBack) {
  ZVK_CarControllerV4* car = Car("TestCar", ZVK_Customizer::InitializeMethod::None, false);
  Frames(1);
  API::SetFrontCambers(car, -2.5f);
  API::SetRearCambers(car, 1.5f);
  API::SetFrontSuspensionsDistances(car, 0.25f);
  API::SetRearSuspensionsSpringForce(car, 52000);
  API::SetFrontSuspensionsSpringDamper(car, 3100);
  API::SetMaximumSpeed(car, 210);
  API::SetMaximumTorque(car, 420);
  API::SetMaximumBrake(car, 2600);
  API::SetDrivetrainMode(car, ZVK_CarControllerV4::WheelType::AWD);
  API::SetGearShiftingThreshold(car, 0.6f);
  API::SetClutchThreshold(car, 0.4f);
  API::SetCounterSteering(car, false);
  API::SetABS(car, false);
  API::SetNOS(car, true);
  API::SetRevLimiter(car, false);
  API::SetHeadlightsColor(car, {1, 0.8f, 0.4f, 1});
  API::SaveStats(car);
  // The keys begin with the vehicle object's name, SampleCar, and not with the "TestCar" given to
  // the Car helper. The layout is stored as the text of its mode, not as a number.
  EXPECT_EQ(Prefs::GetString("SampleCar_DrivetrainMode"), "AWD");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SampleCar_FrontCamber"), -2.5f);

  // A second car of the same name (the next scene's) takes them on registration's load.
  ZVK_CarControllerV4* other = Car("Other", ZVK_Customizer::InitializeMethod::None, false, {8, 0.02f, 0});
  Frames(1);
  // Loading finds the values by name alone, so the rest of the test depends on both cars sharing
  // one.
  ASSERT_EQ(other->gameObject()->name(), car->gameObject()->name());
  // Taken before loading, because the spring's force and damper are restored while its target
  // position has to stay as it was.
  const float target = other->FrontLeftWheelCollider->GetWheelCollider()->suspensionSpring.targetPosition;
  API::LoadStats(other);
  EXPECT_FLOAT_EQ(other->FrontRightWheelCollider->camber, -2.5f);
  EXPECT_FLOAT_EQ(other->RearRightWheelCollider->camber, 1.5f);
  EXPECT_FLOAT_EQ(other->FrontRightWheelCollider->GetWheelCollider()->suspensionDistance, 0.25f);
  EXPECT_FLOAT_EQ(other->RearRightWheelCollider->GetWheelCollider()->suspensionSpring.spring, 52000);
  EXPECT_FLOAT_EQ(other->FrontLeftWheelCollider->GetWheelCollider()->suspensionSpring.damper, 3100);
  EXPECT_FLOAT_EQ(other->FrontLeftWheelCollider->GetWheelCollider()->suspensionSpring.targetPosition, target)
      << "target positions are not part of the stats";
  EXPECT_FLOAT_EQ(other->limitMaxSpeedAt, 210);
  EXPECT_FLOAT_EQ(other->maxEngineTorque, 420);
  EXPECT_FLOAT_EQ(other->brakeTorque, 2600);
  EXPECT_EQ(other->wheelTypeChoise, ZVK_CarControllerV4::WheelType::AWD);
  EXPECT_FLOAT_EQ(other->gearShiftingThreshold, 0.6f);
  // The clutch threshold is kept in clutchInertia, so that is the member to compare.
  EXPECT_FLOAT_EQ(other->clutchInertia, 0.4f);
  EXPECT_FALSE(other->useCounterSteering);
  EXPECT_FALSE(other->ABS);
  EXPECT_TRUE(other->useNOS);
  EXPECT_FALSE(other->useRevLimiter);
  for (ZVK_Light* lamp : other->gameObject()->GetComponentsInChildren<ZVK_Light>())
    if (lamp->lightType == ZVK_Light::LightType::HeadLight) {
      EXPECT_EQ(lamp->_light->color, Color(1, 0.8f, 0.4f, 1));
    }
}

TEST_F(CustomizationTest, BiasedLayoutIsSavedByNameAndKeptOnLoad) {
  ZVK_CarControllerV4* car = Car("TestCar", ZVK_Customizer::InitializeMethod::None, false);
  Frames(1);
  // The layout is written to the member directly instead of through the setter. It is then changed
  // to FWD before loading, so that keeping the current layout can be told apart from restoring the
  // saved one.
  car->wheelTypeChoise = ZVK_CarControllerV4::WheelType::BIASED;
  API::SaveStats(car);
  EXPECT_EQ(Prefs::GetString("SampleCar_DrivetrainMode"), "BIASED");
  car->wheelTypeChoise = ZVK_CarControllerV4::WheelType::FWD;
  API::LoadStats(car);
  EXPECT_EQ(car->wheelTypeChoise, ZVK_CarControllerV4::WheelType::FWD);
}

TEST_F(CustomizationTest, LoadingWithoutStatsChangesNothingButTheClamps) {
  ZVK_CarControllerV4* car = Car("TestCar", ZVK_Customizer::InitializeMethod::None, false);
  Frames(1);
  // Writing the member directly gets past the setter's clamp. With nothing stored, loading falls
  // back on the car's current value and still clamps it, so 600 becomes 400, while torque and
  // camber come back unchanged.
  car->limitMaxSpeedAt = 600;
  const float torque = car->maxEngineTorque, camber = car->FrontLeftWheelCollider->camber;
  API::LoadStats(car);
  EXPECT_FLOAT_EQ(car->limitMaxSpeedAt, 400);
  EXPECT_FLOAT_EQ(car->maxEngineTorque, torque);
  EXPECT_FLOAT_EQ(car->FrontLeftWheelCollider->camber, camber);
  // Loading must not write: the clamped speed stays on the car and no entry is created for it.
  EXPECT_FALSE(Prefs::HasKey("SampleCar_MaximumSpeed"));
}

TEST_F(CustomizationTest, HandlingSurvivesARestartAndTheSceneManagerLoadsIt) {
  const std::string path = ::testing::TempDir() + "customization_stats.sqlite3";
  // A file left by an earlier run would bring its old values into this one.
  std::filesystem::remove(path);
  ASSERT_TRUE(Prefs::Open(path));
  {
    ZVK_CarControllerV4* car = Car("TestCar", ZVK_Customizer::InitializeMethod::None, false);
    Frames(1);
    API::SetMaximumTorque(car, 512);
    API::SetFrontCambers(car, -1);
    API::SaveStats(car);
    Frames(1);  // the frame's writes are committed at its end
  }
  ASSERT_TRUE(Prefs::Close());
  {
    // A separate store opens the file after the first has closed it, so the value read here must
    // have reached the disk and cannot come from memory.
    PrefsStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_FLOAT_EQ(reader.GetFloat("SampleCar_MaximumTorque", 0), 512);
    ASSERT_TRUE(reader.Close());
  }
  ASSERT_TRUE(Prefs::Open(path));
  ASSERT_NE(ZVK_SceneManager::LoadStatsHook, nullptr);
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  // The flag is set before the new car is created, because the manager loads the stats when the
  // car registers. The test never calls LoadStats itself.
  manager->loadCustomizationAtFirst = true;
  ZVK_CarControllerV4* fresh = Car("TestCar", ZVK_Customizer::InitializeMethod::None, false, {6, 0.02f, 0});
  Frames(3);  // the controller announces itself at the end of the frame it was enabled in
  EXPECT_FLOAT_EQ(fresh->maxEngineTorque, 512);
  EXPECT_FLOAT_EQ(fresh->FrontLeftWheelCollider->camber, -1);
  // The stored values are removed and the store is closed before its file is deleted, since an
  // open file cannot be deleted on every platform.
  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Close());
  std::filesystem::remove(path);
}

TEST_F(CustomizationTest, WrapperForwardsToTheActiveVehiclesCustomizer) {
  ZVK_CarControllerV4* car = Car();
  // The active vehicle is set first, and the frames that follow let the wrapper pick up that
  // vehicle's customizer. The calls below go through the wrapper, so its target is asserted before
  // they are made.
  ZVK_SceneManager::Instance()->activePlayerVehicle = car;
  auto* wrapper = ZVK_CustomizationManager::Instance();
  Frames(2);
  ASSERT_EQ(wrapper->vehicle.get(), customizer);
  wrapper->Paint({1, 0, 1, 1});
  EXPECT_EQ(shell->materials()[0]->color(), Color(1, 0, 1, 1));
  wrapper->Spoiler(1);
  wrapper->Siren(0);
  wrapper->ChangeWheels(2);
  wrapper->UpgradeSpeed();
  // The loadout is read back from storage, which shows that the forwarded calls were saved as well
  // as applied to the car.
  const ZVK_Customizer_Loadout stored = Stored("TestCar");
  EXPECT_EQ(stored.spoiler, 1);
  EXPECT_EQ(stored.siren, 0);
  EXPECT_EQ(stored.wheel, 2);
  EXPECT_EQ(stored.engineLevel, 1) << "the speed wrapper drives the engine axis";
  EXPECT_EQ(customizer->SpoilerManager()->spoilers[1]->bodyRenderer->materials()[0]->color(), Color(1, 0, 1, 1))
      << "the spoilers take the new paint";
}

}  // namespace
}  // namespace dj::test
