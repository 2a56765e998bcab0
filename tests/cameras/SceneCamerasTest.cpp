// The small scene cameras: the eased follow camera, the free-flying camera, the display
// spinner and the vehicle-selection orbit, driven by injected mouse, keys and touches.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "cameras/AutoAndTouchRotate.h"
#include "cameras/CameraControl.h"
#include "cameras/ZVK_CameraCarSelection.h"
#include "cameras/ZadaRidivo_CameraMove.h"
#include "platform/core/Screen.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"

namespace dj::testing {
namespace {

// Runs four small camera components at a fixed 0.02 s per frame, with input injected as raw mouse,
// key and touch events. An injected event is seen by a component only once the engine ticks, so
// tests inject, step and then check; the selection camera's Drag is instead called directly and
// acts at once. CarSelection extends the fixture with a target and an orbiting camera. Time scale
// and cursor state are global, so the fixture resets them after each test.
class SceneCameras : public CameraFixture {
 protected:
  SceneCameras() { engine.AddModule(&input); }
  ~SceneCameras() override {
    // The engine belongs to the base class and outlives `input`, so the module must be taken out
    // before this class's members are destroyed.
    engine.RemoveModule(&input);
    Time::SetTimeScale(1);
    Screen::SetCursorLock(Screen::CursorLock::None);
    Screen::SetCursorVisible(true);
  }
  template <class T> T* Make(const char* name, Vector3 position = {}) {
    SceneObject* o = scene().CreateObject(name);
    // Set before the component is added, so anything that runs at its creation already sees the
    // position.
    o->transform().SetPosition(position);
    return o->AddComponent<T>();
  }
  // Rounds to whole frames, since a quotient such as 0.9 / 0.02 may fall just below 45 and a plain
  // cast would then lose a frame.
  void Seconds(double s) { Step(static_cast<int>(std::lround(s / kFrame))); }
  InputModule input;
};

// Degrees between an object's view direction and the direction to `point`.
float LookError(const Transform& t, Vector3 point) { return Vector3::Angle(t.forward(), point - t.position()); }

// Angle of `v` about world up, degrees, from +z towards +x.
float Yaw(Vector3 v) { return std::atan2(v.x, v.z) * 57.29578f; }

TEST_F(SceneCameras, FollowCameraEasesBehindItsTargetLooksAtItAndLocksTheCursor) {
  SceneObject* target = scene().CreateObject("Target");
  target->transform().SetPosition({10, 0, 0});
  auto* follow = Make<CameraControl>("Camera");
  follow->target = target;
  Step(1);
  EXPECT_EQ(Screen::cursorLock(), Screen::CursorLock::Locked);
  EXPECT_FALSE(Screen::cursorVisible());
  // 5/s × 0.02 s: a tenth of the way to (10, 2, -5) per step.
  const Vector3 p = follow->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.2f, 1e-4f);
  EXPECT_NEAR(p.z, -0.5f, 1e-4f);
  EXPECT_LT(LookError(follow->transform(), target->transform().position()), 0.01f);

  Seconds(3);
  const Vector3 settled = follow->transform().position();
  // Each step leaves nine tenths of the gap. After 150 more steps the initial 11.4 units have
  // shrunk to a few millionths, far inside the tolerance.
  EXPECT_NEAR(Vector3::Distance(settled, {10, 2, -5}), 0, 1e-3f);
}

TEST_F(SceneCameras, FollowCameraSwingsRoundTheTargetWithTheMouse) {
  SceneObject* target = scene().CreateObject("Target");
  auto* follow = Make<CameraControl>("Camera");
  follow->target = target;
  Step(1);
  // 50 px is 5 "Mouse X" units: 10 degrees about world up, at its own distance and height.
  InputInjector::MouseMotion({50, 0});
  Step(1);
  const Vector3 o = follow->offset();
  // The starting offset points along -z, a yaw of 180. Ten degrees further is 190, which atan2
  // reports as -170, so 360 is added back: -170 - 180 + 360 = 10.
  EXPECT_NEAR(Yaw(o) - Yaw({0, 0, -5}) + (Yaw(o) < 0 ? 360 : 0), 10, 0.01f);
  EXPECT_NEAR(o.y, 2, 1e-4f);
  EXPECT_NEAR(std::hypot(o.x, o.z), 5, 1e-4f);
}

TEST_F(SceneCameras, FollowCameraWithoutTargetStaysWhereItIs) {
  auto* follow = Make<CameraControl>("Camera", {3, 4, 5});
  const Quaternion r = Quaternion::Euler(10, 20, 0);
  follow->transform().SetRotation(r);
  InputInjector::MouseMotion({80, 0});
  // A full second gives both the easing and the mouse swing time to show up if either ran without
  // a target.
  Seconds(1);
  EXPECT_EQ(follow->transform().position(), Vector3(3, 4, 5));
  EXPECT_LT(Quaternion::Angle(follow->transform().rotation(), r), 1e-3f);
}

TEST_F(SceneCameras, FreeCameraPitchStopsAtStraightUpAndDown) {
  for (float dy : {4000.0f, -4000.0f}) {
    auto* fly = Make<ZadaRidivo_CameraMove>("Fly");
    for (int i = 0; i < 10; ++i) {
      InputInjector::MouseMotion({0, dy});
      Step(1);
    }
    // Exact equality holds because the pitch is set to the limit itself, however far the ten large
    // moves overshoot it.
    EXPECT_EQ(fly->rotationY, dy > 0 ? 90 : -90);
    const Vector3 f = fly->transform().forward();
    EXPECT_NEAR(f.y, dy > 0 ? 1 : -1, 1e-4f) << "mouse up looks up";
    engine.DestroyImmediate(fly->gameObject());
  }
}

TEST_F(SceneCameras, FreeCameraShiftFliesFastCtrlSlowQAndEClimbAndSink) {
  struct Case {
    KeyCode modifier;
    float factor;
  };
  float normal = 0;
  // The case without a modifier must come first: it sets `normal`, the distance by which the other
  // two are judged.
  for (Case c : {Case{KeyCode::None, 1}, Case{KeyCode::LeftShift, 3}, Case{KeyCode::RightControl, 0.25f}}) {
    auto* fly = Make<ZadaRidivo_CameraMove>("Fly");
    if (c.modifier != KeyCode::None) InputInjector::KeyDown(c.modifier);
    InputInjector::KeyDown(KeyCode::W);
    Seconds(1);
    // The distance covers speeding up, cruising and slowing down. Holding the modifier through all
    // three makes the factor apply to the whole path.
    InputInjector::KeyUp(KeyCode::W);
    Seconds(1);  // the axis ramps back to 0 with the modifier still held
    if (c.modifier != KeyCode::None) InputInjector::KeyUp(c.modifier);
    const float z = fly->transform().position().z;
    if (c.modifier == KeyCode::None) normal = z;
    EXPECT_NEAR(z, normal * c.factor, normal * 1e-3f) << KeyNames::Name(c.modifier);
    engine.DestroyImmediate(fly->gameObject());
  }
  EXPECT_GT(normal, 5);

  auto* fly = Make<ZadaRidivo_CameraMove>("Fly");
  InputInjector::KeyDown(KeyCode::Q);
  Seconds(1);
  InputInjector::KeyUp(KeyCode::Q);
  Step(1);
  // One second of Q climbs about 4 units. The 0.1 tolerance leaves room for one extra frame, 4 *
  // 0.02 = 0.08.
  EXPECT_NEAR(fly->transform().position().y, 4, 0.1f);
  InputInjector::KeyDown(KeyCode::E);
  Seconds(0.5);
  InputInjector::KeyUp(KeyCode::E);
  Step(1);
  // The same camera sinks from 4 for half a second at the same rate: 4 - 2 = 2.
  EXPECT_NEAR(fly->transform().position().y, 2, 0.1f);
}

TEST_F(SceneCameras, FreeCameraFSwitchesItOffAndOn) {
  auto* fly = Make<ZadaRidivo_CameraMove>("Fly");
  fly->showCursor = false;
  Step(1);
  EXPECT_EQ(Screen::cursorLock(), Screen::CursorLock::Locked);
  EXPECT_FALSE(Screen::cursorVisible());
  InputInjector::KeyDown(KeyCode::F);
  Step(1);
  // Released before the next press, so that the second F counts as a new key press and toggles
  // again.
  InputInjector::KeyUp(KeyCode::F);
  EXPECT_FALSE(fly->isActive);
  InputInjector::KeyDown(KeyCode::Q);
  InputInjector::MouseMotion({300, 0});
  Seconds(0.5);
  // Compared exactly: while switched off, the camera must not drift at all, although Q is held and
  // the mouse moves.
  EXPECT_EQ(fly->transform().position(), Vector3::zero());
  EXPECT_EQ(fly->rotationX, 0);
  InputInjector::KeyDown(KeyCode::F);
  Step(1);
  InputInjector::KeyUp(KeyCode::F);
  Seconds(0.5);
  EXPECT_TRUE(fly->isActive);
  // Half a second at about 4 units per second gives roughly 2, with no new press of Q needed.
  EXPECT_GT(fly->transform().position().y, 1.5f) << "Q still held climbs again";
  InputInjector::KeyUp(KeyCode::Q);
}

TEST_F(SceneCameras, DisplaySpinsSteadilyAndASwipeTurnsItEvenWhilePaused) {
  auto* spin = Make<AutoAndTouchRotate>("Display");
  Seconds(1);
  EXPECT_NEAR(spin->transform().eulerAngles().y, 20, 0.01f);

  // Paused: no spin, but a 50 px swipe to the right still turns it by −10 degrees.
  Time::SetTimeScale(0);
  InputInjector::Touch(0, Touch::Phase::Began, {100, 100});
  Step(1);
  InputInjector::Touch(0, Touch::Phase::Moved, {150, 100});
  Step(1);
  InputInjector::Touch(0, Touch::Phase::Ended, {150, 100});
  Step(5);
  // 20 from the spin minus 10 from the swipe. The five extra steps show that nothing keeps turning
  // while time stands still.
  EXPECT_NEAR(spin->transform().eulerAngles().y, 10, 0.01f);

  // Two fingers do not turn it.
  InputInjector::Touch(0, Touch::Phase::Began, {100, 100});
  InputInjector::Touch(1, Touch::Phase::Began, {300, 100});
  Step(1);
  InputInjector::Touch(0, Touch::Phase::Moved, {200, 100});
  Step(1);
  // Time is still stopped, so only the touches could change the angle; at the rate above, 100 px
  // from a single finger would have turned it by 20 degrees.
  EXPECT_NEAR(spin->transform().eulerAngles().y, 10, 0.01f);
}

class CarSelection : public SceneCameras {
 protected:
  void SetUp() override {
    target = scene().CreateObject("Shown Car");
    target->transform().SetPosition({2, 0, 3});
    selection = Make<ZVK_CameraCarSelection>("Selection Camera");
    selection->target = target;
  }
  float Distance() { return Vector3::Distance(selection->transform().position(), target->transform().position()); }
  SceneObject* target = nullptr;
  ZVK_CameraCarSelection* selection = nullptr;
};

TEST_F(CarSelection, StartsFromTheCamerasOwnAnglesAndTurnsByItself) {
  selection->transform().SetRotation(Quaternion::Euler(-10, 30, 0));  // looking slightly up
  Step(1);
  // The starting pitch has to be taken as -10 and not as the equivalent 350, which would lie
  // outside the -20 to 80 limits.
  EXPECT_NEAR(selection->y, -10, 1e-3f);
  EXPECT_NEAR(selection->x, 30 + 125 * kFrame, 1e-3f) << "250 × 0.5 degrees per second";
  Seconds(1);
  // 2.5 degrees from the first frame and 125 from the next second, so 30 becomes 157.5.
  EXPECT_NEAR(selection->x, 30 + 125 * (kFrame + 1), 0.01f);
  EXPECT_NEAR(Distance(), 10, 1e-3f);
  EXPECT_LT(LookError(selection->transform(), target->transform().position()), 0.01f);
}

TEST_F(CarSelection, DragStopsTheSelfTurnWhichResumesASecondAfterTheLastDrag) {
  Step(1);
  selection->Drag({10, 0});  // 10 px × 250 × 0.02 = 50 degrees at once
  const float dragged = selection->x;
  // One frame of self-turn, 2.5 degrees, plus the drag's 50 gives 52.5.
  EXPECT_NEAR(dragged, 125 * kFrame + 50, 1e-3f);
  EXPECT_FALSE(selection->selfTurn);
  Seconds(0.9);
  EXPECT_EQ(selection->x, dragged);
  // Brings the time since the drag to 1.1 s, just past the one-second wait.
  Seconds(0.2);
  EXPECT_TRUE(selection->selfTurn);
  EXPECT_GT(selection->x, dragged);
}

TEST_F(CarSelection, PitchNeverLeavesItsLimits) {
  struct Case {
    float dragY;
    float pitch;
  };
  // Drag up pitches down (y −= ...): a long drag up ends at the lower limit.
  for (Case c : {Case{500, -20}, Case{-500, 80}, Case{-5, 12}}) {
    selection->y = 0;
    selection->Drag({0, c.dragY});
    Step(1);
    EXPECT_FLOAT_EQ(selection->y, c.pitch) << c.dragY;
    // Euler angles read back from the transform run from 0 to 360, so a pitch of -20 appears as
    // 340.
    EXPECT_NEAR(selection->transform().eulerAngles().x, c.pitch < 0 ? c.pitch + 360 : c.pitch, 1e-2f);
  }
  // A full turn is removed before limiting: -370 becomes -10 and 400 becomes 40. Limiting first
  // would give -20 and 80.
  EXPECT_FLOAT_EQ(ZVK_CameraCarSelection::ClampAngle(-370, -20, 80), -10);
  EXPECT_FLOAT_EQ(ZVK_CameraCarSelection::ClampAngle(400, -20, 80), 40);
}

}  // namespace
}  // namespace dj::testing
