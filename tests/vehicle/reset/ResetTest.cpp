// Putting a vehicle back on its wheels: the controller's automatic upside-down reset and
// the reset button's ZVKVehicleResetSimple. The automatic cases float the car without
// gravity so its roll and speed stay exactly as set.
#include "../VehicleFixture.h"
#include "platform/core/math/Quaternion.h"
#include "vehicle/reset/ZVKVehicleResetSimple.h"

namespace dj::test {
namespace {

class UpsideDownReset : public VehicleFixture {
 protected:
  // The car starts with a yaw of 30°, so a reset that lost the heading would show. The speed is
  // converted to m/s: 4 km/h becomes about 1.11 along world x.
  ZVK_CarControllerV4* Floating(float rollDegrees, float kmh) {
    ZVK_CarControllerV4* car = SpawnCar({0, 20, 0}, Quaternion::Euler(0, 30, rollDegrees));
    Rigidbody* body = car->Rigid();
    body->useGravity = false;
    body->drag = 0;
    body->SetVelocity({kmh / 3.6f, 0, 0});
    return car;
  }
  static bool Upright(ZVK_CarControllerV4& car) {
    const Vector3 e = car.transform().eulerAngles();
    // DeltaAngle takes the short way round, so a roll of 359.5° counts as 0.5° off level. Yaw is
    // ignored.
    return std::abs(Mathf::DeltaAngle(e.z, 0)) < 1 && std::abs(Mathf::DeltaAngle(e.x, 0)) < 1;
  }
};

TEST_F(UpsideDownReset, OnlyASlowVehicleRolledPastSixtyDegreesIsRightedAfterThreeSeconds) {
  struct Case {
    float roll, kmh;
    bool resets;
  };
  // 60° and 300° themselves do not count; just past them does.
  const Case cases[] = {{90, 0, true},     {90, 4, true},      {180, 0, true},     {270, 0, true},
                        {60.5f, 0, true},  {299.5f, 0, true},  {90, 6, false},     {59.99f, 0, false},
                        {300.01f, 0, false}, {30, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("roll " + std::to_string(c.roll) + ", " + std::to_string(c.kmh) + " km/h");
    ZVK_CarControllerV4* car = Floating(c.roll, c.kmh);
    // The two waits bracket the three-second limit: nothing may happen by 2.9 s, and the reset
    // must be done by 3.2 s. The first check holds for the cases without a reset too, as each of
    // them starts rolled by at least 30°.
    Seconds(2.9f);
    EXPECT_FALSE(Upright(*car)) << "reset too early";
    // The height is taken shortly before the reset, because the righted car is expected 3 m above
    // where it was.
    const float y = car->transform().position().y;
    Seconds(0.3f);
    EXPECT_EQ(Upright(*car), c.resets);
    if (c.resets) {
      EXPECT_NEAR(car->transform().position().y, y + 3, 0.1f);
      EXPECT_NEAR(Mathf::DeltaAngle(car->transform().eulerAngles().y, 30), 0, 0.5f);
      EXPECT_FLOAT_EQ(car->resetTime, 0);
    }
    Engine::Get().Destroy(car->gameObject());
    Frames(1);
  }
}

TEST_F(UpsideDownReset, SpellsOnTheSideAddUp) {
  ZVK_CarControllerV4* car = Floating(90, 0);
  Rigidbody* body = car->Rigid();
  const float y = car->transform().position().y;
  const Quaternion side = Quaternion::Euler(0, 0, 90), level = Quaternion::identity();
  // Each pass is 1 s on the side and 0.5 s level. The level time neither adds to the timer nor
  // clears it, so it stands at 2 s afterwards. The loop ends with the car on its side again, and
  // 1.1 s more brings the total to 3.1 s.
  for (int spell = 0; spell < 2; ++spell) {
    Seconds(1.0f);
    body->SetPose(body->position(), level);
    Seconds(0.5f);
    body->SetPose(body->position(), side);
  }
  EXPECT_NEAR(car->resetTime, 2.0f, 0.05f);
  EXPECT_NEAR(body->position().y, y, 0.01f);
  Seconds(1.1f);
  EXPECT_TRUE(Upright(*car));
  EXPECT_NEAR(body->position().y, y + 3, 0.05f);
}

TEST_F(UpsideDownReset, TheSettingsSwitchTurnsItOff) {
  ZVK_CarControllerV4* car = Floating(180, 0);
  car->Settings()->autoReset = false;
  Seconds(4);
  EXPECT_FALSE(Upright(*car));
  // The timer has not moved at all, so the switch stops the counting as well as the reset.
  EXPECT_FLOAT_EQ(car->resetTime, 0);
  // The setting is restored for any test that shares this object. The expectations above don't end
  // the test, so this line runs even when they fail.
  car->Settings()->autoReset = true;
}

class ResetButton : public VehicleFixture {};

TEST_F(ResetButton, KeepsPlaceAndHeadingStopsTheCarAndRestartsTheEngine) {
  Ground();
  ZVK_CarControllerV4* car = SpawnCar();
  // The button finds its vehicle by this tag, so the tag is set before the button is created.
  car->gameObject()->SetTag("Player");
  auto* button = engine.activeScene().CreateObject("Reset")->AddComponent<ZVKVehicleResetSimple>();
  Input().throttleInput = 1;
  Input().steerInput = 0.5f;
  Seconds(4);
  Input() = {};
  const Vector3 at = car->transform().position();
  const float yaw = car->transform().eulerAngles().y;
  // This guards the premise: the car must be moving well, or stopping it would prove nothing.
  ASSERT_GT(car->speed, 30);

  button->ResetVehicleNow();
  Rigidbody* body = car->Rigid();
  // No frame has run since the call, so the body is frozen, in place, within the call itself.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_NEAR((body->position() - at).magnitude(), 0, 0.01f);
  EXPECT_NEAR(Mathf::DeltaAngle(body->rotation().eulerAngles().y, yaw), 0, 0.5f);
  Seconds(0.14f);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_LT(body->velocity().magnitude(), 1.0f);
  EXPECT_FALSE(car->engineRunning);  // restarting through the start sequence
  // The waits add up from the reset: at 1.04 s the engine must still be off, and at 1.24 s it must
  // be running.
  Seconds(0.9f);
  EXPECT_FALSE(car->engineRunning);
  Seconds(0.2f);
  EXPECT_TRUE(car->engineRunning);
}

TEST_F(ResetButton, WithoutAPlayerVehicleItWarnsAndDoesNothing) {
  auto* button = engine.activeScene().CreateObject("Reset")->AddComponent<ZVKVehicleResetSimple>();
  Frames(1);
  SpawnCar();  // spawned after the button bound itself, and not tagged
  button->ResetVehicleNow();
  // Exactly one line may be in the log, so the spawn must not have logged anything either. A fatal
  // check protects the index below.
  ASSERT_EQ(log.lines().size(), 1u) << Errors();
  EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
  EXPECT_NE(log.lines()[0].message.find("player: missing"), std::string::npos);
}

}  // namespace
}  // namespace dj::test
