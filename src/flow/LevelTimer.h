// LevelTimer: the level's countdown. Shows the remaining time as "mm:ss", flashes the
// label red from 10 seconds left, shows the game-over panel at zero unless the finish was
// reached first, and rates the run by the time left.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"

namespace dj {

class Text;
class AudioSource;
class AudioClip;

class LevelTimer : public Component {
  DJ_TYPE(LevelTimer, Component)
 public:
  float totalTime = 60;          ///< s, length of the countdown
  float currentTime = 0;         ///< s left (state; set to totalTime before the first frame)
  bool isTimerRunning = true;    ///< the countdown advances only while true
  bool levelCompleted = false;   ///< the finish was reached: frozen, expiry silent
  Ref<Text> timerText;           ///< required
  Ref<SceneObject> gameOverPanel;  ///< required; shown when the time runs out
  Ref<AudioSource> audioSource;  ///< optional, plays gameOverSFX
  Ref<AudioClip> gameOverSFX;    ///< optional
  Color originalColor;           ///< the label's colour before the first frame (state)
  bool isFlashing = false;       ///< the flashing has been started (at most once)

  /// Stops the countdown for good: the finish was reached.
  void StopTimer();
  /// 3 when more than 66 % of totalTime is left, 2 when more than 33 %, else 1
  /// (strict comparisons; the products are single precision).
  int GetStarCountByTime() const;
  /// Reloads the active scene by its build index.
  void RestartLevel();
  /// Loads the scene of that name (bound to a game-over button with the menu's name).
  void BackToMenu(std::string menuSceneName);
  /// Writes "{0:00}:{1:00}" of the remaining minutes and seconds into the label.
  void UpdateTimerUI();

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  Sequence FlashTimerColor();
  void TimerExpired();
};

}  // namespace dj
