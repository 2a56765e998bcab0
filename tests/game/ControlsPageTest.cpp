// The "Controls" page of the real title screen: reached from the settings, a row takes a
// new key that the next level drives with, the page's Escape leads back to the settings
// (not to the quit question), and RESET KEYS brings the defaults back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Game.h"
#include "flow/KeyRebinding.h"
#include "flow/MenuNavigator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "vehicle/controls/ZVK_InputManager.h"

namespace dj {
namespace {

class ControlsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = (std::filesystem::temp_directory_path() / ("dj-controls-" + std::to_string(::getpid()) + ".sqlite3")).string();
    std::filesystem::remove(prefs);
    CommandLine opts;
    opts.headless = true;
    opts.scene = "Menu";
    opts.prefs = prefs;
    game = std::make_unique<Game>(opts);
    ASSERT_TRUE(game->Start());
    Time::SetTimeScale(1);
    Frames(5);
  }
  void TearDown() override {
    if (game) game->Finish();
    std::filesystem::remove(prefs);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Frame();
  }
  void Tap(KeyCode key) {
    InputInjector::KeyDown(key);
    Frames(1);
    InputInjector::KeyUp(key);
    Frames(1);
  }
  SceneObject* Find(const std::string& path) { return Engine::Get().activeScene().FindByPath(path); }
  void Press(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_TRUE(o) << path;
    o->GetComponent<Button>()->Press();
    Frames(2);
  }
  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
  }

  std::string prefs;
  std::unique_ptr<Game> game;
};

TEST_F(ControlsPage, ARowTakesANewKeyThatTheNextLevelDrivesWith) {
  const std::string page = "Canvas/Controls/Window/";
  Press("Canvas/SettingsButton");
  Press("Canvas/Settings/Window/KeysButton");
  ASSERT_TRUE(Shown("Canvas/Controls"));
  EXPECT_EQ(TextOf(page + "ThrottleKey/Label"), "W");
  EXPECT_EQ(TextOf(page + "StartStopEngineKey/Label"), "I");

  // The keyboard reaches the rows (and only the page's buttons: the settings are under it).
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  auto* flow = Find("Flow");
  ASSERT_TRUE(flow);
  Button* focused = flow->GetComponent<MenuNavigator>()->focused();
  ASSERT_TRUE(focused);
  EXPECT_TRUE(focused->transform().IsChildOf(Find("Canvas/Controls")->transform())) << focused->gameObject()->name();
  EXPECT_EQ(focused->gameObject()->name(), "BrakeKey");
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::Return);
  EXPECT_EQ(TextOf(page + "ThrottleKey/Label"), "Press a key");
  Tap(KeyCode::J);
  EXPECT_EQ(TextOf(page + "ThrottleKey/Label"), "J");
  EXPECT_EQ(TextOf(page + "Message"), "Throttle: J");
  EXPECT_EQ(Prefs::GetString("KeyBinding_Vehicle/Throttle"), "J");

  // Escape on the page goes back to the settings, not to the quit question.
  Tap(KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/Controls"));
  EXPECT_TRUE(Shown("Canvas/Settings"));
  EXPECT_FALSE(Shown("Canvas/QuitPanel"));

  ASSERT_TRUE(Engine::Get().LoadScene("Level1"));
  Frames(3);
  ZVK_InputManager* input = ZVK_InputManager::Existing();
  ASSERT_TRUE(input);
  InputInjector::KeyDown(KeyCode::J);
  Frames(2);
  EXPECT_EQ(input->inputs.throttleInput, 1.0f);
  InputInjector::KeyUp(KeyCode::J);
  InputInjector::KeyDown(KeyCode::W);
  Frames(2);
  EXPECT_EQ(input->inputs.throttleInput, 0.0f) << "W is no longer the throttle";
  InputInjector::KeyUp(KeyCode::W);
  Frames(1);
}

TEST_F(ControlsPage, ResetKeysBringsTheDefaultsBack) {
  const std::string page = "Canvas/Controls/Window/";
  Press("Canvas/SettingsButton");
  Press("Canvas/Settings/Window/KeysButton");
  Press(page + "BrakeKey");
  Tap(KeyCode::W);  // Throttle's key: the two rows trade
  EXPECT_EQ(TextOf(page + "BrakeKey/Label"), "W");
  EXPECT_EQ(TextOf(page + "ThrottleKey/Label"), "S");
  Press(page + "ResetKeysButton");
  EXPECT_EQ(TextOf(page + "BrakeKey/Label"), "S");
  EXPECT_EQ(TextOf(page + "ThrottleKey/Label"), "W");
  EXPECT_FALSE(Prefs::HasKey("KeyBinding_Vehicle/Brake"));
  EXPECT_FALSE(Prefs::HasKey("KeyBinding_Vehicle/Throttle"));
}

}  // namespace
}  // namespace dj
