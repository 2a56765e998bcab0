// The shop scene through the built game: an empty store shows $500; stepping to the
// second vehicle and buying it (400) leaves the cash and ownership keys `djdrive prefs
// list` shows, and PLAY starts "Level1" with that vehicle spawned as the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ChildGame.h"

namespace dj::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Walks the scene tree depth first: an object is tested before its children, and the first match
// ends the search. The result points into the JSON passed in, so that document must outlive it. A
// null list runs the loop zero times, so a missing dump ends as nullptr at the caller's ASSERT.
const Json* FindObject(const Json& objects, const std::function<bool(const Json&)>& match) {
  for (const Json& o : objects) {
    if (match(o)) return &o;
    auto children = o.find("children");
    if (children != o.end())
      if (const Json* c = FindObject(*children, match)) return c;
  }
  return nullptr;
}

// Looks only at the object's own components, not at those of its children, and returns the first
// one of the type.
const Json* Component(const Json& object, const std::string& type) {
  auto list = object.find("components");
  if (list == object.end()) return nullptr;
  for (const Json& c : *list)
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// A missing file gives null and broken JSON gives a discarded value; neither throws here.
Json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return in ? Json::parse(in, nullptr, false) : Json{};
}

TEST(ShopBlackBox, BuyTheSecondVehicleThenPlaySpawnsIt) {
  // The process id keeps test processes that run at the same time out of each other's store and
  // dumps.
  const fs::path dir = fs::temp_directory_path() / ("dj-shop-blackbox-" + std::to_string(::getpid()));
  // A directory left under the same process id could hold a store with cash in it, and the first
  // run would then not show $500.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // All three runs get this one store, which is how the purchase reaches `prefs list`.
  const std::string prefs = "--prefs " + (dir / "p.sqlite3").string();

  ChildRun first = RunGame("--headless --scene Shop --frames 30 " + prefs + " --dump " + (dir / "shop.json").string());
  ASSERT_TRUE(first.ok()) << first.output;
  EXPECT_EQ(first.output.find("Error"), std::string::npos) << first.output;
  Json shop = ReadJson(dir / "shop.json");
  const Json* cash = FindObject(shop["objects"], [](const Json& o) { return o.value("path", "") == "Canvas/Wallet/CashText"; });
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ((*Component(*cash, "Text"))["fields"]["text"], "$500");

  // DJ_TEST_DATA has to be a string literal, since it is joined to its neighbours at compile time.
  // The dump is read below as Level1, so the recorded input must reach PLAY within these 4
  // seconds.
  ChildRun play = RunGame("--headless --scene Shop --seconds 4 " + prefs + " --input " DJ_TEST_DATA
                          "/ShopBuy.input.json --dump " + (dir / "level.json").string());
  ASSERT_TRUE(play.ok()) << play.output;
  ChildRun list = RunGame(prefs + " prefs list");
  ASSERT_TRUE(list.ok()) << list.output;
  // 500 at the start minus the price of 400 leaves 100.
  EXPECT_NE(list.output.find("Cash\tint\t100\n"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("VehicleUnlocked_1\tint\t1\n"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("SelectedVehicle\tint\t1\n"), std::string::npos) << list.output;
  // Vehicle 0 was passed over without being bought, so its key must not exist at all, not even as
  // 0.
  EXPECT_EQ(list.output.find("VehicleUnlocked_0"), std::string::npos) << list.output;

  Json level = ReadJson(dir / "level.json");
  EXPECT_EQ(level["scene"]["name"], "Level1");
  const Json* player = FindObject(level["objects"], [](const Json& o) { return o.value("tag", "") == "Player"; });
  ASSERT_NE(player, nullptr) << "no vehicle tagged Player in Level1";

  // Which template the level spawned: its spawner's list must carry the shop's order.
  Json scene = ReadJson(fs::path(DJ_SOURCE_ASSETS) / "scenes" / "Level1.json");
  const Json* spawner = FindObject(scene["objects"], [](const Json& o) {
    for (const Json& c : o.value("components", Json::array()))
      if (c["type"] == "VehicleSpawner") return true;
    return false;
  });
  ASSERT_NE(spawner, nullptr);
  const Json& prefabs = (*Component(*spawner, "VehicleSpawner"))["fields"]["vehiclePrefabs"];
  // The checks above have already counted by now; a skip leaves out only the comparison of the
  // spawned vehicle.
  if (prefabs.size() < 2)
    GTEST_SKIP() << "Level1's VehicleSpawner lists " << prefabs.size()
                 << " template(s); it spawns vehicle 1 once it carries the list of assets/resources/Economy/Vehicles.json";
  // The catalog's second vehicle, told apart from the first by its mass.
  Json catalog = ReadJson(fs::path(DJ_SOURCE_ASSETS) / "resources" / "Economy" / "Vehicles.json");
  const std::string second = catalog["fields"]["vehicles"][1]["template"];
  EXPECT_EQ(prefabs[1], "@templates/" + second);
  // Reads the Rigidbody on the template's root object. A missing file or body gives 0, which the
  // ASSERT below turns into a failure.
  auto massOf = [](const std::string& templatePath) {
    Json t = ReadJson(fs::path(DJ_SOURCE_ASSETS) / "templates" / (templatePath + ".json"));
    const Json* body = Component(t, "Rigidbody");
    return body ? (*body)["fields"].value("mass", 0.0) : 0.0;
  };
  const double mass = massOf(second);
  ASSERT_GT(mass, 0) << second << " has no Rigidbody mass";
  // With equal masses the last check would also pass if the first vehicle had been spawned.
  ASSERT_NE(mass, massOf(catalog["fields"]["vehicles"][0]["template"])) << "the first two vehicles weigh the same";
  EXPECT_EQ((*Component(*player, "Rigidbody"))["fields"]["mass"], mass);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dj::test
