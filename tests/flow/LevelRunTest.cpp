// The level run on the fixture level (fixtures/assets/scenes/FlowLevel.json): spawning
// the selected vehicle, the countdown and its texts, completion, rewards and stars.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/FinishTrigger.h"
#include "flow/LevelFinishCameraZoom.h"
#include "flow/LevelStarRating.h"
#include "flow/LevelText.h"
#include "flow/LevelTimer.h"
#include "flow/MinimapLinks.h"
#include "flow/StarAnimator.h"
#include "flow/VehicleLinks.h"
#include "flow/VehicleSpawner.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/SceneFile.h"
#include "flow/testing/ScriptedMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj::test {
namespace {

class LevelRunTest : public FlowTest {
 protected:
  /// Loads the fixture level and runs its first frame (Start of every component).
  void LoadLevel(double firstFrame = 1.0 / 60) {
    ASSERT_TRUE(engine.LoadSceneNow("FlowLevel"));
    engine.Tick(firstFrame);
    timer = Get<LevelTimer>("Timer");
    finish = Get<FinishTrigger>("Finish");
    ASSERT_TRUE(timer && finish);
  }
  /// A "Player" object with a collider at `position`, entering the finish volume.
  void EnterFinish(Vector3 position = {0, 0, 50}) {
    SceneObject* player = engine.activeScene().CreateObject("TestPlayer");
    player->SetTag("Player");
    player->transform().SetPosition(position);
    auto* collider = player->AddComponent<BoxCollider>();
    static_cast<Component*>(finish)->OnTriggerEnter(*collider);
  }
  std::string TextAt(std::string_view path) { return Get<Text>(path)->text; }
  bool Active(std::string_view path) { return Find(path)->activeSelf(); }

  LevelTimer* timer = nullptr;
  FinishTrigger* finish = nullptr;
};

// ---- spawning ------------------------------------------------------------------

struct SpawnCase {
  const char* name;
  int selected;        // stored "SelectedVehicle"; kUnset / kText for the other cases
  const char* spawned; // template name expected at the spawn point
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

constexpr int kUnset = -1000, kText = -1001;
const SpawnCase kSpawnCases[] = {
    {"AbsentKeyGivesFirst", kUnset, "CarA"},
    {"StoredIndex", 1, "CarB"},
    {"PastTheEndGivesFirst", 5, "CarA"},
    {"NegativeGivesFirst", -1, "CarA"},
    // The carousel stores a vehicle id as text: integer readers see their default.
    {"TextValueGivesFirst", kText, "CarA"},
};

class SpawnTest : public LevelRunTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnTest, SpawnsSelectedTemplateAtSpawnPointAsPlayer) {
  const SpawnCase& c = GetParam();
  if (c.selected == kText) Prefs::SetString("SelectedVehicle", "car_2");
  else if (c.selected != kUnset) Prefs::SetInt("SelectedVehicle", c.selected);
  LoadLevel();

  auto* spawner = Get<VehicleSpawner>("Spawner");
  SceneObject* car = spawner->spawnedVehicle();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->name(), c.spawned);
  EXPECT_EQ(car->tag(), "Player");
  EXPECT_EQ(engine.FindWithTag("Player"), car);
  EXPECT_EQ(car->transform().position(), Vector3(2, 0, 3));
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);

  auto* controller = car->GetComponent<ZVK_CarControllerV4>();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(ZVK_SceneManager::Instance());
  EXPECT_EQ(ZVK_SceneManager::Instance()->activePlayerVehicle.get(), controller);
  EXPECT_EQ(Get<MinimapFollow>("Minimap")->target.get(), car);
#if !DJ_FLOW_REAL_MINIMAP
  EXPECT_EQ(Get<MinimapUIController>("Minimap")->Player(), car);
#endif
  EXPECT_EQ(FlowErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Flow, SpawnTest, ::testing::ValuesIn(kSpawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelRunTest, TemplateWithoutControllerIsStillTaggedPlayer) {
  Prefs::SetInt("SelectedVehicle", 2);  // the Crate template has no vehicle controller
  LoadLevel();
  SceneObject* crate = Get<VehicleSpawner>("Spawner")->spawnedVehicle();
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->name(), "Crate");
  EXPECT_EQ(crate->tag(), "Player");
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  EXPECT_TRUE(!manager || !manager->activePlayerVehicle);
}

TEST_F(LevelRunTest, NoTemplatesLogsAndSpawnsNothing) {
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
      {"name": "Spawner", "components": [{"type": "VehicleSpawner", "fields": {"spawnPoint": "Spawner"}}]}]})",
                                  "spawner.json"));
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(log.Has(Log::Level::Error, "❌ No vehicle prefabs assigned!"));
  EXPECT_EQ(Get<VehicleSpawner>("Spawner")->spawnedVehicle(), nullptr);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

// ---- countdown -------------------------------------------------------------------

TEST(LevelText, MinutesAndSecondsArePaddedAndFloored) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"},       {9.99f, "00:09"},   {59.999f, "00:59"}, {60, "01:00"},
                        {75.9f, "01:15"},   {125.5f, "02:05"},  {600, "10:00"},     {6000.5f, "100:00"}};
  for (const Case& c : cases) EXPECT_EQ(LevelText::MinutesSeconds(c.seconds), c.text) << c.seconds;
}

TEST_F(LevelRunTest, RemainingTimeStarRuleUsesSinglePrecisionThresholds) {
  LoadLevel();
  struct Case {
    float total, left;
    int stars;
  };
  const Case cases[] = {
      {100, 66.5f, 3}, {100, 66, 2}, {100, 33.5f, 2}, {100, 33, 1}, {100, 100, 3}, {100, 0, 1},
      // 10 × 0.66f is 6.6000004f in single precision; a double product (6.6000000000000005)
      // would rate that time left as 3 stars.
      {10, 10 * 0.66f, 2}, {10, 10 * 0.33f, 1},
  };
  for (const Case& c : cases) {
    timer->totalTime = c.total;
    timer->currentTime = c.left;
    EXPECT_EQ(timer->GetStarCountByTime(), c.stars) << c.total << " s, " << c.left << " s left";
  }
}

TEST_F(LevelRunTest, CountdownShowsMinutesSecondsAndStopsAtZero) {
  LoadLevel(0.25);
  EXPECT_FLOAT_EQ(timer->currentTime, 99.75f);
  EXPECT_EQ(TextAt("Canvas/TimerText"), "01:39");
  Frames(39, 0.25);  // 90 s left
  EXPECT_EQ(TextAt("Canvas/TimerText"), "01:30");
  EXPECT_FALSE(Active("Canvas/GameOver"));

  timer->StopTimer();
  Frames(10, 0.25);
  EXPECT_FLOAT_EQ(timer->currentTime, 90);
  EXPECT_TRUE(timer->levelCompleted);
}

TEST_F(LevelRunTest, FlashingStartsAtExactlyTenSecondsLeft) {
  ASSERT_TRUE(engine.LoadSceneNow("FlowLevel"));
  timer = Get<LevelTimer>("Timer");
  timer->totalTime = 10.26f;
  engine.Tick(0.25);  // 10.01 s left
  EXPECT_FALSE(timer->isFlashing);
  EXPECT_EQ(Get<Text>("Canvas/TimerText")->color, Color(0.2f, 0.4f, 0.6f, 1));

  ASSERT_TRUE(engine.LoadSceneNow("FlowLevel"));
  timer = Get<LevelTimer>("Timer");
  timer->totalTime = 10.25f;
  engine.Tick(0.25);  // exactly 10.0 s left
  EXPECT_EQ(timer->currentTime, 10.0f);
  EXPECT_TRUE(timer->isFlashing);
  Text* label = Get<Text>("Canvas/TimerText");
  EXPECT_EQ(label->color, Color(1, 0, 0, 1));
  EXPECT_EQ(timer->originalColor, Color(0.2f, 0.4f, 0.6f, 1));
  Frames(1, 0.32);  // past the red half of the 0.3 s + 0.3 s cycle
  EXPECT_EQ(label->color, timer->originalColor);
  Frames(1, 0.32);
  EXPECT_EQ(label->color, Color(1, 0, 0, 1));

  // The finish stops the flashing; the label gets its own colour back.
  timer->StopTimer();
  Frames(3, 0.32);
  EXPECT_EQ(label->color, timer->originalColor);
}

TEST_F(LevelRunTest, ExpiryShowsGameOverAndPlaysTheSound) {
  auto audio = AudioModule::Create(AudioModule::Backend::Null);
  engine.AddModule(audio.get());
  LoadLevel();
  timer->totalTime = 1;
  timer->currentTime = 1;
  Frames(3, 0.25);
  EXPECT_FALSE(Active("Canvas/GameOver"));
  Frames(1, 0.25);
  EXPECT_EQ(timer->currentTime, 0);
  EXPECT_FALSE(timer->isTimerRunning);
  EXPECT_TRUE(Active("Canvas/GameOver"));
  EXPECT_EQ(TextAt("Canvas/TimerText"), "00:00");
  EXPECT_TRUE(Get<AudioSource>("Timer")->isPlaying());
  engine.RemoveModule(audio.get());
}

TEST_F(LevelRunTest, ExpiryAfterTheFinishIsSilent) {
  LoadLevel();
  EnterFinish();
  timer->currentTime = 0;
  timer->levelCompleted = true;
  Frames(3);
  EXPECT_FALSE(Active("Canvas/GameOver"));
}

// ---- completion ------------------------------------------------------------------

TEST_F(LevelRunTest, CompletionPaysFillsThePanelAndUnlocksTheNextLevel) {
  Prefs::SetInt("Cash", 100);
  LoadLevel();
  finish->levelTimer = 125.5f;
  EnterFinish({0, 0, 12.345f});

  EXPECT_EQ(Prefs::GetInt("Cash"), 200);
  EXPECT_EQ(TextAt("Canvas/WinPanel/CashText"), "₹200");
  EXPECT_EQ(TextAt("Canvas/WinPanel/CoinsText"), "+₹100");
  EXPECT_EQ(TextAt("Canvas/WinPanel/DistanceText"), "Distance: 12.3 m");
  EXPECT_EQ(TextAt("Canvas/WinPanel/TimeText"), "Time: 02:05");
  EXPECT_TRUE(Active("Canvas/WinPanel"));
  EXPECT_TRUE(Active("Canvas/WinPanel/Coins"));
  EXPECT_FALSE(finish->isTiming);
  EXPECT_TRUE(timer->levelCompleted);
  EXPECT_FALSE(timer->isTimerRunning);

  // Nearly all of the 100 s were left: 3 stars, under level 3's key; level 4 opens.
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 3);
  EXPECT_EQ(Prefs::GetInt("LevelUnlocked_4"), 1);
  EXPECT_FALSE(Prefs::HasKey("LevelStars_1"));
  EXPECT_TRUE(Active("Canvas/WinPanel/Star1"));
  EXPECT_TRUE(Active("Canvas/WinPanel/Star3"));

  finish->NextLevel();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "Level4");
}

TEST_F(LevelRunTest, ElapsedTimeCountsUntilTheFinish) {
  LoadLevel(0.25);
  Frames(19, 0.25);
  EXPECT_FLOAT_EQ(finish->levelTimer, 5.0f);
  EnterFinish();
  Frames(4, 0.25);
  EXPECT_FLOAT_EQ(finish->levelTimer, 5.0f);
  EXPECT_EQ(TextAt("Canvas/WinPanel/TimeText"), "Time: 00:05");
}

TEST_F(LevelRunTest, GameOverThenFinishPaysWithOneStar) {
  LoadLevel();
  timer->currentTime = 0.5f;
  Frames(2, 0.25);
  ASSERT_TRUE(Active("Canvas/GameOver"));

  EnterFinish();
  EXPECT_EQ(Prefs::GetInt("Cash"), 100);
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 1);
  EXPECT_EQ(Prefs::GetInt("LevelUnlocked_4"), 1);
  EXPECT_TRUE(Active("Canvas/GameOver"));
  EXPECT_TRUE(Active("Canvas/WinPanel"));
  EXPECT_TRUE(Active("Canvas/WinPanel/Star1"));
  EXPECT_FALSE(Active("Canvas/WinPanel/Star3"));
}

TEST_F(LevelRunTest, EveryFinishEntryPaysAgain) {
  LoadLevel();
  EnterFinish();
  EnterFinish();
  EXPECT_EQ(Prefs::GetInt("Cash"), 200);
  EXPECT_EQ(TextAt("Canvas/WinPanel/CashText"), "₹200");
}

TEST_F(LevelRunTest, HugeStoredCashDoesNotWrapAround) {
  Prefs::SetInt("Cash", 2147483647 - 50);
  LoadLevel();
  EnterFinish();
  EXPECT_EQ(Prefs::GetInt("Cash"), 2147483647);
  EXPECT_EQ(TextAt("Canvas/WinPanel/CashText"), "₹2147483647");
}

TEST_F(LevelRunTest, OnlyThePlayerCompletes) {
  LoadLevel();
  SceneObject* other = engine.activeScene().CreateObject("Traffic");
  static_cast<Component*>(finish)->OnTriggerEnter(*other->AddComponent<BoxCollider>());
  EXPECT_FALSE(Prefs::HasKey("Cash"));
  EXPECT_FALSE(Active("Canvas/WinPanel"));
}

TEST_F(LevelRunTest, WithoutLevelTimerTheFinishGivesThreeStars) {
  ASSERT_TRUE(engine.LoadSceneNow("FlowLevel"));
  Find("Timer")->SetActive(false);  // an inactive timer is not found by the type search
  engine.Tick(1.0 / 60);
  finish = Get<FinishTrigger>("Finish");
  EXPECT_EQ(finish->timerReference.get(), nullptr);
  EnterFinish();
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 3);
}

TEST_F(LevelRunTest, FinishOverwritesStarsWhileTheWinPanelsKeepTheBest) {
  Prefs::SetInt("LevelStars_3", 3);
  LoadLevel();
  timer->currentTime = 10;  // 1 star by the time left
  EnterFinish();
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 1);

  // The win-panel rules only ever raise the stored count.
  StarAnimator animator;
  animator.SaveStars(3, 2);
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 2);
  animator.SaveStars(3, 1);
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 2);
  LevelStarRating rating;
  rating.SaveStars(3, 3);
  rating.SaveStars(3, 1);
  EXPECT_EQ(Prefs::GetInt("LevelStars_3"), 3);
}

TEST_F(LevelRunTest, RetryAndRestartReloadTheLevel) {
  LoadLevel();
  finish->Retry();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "FlowLevel");
  Get<LevelTimer>("Timer")->RestartLevel();
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "FlowLevel");
  EXPECT_EQ(engine.activeScene().buildIndex(), engine.BuildIndexOf("FlowLevel"));
  Get<LevelTimer>("Timer")->BackToMenu("FlowMenu");
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name(), "FlowMenu");
}

TEST_F(LevelRunTest, DrivingThroughTheFinishVolumeCompletesOnce) {
  // FlowFinishRun: a kinematic stand-in car 25 m before a trigger volume, 2 s countdown.
  ASSERT_TRUE(engine.LoadSceneNow("FlowFinishRun"));
  engine.Tick(1.0 / 60);
  SceneObject* car = Get<VehicleSpawner>("Spawner")->spawnedVehicle();
  ASSERT_TRUE(car && car->GetComponent<Rigidbody>());
  car->GetComponent<ScriptedMover>()->holdKey.clear();  // drive without a key
  Seconds(1);
  EXPECT_FALSE(Prefs::HasKey("Cash"));
  Seconds(3);  // through the volume and out the far side
  EXPECT_GT(car->transform().position().z, 27);
  EXPECT_EQ(Prefs::GetInt("Cash"), 100);  // entered once, paid once
  EXPECT_EQ(Prefs::GetInt("LevelStars_1"), 1);  // the 2 s countdown ran out first
  EXPECT_EQ(Prefs::GetInt("LevelUnlocked_2"), 1);
  EXPECT_TRUE(Active("Canvas/Win"));
  EXPECT_TRUE(Active("Canvas/GameOver"));
  EXPECT_EQ(FlowErrors(), "");
}

// ---- win-panel stars by elapsed time ------------------------------------------------

TEST(ElapsedStars, InclusiveLimits) {
  StarAnimator animator;
  LevelStarRating rating;
  struct Case {
    float time;
    int stars;
  };
  for (const Case& c : {Case{0, 3}, Case{60, 3}, Case{60.01f, 2}, Case{90, 2}, Case{90.01f, 1}, Case{1000, 1}}) {
    EXPECT_EQ(animator.CalculateStars(c.time), c.stars) << c.time;
    EXPECT_EQ(rating.CalculateStars(c.time), c.stars) << c.time;
  }
}

/// A win panel (inactive until the finish) with a StarAnimator or a LevelStarRating.
constexpr const char* kWinPanel = R"({"objects": [
  {"name": "Win", "active": false, "children": [
    {"name": "S1", "components": [{"type": "Image"}]},
    {"name": "S2", "components": [{"type": "Image"}]},
    {"name": "S3", "components": [{"type": "Image"}]},
    {"name": "Fireworks", "active": false, "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}
  ], "components": [
    {"type": "StarAnimator", "fields": {"stars": ["Win/S1", "Win/S2", "Win/S3"],
      "fullStar": "@generated/star", "emptyStar": "@generated/star_empty",
      "fireworkFX": ["Win/Fireworks"], "levelIndex": 2, "maxTimeFor3Stars": 20, "maxTimeFor2Stars": 40}},
    {"type": "LevelStarRating", "fields": {"starImages": ["Win/S1", "Win/S2", "Win/S3"],
      "fullStar": "@generated/star", "emptyStar": "@generated/star_empty", "levelIndex": 5,
      "maxTimeFor3Stars": 20, "maxTimeFor2Stars": 40}}
  ]}]})";

TEST_F(LevelRunTest, StarAnimatorPopsEarnedStarsInRealTimeEvenWhilePaused) {
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), kWinPanel, "win.json"));
  Find("Win")->GetComponent<LevelStarRating>()->SetEnabled(false);
  Frames(20, 0.25);  // 5 s of play: three stars by the limits above
  Find("Win")->SetActive(true);
  Time::SetTimeScale(0);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(Prefs::GetInt("LevelStars_2"), 3);
  Image* s1 = Get<Image>("Win/S1");
  Image* s3 = Get<Image>("Win/S3");
  EXPECT_EQ(s1->sprite.get(), emptyStar);
  EXPECT_EQ(s3->sprite.get(), emptyStar);
  EXPECT_FALSE(Find("Win/Fireworks")->activeSelf());

  Seconds(0.6);  // past the first wait: the first star pops
  EXPECT_EQ(s1->sprite.get(), fullStar);
  EXPECT_GT(s1->transform().localScale().x, 1.0f);
  EXPECT_EQ(s3->sprite.get(), emptyStar);

  Seconds(3);  // three pops of 0.4 s and three pauses of 0.3 s
  EXPECT_EQ(s3->sprite.get(), fullStar);
  EXPECT_EQ(s1->transform().localScale(), Vector3::one());
  EXPECT_EQ(s3->transform().localScale(), Vector3::one());
  EXPECT_TRUE(Find("Win/Fireworks")->activeSelf());
  EXPECT_TRUE(Find("Win/Fireworks")->GetComponent<ParticleSystem>()->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(LevelRunTest, StarAnimatorShowsTwoStarsWithoutFireworks) {
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), kWinPanel, "win.json"));
  Find("Win")->GetComponent<LevelStarRating>()->SetEnabled(false);
  Frames(120, 0.25);  // 30 s: two stars
  Find("Win")->SetActive(true);
  Seconds(5);
  EXPECT_EQ(Get<Image>("Win/S1")->sprite.get(), fullStar);
  EXPECT_EQ(Get<Image>("Win/S2")->sprite.get(), fullStar);
  EXPECT_EQ(Get<Image>("Win/S3")->sprite.get(), emptyStar);
  EXPECT_FALSE(Find("Win/Fireworks")->activeSelf());
  EXPECT_EQ(Prefs::GetInt("LevelStars_2"), 2);
}

TEST_F(LevelRunTest, LevelStarRatingShowsAtOnceAndKeepsTheBest) {
  Prefs::SetInt("LevelStars_5", 2);
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), kWinPanel, "win.json"));
  Find("Win")->GetComponent<StarAnimator>()->SetEnabled(false);
  Frames(200, 0.25);  // 50 s: one star
  Find("Win")->SetActive(true);
  engine.Tick(1.0 / 60);
  auto* rating = Get<LevelStarRating>("Win");
  EXPECT_NEAR(rating->timeTaken, 50 + 1.0 / 60, 1e-3);  // read in the frame it starts
  EXPECT_EQ(Get<Image>("Win/S1")->sprite.get(), fullStar);
  EXPECT_EQ(Get<Image>("Win/S2")->sprite.get(), emptyStar);
  EXPECT_EQ(Get<Image>("Win/S3")->sprite.get(), emptyStar);
  EXPECT_EQ(Prefs::GetInt("LevelStars_5"), 2);
}

// ---- finish camera ---------------------------------------------------------------

TEST_F(LevelRunTest, FinishZoomMovesInRealTimeAndResets) {
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
      {"name": "Cam", "position": [0, 0, -10]},
      {"name": "Focus", "position": [0, 0, 10]},
      {"name": "Zoom", "components": [{"type": "LevelFinishCameraZoom",
        "fields": {"cameraTransform": "Cam", "focusTarget": "Focus"}}]}]})",
                                  "zoom.json"));
  auto* zoom = Get<LevelFinishCameraZoom>("Zoom");
  Transform& cam = Find("Cam")->transform();
  zoom->ResetCamera();  // nothing saved yet
  EXPECT_EQ(cam.position(), Vector3(0, 0, -10));

  Time::SetTimeScale(0);
  zoom->StartZoom();
  Seconds(1, 0.25);
  EXPECT_NEAR(cam.position().z, -2.5f, 1e-4);  // halfway to 5 m short of the focus
  Seconds(1.5, 0.25);
  EXPECT_NEAR(cam.position().z, 5, 1e-4);
  EXPECT_NEAR(Vector3::Dot(cam.forward(), Vector3::forward()), 1, 1e-5);
  Time::SetTimeScale(1);

  zoom->ResetCamera();
  EXPECT_EQ(cam.position(), Vector3(0, 0, -10));
}

TEST_F(LevelRunTest, FinishZoomWithoutFocusWarns) {
  ASSERT_TRUE(SceneFile::LoadText(engine.activeScene(), R"({"objects": [
      {"name": "Zoom", "components": [{"type": "LevelFinishCameraZoom"}]}]})", "zoom.json"));
  Get<LevelFinishCameraZoom>("Zoom")->StartZoom();
  EXPECT_TRUE(log.Has(Log::Level::Warning, "Camera or FocusTarget missing."));
  EXPECT_FALSE(Get<LevelFinishCameraZoom>("Zoom")->hasSavedPose());
}

}  // namespace
}  // namespace dj::test
