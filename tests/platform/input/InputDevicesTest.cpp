// Keyboard, mouse, touch and legacy axes from injected events.
#include <cmath>

#include "InputFixture.h"
#include "platform/core/Reflect.h"
#include "platform/input/InputSystem.h"

namespace dj {

class FocusListener : public Component {
  DJ_TYPE(FocusListener, Component)
 public:
  int calls = 0;
  bool focused = true;
  void OnApplicationFocus(bool f) override {
    ++calls;
    focused = f;
  }
};

DJ_REGISTER(FocusListener) {}

}  // namespace dj

namespace dj::test {
namespace {

class InputDevices : public InputFixture {};

TEST_F(InputDevices, KeyIsDownOneFrameHeldThenUp) {
  InputInjector::KeyDown(KeyCode::W);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKey("W"));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  InputInjector::KeyDown(KeyCode::W, /*repeat=*/true);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "auto-repeat is not a new press";
  InputInjector::KeyUp(KeyCode::W);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(InputDevices, TapWithinOneFrameIsHeldForThatFrame) {
  InputInjector::KeyDown(KeyCode::Space);
  InputInjector::KeyUp(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputDevices, SdlKeyNamesMapToCodes) {
  struct Case { const char* name; KeyCode code; };
  const Case cases[] = {{"W", KeyCode::W},           {"w", KeyCode::W},
                        {"Up", KeyCode::UpArrow},    {"Space", KeyCode::Space},
                        {"Left Shift", KeyCode::LeftShift}, {"Escape", KeyCode::Escape},
                        {"Return", KeyCode::Return}, {"Left Ctrl", KeyCode::LeftControl}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyNames::FromName(c.name), c.code) << c.name;
    EXPECT_EQ(KeyNames::FromName(KeyNames::Name(c.code)), c.code) << c.name;
  }
  EXPECT_EQ(KeyNames::FromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputDevices, UnknownKeyNameLogsOnceAndReadsFalse) {
  LogCapture log;
  EXPECT_FALSE(Input::GetKey("Warp Drive"));
  EXPECT_FALSE(Input::GetKeyDown("Warp Drive"));
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("Warp Drive"));
}

TEST_F(InputDevices, MousePositionDeltaScrollAndAxes) {
  InputInjector::PointerMove({100, 50});
  Frame();
  InputInjector::PointerMove({130, 40});
  InputInjector::Scroll({0, 2});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(130, 40));
  EXPECT_EQ(Input::mouseDelta(), Vector2(30, -10));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  Frame();
  EXPECT_EQ(Input::mouseDelta(), Vector2());
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2());

  InputInjector::PointerButton(0, true, {10, 10});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  InputInjector::PointerButton(0, false, {10, 10});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputDevices, TouchPhasesAcrossFrames) {
  InputInjector::Touch(77, Touch::Phase::Began, {10, 20});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Stationary);
  InputInjector::Touch(77, Touch::Phase::Moved, {15, 30});
  InputInjector::Touch(77, Touch::Phase::Moved, {25, 35});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(15, 15));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 35));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, Vector2(10, 20));
  InputInjector::Touch(77, Touch::Phase::Ended, {25, 35});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDevices, TapWithinOneFrameReportsBeganThenEnded) {
  InputInjector::Touch(5, Touch::Phase::Began, {1, 1});
  InputInjector::Touch(5, Touch::Phase::Ended, {1, 1});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDevices, FingerIdsReuseTheLowestFreeNumber) {
  InputInjector::Touch(100, Touch::Phase::Began, {1, 1});
  InputInjector::Touch(200, Touch::Phase::Began, {2, 2});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  InputInjector::Touch(100, Touch::Phase::Ended, {1, 1});
  Frames(2);
  InputInjector::Touch(300, Touch::Phase::Began, {3, 3});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the freed id 0 is taken again";
}

TEST_F(InputDevices, HorizontalRampsAtThreePerSecondAndSnapsThroughZero) {
  InputInjector::KeyDown(KeyCode::D);
  Frame(0.1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Frames(5, 0.1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  InputInjector::KeyUp(KeyCode::D);
  InputInjector::KeyDown(KeyCode::LeftArrow);
  Frame(0.1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5) << "reversing snaps to 0 first";
  InputInjector::KeyUp(KeyCode::LeftArrow);
  Frame(0.05);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5);
  InputInjector::KeyDown(KeyCode::W);
  InputInjector::KeyDown(KeyCode::S);
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "up and down cancel";
}

TEST_F(InputDevices, FocusLossReleasesHeldInputAndTellsTheEngine) {
  auto* listener = engine.activeScene().CreateObject("Listener")->AddComponent<FocusListener>();
  InputInjector::KeyDown(KeyCode::W);
  InputInjector::Touch(1, Touch::Phase::Began, {5, 5});
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  InputInjector::Focus(false);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Canceled);
  EXPECT_TRUE(InputSystem::Get().suspended());
  EXPECT_EQ(listener->calls, 1);
  EXPECT_FALSE(listener->focused);
  InputInjector::Focus(true);
  Frame();
  EXPECT_FALSE(InputSystem::Get().suspended());
  EXPECT_EQ(listener->calls, 2);
  EXPECT_TRUE(listener->focused);
}

TEST_F(InputDevices, SimulatedTiltSensor) {
  EXPECT_FALSE(Input::accelerometerPresent()) << "a desktop has no tilt sensor";
  Input::SetAccelerometerEnabled(true);
  EXPECT_FALSE(Input::accelerometerEnabled());
  InputInjector::SimulateSensors(true, true);
  InputInjector::Acceleration({0.25f, -1, 0});
  Frame();
  EXPECT_TRUE(Input::accelerometerPresent());
  EXPECT_TRUE(Input::gyroscopePresent());
  EXPECT_EQ(Input::acceleration(), Vector3()) << "readings only while enabled";
  Input::SetAccelerometerEnabled(true);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.25f);
}

TEST_F(InputDevices, TextTypedThisFrameInOrderWithEditingKeys) {
  InputInjector::Text("DJ ");
  InputInjector::KeyDown(KeyCode::Backspace);
  InputInjector::Text("Rahul");
  Frame();
  EXPECT_EQ(Input::inputString(), "DJ Rahul");
  ASSERT_EQ(Input::textEdits().size(), 3u);
  EXPECT_EQ(Input::textEdits()[1].kind, TextEdit::Kind::Key);
  EXPECT_EQ(Input::textEdits()[1].key, KeyCode::Backspace);
  Frame();
  EXPECT_TRUE(Input::inputString().empty());
}

}  // namespace
}  // namespace dj::test
