// Scripted input against a UI: clicks by scene path, the errors for missing, hidden and
// off-screen objects, and a script that clicks, drags a slider and types.
#include "UIFixture.h"
#include "platform/input/script/InputScript.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

class ScriptedClicks : public UIFixture {};

TEST_F(ScriptedClicks, ResolvesPathsToRectCentres) {
  // No frame is run in this test, so resolving a path has to bring the layout up to date by
  // itself.
  SceneObject* canvas = MakeCanvas();
  MakeButton("PlayButton", canvas, {100, -50});
  MakeButton("Hidden", canvas, {})->gameObject()->SetActive(false);
  MakeButton("Away", canvas, {2000, 0});
  auto ok = UIModule::ResolveClick("Canvas/PlayButton");
  ASSERT_TRUE(ok.ok) << ok.error;
  // The button lies (100, -50) from the centre of the screen, (400, 300).
  EXPECT_EQ(ok.position, Vector2(500, 250));
  struct Case { const char* path; const char* error; };
  // The expected texts are searched for within the error, so the wording around them may change.
  // "Away" is centred at x 2400, well beyond the right edge.
  const Case cases[] = {{"Canvas/Nope", "no such object"}, {"Canvas/Hidden", "hidden"}, {"Canvas/Away", "off screen"}};
  for (const Case& c : cases) {
    auto r = UIModule::ResolveClick(c.path);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(ScriptedClicks, ScriptClicksDragsAndTypes) {
  SceneObject* canvas = MakeCanvas();
  Button* play = MakeButton("PlayButton", canvas, {0, 150});
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });
  // The slider's own rect is the track: 200 wide about the centre, so x 320 is 0.1 and x 450 is
  // 0.75.
  SceneObject* so = MakeRect("Volume", canvas, {}, {200, 20})->gameObject();
  so->AddComponent<Image>();
  auto* slider = so->AddComponent<Slider>();
  SceneObject* fo = MakeImage("Name", canvas, {0, -150}, {300, 40})->gameObject();
  auto* field = fo->AddComponent<InputField>();
  // The script types more than this; the first 12 characters are "DJ Rahul the".
  field->characterLimit = 12;
  std::string ended;
  field->onEndEdit.AddListener([&](std::string s) { ended = s; });

  // Capturing starts before parsing and playback, so the single error expected below also shows
  // that the other events resolved without one.
  LogCapture log;
  auto script = InputScript::Parse(R"({"events": [
      {"t": 0.1, "click": "Canvas/PlayButton"},
      {"t": 0.3, "pointer": {"x": 320, "y": 300, "button": 0, "down": true}},
      {"t": 0.4, "pointer": {"x": 450, "y": 300}},
      {"t": 0.5, "pointer": {"x": 450, "y": 300, "button": 0, "down": false}},
      {"t": 0.6, "click": "Canvas/Name"},
      {"t": 0.8, "text": "DJ Rahul the Great"},
      {"t": 0.9, "key": "Return", "down": true},
      {"t": 1.0, "key": "Return", "down": false},
      {"t": 1.1, "click": "Canvas/Missing"}]})", "ui-script.json");
  ASSERT_TRUE(script.ok()) << script.error();
  input.PlayScript(std::move(*script));
  // 80 frames of 1/60 s make about 1.33 s, enough to get past the last event at 1.1 s.
  for (int i = 0; i < 80; ++i) Frame(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(slider->value, 0.75f, 1e-4) << "dragged from 320 to 450 on a 300..500 track";
  EXPECT_EQ(field->text, "DJ Rahul the");
  // The Return key in the script ends the edit while the local string that the listener writes to
  // still exists.
  EXPECT_EQ(ended, "DJ Rahul the");
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("'Canvas/Missing'"));
}

}  // namespace
}  // namespace dj::test
