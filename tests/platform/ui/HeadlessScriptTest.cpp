// The scene and input files the runner's black-box test uses: loading the scene, playing
// the script and dumping the result shows a clicked button, a dragged slider and a name
// typed into a limited field.
#include <fstream>
#include <nlohmann/json.hpp>

#include "UIFixture.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneFile.h"
#include "platform/input/script/InputScript.h"

namespace dj::test {
namespace {

class HeadlessScript : public UIFixture {};

// Searches depth first, comparing each object's full path, and returns null when nothing matches.
// The result points into the list passed in, so that document must outlive it. Indexing a const
// object does not add missing keys, so each entry must already hold "path" and "children".
const Json* FindObject(const Json& list, const std::string& path) {
  for (const Json& o : list) {
    if (o["path"] == path) return &o;
    if (const Json* c = FindObject(o["children"], path)) return c;
  }
  return nullptr;
}

// Returns the fields of the first component of that type; a second one of the same type on the
// object is not reached.
const Json* Fields(const Json& object, const std::string& type) {
  for (const Json& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

TEST_F(HeadlessScript, DumpShowsTheResultsOfTheInputFile) {
  Screen::SetSize(1280, 720);
  LogCapture log;
  ASSERT_TRUE(SceneFile::Load(engine.activeScene(), std::string(DJ_TEST_DATA) + "/fixtures/UIInputDemo.json"));
  auto script = InputScript::Load(std::string(DJ_TEST_DATA) + "/fixtures/UIInputDemo.input.json");
  ASSERT_TRUE(script.ok()) << script.error();
  input.PlayScript(std::move(*script));
  // Two seconds of play at 60 frames a second. The script has to finish within these frames,
  // because the dump below is a single snapshot of the state at the end.
  for (int i = 0; i < 120; ++i) Frame(1.0 / 60);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);

  // Kept in a local variable because the pointers found below refer to nodes inside it.
  Json dump = SceneDump::Build(engine);
  const Json* banner = FindObject(dump["objects"], "Canvas/Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ((*banner)["active"], true) << "the button's bound handler showed the banner";
  const Json* slider = Fields(*FindObject(dump["objects"], "Canvas/Volume"), "Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR((*slider)["value"].get<float>(), 0.75f, 1e-4) << "dragged to three quarters";
  const Json* field = Fields(*FindObject(dump["objects"], "Canvas/Name"), "InputField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ((*field)["text"], "DJ Rahul Rem") << "12 characters";
  const Json* label = Fields(*FindObject(dump["objects"], "Canvas/Name/Text"), "Text");
  // The field's value and the label that displays it are separate components, so both are checked
  // for the 12-character limit.
  EXPECT_EQ((*label)["text"], "DJ Rahul Rem");
  // Picks the component by position, so the placeholder's second component in the scene file must
  // stay the one that is switched off once text is entered.
  EXPECT_EQ(FindObject(dump["objects"], "Canvas/Name/Placeholder")->at("components")[1]["enabled"], false);
}

}  // namespace
}  // namespace dj::test
