// CourseCheckpoint: a trigger across a level's road. When the player's vehicle passes it,
// it becomes the place the vehicle is put back to after a fall (FallReset). A checkpoint
// marked `fallZone` is the pit of a jump instead: a vehicle in it has fallen.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class CourseCheckpoint : public Component {
  DJ_TYPE(CourseCheckpoint, Component)
 public:
  /// Metres: the lowest road surface of the stretch this checkpoint starts. A vehicle
  /// further below it than FallReset::fallDepth has fallen off.
  float floorHeight = 0;
  int index = 0;  ///< order along the course; a checkpoint behind the last one is ignored
  bool fallZone = false;  ///< a pit: entering it counts as a fall

 public:  // lifecycle
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
