// ScriptedMover: a test and demo helper that moves its object at a fixed velocity each
// physics step, optionally only while a key is held — so a scripted input file can drive
// a stand-in player into a level's finish in headless runs. Not used by the game's scenes.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class ScriptedMover : public Component {
  DJ_TYPE(ScriptedMover, Component)
 public:
  Vector3 velocity{0, 0, 10};  ///< m/s in world space
  /// Key name (as the input files name keys, e.g. "W"); empty moves all the time.
  std::string holdKey;

 public:  // lifecycle
  void FixedUpdate() override;
};

}  // namespace dj
