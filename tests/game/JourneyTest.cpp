// A player's first minutes, by scripted input only, through the real scenes from an empty
// store: "Menu" → Play → "SelectMode" → Stunt levels → "Leveltype" → Career → "Level_Menu"
// (level 1 open, level 2 locked) → "Level1", driven into the finish → the win panel with
// stars and reward → Next → "Level2" → Escape pauses → Menu → "Level_Menu" with level 2
// open. Checked on the dump and on `djdrive prefs list`.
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

const Json* ComponentOf(const Json& object, const std::string& type) {
  for (const Json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("djdrive-journey-" + std::to_string(::getpid()));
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
  /// Plays the journey from "Menu" for `seconds` with a fresh store; returns the dump.
  Json Play(double seconds) {
    fs::remove(dir / "p.sqlite3");
    const std::string dump = (dir / "dump.json").string();
    std::string out = Exec("--headless --scene Menu --seconds " + std::to_string(seconds) + " --input " DJ_TEST_DATA
                           "/Journey.input.json --dump " + dump);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    std::ifstream in(dump);
    return in ? Json::parse(in) : Json{};
  }

  fs::path dir;
};

TEST_F(Journey, FromTheMenuThroughLevelOneToLevelTwoAndBack) {
  // The first visit of the level menu: level 1 open, level 2 locked.
  Json menu = Play(13.4);
  ASSERT_EQ(menu["scene"]["name"], "Level_Menu");
  const Json* one = FindPath(menu["objects"], "Canvas/Levels/LevelButton1");
  const Json* two = FindPath(menu["objects"], "Canvas/Levels/LevelButton2");
  ASSERT_TRUE(one && two);
  EXPECT_EQ((*ComponentOf(*one, "Button"))["fields"]["interactable"], true);
  EXPECT_EQ((*ComponentOf(*two, "Button"))["fields"]["interactable"], false);
  EXPECT_EQ((*FindPath(menu["objects"], "Canvas/Levels/LevelButton2/LockIcon"))["activeInHierarchy"], true);
  EXPECT_EQ(Exec("prefs list"), "");

  // Level 1 finished: the win panel shows stars and the reward.
  Json won = Play(40.5);
  ASSERT_EQ(won["scene"]["name"], "Level1");
  EXPECT_EQ((*FindPath(won["objects"], "HUD/WinPanel"))["activeInHierarchy"], true);
  EXPECT_EQ((*FindPath(won["objects"], "HUD/WinPanel/Window/Star1"))["activeInHierarchy"], true);
  EXPECT_EQ((*ComponentOf(*FindPath(won["objects"], "HUD/WinPanel/Window/CoinsText"), "Text"))["fields"]["text"],
            "+₹100");
  EXPECT_EQ(Exec("prefs list"), "Cash\tint\t100\nLevelStars_1\tint\t3\nLevelUnlocked_2\tint\t1\n");

  // Next → Level 2, then Escape pauses it.
  Json paused = Play(44.5);
  ASSERT_EQ(paused["scene"]["name"], "Level2");
  EXPECT_EQ((*FindPath(paused["objects"], "HUD/PausePanel"))["activeInHierarchy"], true);
  EXPECT_EQ((*ComponentOf(*FindPath(paused["objects"], "Flow"), "Pause"))["fields"]["isPaused"], true);

  // Menu from the pause panel: back in the level menu, running, with level 2 open.
  Json back = Play(50.0);
  ASSERT_EQ(back["scene"]["name"], "Level_Menu");
  EXPECT_EQ((*ComponentOf(*FindPath(back["objects"], "Canvas/Levels/LevelButton2"), "Button"))["fields"]["interactable"],
            true);
}

}  // namespace
