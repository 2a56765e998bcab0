// The garage by scripted input through the built game, from an empty store: paint the
// selected vehicle blue, fit the wing and the pink neon, two engine upgrades, then the test
// drive ("Custom"); the spawned vehicle there carries the loadout, the store holds it, and
// a level started afterwards spawns the vehicle with it too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const Json* FindPath(const Json& objects, const std::string& path) {
  for (const Json& o : objects) {
    if (o.value("path", "") == path) return &o;
    if (const Json* c = FindPath(o["children"], path)) return c;
  }
  return nullptr;
}

const Json* FieldsOf(const Json* object, const std::string& type) {
  if (!object) return nullptr;
  for (const Json& c : (*object)["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

class Garage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("djdrive-garage-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Exec(const std::string& args) {
    const std::string cmd = std::string(DJDRIVE_EXE) + " --prefs " + (dir / "p.sqlite3").string() + " " + args + " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << output;
    return output;
  }
  Json Run(const std::string& args) {
    const std::string dump = (dir / "dump.json").string();
    const std::string out = Exec("--headless " + args + " --dump " + dump);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    std::ifstream in(dump);
    return in ? Json::parse(in) : Json{};
  }

  /// The loadout applied on the spawned vehicle `id` of a dump.
  static void ExpectTuned(const Json& dump, const std::string& id) {
    const Json& objects = dump["objects"];
    const Json* loadout = FieldsOf(FindPath(objects, id + "/Customizer"), "ZVK_Customizer");
    ASSERT_TRUE(loadout) << "no customised " << id << " in " << dump["scene"];
    const Json& l = (*loadout)["loadout"];
    EXPECT_EQ(l["paint"], Json({{"r", 0.0}, {"g", 0.0}, {"b", 1.0}, {"a", 1.0}}));
    EXPECT_EQ(l["spoiler"], 1);
    EXPECT_EQ(l["neonIndex"], 0);
    EXPECT_EQ(l["engineLevel"], 2);
    const Json* paint = FieldsOf(FindPath(objects, id + "/Customizer/Paints"), "ZVK_Customizer_PaintManager");
    ASSERT_TRUE(paint);
    EXPECT_EQ((*paint)["color"], l["paint"]) << "the body is painted";
    EXPECT_EQ((*FindPath(objects, id + "/Customizer/Spoilers/Wing"))["activeInHierarchy"], true);
    EXPECT_EQ((*FindPath(objects, id + "/Customizer/Spoilers/Lip"))["activeInHierarchy"], false);
    EXPECT_EQ((*FindPath(objects, id + "/Customizer/Neons/Neon"))["activeInHierarchy"], true);
    const Json* car = FieldsOf(FindPath(objects, id), "ZVK_CarControllerV4");
    ASSERT_TRUE(car);
    // Two of five engine levels: the vehicle's own torque × (1 + 0.2 × 2/5).
    EXPECT_NEAR((*car)["maxEngineTorque"].get<double>(), 270 * 1.08, 0.01);
  }

  fs::path dir;
};

TEST_F(Garage, TunedInTheGarageDrivesTunedInTheTestDriveAndTheLevels) {
  Json custom = Run("--scene Garage --seconds 6.5 --input " DJ_TEST_DATA "/Garage.input.json");
  ASSERT_EQ(custom["scene"]["name"], "Custom");
  ExpectTuned(custom, "DJHatch");

  const std::string prefs = Exec("prefs list");
  ASSERT_NE(prefs.find("DJHatch\tstring\t{\"paint\":{\"r\":0.0,\"g\":0.0,\"b\":1.0,\"a\":1.0},\"spoiler\":1,"),
            std::string::npos)
      << prefs;
  EXPECT_NE(prefs.find("\"engineLevel\":2"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"neonIndex\":0"), std::string::npos) << prefs;

  Json level = Run("--scene Level1 --frames 30");
  ASSERT_EQ(level["scene"]["name"], "Level1");
  ExpectTuned(level, "DJHatch");
}

}  // namespace
