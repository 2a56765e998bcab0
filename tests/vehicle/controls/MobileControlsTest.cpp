// The on-screen controls of the test track's driving canvas, pressed by scripted touches:
// each layout gives the right record values with gas and steering held by two fingers at
// once; the tilt layout without sensors steers by 0 and keeps its buttons; the nitrous
// button opens the throttle; the controls stay hidden while mobile control is off.
#include "../RoutingFixture.h"

#include "platform/core/math/Mathf.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "vehicle/controls/ZVK_UI_Controller.h"
#include "vehicle/controls/ZVK_UI_Joystick.h"
#include "vehicle/controls/ZVK_UI_SteeringWheelController.h"

namespace dj::test {
namespace {

using MC = ZVK_Settings::MobileController;

// These tests load the test track with a chosen control layout, inject touches by finger id,
// advance frames and then read the values the controls have written. Load comes first in each
// test, because it writes the settings and fills the buttons and car pointers the rest relies on.
// Injected touches take effect when frames run, so every check of a pressed or released control
// follows a call of Frames. The mobile values live in one static record that all tests read
// through Mobile().
class MobileControls : public RoutingFixture {
 protected:
  // The two settings are written before the scene loads, so that its components start with them
  // already in place. A repeated call replaces the scene, and with it the buttons and car
  // pointers; positions taken from the old buttons must be taken again.
  void Load(MC layout, bool enabled = true) {
    Settings().mobileControllerEnabled = enabled;
    Settings().mobileController = layout;
    ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    buttons = FindObjectOfType<ZVK_MobileButtons>();
    ASSERT_NE(buttons, nullptr);
    car = engine.FindWithTag("Player")->GetComponent<ZVK_CarControllerV4>();
    Frames(3);
  }
  void Touch(int id, Touch::Phase phase, Vector2 at) { InputInjector::Touch(id, phase, at); }
  // A null control counts as hidden, and so does one whose own object is active under an inactive
  // parent.
  static bool Shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Returns the static record by reference, so each call sees the values of the latest frame.
  const ZVK_Inputs& Mobile() { return ZVK_MobileButtons::mobileInputs; }

  ZVK_MobileButtons* buttons = nullptr;
  ZVK_CarControllerV4* car = nullptr;
};

TEST_F(MobileControls, HiddenWhileMobileControlIsOff) {
  Load(MC::TouchScreen, false);
  // The list covers one control of each kind, so a layout left visible by mistake is named. The
  // failure message may use c, because a null control has already passed as hidden.
  for (const Component* c : {static_cast<Component*>(buttons->gasButton.get()), static_cast<Component*>(buttons->brakeButton.get()),
                             static_cast<Component*>(buttons->leftButton.get()), static_cast<Component*>(buttons->joystick.get()),
                             static_cast<Component*>(buttons->steeringWheel.get())})
    EXPECT_FALSE(Shown(c)) << c->gameObject()->name();
  EXPECT_EQ(Errors(), "");
}

TEST_F(MobileControls, EachLayoutGivesGasAndSteeringHeldByTwoFingers) {
  struct Case {
    const char* name;
    MC layout;
    float expectedSteer;
  };
  // Steering is a signed share of full lock with right positive: a wheel turned by 90 of 270
  // degrees gives 0.333, and a stick pushed half its radius gives 0.5.
  const Case cases[] = {
      {"touch buttons", MC::TouchScreen, 1.0f},
      {"steering wheel turned a quarter", MC::SteeringWheel, 90.0f / 270.0f},
      {"joystick half right", MC::Joystick, 0.5f},
      {"tilt without sensors", MC::Gyro, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.layout);
    ASSERT_TRUE(Shown(buttons->gasButton.get()));
    const Vector2 gas = CentreOf(buttons->gasButton.get());
    Touch(0, Touch::Phase::Began, gas);
    switch (c.layout) {
      case MC::TouchScreen:
        ASSERT_TRUE(Shown(buttons->rightButton.get()));
        Touch(1, Touch::Phase::Began, CentreOf(buttons->rightButton.get()));
        break;
      case MC::SteeringWheel: {
        ZVK_UI_SteeringWheelController* wheel = buttons->steeringWheel.get();
        ASSERT_TRUE(Shown(wheel));
        const Vector2 centre = CentreOf(wheel->steeringWheelRect.get());
        // The finger lands 100 units straight above the centre, which is the zero angle of the
        // path below.
        Touch(1, Touch::Phase::Began, centre + Vector2{0, 100});
        Frames(1);
        for (int i = 1; i <= 6; ++i) {  // a quarter turn clockwise along the rim
          // Sine on x and cosine on y measure the angle clockwise from the top: step 1 is at about
          // (25.9, 96.6), step 6 at (100, 0). Running a frame after each step gives the wheel a
          // path to follow instead of one jump.
          const float a = Mathf::Deg2Rad * 15.0f * i;
          Touch(1, Touch::Phase::Moved, centre + Vector2{100 * std::sin(a), 100 * std::cos(a)});
          Frames(1);
        }
        break;
      }
      case MC::Joystick: {
        ZVK_UI_Joystick* stick = buttons->joystick.get();
        ASSERT_TRUE(Shown(stick));
        const Vector2 centre = CentreOf(stick->backgroundSprite.get());
        const float halfWidth = stick->backgroundSprite->rect().width * 0.5f;
        Touch(1, Touch::Phase::Began, centre);
        Frames(1);
        Touch(1, Touch::Phase::Moved, centre + Vector2{halfWidth * 0.25f, 0});
        Frames(1);
        // The last move needs no frame of its own, as the shared wait after the switch delivers
        // it.
        Touch(1, Touch::Phase::Moved, centre + Vector2{halfWidth * 0.5f, 0});
        break;
      }
      // No sensors are simulated here, so steering has to stay at 0. The second finger holds the
      // brake instead, which is checked after the switch.
      case MC::Gyro:
        EXPECT_FALSE(Shown(buttons->leftButton.get()));
        EXPECT_FALSE(Shown(buttons->rightButton.get()));
        // The brake sits where the left button is.
        EXPECT_LT(Vector3::Distance(buttons->brakeButton->transform().position(),
                                    buttons->leftButton->transform().position()), 0.01f);
        Touch(1, Touch::Phase::Began, CentreOf(buttons->brakeButton.get()));
        break;
    }
    Frames(10);  // the plain gas button ramps to 1 in 0.1 s
    EXPECT_FLOAT_EQ(Mobile().throttleInput, 1);
    EXPECT_NEAR(Mobile().steerInput, c.expectedSteer, 0.011f);
    // The second record must carry the same numbers, so the hand-over from the mobile record is
    // tested along with the controls.
    EXPECT_FLOAT_EQ(Record().throttleInput, Mobile().throttleInput);
    EXPECT_FLOAT_EQ(Record().steerInput, Mobile().steerInput);
    if (c.layout == MC::Gyro) { EXPECT_FLOAT_EQ(Mobile().brakeInput, 1); }

    Touch(0, Touch::Phase::Ended, gas);
    // The release is matched by finger id, so its position need not lie on the control. Both
    // fingers are lifted before the next layout loads, which therefore starts from neutral.
    Touch(1, Touch::Phase::Ended, Vector2{});
    Frames(15);  // wheel back to centre, stick released, buttons ramped down
    EXPECT_FLOAT_EQ(Mobile().throttleInput, 0);
    EXPECT_NEAR(Mobile().steerInput, 0, 1e-4f);
    EXPECT_EQ(Errors(), "");
  }
}

TEST_F(MobileControls, TiltSteersWithSensorsAndTheNitrousButtonOpensTheThrottle) {
  InputInjector::SimulateSensors(true, true);
  InputInjector::Acceleration({0.25f, 0, -1});
  Load(MC::Gyro);
  Frames(100);  // gyroInput eases towards 0.25 × gyroSensitivity
  // The expected value scales the sideways acceleration: a sensitivity of 2, for example, would
  // give 0.5. The tolerance allows for easing that has not quite arrived.
  EXPECT_NEAR(Mobile().steerInput, 0.25f * Settings().gyroSensitivity, 0.02f);
  EXPECT_TRUE(ZVK_InputManager::Instance()->gyroUsed);

  // A vehicle with nitrous shows the button on the next frame.
  car->useNOS = true;
  Frames(2);
  ASSERT_TRUE(Shown(buttons->NOSButton.get()));
  // No finger is on the gas button, so a throttle of 1 can come only from this press.
  Touch(3, Touch::Phase::Began, CentreOf(buttons->NOSButton.get()));
  Frames(10);
  EXPECT_FLOAT_EQ(Mobile().throttleInput, 1);
  EXPECT_FLOAT_EQ(Mobile().boostInput, 1);
  Touch(3, Touch::Phase::Ended, CentreOf(buttons->NOSButton.get()));
  car->useNOS = false;
  Frames(2);
  EXPECT_FALSE(Shown(buttons->NOSButton.get()));

  // Back to the touch buttons: the tilt sensor is switched off.
  Settings().mobileController = MC::TouchScreen;
  // The scene is not reloaded, so the running controls must notice the changed setting themselves.
  // The injected acceleration is still 0.25, yet steering must fall to 0.
  Frames(2);
  EXPECT_FALSE(ZVK_InputManager::Instance()->gyroUsed);
  EXPECT_NEAR(Mobile().steerInput, 0, 1e-4f);
  // The simulated sensors are not part of the scene; left on, they would upset a later test that
  // expects none.
  InputInjector::SimulateSensors(false, false);
}

TEST_F(MobileControls, LeftAndRightCancelAndTheMouseDrivesAsOneTouch) {
  Load(MC::TouchScreen);
  Touch(0, Touch::Phase::Began, CentreOf(buttons->leftButton.get()));
  Touch(1, Touch::Phase::Began, CentreOf(buttons->rightButton.get()));
  Frames(10);
  EXPECT_FLOAT_EQ(Mobile().steerInput, 0);
  // Both ramps run out before the mouse part, which then starts from neutral.
  Touch(0, Touch::Phase::Ended, Vector2{});
  Touch(1, Touch::Phase::Ended, Vector2{});
  Frames(10);

  const Vector2 gas = CentreOf(buttons->gasButton.get());
  InputInjector::PointerButton(0, true, gas);
  Frames(7);  // the press lands in the next frame, then 0.1 s at 10 per second
  EXPECT_NEAR(Mobile().throttleInput, 1, 1e-4f);
  InputInjector::PointerButton(0, false, gas);
  // Two frames after the release the value must have begun to fall, and five more must bring it to
  // 0, so the release is checked as a ramp with an end.
  Frames(2);
  EXPECT_LT(Mobile().throttleInput, 1);
  Frames(5);
  EXPECT_FLOAT_EQ(Mobile().throttleInput, 0);
}

TEST_F(MobileControls, TheTracksChaseCameraFollowsThePlayer) {
  Load(MC::TouchScreen, false);
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  // Compares pointers: the manager must have registered the very car that was found by its tag.
  EXPECT_EQ(manager->activePlayerVehicle.get(), car);
  ASSERT_NE(manager->activePlayerCamera.get(), nullptr);
  EXPECT_EQ(manager->activePlayerCamera->gameObject()->name(), "ZVK Camera");
  EXPECT_NE(manager->activeMainCamera.get(), nullptr);
}

}  // namespace
}  // namespace dj::test
