// The action system: kinds, composites, callbacks, enabling, suspension and rebinding.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "InputFixture.h"
#include "platform/input/actions/InputActionAsset.h"

namespace dj::test {
namespace {

using Json = InputActionAsset::Json;

// A small set shaped like the game's: one map of each flavour.
const char* kSet = R"({
  "name": "TestActions",
  "maps": [
    {"name": "Vehicle", "actions": [
      {"name": "Throttle", "kind": "axis01", "bindings": [{"path": "key:W"}, {"path": "key:Up"}]},
      {"name": "Steering", "kind": "axis", "bindings": [
        {"composite": "axis", "negative": "key:A", "positive": "key:D"},
        {"composite": "axis", "negative": "key:Left", "positive": "key:Right"}]},
      {"name": "Handbrake", "kind": "button", "bindings": [{"path": "key:Space"}]},
      {"name": "Start/Stop Engine", "kind": "press", "bindings": [{"path": "key:I"}]},
      {"name": "N Gear", "kind": "pressAndHold", "bindings": [{"path": "key:N"}]}
    ]},
    {"name": "Camera", "actions": [
      {"name": "Move", "kind": "vector2", "bindings": [
        {"composite": "2d", "up": "key:W", "down": "key:S", "left": "key:A", "right": "key:D"}]},
      {"name": "Orbit", "kind": "vector2", "bindings": [{"path": "mouse:delta", "scale": 0.25}]},
      {"name": "Zoom", "kind": "vector2", "bindings": [{"path": "mouse:scroll", "scale": 0.001, "invert": true}]}
    ]}
  ]
})";

class InputActions : public InputFixture {
 protected:
  InputActions() {
    auto r = InputActionAsset::FromJson(Json::parse(kSet), "test");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
    set = std::move(*r);
    set->Enable();
  }
  InputAction& A(const char* name) { return *set->FindAction(name); }
  void Press(KeyCode k) { InputInjector::KeyDown(k); }
  void Release(KeyCode k) { InputInjector::KeyUp(k); }

  std::unique_ptr<InputActionAsset> set;
};

TEST_F(InputActions, LookupByNameAndPath) {
  EXPECT_EQ(set->FindAction("Throttle"), set->FindAction("Vehicle/Throttle"));
  EXPECT_EQ(set->FindAction("Camera/Throttle"), nullptr);
  EXPECT_EQ(set->FindAction("Nothing"), nullptr);
  EXPECT_EQ(A("Orbit").fullName(), "Camera/Orbit");
}

TEST_F(InputActions, AxisCompositeFromKeys) {
  struct Case { std::vector<KeyCode> held; float steering; };
  const Case cases[] = {
      {{}, 0}, {{KeyCode::D}, 1}, {{KeyCode::A}, -1}, {{KeyCode::A, KeyCode::D}, 0},
      {{KeyCode::LeftArrow}, -1}, {{KeyCode::D, KeyCode::LeftArrow}, 1}  // first of equal magnitude
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) Press(k);
    Frame();
    EXPECT_FLOAT_EQ(A("Steering").ReadValue(), c.steering) << c.held.size() << " keys";
    for (KeyCode k : c.held) Release(k);
    Frame();
  }
}

TEST_F(InputActions, TwoDimensionalCompositeIsAUnitDiagonal) {
  Press(KeyCode::W);
  Press(KeyCode::D);
  Frame();
  Vector2 v = A("Move").ReadVector2();
  EXPECT_NEAR(v.x, 0.70710678f, 1e-5);
  EXPECT_NEAR(v.y, 0.70710678f, 1e-5);
  EXPECT_FLOAT_EQ(A("Throttle").ReadValue(), 1.0f) << "one key may drive several actions";
}

TEST_F(InputActions, MouseDeltaAndScrollScaled) {
  InputInjector::PointerMove({100, 100});
  Frame();
  InputInjector::PointerMove({140, 80});
  InputInjector::Scroll({0, 3});
  Frame();
  EXPECT_EQ(A("Orbit").ReadVector2(), Vector2(10, -5));
  EXPECT_NEAR(A("Zoom").ReadVector2().y, -0.003f, 1e-7) << "scroll × 0.001, inverted";
  Frame();
  EXPECT_EQ(A("Orbit").ReadVector2(), Vector2());
}

TEST_F(InputActions, CallbacksOfEachKind) {
  struct Counts { int started = 0, performed = 0, canceled = 0; };
  auto watch = [](InputAction& a, Counts& c) {
    a.started.Add([&c](const InputAction::CallbackContext&) { ++c.started; });
    a.performed.Add([&c](const InputAction::CallbackContext&) { ++c.performed; });
    a.canceled.Add([&c](const InputAction::CallbackContext&) { ++c.canceled; });
  };
  Counts press, hold, axis;
  watch(A("Start/Stop Engine"), press);
  watch(A("N Gear"), hold);
  watch(A("Steering"), axis);

  Press(KeyCode::I);
  Press(KeyCode::N);
  Press(KeyCode::D);
  Frame();
  EXPECT_TRUE(A("Start/Stop Engine").WasPressedThisFrame());
  Frames(3);  // held: nothing more
  Release(KeyCode::I);
  Release(KeyCode::N);
  Press(KeyCode::A);  // steering to 0 (both held)
  Frame();
  EXPECT_TRUE(A("N Gear").WasReleasedThisFrame());
  Release(KeyCode::A);  // back to 1
  Frame();
  Release(KeyCode::D);
  Frame();

  EXPECT_EQ(press.started, 1);
  EXPECT_EQ(press.performed, 1);
  EXPECT_EQ(press.canceled, 1);
  EXPECT_EQ(hold.performed, 1) << "pressed once";
  EXPECT_EQ(hold.canceled, 1) << "released once";
  // Steering: 1 (start+perform), 0 (cancel), 1 (start+perform), 0 (cancel).
  EXPECT_EQ(axis.started, 2);
  EXPECT_EQ(axis.performed, 2);
  EXPECT_EQ(axis.canceled, 2);
}

TEST_F(InputActions, PressAndHoldContextTellsPressedFromReleased) {
  std::vector<bool> seen;
  auto record = [&](const InputAction::CallbackContext& c) { seen.push_back(c.ReadValueAsButton()); };
  A("N Gear").performed.Add(record);
  A("N Gear").canceled.Add(record);
  Press(KeyCode::N);
  Frame();
  Release(KeyCode::N);
  Frame();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InputActions, DisabledMapReadsNothingAndCancelsHeldActions) {
  int canceled = 0;
  A("N Gear").canceled.Add([&](const InputAction::CallbackContext&) { ++canceled; });
  Press(KeyCode::N);
  Press(KeyCode::W);
  Frame();
  ASSERT_TRUE(A("N Gear").IsPressed());
  set->FindActionMap("Vehicle")->Disable();
  EXPECT_EQ(canceled, 1) << "disabling ends the hold at once";
  EXPECT_TRUE(set->enabled()) << "the Camera map is still on";
  Frame();
  EXPECT_FALSE(A("Throttle").enabled());
  EXPECT_EQ(A("Throttle").ReadValue(), 0.0f);
  EXPECT_NE(A("Move").ReadVector2(), Vector2()) << "other maps keep working";
  set->Disable();
  EXPECT_FALSE(set->enabled());
  set->Enable();
  Frame();
  EXPECT_FLOAT_EQ(A("Throttle").ReadValue(), 1.0f);
}

TEST_F(InputActions, FocusLossSuspendsAndRegainResumes) {
  int canceled = 0, performed = 0;
  A("N Gear").canceled.Add([&](const InputAction::CallbackContext&) { ++canceled; });
  A("N Gear").performed.Add([&](const InputAction::CallbackContext&) { ++performed; });
  Press(KeyCode::N);
  Frame();
  InputInjector::Focus(false);
  Frame();
  EXPECT_TRUE(set->suspended());
  EXPECT_TRUE(set->enabled()) << "the owner's choice is kept";
  EXPECT_EQ(canceled, 1);
  EXPECT_FALSE(A("N Gear").IsPressed());
  Press(KeyCode::W);  // keys reaching us while unfocused do nothing
  Frame();
  EXPECT_EQ(A("Throttle").ReadValue(), 0.0f);
  InputInjector::Focus(true);
  Frame();
  EXPECT_FALSE(set->suspended());
  EXPECT_FLOAT_EQ(A("Throttle").ReadValue(), 1.0f);
  EXPECT_EQ(performed, 1) << "no second press from the suspension";

  InputInjector::Pause(true);
  Frame();
  EXPECT_TRUE(set->suspended());
  InputInjector::Pause(false);
  Frame();
  EXPECT_FALSE(set->suspended());
}

TEST_F(InputActions, InjectedValueActsAsOneMoreBinding) {
  InputInjector::ActionValue("Throttle", 0.4f);
  Frame();
  EXPECT_FLOAT_EQ(A("Throttle").ReadValue(), 0.4f);
  Press(KeyCode::W);
  Frame();
  EXPECT_FLOAT_EQ(A("Throttle").ReadValue(), 1.0f) << "the larger value wins";
  Release(KeyCode::W);
  InputInjector::ActionValue("Vehicle/Throttle", 0.0f);
  InputInjector::ActionValue("Throttle", 0.0f);
  Frame();
  EXPECT_EQ(A("Throttle").ReadValue(), 0.0f);
  InputInjector::ActionValue("Camera/Move", Vector2{0, -1});
  Frame();
  EXPECT_EQ(A("Move").ReadVector2(), Vector2(0, -1));
}

TEST_F(InputActions, RebindingIsSavedAndAppliedToTheNextLoad) {
  namespace fs = std::filesystem;
  fs::path file = fs::path(::testing::TempDir()) / "dj-input-rebind" / "input-bindings.json";
  fs::remove_all(file.parent_path());
  ASSERT_TRUE(A("Throttle").ApplyBindingOverride(0, "key:T"));
  ASSERT_TRUE(A("Steering").ApplyBindingOverride(0, "key:J", InputBinding::kNegative));
  EXPECT_FALSE(A("Throttle").ApplyBindingOverride(0, "key:NoSuchKey"));
  EXPECT_FALSE(A("Throttle").ApplyBindingOverride(9, "key:T"));
  ASSERT_TRUE(set->SaveBindingOverrides(file.string()).ok());
  set.reset();

  auto again = InputActionAsset::FromJson(Json::parse(kSet), "test");
  ASSERT_TRUE(again.ok());
  auto& s = *again;
  ASSERT_TRUE(s->LoadBindingOverrides(file.string()).ok());
  s->Enable();
  Press(KeyCode::T);
  Press(KeyCode::J);
  Frame();
  EXPECT_FLOAT_EQ(s->FindAction("Throttle")->ReadValue(), 1.0f);
  EXPECT_FLOAT_EQ(s->FindAction("Steering")->ReadValue(), -1.0f);
  Release(KeyCode::T);
  Release(KeyCode::J);
  Press(KeyCode::W);
  Frame();
  EXPECT_EQ(s->FindAction("Throttle")->ReadValue(), 0.0f) << "W was replaced by T";
  EXPECT_EQ(s->FindAction("Throttle")->bindings()[1].effectivePath(), "key:Up") << "other bindings stay";
}

TEST_F(InputActions, LoadFailuresCarryAMessage) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"[]", "must hold an object"},
      {R"({"maps": []})", "missing \"name\""},
      {R"({"name": "X"})", "missing \"maps\""},
      {R"({"name": "X", "maps": [{"actions": []}]})", "every map needs a \"name\""},
  };
  for (const Case& c : cases) {
    auto r = InputActionAsset::FromJson(Json::parse(c.text), "file.json");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("file.json"), std::string::npos) << r.error();
  }
  auto missing = InputActionAsset::Load("/nonexistent/bindings.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/bindings.json"), std::string::npos);
}

TEST_F(InputActions, BadBindingLogsAndTheRestLoads) {
  LogCapture log;
  auto r = InputActionAsset::FromJson(Json::parse(R"({"name": "X", "maps": [{"name": "M", "actions": [
      {"name": "A", "kind": "axis01", "bindings": [{"path": "key:Nope"}, {"path": "key:W"}]},
      {"name": "B", "kind": "sideways", "bindings": [{"path": "gamepad:buttonUp"}]}]}]})"), "x.json");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(log.Count(Log::Level::Error), 3) << "bad key, bad kind, bad gamepad control";
  (*r)->Enable();
  Press(KeyCode::W);
  Frame();
  EXPECT_FLOAT_EQ((*r)->FindAction("A")->ReadValue(), 1.0f);
  EXPECT_EQ((*r)->FindAction("B")->kind(), InputAction::Kind::Button);
}

}  // namespace
}  // namespace dj::test
