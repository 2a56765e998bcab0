// Player: the keyboard mover, driven by injected keys through the input module.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "platform/core/math/Mathf.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"
#include "world/Player.h"

namespace dj::test {
namespace {

class PlayerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine.AddModule(&input);
  }
  void TearDown() override {
    engine.RemoveModule(&input);
    WorldTest::TearDown();
  }
  InputModule input;
};

TEST_F(PlayerTest, VerticalAxisDrivesAlongItsOwnForwardAndHorizontalTurnsIt) {
  SceneObject* mover = engine.activeScene().CreateObject("Mover");
  mover->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward is +x
  mover->AddComponent<Player>();
  Frames(1);

  InputInjector::Key("W", true);
  Seconds(1);
  InputInjector::Key("W", false);
  Seconds(1);  // the axis ramps back to 0
  const Vector3 p = mover->transform().position();
  // 20 m/s at full axis; the key ramps the axis up and, once released, down at 3 units
  // per second, so one second of W is worth one second at full axis.
  EXPECT_NEAR(p.x, 20, 1);
  EXPECT_NEAR(p.z, 0, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);

  InputInjector::Key("S", true);
  Seconds(0.5);
  InputInjector::Key("S", false);
  Seconds(1);
  EXPECT_LT(mover->transform().position().x, p.x) << "backwards";

  const float yaw = mover->transform().eulerAngles().y;
  InputInjector::Key("D", true);
  Seconds(1);
  InputInjector::Key("D", false);
  Seconds(1);
  const float turned = mover->transform().eulerAngles().y - yaw;
  EXPECT_NEAR(turned, 30, 1.5f) << "30 degrees per second at full axis, clockwise from above";
}

}  // namespace
}  // namespace dj::test
