// The scene dump: its exact shape for a small scene, persistent objects included, and
// the reference texts for objects, components, templates and assets.
#include "platform/data/SceneDump.h"

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "platform/data/JsonText.h"
#include "platform/data/PathWriteContext.h"
#include "platform/data/SceneFile.h"
#include "platform/data/Templates.h"

namespace dj::test {
namespace {

// The tests dump a whole engine with Build or Write, or one object with ObjectJson, and check the
// JSON against known scenes and templates. References become text through the rules tested on
// PathWriteContext::TextOf: a plain path for a scene object, "@templates/" for a template, "@" for
// an asset and null for an empty or destroyed target. The last test goes the other way and feeds
// template texts back through SceneFile.
class SceneDumpTest : public DataFixture {};

TEST_F(SceneDumpTest, HasTheDocumentedShape) {
  ASSERT_TRUE(engine.LoadSceneNow("Dump"));
  // Keeper persists across scenes, yet it is expected in the same "objects" list, after the roots
  // of the loaded scene.
  engine.DontDestroyOnLoad(engine.activeScene().CreateObject("Keeper"));
  // One tick of 0.25 s gives frame 1 and time 0.25, a value binary floating point holds exactly,
  // so the time can be compared without a tolerance.
  engine.Tick(0.25);
  Json dump = SceneDump::Build(engine);
  Json expected = Json::parse(R"({
    "scene": {"name": "Dump", "buildIndex": 3},
    "frame": 1,
    "time": 0.25,
    "objects": [
      {"name": "Root", "path": "Root", "tag": "Player", "layer": "ZVK_Vehicle", "active": true,
       "activeInHierarchy": true, "position": [1, 0, 0], "rotation": [0, 0, 0, 1],
       "components": [{"type": "Marker", "enabled": true,
                       "fields": {"value": 3, "ratio": 0.1, "link": "Root/Child", "probe": null, "ticks": 0}}],
       "children": [
         {"name": "Child", "path": "Root/Child", "tag": "Untagged", "layer": "Default", "active": false,
          "activeInHierarchy": false, "position": [1, 2, 0], "rotation": [0, 0, 0, 1],
          "components": [{"type": "Marker", "enabled": false,
                          "fields": {"value": 0, "ratio": 0.1, "link": null, "probe": null, "ticks": 0}}],
          "children": []}
       ]},
      {"name": "Keeper", "path": "Keeper", "tag": "Untagged", "layer": "Default", "active": true,
       "activeInHierarchy": true, "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "components": [], "children": []}
    ]})");
  // The expected ratio is the double 0.1, while plain widening of 0.1f gives about 0.100000001.
  // Equality therefore needs the dump to convert floats through their short decimal form.
  EXPECT_EQ(dump, expected) << dump.dump(2);
  // Floats print in their shortest form.
  EXPECT_NE(dump.dump().find("\"ratio\":0.1,"), std::string::npos) << dump.dump();
}

TEST_F(SceneDumpTest, WritesAFileThatParsesBack) {
  ASSERT_TRUE(engine.LoadSceneNow("Forward"));
  std::string file = ::testing::TempDir() + "/dump_test.json";
  ASSERT_TRUE(SceneDump::Write(engine, file));
  Result<std::string> text = JsonText::ReadFile(file);
  ASSERT_TRUE(text);
  Result<Json> back = JsonText::Parse(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["scene"]["name"], "Forward");
  // The roots are Spawner, Course, Off and Quiet. Off is inactive and still counts, so the dump
  // does not skip inactive objects.
  EXPECT_EQ((*back)["objects"].size(), 4u);
  // Forward references show the path of what they name; assets their resource path.
  const Json& spawner = (*back)["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(spawner["target"], "Course/Goal");
  // This field refers to the Probe on the goal, not to the object, yet the text is the same as for
  // target: the component type is not written.
  EXPECT_EQ(spawner["other"], "Course/Goal");
  const Json& goal = (*back)["objects"][1]["children"][0]["components"][0]["fields"];
  EXPECT_EQ(goal["settings"], "@Test/Settings");
  EXPECT_EQ(goal["mode"], "AWD");
  EXPECT_EQ(goal["wheels"][0]["pivot"], "Spawner");
}

TEST_F(SceneDumpTest, ReferenceTexts) {
  SceneObject* car = Templates::Get("Vehicles/TestCar");
  ASSERT_TRUE(car);
  SceneObject* wheel = car->transform().Find("Body/Wheel")->gameObject();
  EXPECT_EQ(PathWriteContext::TextOf(car), "@templates/Vehicles/TestCar");
  // The part after the colon is the path below the template's root; the root itself, as in the
  // line above, has no colon.
  EXPECT_EQ(PathWriteContext::TextOf(wheel->GetComponent<Probe>()), "@templates/Vehicles/TestCar:Body/Wheel");
  EXPECT_EQ(PathWriteContext::TextOf(Resources::LoadAny("Test/Other")), "@Test/Other");
  EXPECT_EQ(PathWriteContext::TextOf(nullptr), Json(nullptr));

  // A destroyed target reads as null.
  SceneObject* o = engine.activeScene().CreateObject("Gone");
  auto* m = engine.activeScene().CreateObject("Holder")->AddComponent<Marker>();
  m->link = o;
  // The link is left pointing at the destroyed object on purpose, so the dump has to notice by
  // itself that the target is gone.
  engine.DestroyImmediate(o);
  Json dump = SceneDump::ObjectJson(*m->gameObject());
  EXPECT_EQ(dump["components"][0]["fields"]["link"], Json(nullptr));
}

TEST_F(SceneDumpTest, TemplateReferencesReadBack) {
  Scene& s = engine.activeScene();
  // A component reference can be given as an object with "object" and "component" keys, as here
  // for other, besides the plain path used in scene files.
  ASSERT_TRUE(SceneFile::LoadText(s, R"({"objects": [{"name": "M", "components": [{"type": "Probe", "fields": {
      "target": "@templates/Vehicles/TestCar:Body/Wheel",
      "other": {"object": "@templates/Vehicles/TestCar", "component": "Probe"}}}]}]})", "refs.json"));
  EXPECT_EQ(Errors(), "");
  auto* p = s.FindByPath("M")->GetComponent<Probe>();
  SceneObject* car = Templates::Get("Vehicles/TestCar");
  EXPECT_EQ(p->target.get(), car->transform().Find("Body/Wheel")->gameObject());
  EXPECT_EQ(p->other.get(), car->GetComponent<Probe>());
}

}  // namespace
}  // namespace dj::test
