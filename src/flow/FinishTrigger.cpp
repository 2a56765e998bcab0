// FinishTrigger: elapsed time, completion steps, win-panel navigation.
#include "flow/FinishTrigger.h"

#include "flow/LevelText.h"
#include "flow/LevelTimer.h"
#include "flow/ProgressKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/text/TextFormat.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace dj {

// Times the run frame by frame until a tagged collider enters, then CompleteLevel does the whole
// finish in one pass: clocks stopped, panel filled, cash paid, stars and unlock stored. The
// countdown is optional and affects only the star count, while the elapsed time shown comes from
// this component's own clock. Retry and NextLevel only load scenes, since progress has been
// written to Prefs by then.
DJ_REGISTER(FinishTrigger) {
  t.Field("winPanel", &FinishTrigger::winPanel);
  t.Field("cashText", &FinishTrigger::cashText);
  t.Field("coinsEarnedText", &FinishTrigger::coinsEarnedText);
  t.Field("distanceText", &FinishTrigger::distanceText);
  t.Field("timeTakenText", &FinishTrigger::timeTakenText);
  t.Field("stars", &FinishTrigger::stars);
  t.Field("coinEffect", &FinishTrigger::coinEffect);
  t.Field("winSound", &FinishTrigger::winSound);
  t.Field("rewardAmount", &FinishTrigger::rewardAmount);
  t.Field("levelNumber", &FinishTrigger::levelNumber);
  t.Field("startPoint", &FinishTrigger::startPoint);
  t.State("levelTimer", &FinishTrigger::levelTimer);
  t.Field("isTiming", &FinishTrigger::isTiming);
  t.State("timerReference", &FinishTrigger::timerReference);
  t.Method("CompleteLevel", &FinishTrigger::CompleteLevel);
  t.Method("ShowStars", &FinishTrigger::ShowStars);
  t.Method("Retry", &FinishTrigger::Retry);
  t.Method("NextLevel", &FinishTrigger::NextLevel);
}

void FinishTrigger::Start() {
  timerReference = FindObjectOfType<LevelTimer>();
  levelTimer = 0;
}

void FinishTrigger::Update() {
  // Scaled time, so a paused game adds nothing to the run.
  if (isTiming) levelTimer += Time::deltaTime();
}

void FinishTrigger::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  if (o && o->CompareTag("Player")) CompleteLevel(o);
}

// Both clocks stop before any result is read, so the time text and the stars describe the same
// moment. Nothing here starts isTiming again, so a later entry shows the same frozen time.
void FinishTrigger::CompleteLevel(SceneObject* player) {
  isTiming = false;
  LevelTimer* timer = timerReference.get();
  if (timer) timer->StopTimer();
  if (winPanel) winPanel->SetActive(true);

  const std::string timeText = LevelText::MinutesSeconds(levelTimer);
  float distance = 0;
  // Straight line from start to vehicle, not the length of road driven.
  if (startPoint && player) distance = Vector3::Distance(startPoint->transform().position(), player->transform().position());

  if (coinsEarnedText) coinsEarnedText->text = "+₹" + std::to_string(rewardAmount);
  if (distanceText) distanceText->text = "Distance: " + TextFormat::ToFixed(distance, 1) + " m";
  if (timeTakenText) timeTakenText->text = "Time: " + timeText;

  // An absent key counts as 0: a first reward of 100 gives 100, and a stored 250 becomes 350. The
  // saturating helper stands in for a plain +, whose overflow on int is undefined.
  const int newCash = ProgressKeys::SaturatingAdd(Prefs::GetInt(ProgressKeys::kCash, 0), rewardAmount);
  Prefs::SetInt(ProgressKeys::kCash, newCash);
  if (cashText) cashText->text = "₹" + std::to_string(newCash);

  if (coinEffect) coinEffect->SetActive(true);
  if (winSound) winSound->Play();

  // A level without a countdown has nothing to judge the time by and gives 3 stars.
  const int starCount = timer ? timer->GetStarCountByTime() : 3;
  ShowStars(starCount);
  // Overwrites on purpose: the stored stars are those of the latest finish.
  Prefs::SetInt(ProgressKeys::LevelStars(levelNumber), starCount);
  // Finishing level 1 writes the unlock key of level 2, the level that NextLevel then loads.
  Prefs::SetInt(ProgressKeys::LevelUnlocked(levelNumber + 1), 1);
}

void FinishTrigger::ShowStars(int count) {
  // With three entries and a count of 2, indices 0 and 1 show and 2 is hidden. A count above the
  // list size shows them all; 0 hides them all.
  for (size_t i = 0; i < stars.size(); ++i)
    if (SceneObject* s = stars[i].get()) s->SetActive(static_cast<int>(i) < count);
}

void FinishTrigger::Retry() { SceneManager::LoadScene(SceneManager::GetActiveScene().name()); }

void FinishTrigger::NextLevel() { SceneManager::LoadScene(ProgressKeys::LevelScene(levelNumber + 1)); }

}  // namespace dj
