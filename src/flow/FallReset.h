// FallReset: a vehicle that falls off a level's course is put back on it. Once the player's
// vehicle has been more than `fallDepth` metres below the floor of the last checkpoint it
// passed for `delay` seconds (scaled time), it is moved onto that checkpoint, facing along
// the course, at rest; the countdown goes on. Before the first checkpoint the spawn point
// (`startPoint`, floor at its height) serves.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class CourseCheckpoint;

class FallReset : public Component {
  DJ_TYPE(FallReset, Component)
 public:
  Ref<SceneObject> startPoint;  ///< required: where the run starts
  float fallDepth = 2.5f;       ///< metres below the floor that count as fallen
  float delay = 0.6f;           ///< seconds spent fallen before the reset
  float lift = 0.6f;            ///< metres above the checkpoint the vehicle is put
  int resets = 0;               ///< state: resets so far in this run

  /// The player passed `checkpoint` (later ones only).
  void Reached(CourseCheckpoint& checkpoint);
  /// The player landed in a pit: reset after `delay`, wherever it is.
  void Fell() { inPit_ = true; }
  /// Puts the player's vehicle on the last checkpoint now.
  void ResetToCheckpoint();

 public:  // lifecycle
  void Update() override;

 private:
  Ref<SceneObject> player_;
  Ref<SceneObject> checkpoint_;
  float floor_ = 0;
  int index_ = -1;
  float fallen_ = 0;
  bool inPit_ = false;
};

}  // namespace dj
