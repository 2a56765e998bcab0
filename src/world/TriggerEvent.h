// TriggerEvent: raises an event when a tagged collider enters its trigger volume, so a
// scene file can bind any registered method to a place on the course (a pad that drops a
// wall, for one), the way a button's onClick binds one to a tap.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class TriggerEvent : public Component {
  DJ_TYPE(TriggerEvent, Component)
 public:
  /// Raised once per entry of a collider whose own object has `triggeringTag`. A call
  /// whose target or method is missing logs one error line naming this object.
  UIEvent<> onEnter;
  std::string triggeringTag = "Player";

 public:  // lifecycle
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
