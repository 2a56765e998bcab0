// carspawnerscript: creates traffic cars at its own pose, one after another while its
// trigger volume is clear of AI cars, and sends each to its starting checkpoint.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class carspawnerscript : public Component {
  DJ_TYPE(carspawnerscript, Component)
 public:
  std::vector<Ref<SceneObject>> cars;      ///< templates, each with a CarAIController
  int numberOfCarsToSpawn = 1;             ///< cars this spawner creates in all
  bool canSpawn = true;                    ///< false while an AI car stays in the volume
  Ref<SceneObject> startingCheckpoint;     ///< first checkpoint of every car made here
  float timeIntervalBetweenCarsInSeconds = 0;  ///< s of scaled time after each car
  float distanceKeptMin = 2, distanceKeptMax = 2;  ///< m, bounds of the cars' distanceFromObjects
  int recklessnessMin = 0, recklessnessMax = 0;    ///< km/h, upper bound exclusive
  /// Ours: keep numberOfCarsToSpawn cars alive, replacing the ones removed (flipped or fallen).
  bool respawn = false;
  /// Ours: a car of this spawner below this height (m) has left the map and is removed.
  float removeBelowHeight = -50;

  /// Cars created so far (an empty or unusable template counts, so a bad list ends the cycle).
  int spawned() const { return count_; }
  /// The last car created, if it still exists.
  SceneObject* lastSpawned() const { return last_.get(); }

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Sequence SpawnCycle();
  Sequence Watch();
  bool SpawnOne();
  int count_ = 0;
  Ref<SceneObject> last_;
  std::vector<Ref<SceneObject>> live_;
  std::vector<bool> warned_;
};

}  // namespace dj
