// A purchase is atomic in the store: the game is killed (SIGKILL) at random moments while
// a scripted input buys vehicle after vehicle in the shop, and the file must always show
// the money spent and the vehicles owned changed together. The shop writes both in the
// same frame and the store commits a frame's writes in one transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ChildGame.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj::test {
namespace {

namespace fs = std::filesystem;

constexpr int kVehicles = 400;
constexpr int kStartCash = 10000000;
constexpr int kRuns = 110;

int Price(int i) { return i + 1; }

/// A game folder with one scene: a shop of kVehicles crates and two buttons, Next and Buy.
void WriteAssets(const fs::path& root) {
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates");
  std::ofstream(root / "build.json") << R"({"scenes": ["BuyLoop"]})";
  std::ofstream(root / "layers.json") << R"({"layers": []})";
  std::ofstream(root / "templates" / "Crate.json") << R"({"name": "Crate"})";
  std::string items;
  for (int i = 0; i < kVehicles; ++i)
    items += std::string(i ? "," : "") + R"({"prefab": "@templates/Crate", "price": )" + std::to_string(Price(i)) +
             R"(, "index": )" + std::to_string(i) + "}";
  auto button = [](const char* name, float x, const char* method) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) +
           R"(, 0], "sizeDelta": [200, 100]}}, {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": {"object": "Shop", "component": "ShopManager"}, "method": ")" +
           method + R"("}]}}]})";
  };
  std::ofstream(root / "scenes" / "BuyLoop.json")
      << R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Spot"},
  {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [)"
      << button("Next", -300, "NextVehicle") << "," << button("Buy", 300, "BuyVehicle") << R"(,
    {"name": "Cash", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
    {"name": "Locked"}]},
  {"name": "Shop", "components": [{"type": "ShopManager", "fields": {"vehicles": [)"
      << items << R"(], "spawnPoint": "Spot", "cashText": "Canvas/Cash", "priceText": "Canvas/Price",
    "lockedImage": "Canvas/Locked"}}]}]})";
  // Buy, step on, buy...: one purchase every 0.1 s of game time.
  std::ofstream in(root / "buy.input.json");
  in << R"({"events": [)";
  for (int k = 0; k < kVehicles; ++k) {
    double t = 0.1 + 0.1 * k;
    in << (k ? "," : "") << R"({"t": )" << t << R"(, "click": "Canvas/Buy"},{"t": )" << t + 0.05
       << R"(, "click": "Canvas/Next"})";
  }
  in << "]}";
}

struct Store {
  bool read = false;
  int cash = 0;
  int owned = 0;
  long long ownedPrices = 0;
  bool ownedInOrder = true;
};

Store Read(const fs::path& file) {
  Store s;
  PrefsStore store;
  if (!store.Open(file.string())) return s;
  s.read = true;
  s.cash = store.GetInt("Cash", -1);
  bool gap = false;
  for (int i = 0; i < kVehicles; ++i) {
    if (store.GetInt("VehicleUnlocked_" + std::to_string(i), 0) == 1) {
      ++s.owned;
      s.ownedPrices += Price(i);
      if (gap) s.ownedInOrder = false;
    } else {
      gap = true;
    }
  }
  (void)store.Close();
  return s;
}

TEST(PurchaseKill, CashSpentAndVehicleOwnedAlwaysChangeTogether) {
  const fs::path dir = fs::temp_directory_path() / ("dj-purchase-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  WriteAssets(dir / "assets");
  const fs::path prefs = dir / "prefs.sqlite3";
  const std::vector<std::string> env = {"DJ_ASSETS=" + (dir / "assets").string(), "SDL_VIDEODRIVER=offscreen",
                                        "SDL_AUDIODRIVER=dummy", "DJ_HEADLESS=1"};
  const std::vector<std::string> args = {"--headless", "--scene", "BuyLoop", "--prefs", prefs.string(), "--input",
                                         (dir / "assets" / "buy.input.json").string(), "--seconds", "600"};
  auto fresh = [&] {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(prefs.string() + suffix);
    PrefsStore store;
    ASSERT_TRUE(store.Open(prefs.string()));
    store.SetInt("Cash", kStartCash);
    ASSERT_TRUE(store.Close());
  };

  // How long the game takes to come up: kills are spread from just before the first
  // purchase to well into the loop. The game runs on long after its last purchase, so a
  // kill always finds it running, however fast a loaded machine gets through the loop.
  fresh();
  auto t0 = std::chrono::steady_clock::now();
  ChildRun probe = RunGame("--headless --scene BuyLoop --frames 1 --prefs " + prefs.string(),
                           "DJ_ASSETS=" + (dir / "assets").string() + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DJ_HEADLESS=1");
  ASSERT_TRUE(probe.ok()) << probe.output;
  auto startup = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

  std::mt19937 random(20261225);
  std::uniform_int_distribution<long long> when(startup.count() * 8 / 10, startup.count() + 350000);
  int killed = 0, midLoop = 0, mostOwned = 0;
  for (int run = 0; run < kRuns; ++run) {
    fresh();
    auto delay = std::chrono::microseconds(when(random));
    pid_t pid = StartGame(args, env);
    ASSERT_GT(pid, 0);
    if (KillAfter(pid, delay)) ++killed;
    Store s = Read(prefs);
    ASSERT_TRUE(s.read) << "run " << run << ": the store did not open after the kill";
    EXPECT_EQ(static_cast<long long>(kStartCash) - s.cash, s.ownedPrices)
        << "run " << run << " killed after " << delay.count() << " us: cash " << s.cash << ", " << s.owned
        << " owned";
    EXPECT_TRUE(s.ownedInOrder) << "run " << run;
    if (s.owned > 0 && s.owned < kVehicles) ++midLoop;
    mostOwned = std::max(mostOwned, s.owned);
  }
  std::printf("[PurchaseKill] %d runs, %d killed (%d with purchases made and the loop unfinished), startup %lld ms, "
              "up to %d purchases before a kill\n",
              kRuns, killed, midLoop, static_cast<long long>(startup.count() / 1000), mostOwned);
  EXPECT_GE(killed, 100);
  EXPECT_GE(midLoop, kRuns / 3) << "too few kills landed inside the purchase loop to say anything";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dj::test
