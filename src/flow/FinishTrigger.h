// FinishTrigger: the finish volume of a level. Counts the run's elapsed time; when a
// "Player" collider enters, it stops the countdown, fills the win panel, pays the reward
// into "Cash", overwrites the level's stars and unlocks the next level. Every entry
// completes again (and pays again).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;
class AudioSource;
class LevelTimer;

class FinishTrigger : public Component {
  DJ_TYPE(FinishTrigger, Component)
 public:
  Ref<SceneObject> winPanel;         ///< optional, activated on completion
  Ref<Text> cashText;                ///< optional: "₹" + new cash
  Ref<Text> coinsEarnedText;         ///< optional: "+₹" + reward
  Ref<Text> distanceText;            ///< optional: "Distance: 12.3 m"
  Ref<Text> timeTakenText;           ///< optional: "Time: 02:05"
  std::vector<Ref<SceneObject>> stars;  ///< the first N shown for N stars; entries may be empty
  Ref<SceneObject> coinEffect;       ///< optional, activated on completion
  Ref<AudioSource> winSound;         ///< optional, played on completion
  int rewardAmount = 100;            ///< cash paid per completion
  int levelNumber = 1;               ///< keys and the next level's scene derive from it
  Ref<SceneObject> startPoint;       ///< optional: the distance is measured from here
  float levelTimer = 0;              ///< s elapsed in this run (state)
  bool isTiming = true;              ///< levelTimer advances only while true
  Ref<LevelTimer> timerReference;    ///< the scene's countdown, found before the first frame (state)

  /// Completes the level for `player` (the entering collider's object; may be null,
  /// which gives distance 0).
  void CompleteLevel(SceneObject* player);
  /// Activates the first `count` entries of `stars` and deactivates the others.
  void ShowStars(int count);
  /// Reloads the active scene by name.
  void Retry();
  /// Loads "Level" + (levelNumber + 1).
  void NextLevel();

 public:  // lifecycle
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
