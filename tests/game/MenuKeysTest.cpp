// Keyboard drives the menus and the pause: arrows move a visible focus between the real
// buttons of "SelectMode", Enter presses the focused one, Escape goes back; in a level
// Escape pauses and resumes, and the driving keys move no focus while nothing is shown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Game.h"
#include "flow/MenuNavigator.h"
#include "flow/Pause.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Button.h"

namespace dj {
namespace {

// Each test drives a whole headless game by key presses and frame steps, then reads the outcome
// from the active scene. Start has to run first, because the stepping helpers use `game`
// unchecked.
class MenuKeys : public ::testing::Test {
 protected:
  void Start(const std::string& scene) {
    // The process id keeps test processes running side by side out of each other's store; a
    // leftover file is removed so that every test begins with an empty one.
    prefs = (std::filesystem::temp_directory_path() / ("dj-menukeys-" + std::to_string(::getpid()) + ".sqlite3")).string();
    std::filesystem::remove(prefs);
    CommandLine opts;
    opts.headless = true;
    opts.scene = scene;
    opts.prefs = prefs;
    game = std::make_unique<Game>(opts);
    ASSERT_TRUE(game->Start());
    // The time scale is global and outlives a game, so a test that ended while paused would
    // otherwise freeze this one.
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
  // Down and up each get a frame of their own, so two taps of the same key arrive as two separate
  // presses.
  void Tap(KeyCode key) {
    InputInjector::KeyDown(key);
    Frames(1);
    InputInjector::KeyUp(key);
    Frames(1);
  }
  // Looked up afresh on each call, since a scene switch changes which "Flow" is meant; null if the
  // scene has none.
  MenuNavigator* navigator() {
    SceneObject* flow = Engine::Get().activeScene().FindByPath("Flow");
    return flow ? flow->GetComponent<MenuNavigator>() : nullptr;
  }
  // Gives "" both without a navigator and without a focus, so tests check the navigator first.
  std::string Focused() {
    Button* b = navigator() ? navigator()->focused() : nullptr;
    return b ? b->gameObject()->name() : "";
  }
  std::string SceneName() { return Engine::Get().activeScene().name(); }

  std::string prefs;
  std::unique_ptr<Game> game;
};

// The walk also covers the edges: a second Right stays on FreeRideButton, and Left from
// MegaStuntButton, already in the left column, drops to BackButton.
TEST_F(MenuKeys, ArrowsMoveTheFocusAcrossTheGridAndEnterPresses) {
  Start("SelectMode");
  ASSERT_TRUE(navigator());
  EXPECT_EQ(Focused(), "") << "no focus until a navigation key";
  struct Step {
    KeyCode key;
    const char* focus;
  };
  // The two-column grid: STUNT LEVELS, FREE RIDE / MEGA STUNT, VEHICLES; BACK at the bottom left.
  for (Step s : {Step{KeyCode::DownArrow, "StuntLevelsButton"}, Step{KeyCode::RightArrow, "FreeRideButton"},
                 Step{KeyCode::RightArrow, "FreeRideButton"}, Step{KeyCode::DownArrow, "VehiclesButton"},
                 Step{KeyCode::LeftArrow, "MegaStuntButton"}, Step{KeyCode::LeftArrow, "BackButton"},
                 Step{KeyCode::UpArrow, "MegaStuntButton"}, Step{KeyCode::UpArrow, "StuntLevelsButton"}}) {
    Tap(s.key);
    EXPECT_EQ(Focused(), s.focus);
  }
  Button* focused = navigator()->focused();
  EXPECT_GT(focused->transform().localScale().x, 1.0f) << "the focused button shows it";
  Tap(KeyCode::Return);
  // 240 frames, four seconds at 60 a second, leave time for the scene switch to finish.
  Frames(60 * 4);
  EXPECT_EQ(SceneName(), "Leveltype");
}

TEST_F(MenuKeys, EscapeGoesBack) {
  Start("SelectMode");
  Tap(KeyCode::Escape);
  Frames(60 * 4);
  EXPECT_EQ(SceneName(), "Menu");
}

TEST_F(MenuKeys, EscapePausesALevelAndTheDrivingKeysStayTheCars) {
  Start("Level1");
  Pause* pause = navigator() ? navigator()->pause.get() : nullptr;
  ASSERT_TRUE(pause);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "") << "while driving the arrows are the car's";
  Tap(KeyCode::Escape);
  EXPECT_TRUE(pause->isPaused);
  // Game time stands still from here, yet the next taps must still move the focus and press
  // ResumeButton.
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "ResumeButton");
  Tap(KeyCode::Return);
  EXPECT_FALSE(pause->isPaused);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Tap(KeyCode::Escape);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(pause->isPaused) << "Escape closes the pause panel too";
}

}  // namespace
}  // namespace dj
