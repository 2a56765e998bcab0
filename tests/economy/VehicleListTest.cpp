// The one vehicle order (assets/resources/Economy/Vehicles.json) against the files that
// must follow it: every level's VehicleSpawner list is that order (or a leading part of
// it), every listed template exists, and the colour variants differ from the sample car
// only in their paint, so a change to the sample car's other materials is not left behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace dj::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Root of the asset files in the source tree; the tests below read these directly, without
// starting an engine.
const fs::path kAssets = DJ_SOURCE_ASSETS;

// A missing file gives null, and looking up keys in that null gives null again, so the callers'
// is_array checks report it.
Json Load(const fs::path& p) {
  std::ifstream in(p);
  return in ? Json::parse(in, nullptr, false) : Json{};
}

// Visits a parent before its children. Anything that isn't an array, such as the null of a file
// without objects, is passed over.
void ForEachObject(const Json& objects, const std::function<void(const Json&)>& f) {
  if (!objects.is_array()) return;
  for (const Json& o : objects) {
    f(o);
    if (auto c = o.find("children"); c != o.end()) ForEachObject(*c, f);
  }
}

// Returns a copy, because the loaded document is a temporary that is gone when the function
// returns.
Json Catalog() { return Load(kAssets / "resources" / "Economy" / "Vehicles.json")["fields"]["vehicles"]; }

TEST(VehicleList, EveryListedTemplateExists) {
  Json list = Catalog();
  ASSERT_TRUE(list.is_array());
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0]["price"], 0) << "the first vehicle is the one every player starts with";
  // Both names must resolve, `template` as well as `display`.
  for (const Json& v : list)
    for (const char* key : {"template", "display"})
      EXPECT_TRUE(fs::exists(kAssets / "templates" / (v[key].get<std::string>() + ".json"))) << v.dump();
}

// The order matters because the selection is stored as a number: the shop's index 1 has to mean
// entry 1 in the spawner's list too. A level may list fewer vehicles, but none out of place.
TEST(VehicleList, LevelSpawnersFollowTheOrder) {
  Json list = Catalog();
  int spawners = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    Json scene = Load(entry.path());
    ForEachObject(scene["objects"], [&](const Json& o) {
      for (const Json& c : o.value("components", Json::array())) {
        if (c.value("type", "") != "VehicleSpawner") continue;
        ++spawners;
        const Json& prefabs = c["fields"]["vehiclePrefabs"];
        // Also keeps list[i] below in range. Inside the lambda a failed ASSERT leaves only this
        // call, so the walk goes on with the next object.
        ASSERT_LE(prefabs.size(), list.size()) << entry.path();
        for (size_t i = 0; i < prefabs.size(); ++i)
          EXPECT_EQ(prefabs[i], "@templates/" + list[i]["template"].get<std::string>())
              << entry.path().filename() << ": position " << i;
      }
    });
  }
  // Without a single spawner the loops above would compare nothing and still pass.
  EXPECT_GT(spawners, 0);
}

// Slot 0 of the shell's materials is the paint and must differ from the sample car; each later
// slot must be equal. A material changed in slot 2 of the sample car alone therefore fails for
// every variant until they follow.
TEST(VehicleList, VariantsRepaintTheSampleCarOnly) {
  Json base = Load(kAssets / "templates" / "Vehicles" / "SampleCar.json");
  Json baseMaterials;
  // The template is a single object, so it is wrapped in an array for the walk.
  ForEachObject(Json::array({base}), [&](const Json& o) {
    if (o.value("name", "") != "Shell") return;
    for (const Json& c : o["components"])
      if (c["type"] == "MeshRenderer") baseMaterials = c["fields"]["sharedMaterials"];
  });
  ASSERT_TRUE(baseMaterials.is_array());
  int variants = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "templates" / "Vehicles")) {
    const std::string stem = entry.path().stem().string();
    // The underscore in the prefix leaves out SampleCar.json itself, which would fail the paint
    // check against its own materials.
    if (entry.path().extension() != ".json" || stem.rfind("SampleCar_", 0) != 0) continue;
    ++variants;
    const std::string path = "Vehicles/" + stem;
    Json variant = Load(kAssets / "templates" / (path + ".json"));
    EXPECT_EQ(variant["template"], "Vehicles/SampleCar") << path;
    Json materials;
    // A variant without this override leaves `materials` null with size 0, which the size check
    // below catches before materials[0] is read.
    for (const Json& o : variant["overrides"])
      if (o.value("path", "") == "Body/Shell" && o.value("component", "") == "MeshRenderer")
        materials = o["fields"]["sharedMaterials"];
    ASSERT_EQ(materials.size(), baseMaterials.size()) << path;
    EXPECT_NE(materials[0], baseMaterials[0]) << path << " keeps the sample car's paint";
    for (size_t i = 1; i < materials.size(); ++i) EXPECT_EQ(materials[i], baseMaterials[i]) << path << " slot " << i;
  }
  // Guards against a pass with no variant found, for instance after the files are renamed.
  EXPECT_GT(variants, 0);
}

}  // namespace
}  // namespace dj::test
