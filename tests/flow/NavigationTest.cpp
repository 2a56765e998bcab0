// Scene navigation on fixtures/assets/scenes/FlowNavigation.json: the per-scene operations
// and scene-bound buttons with fixed arguments, the loading panel, fade, pause, quit and
// the outside pages.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/FadeScreen.h"
#include "flow/LevelTimer.h"
#include "flow/OutsidePages.h"
#include "flow/PanelSceneLoader.h"
#include "flow/Pause.h"
#include "flow/Privacy.h"
#include "flow/QuitConfirmation.h"
#include "flow/UIControls.h"
#include "flow/more.h"
#include "platform/device/Application.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

// Drives the navigation scene as a player would: a test presses a scene button or calls a
// component found by object path, lets the engine tick, then compares the active scene's name,
// panel states, label texts and log lines. SetUp loads the scene and runs one frame, so each test
// begins after the components have started. A requested scene change shows only after a tick,
// which is why a tick stands between each request and its check. Component pointers belong to the
// loaded scene and must be fetched again after a switch.
class NavigationTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ASSERT_TRUE(engine.LoadSceneNow("FlowNavigation"));
    engine.Tick(1.0 / 60);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a fixture that logs errors
    // while starting is reported here and not as a puzzling later failure.
    ASSERT_EQ(Errors(), "");
  }
  void TearDown() override {
    // The launcher is shared by the whole process, and one test installs a lambda that refers to
    // its own local vector. Clearing it here keeps later tests from calling into a dead stack
    // frame.
    Application::SetUrlLauncher({});
    FlowTest::TearDown();
  }
  const std::string& ActiveScene() { return engine.activeScene().name(); }
};

TEST_F(NavigationTest, EverySceneOperationLoadsItsScene) {
  // The game's scene names, built empty here so only the operation is under test.
  for (std::string_view name : UIControls::kSceneNames)
    engine.RegisterSceneBuilder(std::string(name), [](Scene& s) { return s.CreateObject("Flow") != nullptr; });
  engine.RegisterSceneBuilder("Flow", [](Scene& s) { return s.CreateObject("Flow") != nullptr; });

  const TypeInfo& type = UIControls::StaticType();
  // Adding or removing a registered method means changing this number as well.
  EXPECT_EQ(type.methods.size(), 40u);
  for (std::string_view name : UIControls::kSceneNames) {
    // The lookup is repeated on each pass because the previous pass replaced the scene. The
    // fixture scene already carries a UIControls, while the stub scenes hold only a bare "Flow"
    // object, so there one is added.
    auto* controls = engine.activeScene().FindByPath("Flow")->GetComponent<UIControls>();
    if (!controls) controls = engine.activeScene().FindByPath("Flow")->AddComponent<UIControls>();
    // The same string is both the method name and the expected scene name, so an operation that
    // loads another scene fails with its name in the message.
    ASSERT_TRUE(TypeInfo::InvokeMethod(controls, name, {})) << name;
    engine.Tick(1.0 / 60);
    EXPECT_EQ(ActiveScene(), name);
  }
}

TEST_F(NavigationTest, RestartCurrentSceneReloadsByBuildIndex) {
  ASSERT_TRUE(engine.LoadSceneNow("Level5"));
  // Kept only to compare addresses after the reload; the object must not be read through it by
  // then.
  SceneObject* marker = Find("Level5Marker");
  engine.activeScene().CreateObject("Controls")->AddComponent<UIControls>()->RestartCurrentScene();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(ActiveScene(), "Level5");
  EXPECT_NE(Find("Level5Marker"), marker);  // a fresh copy of the scene
}

TEST_F(NavigationTest, SceneButtonsCallOperationsWithTheirFixedArguments) {
  Get<Button>("Canvas/ToMenu")->Press();  // LevelTimer.BackToMenu("FlowMenu")
  engine.Tick(1.0 / 60);
  EXPECT_EQ(ActiveScene(), "FlowMenu");

  ASSERT_TRUE(engine.LoadSceneNow("FlowNavigation"));
  engine.Tick(1.0 / 60);
  engine.RegisterSceneBuilder("Shop", [](Scene&) { return true; });
  Get<Button>("Canvas/ToShop")->Press();  // UIControls.Shop
  engine.Tick(1.0 / 60);
  EXPECT_EQ(ActiveScene(), "Shop");
}

// ---- loading panel -------------------------------------------------------------------

TEST_F(NavigationTest, LoaderEasesTheBarAndSwitchesAfterTheHold) {
  Get<Button>("Canvas/LoadLevel1")->Press();  // PanelSceneLoader.LoadSceneWithPanel("Level1")
  // The panel is already showing when the press returns, before any frame has run.
  EXPECT_TRUE(Find("Canvas/Loading")->activeSelf());
  Text* percent = Get<Text>("Canvas/Loading/Percent");
  Slider* bar = Get<Slider>("Canvas/Loading/Bar");

  // Frames of 0.25 s: the bar moves 0.125 a frame whatever the load does; an exact half
  // goes to the even neighbour (12.5 → 12, 37.5 → 38, 62.5 → 62, 87.5 → 88).
  std::vector<std::string> texts{percent->text};
  // Ten texts come from nine ticks plus the one read before them. The first tick still shows 0%,
  // and the other eight add 0.125 each, which makes exactly 1.
  for (int i = 0; i < 9; ++i) {
    engine.Tick(0.25);
    texts.push_back(percent->text);
  }
  const std::vector<std::string> expected{"Loading... 0%",  "Loading... 0%",  "Loading... 12%", "Loading... 25%",
                                          "Loading... 38%", "Loading... 50%", "Loading... 62%", "Loading... 75%",
                                          "Loading... 88%", "Loading... 100%"};
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(bar->value, 1.0f);
  // One line a frame: the load's progress over 0.9, then the bar, as plain numbers.
  EXPECT_TRUE(log.Has(Log::Level::Info, "Progress: 0.3333333 | Bar: 0.125"));
  // The load is complete while the bar is only half way, so from here on the bar's own pace
  // decides how long the panel stays.
  EXPECT_TRUE(log.Has(Log::Level::Info, "Progress: 1 | Bar: 0.5"));

  // Full bar: the switch waits 0.4 s of scaled time.
  engine.Tick(0.25);
  // Only 0.25 s of the 0.4 s hold has passed, so the scene stays; the next tick brings it to 0.5 s
  // and the switch happens.
  EXPECT_EQ(ActiveScene(), "FlowNavigation");
  engine.Tick(0.25);
  EXPECT_EQ(ActiveScene(), "Level1");
}

TEST_F(NavigationTest, InstantLoadTakesAboutTwoSecondsOfBar) {
  Get<PanelSceneLoader>("Flow")->LoadSceneWithPanel("Level2");
  int frames = 0;
  std::string last;
  bool rising = true;
  int fullAt = -1;
  // The cap of 400 frames, about 6.7 s, ends the loop if the switch never comes, and the scene
  // check below then fails instead of the test hanging.
  while (ActiveScene() == "FlowNavigation" && frames < 400) {
    engine.Tick(1.0 / 60);
    ++frames;
    // Leave before reading the label: once the scene has switched, the loading panel's objects are
    // no longer there to be found.
    if (ActiveScene() != "FlowNavigation") break;
    const std::string& now = Get<Text>("Canvas/Loading/Percent")->text;
    // The prefix "Loading... " is 11 characters long, and stoi stops at the percent sign, so
    // "Loading... 38%" gives 38. Equal values pass, since several frames can round to the same
    // percent.
    rising = rising && std::stoi(now.substr(11)) >= (last.empty() ? 0 : std::stoi(last.substr(11)));
    if (fullAt < 0 && now == "Loading... 100%") fullAt = frames;
    last = now;
  }
  EXPECT_TRUE(rising);
  EXPECT_EQ(ActiveScene(), "Level2");
  // At 0.5 of the bar a second, a full bar takes 2 s, or 120 frames. The margin of two and a half
  // frames covers the first frame, which moves nothing, and rounding.
  EXPECT_NEAR(fullAt / 60.0, 2.0, 2.5 / 60);
  EXPECT_NEAR((frames - fullAt) / 60.0, 0.4, 2.5 / 60);
}

TEST_F(NavigationTest, LoaderMakesNoProgressWhilePaused) {
  Get<Pause>("Flow")->PauseGame();
  Get<PanelSceneLoader>("Flow")->LoadSceneWithPanel("Level1");
  // With the time scale at 0, neither the bar nor the hold advances however many frames run. After
  // resuming, both together need about 2.4 s.
  Frames(300);
  EXPECT_EQ(ActiveScene(), "FlowNavigation");
  EXPECT_EQ(Get<PanelSceneLoader>("Flow")->displayedProgress(), 0.0f);
  EXPECT_EQ(Get<Text>("Canvas/Loading/Percent")->text, "Loading... 0%");
  Get<Pause>("Flow")->ResumeGame();
  Frames(200);
  EXPECT_EQ(ActiveScene(), "Level1");
}

// ---- pause and fade --------------------------------------------------------------------

TEST_F(NavigationTest, PauseFreezesScaledTimeButNotTheFade) {
  auto* pause = Get<Pause>("Flow");
  auto* timer = Get<LevelTimer>("Flow");
  EXPECT_FALSE(Find("Canvas/PausePanel")->activeSelf());  // hidden before the first frame

  Get<Button>("Canvas/PauseButton")->Press();
  EXPECT_TRUE(pause->isPaused);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Find("Canvas/PausePanel")->activeSelf());

  const float left = timer->currentTime;
  bool waited = false;
  auto* waiter = Find("Flow")->GetComponent<Pause>();
  // The flag is passed as a parameter and not captured: the lambda object dies at the end of this
  // statement, while the suspended sequence keeps its parameters and resumes later.
  waiter->StartSequence([](bool& done) -> Sequence {
    co_await WaitForSeconds(0.5);
    done = true;
  }(waited));
  Get<FadeScreen>("Flow")->FadeToBlack();
  Seconds(0.75);
  EXPECT_EQ(timer->currentTime, left);
  EXPECT_FALSE(waited);
  Image* fade = Get<Image>("Canvas/Fade");
  // Half opacity after 0.75 s means a fade of 1.5 s, measured in real time because scaled time
  // stands still here.
  EXPECT_NEAR(fade->color.a, 0.5f, 0.02f);
  Seconds(1);
  // The fade ends on this tint at full opacity, not on pure black, so only the alpha tells how far
  // it has come.
  EXPECT_EQ(fade->color, Color(0.1f, 0.2f, 0.3f, 1));

  Get<Button>("Canvas/PauseButton")->Press();
  EXPECT_FALSE(pause->isPaused);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Find("Canvas/PausePanel")->activeSelf());
  Seconds(0.6);
  EXPECT_TRUE(waited);
  // The level timer counts down, so a smaller value shows that it runs again.
  EXPECT_LT(timer->currentTime, left);
}

TEST_F(NavigationTest, TimeScaleOutlivesASceneLeftWhilePaused) {
  Get<Pause>("Flow")->TogglePause();
  engine.RegisterSceneBuilder("Level_Menu", [](Scene&) { return true; });
  Get<UIControls>("Flow")->Level_Menu();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(ActiveScene(), "Level_Menu");
  // The time scale belongs to the process and not to the scene, so a scene entered this way begins
  // with scaled time frozen until something sets it back.
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(NavigationTest, ZeroLengthFadeIsBlackAtOnce) {
  auto* fade = Get<FadeScreen>("Flow");
  fade->fadeDuration = 0;
  fade->FadeToBlack();
  // No tick comes between the call and this check: a fade of length zero has to finish inside the
  // call itself.
  EXPECT_EQ(Get<Image>("Canvas/Fade")->color.a, 1.0f);
}

// ---- quit and outside pages ------------------------------------------------------------

TEST_F(NavigationTest, QuitAsksFirst) {
  auto* quit = Get<QuitConfirmation>("Flow");
  EXPECT_FALSE(Find("Canvas/QuitPanel")->activeSelf());
  quit->ShowConfirmation();
  EXPECT_TRUE(Find("Canvas/QuitPanel")->activeSelf());
  quit->CancelQuit();
  EXPECT_FALSE(Find("Canvas/QuitPanel")->activeSelf());
  EXPECT_FALSE(engine.quitRequested());
  // Confirming works with the panel already closed. It only raises the engine's quit flag, so the
  // test itself goes on running.
  quit->ConfirmQuit();
  EXPECT_TRUE(log.Has(Log::Level::Info, "Game is quitting..."));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(NavigationTest, OutsidePagesOpenOnlyCheckedAddresses) {
  std::vector<std::string> opened;
  Application::SetUrlLauncher([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // No settings file: both addresses are empty and nothing opens.
  Get<Privacy>("Flow")->PrivacyPolicy();
  Get<more>("Flow")->MOREGAMES();
  EXPECT_TRUE(opened.empty());
  // One warning for each refused call, so an empty address is reported and not silently ignored.
  EXPECT_EQ(log.Count(Log::Level::Warning), 2);

  // A page that is not http(s) is refused by the device service.
  OutsidePages::Get().storePageUrl = "file:///etc/passwd";
  Get<more>("Flow")->MOREGAMES();
  EXPECT_TRUE(opened.empty());

  // The addresses as a settings file gives them.
  Resources::Clear();
  // Clearing the loaded resources and moving the root makes the pages load again, which also
  // replaces the file address set by hand above.
  Resources::SetRoot(std::string(DJ_TEST_DATA) + "/fixtures/pages");
  Get<Privacy>("Flow")->PrivacyPolicy();
  Get<more>("Flow")->MOREGAMES();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "https://example.org/store?developer=dj"}));
}

}  // namespace
}  // namespace dj::test
