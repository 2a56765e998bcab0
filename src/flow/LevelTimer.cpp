// LevelTimer: countdown, label, flashing and game over.
#include "flow/LevelTimer.h"

#include <cmath>

#include "flow/LevelText.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(LevelTimer) {
  t.Field("totalTime", &LevelTimer::totalTime);
  t.State("currentTime", &LevelTimer::currentTime);
  t.Field("isTimerRunning", &LevelTimer::isTimerRunning);
  t.Field("levelCompleted", &LevelTimer::levelCompleted);
  t.Field("timerText", &LevelTimer::timerText);
  t.Field("gameOverPanel", &LevelTimer::gameOverPanel);
  t.Field("audioSource", &LevelTimer::audioSource);
  t.Field("gameOverSFX", &LevelTimer::gameOverSFX);
  t.State("originalColor", &LevelTimer::originalColor);
  t.State("isFlashing", &LevelTimer::isFlashing);
  t.Method("StopTimer", &LevelTimer::StopTimer);
  t.Method("RestartLevel", &LevelTimer::RestartLevel);
  t.Method("BackToMenu", &LevelTimer::BackToMenu);
  t.Method("UpdateTimerUI", &LevelTimer::UpdateTimerUI);
}

// The label's colour is read here, before Update can start the flashing; read later, it could be
// the red, which FlashTimerColor would then restore as the normal colour.
void LevelTimer::Start() {
  currentTime = totalTime;
  UpdateTimerUI();
  if (timerText) originalColor = timerText->color;
}

void LevelTimer::Update() {
  if (!isTimerRunning || levelCompleted) return;
  // The clamp makes the last step land on exactly zero: with 0.01 s left, a frame of 0.02 s gives
  // 0 and not -0.01, so the label never gets a negative time.
  currentTime = Mathf::Clamp(currentTime - Time::deltaTime(), 0.0f, totalTime);
  UpdateTimerUI();
  // `isFlashing` is not cleared again here, so one sequence serves the whole countdown. A
  // `totalTime` of 10 or less starts it on the first running frame.
  if (currentTime <= 10.0f && !isFlashing) {
    isFlashing = true;
    StartSequence(FlashTimerColor());
  }
  // TimerExpired clears `isTimerRunning`, so the next Update returns at the top and the panel and
  // sound come once.
  if (currentTime <= 0.0f) TimerExpired();
}

void LevelTimer::UpdateTimerUI() {
  if (!timerText) return;
  timerText->text = LevelText::MinutesSeconds(currentTime);
}

// The condition is tested once per red and normal pair, about every 0.6 s, so after a stop or
// expiry the current pair still plays out. Each pair ends on `originalColor`, so the label never
// stays red.
Sequence LevelTimer::FlashTimerColor() {
  while (currentTime > 0.0f && isTimerRunning) {
    if (timerText) timerText->color = Color(1, 0, 0, 1);
    co_await WaitForSeconds(0.3);
    if (timerText) timerText->color = originalColor;
    co_await WaitForSeconds(0.3);
  }
  if (timerText) timerText->color = originalColor;
}

void LevelTimer::TimerExpired() {
  isTimerRunning = false;
  if (levelCompleted) return;
  if (gameOverPanel) gameOverPanel->SetActive(true);
  if (audioSource && gameOverSFX) audioSource->PlayOneShot(gameOverSFX.get());
}

// Both flags matter: the first ends the flashing loop, the second keeps Update and the game-over
// panel out even if `isTimerRunning` is set again.
void LevelTimer::StopTimer() {
  isTimerRunning = false;
  levelCompleted = true;
}

int LevelTimer::GetStarCountByTime() const {
  // Single-precision products, as the ratings were tuned with them.
  const float threeStars = totalTime * 0.66f;
  // With 60 s the limits are about 39.6 and 19.8: 45 s left rates 3, 30 s rates 2 and 15 s rates
  // 1.
  const float twoStars = totalTime * 0.33f;
  if (currentTime > threeStars) return 3;
  if (currentTime > twoStars) return 2;
  return 1;
}

void LevelTimer::RestartLevel() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex()); }

void LevelTimer::BackToMenu(std::string menuSceneName) { SceneManager::LoadScene(menuSceneName); }

}  // namespace dj
