// The build list and the layer table: indices of the game's scenes, skipped bad
// entries, and every listed scene having a placeholder file that loads cleanly.
#include "platform/data/BuildList.h"

#include <gtest/gtest.h>

#include <fstream>

#include "DataFixture.h"
#include "platform/core/Layers.h"
#include "platform/data/LayerTable.h"
#include "platform/data/SceneFile.h"

namespace dj::test {
namespace {

// Checks the scene build list and the layer table against both the game's own data files and
// deliberately bad ones written to the temporary folder. A scene's place in the list is its build
// index, so the order in build.json matters as much as the names. Bad entries are logged and
// skipped while the rest of the file still loads. Paths and Layers are static state that outlives
// a test, so what one test sets there can reach the next.
const std::string kGameAssets = DJ_SOURCE_ASSETS;

TEST(BuildList, GameScenesHaveTheirBuildIndices) {
  Engine engine;
  ASSERT_TRUE(BuildList::Install(engine, kGameAssets + "/build.json"));
  EXPECT_EQ(engine.BuildIndexOf("Menu"), 0);
  // Menu holds index 0, so each level's number equals its index; an entry inserted among them
  // would shift every later scene.
  for (int i = 1; i <= 23; ++i) EXPECT_EQ(engine.BuildIndexOf("Level" + std::to_string(i)), i);
  const char* others[] = {"Level_Menu", "Leveltype", "SelectMode", "SelectWeather", "MissionMode",
                          "MegaStunt",  "FreeMode",  "Free",       "newmap",        "riskyroad",
                          "Custom",     "Shop",      "Shop1",      "shoprisky",     "Garage"};
  // Levels end at 23, so these 15 names take 24 to 38 and the test track follows at 39.
  int index = 24;
  for (const char* n : others) EXPECT_EQ(engine.BuildIndexOf(n), index++) << n;
  // Development scenes (the vehicle test track) come after the game's own.
  EXPECT_GE(engine.buildList().size(), 39u);
  EXPECT_EQ(engine.BuildIndexOf("TestTrack"), 39);
}

TEST(BuildList, EveryListedSceneLoadsByNameWithItsIndex) {
  // InstallSceneFiles is given no folder, so the asset path is set before it is called.
  Paths::SetAssets(kGameAssets);
  Engine engine;
  LogCapture log;
  InstallSceneFiles(engine);
  // An empty list would let the loop below pass without loading a single scene.
  ASSERT_FALSE(engine.buildList().empty());
  for (const std::string& name : engine.buildList()) {
    ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
    EXPECT_EQ(engine.activeScene().buildIndex(), engine.BuildIndexOf(name));
    SceneObject* cam = engine.FindWithTag("MainCamera");
    ASSERT_TRUE(cam) << name;
    EXPECT_EQ(cam->name(), "Main Camera");
  }
  // The scenes use the game's components, which this suite does not link (the runner's
  // tests load them with everything): apart from those, nothing may be wrong in the files.
  for (const auto& line : log.lines()) {
    if (line.level < Log::Level::Warning) continue;
    EXPECT_NE(line.message.find("unknown component type"), std::string::npos) << line.message;
  }
}

TEST(BuildList, BadEntriesAreSkippedWithOneErrorEach) {
  std::string file = ::testing::TempDir() + "/build_bad.json";
  {
    // The inner scope closes the stream, so the text is fully written before Load opens the file.
    std::ofstream out(file);
    out << R"({"scenes": ["Menu", 7, "Menu", "../etc/passwd", "/abs", "Level1"]})";
  }
  LogCapture log;
  Result<std::vector<std::string>> names = BuildList::Load(file);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"Menu", "Level1"}));
  // The four errors are the number 7, the second Menu, the path that climbs out with .. and the
  // absolute path. Load still succeeds and keeps the valid names in file order.
  EXPECT_EQ(log.Count(Log::Level::Error), 4);
}

TEST(BuildList, MissingFileKeepsTheEnginesList) {
  Engine engine;
  // A list set beforehand shows that a failed Install leaves it in place instead of emptying it.
  engine.SetBuildList({"A"});
  LogCapture log;
  EXPECT_FALSE(BuildList::Install(engine, kFixtureAssets + "/nope.json"));
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_EQ(engine.buildList(), std::vector<std::string>{"A"});
}

TEST(LayerTable, DefinesTheProjectLayers) {
  ASSERT_TRUE(LayerTable::Load(kGameAssets + "/layers.json"));
  EXPECT_EQ(Layers::NameToLayer("ZVK_Vehicle"), 8);
  EXPECT_EQ(Layers::NameToLayer("ZVK_WheelCollider"), 9);
  EXPECT_EQ(Layers::NameToLayer("ZVK_DetachablePart"), 10);
  EXPECT_EQ(Layers::NameToLayer("ZVK_Prop"), 11);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
}

TEST(LayerTable, RefusesBuiltInSlotsAndRepeatedNames) {
  std::string file = ::testing::TempDir() + "/layers_bad.json";
  {
    std::ofstream out(file);
    out << R"({"layers": [{"index": 0, "name": "Mine"}, {"index": 40, "name": "Far"},
                          {"index": 12, "name": "ZVK_Vehicle"}, {"index": 13, "name": ""},
                          {"index": 14, "name": "Fresh"}, "junk"]})";
  }
  // The project layers are loaded first so that ZVK_Vehicle already holds slot 8 when the bad file
  // tries to claim the name for slot 12.
  LayerTable::Load(kGameAssets + "/layers.json");
  LogCapture log;
  EXPECT_TRUE(LayerTable::Load(file));
  // The five errors are built-in slot 0, index 40, the repeated name, the empty name and the entry
  // that is not an object. Only Fresh is defined, and Load still returns true.
  EXPECT_EQ(log.Count(Log::Level::Error), 5);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_EQ(Layers::NameToLayer("ZVK_Vehicle"), 8);
  EXPECT_EQ(Layers::NameToLayer("Fresh"), 14);
  // The layer table is shared by the whole process, so the name Fresh is taken out of slot 14
  // again.
  Layers::Define(14, "");
}

}  // namespace
}  // namespace dj::test
