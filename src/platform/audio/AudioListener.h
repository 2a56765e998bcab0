// AudioListener: the ears of the scene, a component on the camera object. Sound is
// heard from the most recently enabled active listener; with none, from the origin.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"  // DJ_TYPE

namespace dj {

class AudioListener : public Component {
  DJ_TYPE(AudioListener, Component)
 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The listener sound is heard from, or null.
  static AudioListener* active();
  /// Master gain of everything heard, 0..1 (clamped).
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace dj
