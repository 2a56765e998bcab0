// Scripted input: parsing, timing against unscaled time, clicks through the resolver.
#include "InputFixture.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/script/InputScript.h"

#include <nlohmann/json.hpp>

namespace dj::test {
namespace {

// Plays JSON input scripts on a headless engine and checks what the static Input state shows after
// each frame. Play parses the text and hands the script to the input module; each Frame then
// advances the clock, and events that have come due are visible in Input once the tick returns.
// Click tests set a resolver before playing, because a click names an object path that must be
// turned into a screen position.
class InputScripts : public InputFixture {
 protected:
  // The resolver is static and would outlive the test, so it is cleared before another test can
  // click through this one's lambda.
  ~InputScripts() override { InputScript::SetClickResolver(nullptr); }
  void Play(const char* json) {
    auto r = InputScript::Parse(json, "test.json");
    // A failed ASSERT returns from Play only; the calling test carries on with no script started.
    ASSERT_TRUE(r.ok()) << r.error();
    input.PlayScript(std::move(*r));
  }
};

TEST_F(InputScripts, KeysFollowUnscaledTimeEvenWhenPaused) {
  // The release is listed before the press, so the events must run by time, not by their order in
  // the array.
  Play(R"({"events": [{"t": 5, "key": "W", "down": false}, {"t": 0.5, "key": "W", "down": true}]})");
  Time::SetTimeScale(0);
  // 0.25 + 0.25 is exact in binary, so the event at 0.5 falls due on the second frame without
  // rounding trouble.
  Frame(0.25);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  Frame(0.25);  // 0.5 s
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  Frames(4, 1.0);  // 4.5 s
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  Frame(1.0);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(input.script()->finished());
  // The time scale is set statically, so it is put back for later tests.
  Time::SetTimeScale(1);
}

TEST_F(InputScripts, EveryEventKindReachesInput) {
  auto r = InputActionAsset::FromJson(InputActionAsset::Json::parse(
      R"({"name": "S", "maps": [{"name": "Vehicle", "actions": [{"name": "Throttle", "kind": "axis01"}]}]})"), "s");
  ASSERT_TRUE(r.ok());
  (*r)->Enable();
  Play(R"({"events": [
      {"t": 0, "action": "Throttle", "value": 0.75},
      {"t": 0, "touch": {"id": 3, "phase": "began", "x": 100, "y": 200}},
      {"t": 0, "pointer": {"x": 40, "y": 30, "button": 1, "down": true}},
      {"t": 0, "text": "DJ Rahul"},
      {"t": 0, "scroll": {"y": -1}}]})");
  Frame();
  EXPECT_FLOAT_EQ((*r)->FindAction("Throttle")->ReadValue(), 0.75f);
  ASSERT_EQ(Input::touchCount(), 1);
  // The argument is an index into the current touches, not the touch id, which is 3 here.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(40, 30));
  EXPECT_EQ(Input::inputString(), "DJ Rahul");
  // The event gives no x, which reads as 0.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));
}

TEST_F(InputScripts, ClickPressesAtTheCentreAndReleasesNextFrame) {
  InputScript::SetClickResolver([](std::string_view path) {
    InputScript::ClickTarget t;
    t.ok = path == "Canvas/PlayButton";
    t.position = {320, 240};
    if (!t.ok) t.error = "no such object";
    return t;
  });
  // Both clicks are due at 0 but take two frames each: press in frame 1, release in 2, press in 3,
  // release in 4.
  Play(R"({"events": [{"t": 0, "click": "Canvas/PlayButton"}, {"t": 0, "click": "Canvas/PlayButton"}]})");
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(320, 240));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the second click waits for a frame of its own";
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(input.script()->finished());
}

TEST_F(InputScripts, ClickOnAMissingObjectLogsOneErrorNamingThePath) {
  InputScript::SetClickResolver([](std::string_view) {
    InputScript::ClickTarget t;
    t.error = "no such object";
    return t;
  });
  LogCapture log;
  Play(R"({"events": [{"t": 0, "click": "Canvas/Gone"}]})");
  // Extra frames would show a failed click being retried and logged again.
  Frames(3);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("'Canvas/Gone'"));
  EXPECT_TRUE(log.Contains("no such object"));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputScripts, BadEventsAreSkippedWithTheirIndex) {
  LogCapture log;
  auto r = InputScript::Parse(R"({"events": [
      {"t": 1, "key": "Hyperdrive", "down": true},
      {"key": "W", "down": true},
      {"t": 2, "touch": {"id": 0, "phase": "wiggle", "x": 1, "y": 2}},
      {"t": 3, "jump": true},
      {"t": 4, "key": "Left Shift", "down": true},
      {"t": 5, "action": "Thrusters", "value": 1},
      {"t": 6, "action": "Vehicle/Throttle", "value": 1},
      {"t": 7, "action": "Camera/Throttle", "value": 1}]})", "bad.json");
  ASSERT_TRUE(r.ok());
  // Only events 4 and 6 survive; the other six each log one error.
  EXPECT_EQ(r->events().size(), 2u);
  EXPECT_EQ(log.Count(Log::Level::Error), 6);
  EXPECT_TRUE(log.Contains("event 0"));
  EXPECT_TRUE(log.Contains("Hyperdrive"));
  EXPECT_TRUE(log.Contains("event 3"));
  // Action names are checked like key names, against the game's bindings files.
  EXPECT_TRUE(log.Contains("event 5: unknown action name 'Thrusters'"));
  // Throttle passes under Vehicle in event 6, so the map part of the name is checked too.
  EXPECT_TRUE(log.Contains("event 7: unknown action name 'Camera/Throttle'"));
}

TEST_F(InputScripts, UnreadableFilesFail) {
  EXPECT_FALSE(InputScript::Parse("{not json", "x").ok());
  // Valid JSON without an events key fails the whole parse, whereas a bad single event is only
  // skipped.
  EXPECT_FALSE(InputScript::Parse(R"({"evnts": []})", "x").ok());
  auto r = InputScript::Load("/nonexistent/script.json");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("/nonexistent/script.json"), std::string::npos);
}

}  // namespace
}  // namespace dj::test
