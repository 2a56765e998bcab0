// The day-or-night choice changes what the next map looks like: "SelectWeather" stores it
// ("Weather" 0 day, 1 night) and the map applies that light set whatever its own default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"

namespace dj {
namespace {

struct Case {
  const char* button;
  const char* map;
  int stored;
  RenderSettings::Look look;
};

class Weather : public ::testing::TestWithParam<Case> {};

TEST_P(Weather, TheChoiceIsStoredAndTheMapWearsIt) {
  const Case& c = GetParam();
  const std::string prefs = (std::filesystem::temp_directory_path() / ("dj-weather-" + std::to_string(::getpid()) + ".sqlite3")).string();
  std::filesystem::remove(prefs);
  CommandLine opts;
  opts.headless = true;
  opts.scene = "SelectWeather";
  opts.prefs = prefs;
  Game game(opts);
  ASSERT_TRUE(game.Start());
  Time::SetTimeScale(1);
  for (int i = 0; i < 5; ++i) game.Frame();
  Engine::Get().activeScene().FindByPath(std::string("Canvas/") + c.button)->GetComponent<Button>()->Press();
  for (int i = 0; i < 60 * 4; ++i) game.Frame();
  ASSERT_EQ(Engine::Get().activeScene().name(), "FreeMode");
  EXPECT_EQ(Prefs::GetInt("Weather", -1), c.stored);
  ASSERT_TRUE(Engine::Get().LoadSceneNow(c.map));
  for (int i = 0; i < 3; ++i) game.Frame();
  EXPECT_EQ(RenderSettings::look, c.look) << c.map;
  game.Finish();
  std::filesystem::remove(prefs);
}

// "Free" is a day map and "newmap" a night one by default: each takes the other look.
INSTANTIATE_TEST_SUITE_P(Choices, Weather,
                         ::testing::Values(Case{"NightButton", "Free", 1, RenderSettings::Look::Night},
                                           Case{"DayButton", "newmap", 0, RenderSettings::Look::Day}));

}  // namespace
}  // namespace dj
