// Door: opens its animated door while anything is inside its trigger volume: sets the
// animator's bools "DoorOpen"/"DoorClose" on every entry and exit (no tag test); the
// door's animation graph does the rest.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class Animator;

class Door : public Component {
  DJ_TYPE(Door, Component)
 public:
  // State.
  Ref<Animator> anim;  ///< taken from this object before the first frame; none: nothing happens

 public:  // lifecycle
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace dj
